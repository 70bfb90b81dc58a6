#pragma once

#include "base/search_outcome.h"
#include "web/check_pages.h"
#include "web/persistent_cookie_jar.h"

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class AbortFlag;
class Dialogs;

// The agent name FetchPage sends and the browser identity of HttpGetPage.
inline const QString FetchAgentName = QStringLiteral("QLRApp");
inline const QString HttpClientUserAgent =
    QStringLiteral("Mozilla/5.0 (Windows NT 6.1; WOW64) AppleWebKit/535.2 (KHTML, like Gecko) "
                   "Chrome/15.0.874.121 Safari/535.2");

inline const QString ProcessAbortedText = QStringLiteral("The process has been aborted.");

// What one download came to. An answer with a status of 400 or more, an
// error page of the content delivery network in front of eBay, or no answer
// at all is a failed download: never a page.
struct Download {
    SearchOutcome outcome = SearchOutcome::Done; // Done, Aborted, ConnectionFailed or HttpError
    int status = 0;                              // the answer's HTTP status; 0 when none came
    QString reason;                              // the status in words ("Not Found")
    QString failureText; // what went wrong in plain words; empty when the page was read
};

// Why a download that got no usable answer failed.
enum class FetchFailure {
    NoConnection,  // no answer came (no network, host unknown, connection refused or cut)
    NotWebAddress, // the address is not an http or https one
    Redirect,      // a redirect to another site, to plain http or round in a loop
    TooLarge,      // the page passed MaxPageBytes
    TooSlow,       // the page took longer than the download deadline
};

// The message for a download that got no usable answer, naming the host it
// tried: "Quillory could not connect to www.ebay.com. ..."
QString DownloadFailureText(const QString &address, FetchFailure why);

// How a download reports a failure: in a message box of its own, or only in
// its Download (the caller shows failureText once its status says why).
enum class FetchMessages { Show, Quiet };

// An error page of a content delivery network (Akamai's "Access Denied",
// Cloudflare's error details) instead of eBay's page, found by its markup.
bool IsDeliveryNetworkErrorPage(const QString &page);
// The message for an answer that is no page: "eBay answered 404 Not Found
// for www.ebay.com."
QString AnswerFailureText(const QString &address, int status, const QString &reason,
                          bool deliveryNetworkPage);

constexpr int FetchChunkSize = 4097;
constexpr qint64 MaxPageBytes = 64 * 1024 * 1024;
constexpr int MaxRedirects = 20;
constexpr int HttpConnectTimeoutMs = 5000;
constexpr int HttpReadTimeoutMs = 4000;
// FetchPage gives up on a connection that sends nothing for this long.
constexpr int FetchStallTimeoutMs = 60000;
// No download takes longer than this, however steadily its data trickle in
// and whichever reader (or first try and fallback together) serves it.
constexpr int DownloadDeadlineMs = 120000;

// Why a browser window opens: a page to look at, or eBay's browser check or
// its sign-in page met by a run (CheckedRun); the window says what to do on a
// check or sign-in, and Continue runs again what met it.
enum class BrowserWindowPurpose { Page, BrowserCheck, SignIn };

// How downloads reach the network: through the proxy the system (or the
// environment's http_proxy) names, or straight to the host.
enum class ProxyPolicy { System, Direct };

// A download started by PageFetcher::StartRead. finished() comes once, when
// the page is whole or the transfer has failed; deleting the object stops a
// transfer still running.
class PageRead : public QObject {
    Q_OBJECT
public:
    ~PageRead() override;

    bool isFinished() const { return finished_; }
    // As ReadUrlToText's result: true when an answer arrived, whatever its status.
    bool succeeded() const { return succeeded_; }
    // The answer's HTTP status (0 when none came) and what it came to.
    int status() const { return download_.status; }
    const Download &download() const { return download_; }
    // The page as ReadUrlToText gives it; empty after a failure.
    const QString &text() const { return text_; }

signals:
    void finished();

private:
    friend class PageFetcher;
    PageRead() = default;
    void finish(const QString &text, bool succeeded, FetchFailure why, int status,
                const QString &phrase);

    struct Transfer;
    std::unique_ptr<Transfer> transfer_;
    bool finished_ = false;
    bool succeeded_ = false;
    QString text_;
    QString address_;
    Download download_;
};

// The one download gateway: every page the program reads comes through here.
// A redirect is followed only where IsAllowedRedirect holds (https, the hosts
// of the site being read); any other fails the download.
class PageFetcher : public QObject {
    Q_OBJECT
public:
    // Cookies that outlive a session are kept in `cookieFile` (none kept when
    // it is empty).
    PageFetcher(AbortFlag &abortFlag, Dialogs &dialogs, const QString &cookieFile,
                ProxyPolicy proxy, QObject *parent = nullptr);
    ~PageFetcher() override;

    // Chunked download that keeps the window responsive; on failure it shows
    // the failure (unless Quiet), sets the abort flag and gives an empty text.
    // When `download` is given it receives the status and Done (the page was
    // read), Aborted (a stop was requested: the text is what was read until
    // then), ConnectionFailed or HttpError.
    QString FetchPage(const QString &address, Download *download = nullptr,
                      FetchMessages messages = FetchMessages::Show);
    // FetchPage when only the outcome matters.
    QString FetchPage(const QString &address, SearchOutcome *outcome);
    // The same download without any message and without judging the answer:
    // true when one arrived, whatever its status. `download` judges it.
    bool ReadUrlToText(const QString &address, QString &text, Download *download = nullptr);
    // The download of ReadUrlToText without the wait, so that several pages
    // can be on their way at once: no message, no abort flag, the same cookies,
    // proxy, size limit and text. A transfer that sends nothing for
    // `stallTimeoutMs` fails.
    std::unique_ptr<PageRead> StartRead(const QString &address,
                                        const QString &userAgent = FetchAgentName,
                                        int stallTimeoutMs = FetchStallTimeoutMs);
    // Browser-like client with time-outs, falling back to FetchPage; the
    // download and messages as for FetchPage. One download deadline covers
    // both: the fallback gets only what the first try left of it.
    QString HttpGetPage(const QString &address, Download *download = nullptr,
                        FetchMessages messages = FetchMessages::Show);
    // HttpGetPage when only the outcome matters.
    QString HttpGetPage(const QString &address, SearchOutcome *outcome);
    // Downloads started from now on fail once they take longer than this
    // (DownloadDeadlineMs unless set).
    void setDownloadDeadline(int ms);
    // Opens the address in a visible browser window whose cookies this fetcher shares.
    // `run` is the run that met a check or sign-in page there.
    void OpenInBrowserWindow(const QString &address,
                             BrowserWindowPurpose purpose = BrowserWindowPurpose::Page,
                             CheckedRun run = CheckedRun::None);

    // The ui layer installs the window that OpenInBrowserWindow shows.
    using BrowserWindowOpener =
        std::function<void(const QString &, BrowserWindowPurpose, CheckedRun)>;
    void setBrowserWindowOpener(BrowserWindowOpener opener);
    // Whether a window is installed (quillory-cli has none).
    bool hasBrowserWindow() const;
    // Cookies shared by FetchPage, the signed-in HttpGetPage and the browser window.
    QNetworkCookieJar *cookieJar() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
