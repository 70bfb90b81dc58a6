#include "cli/console_dialogs.h"

#include <cstdio>

void WriteToStandardError(const QString &text) {
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    std::fputs(lines.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void ConsoleDialogs::ShowWarning(const QString &text) {
    show(text);
}

void ConsoleDialogs::ShowError(const QString &text) {
    show(text);
}

bool ConsoleDialogs::AskYesNo(const QString &text) {
    show(text);
    return true;
}

void ConsoleDialogs::show(const QString &text) {
    shown_.append(text);
    WriteToStandardError(text);
}
