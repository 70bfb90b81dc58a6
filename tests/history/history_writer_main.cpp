// A second writer for the history tests: stores COUNT runs of one search in
// the history at LOCATION, each with rows tagged TAG, and exits 0 only when
// every one was stored.
//
//   history_writer LOCATION TAG COUNT
#include "history/history_store.h"
#include "history_test_runs.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 4)
        return 2;
    QString error;
    std::unique_ptr<HistoryStore> store = HistoryStore::open(arguments[1], &error);
    if (!store) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QString tag = arguments[2];
    const int count = arguments[3].toInt();
    const QDateTime start = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < count; ++i) {
        RunRecord run = TestRun(TestKey(QStringLiteral("shared search")), start.addMSecs(i), 300,
                                tag + QString::number(i));
        if (!store->storeRun(run)) {
            std::fprintf(stderr, "%s\n", qPrintable(store->lastError()));
            return 1;
        }
    }
    return 0;
}
