#pragma once

#include "base/dialogs.h"

#include <QStringList>

// Writes a message to standard error, one line per message line.
void WriteToStandardError(const QString &text);

// The message boxes of a script: every text goes to standard error and every
// question is answered Yes, since nobody is there to answer it.
class ConsoleDialogs : public Dialogs {
public:
    void ShowWarning(const QString &text) override;
    void ShowError(const QString &text) override;
    bool AskYesNo(const QString &text) override;

    // Whether this text was written already.
    bool hasShown(const QString &text) const { return shown_.contains(text); }

private:
    void show(const QString &text);

    QStringList shown_;
};
