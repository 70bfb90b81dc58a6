#pragma once

#include "search/sign_in_prompt.h"

#include <QStringList>

// The sign-in step for tests: records every sign-in address it was asked
// to show, and shows nothing.
class RecordingSignIn : public SignInPrompt {
public:
    void ShowSignIn(const QString &signInAddress) override { addresses.append(signInAddress); }

    QStringList addresses;
};
