#include "web/browser_window_form.h"

#include "web/page_fetcher.h"
#include "web/web_address.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {
// What tells a cookie apart, as the browser hands it back.
QByteArray CookieKey(const QNetworkCookie &cookie) {
    QString domain = cookie.domain();
    if (domain.startsWith(u'.'))
        domain.remove(0, 1);
    return cookie.name() + '\n' + domain.toUtf8() + '\n' + cookie.path().toUtf8() + '\n' +
           cookie.value();
}

QPushButton *NamedButton(const char *name, const QString &text, QWidget *parent) {
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The window's page: the main frame goes only to IsBrowserWindowAddress's
// addresses, whoever sends it (the program, a link, a script, a redirect).
// Frames inside the page (a check's puzzle) go where the page sends them.
// Each main-frame navigation is reported, refused or not.
class EbayOnlyPage : public QWebEnginePage {
public:
    using Report = std::function<void(const QUrl &url, bool accepted)>;

    EbayOnlyPage(QWebEngineProfile *profile, QObject *parent, Report report)
        : QWebEnginePage(profile, parent), report_(std::move(report)) {}

    // No more reports: the window is going.
    void stopReporting() { report_ = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
        Q_UNUSED(type);
        if (!isMainFrame)
            return true;
        const bool accepted = IsBrowserWindowAddress(url);
        if (report_)
            report_(url, accepted);
        return accepted;
    }

private:
    Report report_;
};
} // namespace

bool IsBrowserWindowAddress(const QUrl &url) {
    return IsSecureEbayAddress(url) && url.port(443) == 443;
}

QString StaysOnEbayText(const QUrl &refused) {
    const QString where =
        IsWebAddress(refused)
            ? refused
                  .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                            QUrl::RemoveFragment)
                  .toDisplayString()
            : QStringLiteral("a page that is not on the web (%1:)").arg(refused.scheme());
    return QStringLiteral("Stopped: the page tried to go to %1, which is not an eBay page over "
                          "https. This window stays on eBay.")
        .arg(where);
}

BrowserWindowForm::BrowserWindowForm(QNetworkCookieJar *sharedJar, QWidget *parent)
    : QWidget(parent, Qt::Window), sharedJar_(sharedJar) {
    setObjectName(QStringLiteral("BrowserWindowForm"));
    // Never larger than the screen: the message and Continue stay in view.
    QSize size(1024, 768);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    resize(size);
    // The view is created before the profile, so it (and its page) is deleted first.
    WebBrowser_ = new QWebEngineView(this);
    WebBrowser_->setObjectName(QStringLiteral("WebBrowser"));
    profile_ = new QWebEngineProfile(this);
    WebBrowser_->setPage(
        new EbayOnlyPage(profile_, WebBrowser_, [this](const QUrl &url, bool accepted) {
            // A later page of eBay's takes the notice away.
            refusedText_ = accepted ? QString() : StaysOnEbayText(url);
            showMessage();
        }));

    BackBtn = NamedButton("BackBtn", QStringLiteral("&Back"), this);
    ReloadBtn = NamedButton("ReloadBtn", QStringLiteral("&Reload"), this);
    AddressEdit = new QLineEdit(this);
    AddressEdit->setObjectName(QStringLiteral("AddressEdit"));
    AddressEdit->setReadOnly(true);
    AddressEdit->setAccessibleName(QStringLiteral("Address"));
    MessageLabel = new QLabel(this);
    MessageLabel->setObjectName(QStringLiteral("MessageLabel"));
    MessageLabel->setTextFormat(Qt::PlainText);
    MessageLabel->setWordWrap(true);
    MessageLabel->hide();
    ContinueBtn = NamedButton("ContinueBtn", QStringLiteral("&Continue"), this);
    ContinueBtn->hide();

    auto *bar = new QHBoxLayout;
    bar->addWidget(BackBtn);
    bar->addWidget(ReloadBtn);
    bar->addWidget(AddressEdit, 1);
    auto *next = new QHBoxLayout;
    next->addWidget(MessageLabel, 1);
    next->addWidget(ContinueBtn);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addLayout(next);
    layout->addWidget(WebBrowser_, 1);

    connect(BackBtn, &QPushButton::clicked, WebBrowser_, &QWebEngineView::back);
    connect(ReloadBtn, &QPushButton::clicked, WebBrowser_, &QWebEngineView::reload);
    connect(ContinueBtn, &QPushButton::clicked, this, &BrowserWindowForm::ContinueBtnClick);
    connect(WebBrowser_, &QWebEngineView::urlChanged, this, &BrowserWindowForm::UrlChanged);
    BackBtn->setEnabled(false);
    // Escape closes the window wherever the focus is, as it does a dialog;
    // Continue is not run.
    auto *closeAction = new QAction(QStringLiteral("Close"), this);
    closeAction->setObjectName(QStringLiteral("CloseMI"));
    closeAction->setShortcut(Qt::Key_Escape);
    closeAction->setShortcutContext(Qt::WindowShortcut);
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    // The page's own widget takes Escape before any shortcut sees it.
    qApp->installEventFilter(this);

    QWebEngineCookieStore *store = profile_->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &BrowserWindowForm::CookieAdded);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &BrowserWindowForm::CookieRemoved);
    connect(WebBrowser_, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
    copyJarIntoProfile();
}

