/*
 * Lets the user pick an eBay category number by browsing eBay's category overview page in a modal
 * dialog. ChooseCategory shows the dialog, starts loading the page just after it appears, and
 * returns ChosenCategory once the dialog closes. Hovering over a category link fills the number
 * box and the label. Copy Category Number and Done set the chosen number from the clipboard, the
 * box or the selection. The browser view is made when first needed and kept for later showings,
 * and each showing clears the previous choice.
 */
#include "catbrowser/cat_form.h"

#include "base/dialogs.h"
#include "base/shared_values.h"
#include "catbrowser/category_link.h"
#include "web/browser_view.h"
#include "web/desktop.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// Shown when Copy Category Number finds no whole number on the clipboard.
const QString NotACategoryNumberText = QStringLiteral("The copied value is not a category number.");
// Shown when Launch in Browser meets a web page that EbayLinkUrl refuses.
const QString NotAnEbayPageText =
    QStringLiteral("Only eBay's own pages (https addresses on eBay's sites) open in your web "
                   "browser; this page is not one of them.");

// Auto-default is off, so a focused button does not take Enter from Done, which is the default
// button.
QPushButton *Button(const char *name, const QString &caption, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// A browser whose links that ask for a new window open in the same view.
class CategoryBrowser : public QWebEngineView {
public:
    using QWebEngineView::QWebEngineView;

protected:
    // Returning this view makes a link that asks for a new window load here, where Back and
    // Forward still reach it.
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType) override { return this; }
};

} // namespace

// Builds the buttons, labels and context menu; the browser view is left unmade until the dialog is
// shown or a page is opened.
TCatForm::TCatForm(Shell &shell, const QString &helpPageAddress, Dialogs &dialogs, QWidget *owner)
    : QDialog(owner), shell_(shell), helpPageAddress_(helpPageAddress), dialogs_(dialogs) {
    setObjectName("CatForm");
    setWindowTitle("eBay Categories");
    setModal(true);

    BackBtn = Button("BackBtn", "Back", this);
    LaunchBtn = Button("LaunchBtn", "Launch in Browser", this);
    ForwardBtn = Button("ForwardBtn", "Forward", this);
    StopBtn = Button("StopBtn", "Stop", this);
    RefreshBtn = Button("RefreshBtn", "Refresh", this);
    HomeBtn = Button("HomeBtn", "Home", this);
    FindBtn = Button("FindBtn", "Find", this);
    HintLabel = new QLabel(
        "Hover your mouse over the category links to get the corresponding category number", this);
    HintLabel->setObjectName("HintLabel");
    HintLabel->setFrameShape(QFrame::StyledPanel);
    HintLabel->setWordWrap(true);
    NumberLabel = new QLabel("Category Number:", this);
    NumberLabel->setObjectName("NumberLabel");
    CatNumEdit = new QLineEdit(this);
    CatNumEdit->setObjectName("CatNumEdit");
    NumberLabel->setBuddy(CatNumEdit);
    CatLabel = new QLabel("Category: none", this);
    CatLabel->setObjectName("CatLabel");
    CatLabel->setTextFormat(Qt::PlainText);
    ClearBtn = Button("ClearBtn", "Clear", this);
    DoneBtn = Button("DoneBtn", "Done", this);
    DoneBtn->setDefault(true);
    WebMenu = new QMenu(this);
    WebMenu->setObjectName("WebMenu");
    Copy1 = WebMenu->addAction("Copy Category Number");
    Copy1->setObjectName("Copy1");
    // Both stay off until the browser reports a page to go back or forward to.
    BackBtn->setEnabled(false);
    ForwardBtn->setEnabled(false);
    buildLayout();

    connect(Copy1, &QAction::triggered, this, &TCatForm::Copy1Click);
    connect(BackBtn, &QPushButton::clicked, this, &TCatForm::BackBtnClick);
    connect(ForwardBtn, &QPushButton::clicked, this, &TCatForm::ForwardBtnClick);
    connect(StopBtn, &QPushButton::clicked, this, &TCatForm::StopBtnClick);
    connect(RefreshBtn, &QPushButton::clicked, this, &TCatForm::RefreshBtnClick);
    connect(HomeBtn, &QPushButton::clicked, this, &TCatForm::HomeBtnClick);
    connect(LaunchBtn, &QPushButton::clicked, this, &TCatForm::LaunchBtnClick);
    connect(FindBtn, &QPushButton::clicked, this, &TCatForm::FindBtnClick);
    connect(ClearBtn, &QPushButton::clicked, this, &TCatForm::ClearBtnClick);
    connect(DoneBtn, &QPushButton::clicked, this, &TCatForm::DoneBtnClick);

    setMinimumSize(800, 500);
    resize(804, 500);
}

void TCatForm::buildLayout() {
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button :
         {BackBtn, LaunchBtn, ForwardBtn, StopBtn, RefreshBtn, HomeBtn, FindBtn})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *choice = new QHBoxLayout;
    choice->addWidget(NumberLabel);
    choice->addWidget(CatNumEdit);
    choice->addWidget(CatLabel, 1);
    choice->addWidget(ClearBtn);
    choice->addWidget(DoneBtn);

    layout_ = new QVBoxLayout(this);
    layout_->addLayout(buttons);
    layout_->addWidget(HintLabel);
    layout_->addLayout(choice);
}

