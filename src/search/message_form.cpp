/*
 * Shows the modal message that explains completed-items searches need a signed-in eBay account,
 * then opens a browser window at the sign-in address. SignInHtml builds the rich text from a lead
 * paragraph and four numbered steps. The constructor puts that text in a word-wrapped label above
 * a centred Close button. ShowSignIn runs the dialog to its end before any browser window opens,
 * so the steps are read first.
 */
#include "search/message_form.h"

#include "web/page_fetcher.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString TMessageForm::SignInHtml() {
    // Each step is set off by a blank line (two breaks) and shown in red.
    const auto step = [](const QString &text) {
        return QStringLiteral("<br><br><font color=\"#FF0000\">") + text +
               QStringLiteral("</font>");
    };
    return QStringLiteral(
               "To search completed items, eBay requires you to sign into your account. You must "
               "sign into the corresponding eBay site that you want to search (ie USA, AUSTRALIA, "
               "... ect.) before you can use the completed items feature.") +
           step("1. After you close this message window, a new web browser window will appear "
                "where you can sign into the coressponding eBay site.") +
           step("2. Sign in using your eBay account information. (You can use your login info for "
                "ALL eBay sites)") +
           step("3. <b>IMPORTANT:</b> Make sure to select the 'keep me signed in' checkbox.") +
           step("4. Close the browser window and return to the Hot Items window and continue your "
                "search.");
}

void MessageFormSignIn::ShowSignIn(const QString &signInAddress) {
    TMessageForm message(parent_);
    // exec blocks until Close is pressed; with an empty address only the message is shown and no
    // browser window opens.
    message.exec();
    if (!signInAddress.isEmpty())
        fetcher_.OpenInBrowserWindow(signInAddress, BrowserWindowPurpose::SignIn,
                                     CheckedRun::Search);
}

TMessageForm::TMessageForm(QWidget *parent) : QDialog(parent) {
    setObjectName("MessageForm");
    setWindowTitle("Please Sign In to Your eBay Account ...");
    // A tool window with the fixed-size hint, so the frame offers no resizing.
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    auto *text = new QLabel(SignInHtml(), this);
    text->setObjectName("SignInText");
    text->setTextFormat(Qt::RichText);
    text->setWordWrap(true);
    text->setMinimumWidth(420);
    auto *close = new QPushButton("Close ", this);
    close->setObjectName("CloseBtn");
    close->setDefault(true);
    // Close is the default button, so Enter also accepts the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    // With a fixed size constraint the dialog takes the layout's size hint: the label's 420-pixel
    // minimum width sets the wrap, and the wrapped text sets the height.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