BrowserWindowForm::~BrowserWindowForm() {
    // The profile goes after this object's own members, and its cookie store
    // may still report cookies while it goes: they reach no half-gone window.
    profile_->cookieStore()->disconnect(this);
    static_cast<EbayOnlyPage *>(WebBrowser_->page())->stopReporting();
}

bool BrowserWindowForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        isAncestorOf(static_cast<QWidget *>(watched))) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            close();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserWindowForm::navigate(const QString &address) {
    const QUrl url(address);
    AddressEdit->setText(address);
    ContinueBtn->setEnabled(IsBrowserWindowAddress(url));
    WebBrowser_->setUrl(url);
}

void BrowserWindowForm::UrlChanged(const QUrl &url) {
    AddressEdit->setText(url.toDisplayString());
    AddressEdit->setCursorPosition(0);
    BackBtn->setEnabled(WebBrowser_->history()->canGoBack());
    // Continue goes on only from eBay's own page.
    ContinueBtn->setEnabled(IsBrowserWindowAddress(url));
}

void BrowserWindowForm::showMessage() {
    QStringList lines;
    if (!refusedText_.isEmpty())
        lines.append(refusedText_);
    if (!purposeText_.isEmpty())
        lines.append(purposeText_);
    MessageLabel->setText(lines.join(u'\n'));
    MessageLabel->setVisible(!lines.isEmpty());
}

void BrowserWindowForm::setPurpose(BrowserWindowPurpose purpose, CheckedRun run) {
    purposeText_ = BrowserWindowText(purpose, run);
    showMessage();
}

void BrowserWindowForm::setContinueAction(std::function<void()> action) {
    continueAction_ = std::move(action);
    ContinueBtn->setVisible(bool(continueAction_));
    ContinueBtn->setDefault(bool(continueAction_));
}

void BrowserWindowForm::ContinueBtnClick() {
    if (!IsBrowserWindowAddress(WebBrowser_->url()))
        return;
    // The window goes first; the action runs once control is back in the
    // event loop, so a search it starts does not run inside this click.
    std::function<void()> action = continueAction_;
    if (auto *jar = qobject_cast<PersistentCookieJar *>(sharedJar_))
        jar->flush();
    close();
    if (action)
        QTimer::singleShot(0, qApp, action);
}

void BrowserWindowForm::CookieAdded(const QNetworkCookie &cookie) {
    if (!sharedJar_)
        return;
    sharedJar_->insertCookie(cookie);
    // Cookies of this browser (a passed check, a sign-in) hold only with its
    // own identity.
    auto *jar = qobject_cast<PersistentCookieJar *>(sharedJar_);
    if (jar && !copiedCookies_.contains(CookieKey(cookie)))
        jar->setBrowserUserAgent(profile_->httpUserAgent());
}

void BrowserWindowForm::CookieRemoved(const QNetworkCookie &cookie) {
    if (sharedJar_)
        sharedJar_->deleteCookie(cookie);
}

void BrowserWindowForm::copyJarIntoProfile() {
    auto *jar = qobject_cast<PersistentCookieJar *>(sharedJar_);
    if (!jar)
        return;
    for (const QNetworkCookie &cookie : jar->cookies()) {
        copiedCookies_.insert(CookieKey(cookie));
        profile_->cookieStore()->setCookie(cookie);
    }
}

QString BrowserWindowText(BrowserWindowPurpose purpose, CheckedRun run) {
    QString here;
    switch (purpose) {
    case BrowserWindowPurpose::Page:
        return QString();
    case BrowserWindowPurpose::BrowserCheck:
        here = QStringLiteral("Finish the check (or sign in) here");
        break;
    case BrowserWindowPurpose::SignIn:
        here = QStringLiteral("Sign in to your eBay account here");
        break;
    }
    // Without a run to go on with there is no Continue.
    if (run == CheckedRun::None)
        return here + QStringLiteral(", then close this window and start again");
    return here + QStringLiteral(", then press Continue to ") + RunAgainText(run);
}

void InstallBrowserWindowOpener(PageFetcher &fetcher, std::function<void(CheckedRun)> onContinue) {
    QPointer<QNetworkCookieJar> jar = fetcher.cookieJar();
    fetcher.setBrowserWindowOpener(
        [jar, onContinue](const QString &address, BrowserWindowPurpose purpose, CheckedRun run) {
            auto *window = new BrowserWindowForm(jar);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->setPurpose(purpose, run);
            if (onContinue && purpose != BrowserWindowPurpose::Page && run != CheckedRun::None)
                window->setContinueAction([onContinue, run] { onContinue(run); });
            window->navigate(address);
            window->show();
        });
}