// The browser engine starts with the first browser view, so the view is made
// when the window is first needed, not with the main window.
void TCatForm::createBrowser() {
    // Later calls keep the view already made, so its connections are made only once.
    if (WebBrowser != nullptr)
        return;
    WebBrowser = new CategoryBrowser(this);
    WebBrowser->setObjectName("WebBrowser");
    // A stretch of 1 gives the browser all of the dialog's spare height.
    layout_->addWidget(WebBrowser, 1);
    WebBrowser->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WebBrowser, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { WebMenu->popup(WebBrowser->mapToGlobal(at)); });
    // Hovering over a link reports its address, and that address fills the number box.
    connect(WebBrowser->page(), &QWebEnginePage::linkHovered, this,
            &TCatForm::WebBrowserStatusTextChange);
    // The Back and Forward buttons follow the enabled state of the page's own actions.
    for (QWebEnginePage::WebAction command : {QWebEnginePage::Back, QWebEnginePage::Forward})
        connect(WebBrowser->pageAction(command), &QAction::changed, this,
                &TCatForm::WebBrowserCommandStateChange);
}

void TCatForm::OpenCategoryPage(const QString &site) {
    createBrowser();
    // The loading text is shown first, so the view is not blank while eBay's page downloads.
    ShowHtml(WebBrowser, CategoryLoadingHtml);
    CategoryPageAddress = CategoryOverviewAddress(site);
    WebBrowser->setUrl(QUrl(CategoryPageAddress));
}

QString TCatForm::ChooseCategory(const QString &site) {
    // A hidden browser is slow to take the loading text, so the window shows
    // first and the loading starts right after.
    CategoryPageAddress = CategoryOverviewAddress(site);
    // With zero delay the load runs from exec's event loop, after the dialog is on screen.
    QTimer::singleShot(0, this, [this, site] { OpenCategoryPage(site); });
    exec();
    // Empty when the dialog was closed without a choice.
    return ChosenCategory;
}

void TCatForm::showEvent(QShowEvent *event) {
    // Made here as well, so that a dialog shown without ChooseCategory still has a view.
    createBrowser();
    QDialog::showEvent(event);
    FormShow();
}

void TCatForm::FormShow() {
    ChosenCategory.clear();
    CatNumEdit->clear();
    CentreOnWindow(this, parentWidget());
}

void TCatForm::WebBrowserStatusTextChange(const QString &text) {
    QString number;
    QString name;
    // An address that is not a category link leaves the box and the label as they were, so the
    // last hovered category stays.
    if (!ParseCategoryLink(text, &number, &name))
        return;
    CatNumEdit->setText(number);
    // A "/sch/<id>/" link names no category: its number stands in.
    CatLabel->setText("Category: " + (name.isEmpty() ? number : name));
}

void TCatForm::WebBrowserCommandStateChange() {
    BackBtn->setEnabled(WebBrowser->pageAction(QWebEnginePage::Back)->isEnabled());
    ForwardBtn->setEnabled(WebBrowser->pageAction(QWebEnginePage::Forward)->isEnabled());
}

void TCatForm::BackBtnClick() {
    WebBrowser->back();
}

void TCatForm::ForwardBtnClick() {
    WebBrowser->forward();
}

void TCatForm::StopBtnClick() {
    WebBrowser->stop();
}

void TCatForm::RefreshBtnClick() {
    WebBrowser->reload();
}

void TCatForm::HomeBtnClick() {
    // Empty only before a category page was first asked for; until then Home does nothing.
    if (!CategoryPageAddress.isEmpty())
        WebBrowser->setUrl(QUrl(CategoryPageAddress));
}

void TCatForm::LaunchBtnClick() {
    // The loading text is no page of its own: the help page stands in.
    const QUrl current = WebBrowser->url();
    // An address that IsWebAddress refuses, such as the loading text, opens the help page instead.
    if (!IsWebAddress(current)) {
        ShellOpen(shell_, helpPageAddress_);
        return;
    }
    // Only eBay's pages, over https on the standard port, go to the desktop
    // (the rule of every eBay link the program opens); an eBay page named
    // with http opens over https.
    const QUrl ebay = EbayLinkUrl(current.toString());
    if (ebay.isEmpty()) {
        dialogs_.ShowWarning(NotAnEbayPageText);
        return;
    }
    ShellOpen(shell_, ebay);
}

void TCatForm::FindBtnClick() {
    ShowBrowserFind(WebBrowser);
}

void TCatForm::Copy1Click() {
    // The browser's copy of the selection; without one the clipboard keeps
    // what it held.
    const QString selection = WebBrowser->selectedText();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!selection.isEmpty())
        clipboard->setText(selection);
    // The number is read back from the clipboard, so a number copied elsewhere also counts when
    // there is no selection.
    const QString copied = clipboard->text().trimmed();
    // Example: " 11450 " trims to 11450 and is taken; "Clothing" shows the warning and keeps the
    // earlier choice.
    if (IsWholeNumber(copied)) {
        ChosenCategory = copied;
        CatNumEdit->setText(copied);
    } else {
        dialogs_.ShowWarning(NotACategoryNumberText);
    }
}

void TCatForm::ClearBtnClick() {
    ChosenCategory.clear();
    CatNumEdit->clear();
    // Clearing the clipboard as well keeps Copy Category Number from taking the old number back.
    QGuiApplication::clipboard()->clear();
}

void TCatForm::DoneBtnClick() {
    // The box wins whenever it holds any text; only an empty box falls back to the selected text.
    if (!CatNumEdit->text().isEmpty()) {
        ChosenCategory = CatNumEdit->text();
    } else {
        const QString selected = CleanTrim(WebBrowser->selectedText());
        // A selection that is not a whole number leaves the earlier choice, which may be empty.
        if (IsWholeNumber(selected))
            ChosenCategory = selected;
    }
    // Closing ends exec, so ChooseCategory returns the value just set.
    close();
}
