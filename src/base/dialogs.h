#pragma once

#include <QString>

// The standard message boxes. Windows and operations ask through this
// interface so that tests can record the messages and script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void ShowInformation(const QString &text) = 0;
    virtual void ShowWarning(const QString &text) = 0;
    virtual void ShowError(const QString &text) = 0;
    virtual bool AskYesNo(const QString &text) = 0;
};

// Lines joined by CR LF, as every multi-line message is.
QString JoinLines(const QStringList &lines);

// The one question asked before any action that would discard a table's
// rows: what goes (the rows of the named table, "Hot Items"; "this table"
// when no name is given) and what stays (saved files, the research data).
QString DiscardDataQuestion(const QString &table = QString());
