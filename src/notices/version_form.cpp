/*
 * The modal tool window that announces a newer version: it shows the installed and available
 * versions, a link that opens the download page and asks for the program to close, and an optional
 * rich-text message from the maker. Each showing reads its content from the VersionCheck again,
 * downloading the message quietly. The fixed height switches between ShortHeight and MessageHeight
 * depending on whether a message came back. CreatedHeight serves only until the first showing.
 */
#include "notices/version_form.h"

#include "notices/click_label.h"
#include "notices/version_check.h"
#include "web/desktop.h"
#include "web/sealed_text_view.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

TVersionForm::TVersionForm(VersionCheck &check, Shell &shell, QWidget *owner)
    : QDialog(owner, Qt::Tool), check_(check), shell_(shell) {
    setObjectName("VersionForm");
    setWindowTitle("A new software version is available ...");
    setModal(true);

    TitleLabel = new QLabel("Quillory New Version Available", this);
    TitleLabel->setObjectName("TitleLabel");
    QFont titleFont = TitleLabel->font();
    titleFont.setBold(true);
    titleFont.setItalic(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    TitleLabel->setFont(titleFont);
    InfoLabel = new QLabel("There is a new version update available for download. Click the link "
                           "below to learn how to download and install the latest version.",
                           this);
    InfoLabel->setObjectName("InfoLabel");
    InfoLabel->setWordWrap(true);
    InstalledLabel = new QLabel(this);
    InstalledLabel->setObjectName("InstalledLabel");
    // The versions are plain text because the available version comes from a web page and must not
    // be read as markup.
    InstalledLabel->setTextFormat(Qt::PlainText);
    AvailableLabel = new QLabel(this);
    AvailableLabel->setObjectName("AvailableLabel");
    AvailableLabel->setTextFormat(Qt::PlainText);
    VersionsLabel =
        new ClickLabel("Click Here to Close Software and go to the  Download Page", this);
    VersionsLabel->setObjectName("VersionsLabel");
    QFont linkFont = VersionsLabel->font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    VersionsLabel->setFont(linkFont);
    VersionsLabel->setWordWrap(true);
    CloseBtn = new QPushButton("Close", this);
    CloseBtn->setObjectName("CloseBtn");
    CloseBtn->setDefault(true);

    MessagePanel = new QFrame(this);
    MessagePanel->setObjectName("MessagePanel");
    MessagePanel->setFrameShape(QFrame::StyledPanel);
    // The maker's message is rich text that loads nothing it refers to.
    MessageLabel = new QTextBrowser(MessagePanel);
    MessageLabel->setObjectName("MessageLabel");
    MessageLabel->setDocument(new SealedTextDocument(MessageLabel));
    // With link opening off, the browser never navigates itself; a click only emits anchorClicked,
    // which the next connection routes to the shell.
    MessageLabel->setOpenLinks(false);
    MessageLabel->setFrameShape(QFrame::NoFrame);
    // Links in the maker's message open in the user's browser, web addresses only.
    connect(MessageLabel, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { ShellOpen(shell_, link); });
    auto *panelLayout = new QVBoxLayout(MessagePanel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    panelLayout->addWidget(MessageLabel);

    auto *versions = new QFrame(this);
    versions->setFrameShape(QFrame::StyledPanel);
    auto *versionsLayout = new QVBoxLayout(versions);
    versionsLayout->addWidget(InstalledLabel);
    versionsLayout->addWidget(AvailableLabel);
    versionsLayout->addSpacing(8);
    versionsLayout->addWidget(VersionsLabel);

    // The close button sits above the message, so the short window ends
    // right below it.
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(CloseBtn);
    buttonRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TitleLabel);
    layout->addWidget(InfoLabel);
    layout->addWidget(versions);
    layout->addLayout(buttonRow);
    // The message panel gets stretch 1, so it takes whatever height the MessageHeight size leaves.
    layout->addWidget(MessagePanel, 1);
    layout->addStretch(0);

    connect(VersionsLabel, &ClickLabel::clicked, this, &TVersionForm::VersionsLabelClick);
    connect(CloseBtn, &QPushButton::clicked, this, &TVersionForm::CloseBtnClick);
    // This size lasts only until the first showing, where VersionMessage sets the height.
    setFixedSize(FormWidth, CreatedHeight);
}

void TVersionForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    FormShow();
}

void TVersionForm::FormShow() {
    InstalledLabel->setText("Installed Version: " + check_.appVersion());
    AvailableLabel->setText("Available Version: " + check_.AvailableVersion());
    // The message is downloaded again at each showing; an empty result, from a missing address or
    // a failed read, hides the panel.
    const QString message = check_.VersionMessageText();
    if (message.isEmpty())
        VersionMessage(QString(), "hide");
    else
        VersionMessage(message, "show");
    CentreOnWindow(this, parentWidget());
}

// Only the mode "show" shows the panel; any other mode hides it and clears the HTML, so an earlier
// message cannot remain in the hidden browser.
void TVersionForm::VersionMessage(const QString &text, const QString &mode) {
    const bool show = mode == QLatin1String("show");
    MessageLabel->setHtml(show ? text : QString());
    MessageLabel->setVisible(show);
    MessagePanel->setVisible(show);
    setFixedSize(FormWidth, show ? MessageHeight : ShortHeight);
}

void TVersionForm::VersionsLabelClick() {
    ShellOpen(shell_, DownloadAddress(check_.addresses(), check_.appVersion()));
    // accept() hides the dialog before closeSoftwareRequested is emitted, so the handler acts with
    // the window already gone.
    accept();
    emit closeSoftwareRequested();
}

// close() ends the dialog's exec() as a rejection, and nothing else happens.
void TVersionForm::CloseBtnClick() {
    close();
}
