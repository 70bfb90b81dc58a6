#pragma once

#include <QDialog>

// The sign-in explanation shown before the browser window opens at eBay's
// sign-in page: completed-listings searches need a signed-in user.
class TMessageForm : public QDialog {
    Q_OBJECT
public:
    explicit TMessageForm(QWidget *parent = nullptr);

    static QString SignInHtml();
};
