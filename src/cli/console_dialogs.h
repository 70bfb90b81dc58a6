#pragma once

#include "base/dialogs.h"
#include "search/sign_in_prompt.h"

#include <QStringList>

// Writes a message to standard error, one line per message line.
void WriteToStandardError(const QString &text);

// The message boxes of a script: every text goes to standard error and every
// question is answered Yes, since nobody is there to answer it.
class ConsoleDialogs : public Dialogs {
public:
    void ShowInformation(const QString &text) override;
    void ShowWarning(const QString &text) override;
    void ShowError(const QString &text) override;
    bool AskYesNo(const QString &text) override;
};

// The sign-in step of a script: says on standard error where to sign in.
class ConsoleSignIn : public SignInPrompt {
public:
    void ShowSignIn(const QString &signInAddress) override;
};
