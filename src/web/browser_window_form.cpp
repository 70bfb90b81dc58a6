#include "web/browser_window_form.h"

#include "web/page_fetcher.h"

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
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
} // namespace

BrowserWindowForm::BrowserWindowForm(QNetworkCookieJar *sharedJar, QWidget *parent)
    : QWidget(parent, Qt::Window), sharedJar_(sharedJar) {
    setObjectName(QStringLiteral("BrowserWindowForm"));
    resize(1024, 768);
    // The view is created before the profile, so it (and its page) is deleted first.
    WebBrowser_ = new QWebEngineView(this);
    WebBrowser_->setObjectName(QStringLiteral("WebBrowser"));
    profile_ = new QWebEngineProfile(this);
    WebBrowser_->setPage(new QWebEnginePage(profile_, WebBrowser_));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser_);

    QWebEngineCookieStore *store = profile_->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, &BrowserWindowForm::CookieAdded);
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, &BrowserWindowForm::CookieRemoved);
    connect(WebBrowser_, &QWebEngineView::titleChanged, this, &QWidget::setWindowTitle);
    copyJarIntoProfile();
}

BrowserWindowForm::~BrowserWindowForm() = default;

void BrowserWindowForm::navigate(const QString &address) {
    WebBrowser_->setUrl(QUrl(address));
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

void InstallBrowserWindowOpener(PageFetcher &fetcher) {
    QPointer<QNetworkCookieJar> jar = fetcher.cookieJar();
    fetcher.setBrowserWindowOpener([jar](const QString &address) {
        auto *window = new BrowserWindowForm(jar);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->navigate(address);
        window->show();
    });
}
