#include "cli/cli_commands.h"

#include <QCoreApplication>

int main(int argc, char *argv[]) {
    // The fetcher waits for replies in event loops; no widgets are needed.
    QCoreApplication app(argc, argv);
    // The window's name, so both keep their cookies (an eBay sign-in) in one file.
    QCoreApplication::setApplicationName(QStringLiteral("Quillory"));
    return RunCli(QCoreApplication::arguments());
}
