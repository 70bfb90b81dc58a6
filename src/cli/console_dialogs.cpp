/*
 * Implements the console versions of the window's dialogs and sign-in step. Every message,
 * warning, error and question is written to standard error through WriteToStandardError, and each
 * question is answered Yes.
 */
#include "cli/console_dialogs.h"

#include "cli/row_printing.h"

#include <cstdio>

void WriteToStandardError(const QString &text) {
    QString lines = text;
    // CRLF becomes LF first, so each message line becomes one terminal line.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines = TerminalText(lines);
    // A final newline is added only when it is missing, so consecutive messages never run
    // together.
    if (!lines.endsWith(u'\n'))
        lines += u'\n';
    std::fputs(lines.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void ConsoleDialogs::ShowInformation(const QString &text) {
    WriteToStandardError(text);
}

void ConsoleDialogs::ShowWarning(const QString &text) {
    WriteToStandardError(text);
}

void ConsoleDialogs::ShowError(const QString &text) {
    WriteToStandardError(text);
}

bool ConsoleDialogs::AskYesNo(const QString &text) {
    WriteToStandardError(text);
    return true;
}

void ConsoleSignIn::ShowSignIn(const QString &signInAddress) {
    const QString where =
        signInAddress.isEmpty() ? QStringLiteral(".") : QStringLiteral(" at ") + signInAddress;
    WriteToStandardError(
        QStringLiteral("eBay asks for a sign-in") + where +
        QStringLiteral("\nSign in with Quillory's browser window first (a completed-listings "
                       "search in Quillory opens it there), then run this search again."));
}
