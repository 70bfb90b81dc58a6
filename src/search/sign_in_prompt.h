#pragma once

#include <QString>

// The sign-in step of a completed-listings search when eBay answers with its
// sign-in page. The window explains and opens a browser window at the
// address; quillory-cli reports it; tests record it.
class SignInPrompt {
public:
    virtual ~SignInPrompt() = default;
    // `signInAddress` is empty when the sign-in page named none.
    virtual void ShowSignIn(const QString &signInAddress) = 0;
};
