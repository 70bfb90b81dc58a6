#pragma once

#include <QPointer>
#include <QSet>
#include <QWidget>

class PageFetcher;
class QNetworkCookie;
class QNetworkCookieJar;
class QWebEngineProfile;
class QWebEngineView;

// A separate, visible, non-modal browser window; the searches open eBay's
// sign-in page in it. Its cookies flow into the fetcher's shared jar, so later
// downloads are made as the user who signed in here, and it starts with the
// cookies the jar already holds.
class BrowserWindowForm : public QWidget {
    Q_OBJECT
public:
    explicit BrowserWindowForm(QNetworkCookieJar *sharedJar, QWidget *parent = nullptr);
    ~BrowserWindowForm() override;

    void navigate(const QString &address);
    QWebEngineView *WebBrowser() const { return WebBrowser_; }

private:
    void CookieAdded(const QNetworkCookie &cookie);
    void CookieRemoved(const QNetworkCookie &cookie);
    void copyJarIntoProfile();

    QPointer<QNetworkCookieJar> sharedJar_;
    // The cookies the window started with, which are not the window's own.
    QSet<QByteArray> copiedCookies_;
    QWebEngineView *WebBrowser_;
    QWebEngineProfile *profile_;
};

// Makes OpenInBrowserWindow show each address in a new BrowserWindowForm,
// deleted when the user closes it.
void InstallBrowserWindowOpener(PageFetcher &fetcher);
