#pragma once

#include "search/sign_in_prompt.h"

#include <QDialog>
#include <QPointer>

class PageFetcher;

// The sign-in explanation shown before the browser window opens at eBay's
// sign-in page: completed-listings searches need a signed-in user.
class TMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TMessageForm(QWidget *parent = nullptr);

    static QString SignInHtml();
};

// The window's sign-in step: the explanation, modal over `parent`, then a
// browser window at the sign-in address.
class MessageFormSignIn : public SignInPrompt {
public:
    MessageFormSignIn(QWidget *parent, PageFetcher &fetcher) : parent_(parent), fetcher_(fetcher) {}
    void ShowSignIn(const QString &signInAddress) override;

private:
    QPointer<QWidget> parent_;
    PageFetcher &fetcher_;
};
