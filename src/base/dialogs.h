#pragma once

#include <QString>

// The standard message boxes. Windows and operations ask through this
// interface so that tests can record the messages and script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void ShowWarning(const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    virtual bool AskYesNo(const QString &text) = 0;
};

// Lines joined by CR LF, as every multi-line message is.
QString JoinLines(const QStringList &lines);

// The question asked before any action that would discard a table's results.
QString DiscardDataQuestion();
