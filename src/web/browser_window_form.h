#pragma once

#include "web/page_fetcher.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QNetworkCookie;
class QNetworkCookieJar;
class QPushButton;
class QUrl;
class QWebEngineProfile;
class QWebEngineView;

// What the window says on eBay's browser check or its sign-in page met by
// `run`: what to do here and what Continue then runs; nothing for a Page.
QString BrowserWindowText(BrowserWindowPurpose purpose, CheckedRun run);

// The only pages the window shows: eBay's own hosts (IsSecureEbayAddress,
// the hosts that get eBay's cookies) over https on the default port.
bool IsBrowserWindowAddress(const QUrl &url);
// What the window says, as plain text, when it did not go to `refused`
// (scheme, host and port only: the rest of the address is the page's).
QString StaysOnEbayText(const QUrl &refused);

// A separate, visible, non-modal browser window; the searches open eBay's
// browser check and sign-in page in it. Its cookies flow into the fetcher's
// shared jar, so later downloads are made as the user who passed the check or
// signed in here, and it starts with the cookies the jar already holds. It
// shows its address (read only), Back and Reload, and for a check or sign-in
// what to do and a Continue button that closes it and goes on.
//
// It stays on eBay: a page (or a redirect, a script, a link) that would take
// it to any address but IsBrowserWindowAddress's is not followed, and its
// message line says so. Continue is usable only while the page shown is at
// such an address. Every label shows outside text as plain text.
class BrowserWindowForm : public QWidget {
    Q_OBJECT
public:
    explicit BrowserWindowForm(QNetworkCookieJar *sharedJar, QWidget *parent = nullptr);
    ~BrowserWindowForm() override;

    void navigate(const QString &address);
    // The message line for the purpose and the run that met the page; Page
    // shows none.
    void setPurpose(BrowserWindowPurpose purpose, CheckedRun run = CheckedRun::None);
    // What Continue does once the window has closed; without one, Continue
    // is hidden.
    void setContinueAction(std::function<void()> action);
    QWebEngineView *WebBrowser() const { return WebBrowser_; }

protected:
    // Escape closes the window also while the page has the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void CookieAdded(const QNetworkCookie &cookie);
    void CookieRemoved(const QNetworkCookie &cookie);
    void ContinueBtnClick();
    void copyJarIntoProfile();
    void UrlChanged(const QUrl &url);
    void showMessage();

    QPointer<QNetworkCookieJar> sharedJar_;
    // The cookies the window started with, which are not the window's own.
    QSet<QByteArray> copiedCookies_;
    QWebEngineView *WebBrowser_;
    QWebEngineProfile *profile_;
    QPushButton *BackBtn;
    QPushButton *ReloadBtn;
    QLineEdit *AddressEdit;
    QLabel *MessageLabel;
    QPushButton *ContinueBtn;
    std::function<void()> continueAction_;
    // The purpose's line, and what was last refused (empty once the window
    // has gone on to another eBay page).
    QString purposeText_;
    QString refusedText_;
};

// Makes OpenInBrowserWindow show each address in a new BrowserWindowForm,
// deleted when the user closes it. On a check or sign-in page met by a run,
// Continue calls `onContinue` with that run, to run it again with the
// window's cookies, and only that run.
void InstallBrowserWindowOpener(PageFetcher &fetcher,
                                std::function<void(CheckedRun)> onContinue = {});
