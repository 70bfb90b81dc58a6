#include "web/page_fetcher.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/save_file.h"
#include "web/page_decoding.h"
#include "web/text_helpers.h"
#include "web/web_address.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#include <memory>

namespace {

constexpr int AbortPollMs = 100;

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const {
        reply->abort();
        delete reply;
    }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// The authorities downloads trust: the system's, plus those of the PEM file
// that QUILLORY_EXTRA_CA_CERTS names (a test authority, a company's own).
QSslConfiguration DownloadSslConfiguration() {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QString extraFile = qEnvironmentVariable("QUILLORY_EXTRA_CA_CERTS");
    if (extraFile.isEmpty())
        return config;
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(extraFile, QSsl::Pem);
    if (extra.isEmpty()) {
        qWarning("QUILLORY_EXTRA_CA_CERTS names no readable PEM certificate: %s",
                 qPrintable(extraFile));
        return config;
    }
    config.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    return config;
}

// The browser window's user agent goes to eBay's hosts only; every other
// host gets the fetcher's own.
QString AgentFor(const QUrl &url, const QString &browserAgent, const QString &ownAgent) {
    return !browserAgent.isEmpty() && IsSecureEbayAddress(url) ? browserAgent : ownAgent;
}

QNetworkRequest PlainGetRequest(const QUrl &url, const QString &userAgent,
                                const QSslConfiguration &ssl) {
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
    request.setSslConfiguration(ssl);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Each redirect is checked by GuardRedirects.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}

// True once the final response's status line and headers have arrived. A
// transfer that ends without one (an informational status is all Qt holds
// then) has no answer.
bool HasResponse(QNetworkReply *reply) {
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() && status.toInt() >= 200;
}

bool IsRedirectFailure(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::TooManyRedirectsError ||
           error == QNetworkReply::InsecureRedirectError ||
           error == QNetworkReply::ProtocolUnknownError;
}

// How a transfer ended besides its network error: a refused redirect or the
// overall deadline. Either makes the download a failure.
struct TransferLimits {
    int redirects = 0;
    bool redirectRefused = false;
    bool overdue = false;

    bool failed() const { return redirectRefused || overdue; }
};

// Follows a redirect only when IsAllowedRedirect holds for the address first
// asked for; any other redirect ends the transfer, so its cookies and user
// agent never reach that host. `limits` lives as long as `context`.
void GuardRedirects(QNetworkReply *reply, TransferLimits *limits, QObject *context) {
    QObject::connect(reply, &QNetworkReply::redirected, context, [reply, limits](const QUrl &to) {
        if (++limits->redirects <= MaxRedirects && IsAllowedRedirect(reply->request().url(), to)) {
            emit reply->redirectAllowed();
            return;
        }
        limits->redirectRefused = true;
        reply->abort();
    });
}

// Ends the transfer once the download's deadline has passed, however steadily
// it trickles in. `limits` lives as long as `context`.
void StartDeadline(QNetworkReply *reply, const QDeadlineTimer &deadline, TransferLimits *limits,
                   QObject *context) {
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, context, [reply, limits] {
        limits->overdue = true;
        reply->abort();
    });
    timer->start(std::chrono::milliseconds(deadline.remainingTime()));
}

bool DeclaresTooLargeBody(QNetworkReply *reply) {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    return length.isValid() && length.toLongLong() > MaxPageBytes;
}

// Runs the event loop until ready() holds or the reply has finished, and, when
// an abort flag is given, until a stop is requested.
void WaitForReply(QNetworkReply *reply, const std::function<bool()> &ready,
                  const AbortFlag *abortFlag) {
    const auto done = [&] {
        return ready() || reply->isFinished() || (abortFlag && abortFlag->isStopRequested());
    };
    if (done())
        return;
    QEventLoop loop;
    const auto check = [&] {
        if (done())
            loop.quit();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, check);
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, check);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer poll;
    poll.setInterval(AbortPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    loop.exec();
}

// The page's text from its bytes and the answer's Content-Type, as a browser
// reads it (web/page_decoding.h).
QString DecodeAnswer(const QByteArray &body, QNetworkReply *reply) {
    return DecodePageBytes(body, ContentTypeCharset(reply->rawHeader("Content-Type")));
}

// The proxy the system's settings (on Linux the http_proxy variables) name.
class SystemProxyFactory : public QNetworkProxyFactory {
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override {
        return systemProxyForQuery(query);
    }
};

void ApplyProxyPolicy(QNetworkAccessManager &manager, ProxyPolicy proxy) {
    if (proxy == ProxyPolicy::Direct)
        manager.setProxy(QNetworkProxy::NoProxy);
    else
        manager.setProxyFactory(new SystemProxyFactory);
}

// The standard words of the statuses eBay and the networks in front of it
// answer with; a server's own phrase only for others.
QString StatusWords(int status, const QString &serverPhrase) {
    switch (status) {
    case 400:
        return QStringLiteral("Bad Request");
    case 401:
        return QStringLiteral("Unauthorized");
    case 403:
        return QStringLiteral("Forbidden");
    case 404:
        return QStringLiteral("Not Found");
    case 410:
        return QStringLiteral("Gone");
    case 429:
        return QStringLiteral("Too Many Requests");
    case 500:
        return QStringLiteral("Internal Server Error");
    case 502:
        return QStringLiteral("Bad Gateway");
    case 503:
        return QStringLiteral("Service Unavailable");
    case 504:
        return QStringLiteral("Gateway Timeout");
    default:
        return serverPhrase.trimmed();
    }
}

// What a download came to, from what arrived: `answered` as ReadUrlToText
// gives it (`why` says why not), the status (0 when none came) and the text.
Download JudgeAnswer(const QString &address, bool answered, FetchFailure why, int status,
                     const QString &phrase, const QString &text, bool stopped) {
    Download download;
    download.status = status;
    download.reason = status > 0 ? StatusWords(status, phrase) : QString();
    if (!answered || status == 0) {
        download.outcome = stopped ? SearchOutcome::Aborted : SearchOutcome::ConnectionFailed;
        if (!answered)
            download.failureText = stopped ? ProcessAbortedText : DownloadFailureText(address, why);
        return download;
    }
    const bool deliveryNetworkPage = IsDeliveryNetworkErrorPage(text);
    if (status >= 400 || deliveryNetworkPage) {
        download.outcome = SearchOutcome::HttpError;
        download.failureText =
            AnswerFailureText(address, status, download.reason, deliveryNetworkPage);
        return download;
    }
    download.outcome = stopped ? SearchOutcome::Aborted : SearchOutcome::Done;
    return download;
}

int StatusOf(QNetworkReply *reply) {
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// A redirect's status: no page, whatever the transfer did next.
bool IsRedirectStatus(int status) {
    return status >= 300 && status < 400;
}

// Why a transfer that ended without a whole answer failed.
FetchFailure TransferFailure(QNetworkReply *reply, const TransferLimits &limits, bool tooLarge) {
    if (tooLarge || DeclaresTooLargeBody(reply))
        return FetchFailure::TooLarge;
    if (limits.overdue)
        return FetchFailure::TooSlow;
    // A transfer that ends while redirects go on came round in a loop.
    if (limits.redirectRefused || IsRedirectFailure(reply->error()) ||
        (limits.redirects > 0 && (!HasResponse(reply) || IsRedirectStatus(StatusOf(reply)))))
        return FetchFailure::Redirect;
    return FetchFailure::NoConnection;
}

QString PhraseOf(QNetworkReply *reply) {
    return reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
}

// Read; Failed (a fallback may try again); Overdue (the download's deadline
// is spent, so nothing may try again); Stopped.
enum class ClientResult { Read, Failed, Overdue, Stopped };

// What a ClientGet sends and when the download must be done.
struct ClientSettings {
    ProxyPolicy proxy;
    QString userAgent;
    QSslConfiguration ssl;
    QDeadlineTimer deadline;
};

// One GET through a client of its own, with the browser identity and the
// connect and read time-outs. The window keeps taking input meanwhile; a stop
// requested during the wait ends it at once (a stop requested before leaves
// it to run).
ClientResult ClientGet(const QString &address, const QList<QNetworkCookie> &cookies,
                       const ClientSettings &settings, const AbortFlag &abortFlag, QString &text,
                       int &status) {
    const QUrl url(address);
    if (!IsWebAddress(url))
        return ClientResult::Failed;
    QNetworkAccessManager manager;
    ApplyProxyPolicy(manager, settings.proxy);
    auto *jar = new PersistentCookieJar(QString(), &manager);
    for (const QNetworkCookie &cookie : cookies)
        jar->insertCookie(cookie);
    manager.setCookieJar(jar);

    TransferLimits limits;
    ReplyPtr reply(manager.get(PlainGetRequest(url, settings.userAgent, settings.ssl)));
    GuardRedirects(reply.get(), &limits, reply.get());
    StartDeadline(reply.get(), settings.deadline, &limits, reply.get());
    QByteArray body;
    bool failed = false;
    QEventLoop loop;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    const auto fail = [&] {
        failed = true;
        reply->abort();
    };
    const auto expectWithin = [&](int ms) { watchdog.start(ms); };
    QObject::connect(&watchdog, &QTimer::timeout, &loop, fail);
    QObject::connect(reply.get(), &QNetworkReply::socketStartedConnecting, &loop,
                     [&] { expectWithin(HttpConnectTimeoutMs); });
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop,
                     [&] { expectWithin(HttpReadTimeoutMs); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        expectWithin(HttpReadTimeoutMs);
        if (DeclaresTooLargeBody(reply.get()))
            fail();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        expectWithin(HttpReadTimeoutMs);
        body += reply->readAll();
        if (body.size() > MaxPageBytes)
            fail();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    bool stopped = false;
    QTimer abortPoll;
    if (!abortFlag.isStopRequested()) {
        abortPoll.setInterval(AbortPollMs);
        QObject::connect(&abortPoll, &QTimer::timeout, &loop, [&] {
            if (abortFlag.isStopRequested()) {
                stopped = true;
                reply->abort();
            }
        });
        abortPoll.start();
    }
    expectWithin(HttpConnectTimeoutMs);
    if (!reply->isFinished())
        loop.exec();
    watchdog.stop();
    abortPoll.stop();
    if (stopped)
        return ClientResult::Stopped;
    if (limits.overdue)
        return ClientResult::Overdue;
    if (failed || limits.failed() || reply->error() != QNetworkReply::NoError)
        return ClientResult::Failed;
    status = StatusOf(reply.get());
    if (status < 200 || status >= 300)
        return ClientResult::Failed;
    body += reply->readAll();
    text = DecodeAnswer(body, reply.get());
    // The network's error page goes the way of every failure: FetchPage reports it.
    if (IsDeliveryNetworkErrorPage(text))
        return ClientResult::Failed;
    return ClientResult::Read;
}

} // namespace

bool IsDeliveryNetworkErrorPage(const QString &page) {
    const QString lower = AsciiLower(page.left(64 * 1024));
    // Akamai: a page titled and headed "Access Denied" with its reference number.
    if (lower.contains(QStringLiteral("<title>access denied</title>")) &&
        lower.contains(QStringLiteral("<h1>access denied</h1>")))
        return true;
    // Cloudflare: its error details block.
    return lower.contains(QStringLiteral("id=\"cf-error-details\"")) ||
           lower.contains(QStringLiteral("id=\"cf-wrapper\""));
}

// The host a message names; the whole address when it has none.
static QString HostOf(const QString &address) {
    const QString host = QUrl(address).host();
    return host.isEmpty() ? address : host;
}

QString DownloadFailureText(const QString &address, FetchFailure why) {
    const QString host = HostOf(address);
    switch (why) {
    case FetchFailure::NoConnection:
        break;
    case FetchFailure::NotWebAddress:
        return QStringLiteral("Quillory could not read %1: it reads only http and https addresses.")
            .arg(address);
    case FetchFailure::Redirect:
        return QStringLiteral("%1 sent Quillory on to an address it does not follow (another "
                              "site, plain http or a loop), so the page was not read.")
            .arg(host);
    case FetchFailure::TooLarge:
        return QStringLiteral("%1 sent a page larger than 64 MB, more than Quillory reads.")
            .arg(host);
    case FetchFailure::TooSlow:
        return QStringLiteral("%1 took too long to send the page. Please try again later.")
            .arg(host);
    }
    return QStringLiteral("Quillory could not connect to %1. Please check your internet "
                          "connection and try again.")
        .arg(host);
}

QString AnswerFailureText(const QString &address, int status, const QString &reason,
                          bool deliveryNetworkPage) {
    const QString host = QUrl(address).host();
    const QString answer = (QString::number(status) + u' ' + reason).trimmed();
    if (deliveryNetworkPage)
        return QStringLiteral("The network in front of eBay answered %1 with an error page for "
                              "%2 instead of eBay's page. Please try again later.")
            .arg(answer, host);
    return QStringLiteral("eBay answered %1 for %2.").arg(answer, host);
}

struct PageFetcher::Private {
    Private(AbortFlag &abortFlag, Dialogs &dialogs, ProxyPolicy proxy)
        : abortFlag(abortFlag), dialogs(dialogs), proxy(proxy) {}

    // FetchPage and ReadUrlToText, with the deadline of the download they serve.
    QString fetchPage(const QString &address, Download *download, FetchMessages messages,
                      const QDeadlineTimer &deadline);
    bool readUrlToText(const QString &address, QString &text, Download *download,
                       const QDeadlineTimer &deadline);
    bool readUrl(const QString &address, QString &text, int &status, QString &phrase,
                 FetchFailure &why, const QDeadlineTimer &deadline);
    bool readChunkLoop(QNetworkReply *reply, QByteArray &body);
    QByteArray readChunk(QNetworkReply *reply);

    AbortFlag &abortFlag;
    Dialogs &dialogs;
    ProxyPolicy proxy;
    QSslConfiguration ssl = DownloadSslConfiguration();
    int deadlineMs = DownloadDeadlineMs;
    QNetworkAccessManager manager;
    PersistentCookieJar *jar = nullptr;
    PageFetcher::BrowserWindowOpener opener;
};

PageFetcher::PageFetcher(AbortFlag &abortFlag, Dialogs &dialogs, const QString &cookieFile,
                         ProxyPolicy proxy, QObject *parent)
    : QObject(parent), d(std::make_unique<Private>(abortFlag, dialogs, proxy)) {
    ApplyProxyPolicy(d->manager, proxy);
    d->jar = new PersistentCookieJar(cookieFile);
    d->manager.setCookieJar(d->jar);
    connect(d->jar, &PersistentCookieJar::saveFailed, this,
            [this](const QString &message) { d->dialogs.ShowWarning(message); });
}

PageFetcher::~PageFetcher() {
    // The window that showed messages may be gone by now: a save still
    // pending when the jar goes keeps quiet.
    d->jar->disconnect(this);
}

QString PageFetcher::FetchPage(const QString &address, Download *download, FetchMessages messages) {
    return d->fetchPage(address, download, messages, QDeadlineTimer(d->deadlineMs));
}

QString PageFetcher::Private::fetchPage(const QString &address, Download *download,
                                        FetchMessages messages, const QDeadlineTimer &deadline) {
    QString text;
    Download result;
    const bool answered = readUrlToText(address, text, &result, deadline);
    if (download)
        *download = result;
    // A stop during the page keeps what was read, without a message.
    if (result.outcome == SearchOutcome::Done ||
        (answered && result.outcome == SearchOutcome::Aborted))
        return text;
    if (messages == FetchMessages::Show && !result.failureText.isEmpty())
        dialogs.ShowWarning(result.failureText);
    abortFlag.requestStop();
    return QString();
}

QString PageFetcher::FetchPage(const QString &address, SearchOutcome *outcome) {
    Download download;
    const QString text = FetchPage(address, &download);
    if (outcome)
        *outcome = download.outcome;
    return text;
}

bool PageFetcher::ReadUrlToText(const QString &address, QString &text, Download *download) {
    return d->readUrlToText(address, text, download, QDeadlineTimer(d->deadlineMs));
}

bool PageFetcher::Private::readUrlToText(const QString &address, QString &text, Download *download,
                                         const QDeadlineTimer &deadline) {
    int status = 0;
    QString phrase;
    FetchFailure why = FetchFailure::NoConnection;
    const bool answered = readUrl(address, text, status, phrase, why, deadline);
    if (download)
        *download =
            JudgeAnswer(address, answered, why, status, phrase, text, abortFlag.isStopRequested());
    return answered;
}

bool PageFetcher::Private::readUrl(const QString &address, QString &text, int &status,
                                   QString &phrase, FetchFailure &why,
                                   const QDeadlineTimer &deadline) {
    text.clear();
    const QUrl url(address);
    if (!IsWebAddress(url)) {
        why = FetchFailure::NotWebAddress;
        return false;
    }
    // A fallback reader starts with what the first one left of the deadline:
    // nothing left, no request.
    if (deadline.hasExpired()) {
        why = FetchFailure::TooSlow;
        return false;
    }
    QNetworkRequest request =
        PlainGetRequest(url, AgentFor(url, jar->browserUserAgent(), FetchAgentName), ssl);
    request.setTransferTimeout(FetchStallTimeoutMs);
    bool tooLarge = false;
    TransferLimits limits;
    ReplyPtr reply(manager.get(request));
    GuardRedirects(reply.get(), &limits, reply.get());
    StartDeadline(reply.get(), deadline, &limits, reply.get());
    // Stops the transfer as soon as the page passes the limit, however far the
    // network runs ahead of the chunk loop.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [&](qint64 received) {
                         if (received > MaxPageBytes && !tooLarge) {
                             tooLarge = true;
                             reply->abort();
                         }
                     });

    // A stop asked for while connecting ends the download at once; a flag that
    // was already set lets the connection attempt run to its result.
    const bool stopAlreadyRequested = abortFlag.isStopRequested();
    WaitForReply(
        reply.get(), [&] { return HasResponse(reply.get()); },
        stopAlreadyRequested ? nullptr : &abortFlag);
    // Says why the download failed, as it stands when it ends.
    const auto fail = [&](bool pastLimit) {
        why = TransferFailure(reply.get(), limits, pastLimit);
        return false;
    };
    if (limits.failed())
        return fail(tooLarge);
    if (!HasResponse(reply.get()))
        return reply->isFinished() ? fail(tooLarge) : true;
    status = StatusOf(reply.get());
    phrase = PhraseOf(reply.get());
    if (IsRedirectFailure(reply->error()) || DeclaresTooLargeBody(reply.get()) || tooLarge)
        return fail(tooLarge);
    // The answer first seen may have been a redirect that then led nowhere.
    QByteArray body;
    const bool read = readChunkLoop(reply.get(), body);
    // The wait may have ended on a redirect's status, before the redirect was
    // followed: the answer's status is the one at the end of the transfer.
    status = StatusOf(reply.get());
    phrase = PhraseOf(reply.get());
    if (!read || tooLarge || limits.failed() || !HasResponse(reply.get()) ||
        IsRedirectStatus(status)) {
        // The loop fails only on a redirect or a page past the limit.
        return fail(tooLarge || (!read && !IsRedirectFailure(reply->error())));
    }
    // A page cut short (a stop, a dropped connection) keeps what was read.
    text = DecodeAnswer(body, reply.get());
    return true;
}

// Reads the body chunk by chunk while the abort flag allows; a failed or empty
// read ends the page. False when the page grows past the size limit or a
// redirect fails.
bool PageFetcher::Private::readChunkLoop(QNetworkReply *reply, QByteArray &body) {
    while (abortFlag.value() <= 0) {
        PumpEvents();
        const QByteArray chunk = readChunk(reply);
        PumpEvents();
        if (chunk.isEmpty())
            break;
        body += chunk;
        if (body.size() > MaxPageBytes)
            return false;
    }
    return !IsRedirectFailure(reply->error());
}

QByteArray PageFetcher::Private::readChunk(QNetworkReply *reply) {
    WaitForReply(
        reply, [&] { return reply->bytesAvailable() >= FetchChunkSize; }, &abortFlag);
    // A transfer ended by a refused redirect or the deadline is closed.
    return reply->isOpen() ? reply->read(FetchChunkSize) : QByteArray();
}

QString PageFetcher::HttpGetPage(const QString &address, Download *download,
                                 FetchMessages messages) {
    QString text;
    int status = 0;
    // One deadline for the download, whichever reader serves it: the fallback
    // gets what the first try left.
    const QDeadlineTimer deadline(d->deadlineMs);
    const ClientSettings settings{
        d->proxy, AgentFor(QUrl(address), d->jar->browserUserAgent(), HttpClientUserAgent), d->ssl,
        deadline};
    switch (ClientGet(address, d->jar->cookies(), settings, d->abortFlag, text, status)) {
    case ClientResult::Read:
        if (download)
            *download = JudgeAnswer(address, true, FetchFailure::NoConnection, status, QString(),
                                    text, false);
        return text;
    case ClientResult::Stopped:
        // The user asked for it: no message, and no second try.
        if (download)
            *download = JudgeAnswer(address, true, FetchFailure::NoConnection, 0, QString(),
                                    QString(), true);
        return QString();
    case ClientResult::Overdue:
        // Nothing left for a fallback: it fails at once as too slow, with
        // the message and abort flag of every failed download.
        return d->fetchPage(address, download, messages, QDeadlineTimer(0));
    case ClientResult::Failed:
        break;
    }
    return d->fetchPage(address, download, messages, deadline);
}

QString PageFetcher::HttpGetPage(const QString &address, SearchOutcome *outcome) {
    Download download;
    const QString text = HttpGetPage(address, &download);
    if (outcome)
        *outcome = download.outcome;
    return text;
}

void PageFetcher::OpenInBrowserWindow(const QString &address, BrowserWindowPurpose purpose,
                                      CheckedRun run) {
    if (d->opener)
        d->opener(address, purpose, run);
}

bool PageFetcher::hasBrowserWindow() const {
    return bool(d->opener);
}

void PageFetcher::setDownloadDeadline(int ms) {
    d->deadlineMs = ms;
}

void PageFetcher::setBrowserWindowOpener(BrowserWindowOpener opener) {
    d->opener = std::move(opener);
}

QNetworkCookieJar *PageFetcher::cookieJar() const {
    return d->jar;
}

struct PageRead::Transfer {
    ReplyPtr reply;
    QByteArray body;
    bool tooLarge = false;
    TransferLimits limits;
};

PageRead::~PageRead() {
    // The transfer stops without reporting back to an object on its way out.
    if (transfer_ && transfer_->reply)
        QObject::disconnect(transfer_->reply.get(), nullptr, this, nullptr);
}

void PageRead::finish(const QString &text, bool succeeded, FetchFailure why, int status,
                      const QString &phrase) {
    if (finished_)
        return;
    finished_ = true;
    succeeded_ = succeeded;
    if (succeeded)
        text_ = text;
    download_ = JudgeAnswer(address_, succeeded, why, status, phrase, text_, false);
    transfer_->body.clear();
    // This runs inside the reply's own signal: it goes once control returns.
    if (QNetworkReply *reply = transfer_->reply.release())
        reply->deleteLater();
    emit finished();
}

std::unique_ptr<PageRead> PageFetcher::StartRead(const QString &address, const QString &userAgent,
                                                 int stallTimeoutMs) {
    std::unique_ptr<PageRead> read(new PageRead);
    read->transfer_ = std::make_unique<PageRead::Transfer>();
    read->address_ = address;
    const QUrl url(address);
    if (!IsWebAddress(url)) {
        read->finish(QString(), false, FetchFailure::NotWebAddress, 0, QString());
        return read;
    }
    QNetworkRequest request = PlainGetRequest(url, userAgent, d->ssl);
    request.setTransferTimeout(stallTimeoutMs);
    QNetworkReply *reply = d->manager.get(request);
    read->transfer_->reply.reset(reply);
    PageRead *target = read.get();
    PageRead::Transfer *transfer = read->transfer_.get();
    GuardRedirects(reply, &transfer->limits, target);
    StartDeadline(reply, QDeadlineTimer(d->deadlineMs), &transfer->limits, target);
    const auto stopTooLarge = [transfer, reply] {
        transfer->tooLarge = true;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, target, [reply, stopTooLarge] {
        if (DeclaresTooLargeBody(reply))
            stopTooLarge();
    });
    connect(reply, &QNetworkReply::readyRead, target, [transfer, reply, stopTooLarge] {
        transfer->body += reply->readAll();
        if (transfer->body.size() > MaxPageBytes && !transfer->tooLarge)
            stopTooLarge();
    });
    connect(reply, &QNetworkReply::finished, target, [target, transfer, reply] {
        if (!transfer->tooLarge && reply->isOpen())
            transfer->body += reply->readAll();
        const bool tooLarge = transfer->tooLarge || transfer->body.size() > MaxPageBytes;
        const bool answered = HasResponse(reply) && !IsRedirectFailure(reply->error()) &&
                              !transfer->limits.failed() && !tooLarge;
        target->finish(answered ? DecodeAnswer(transfer->body, reply) : QString(), answered,
                       TransferFailure(reply, transfer->limits, tooLarge), StatusOf(reply),
                       PhraseOf(reply));
    });
    return read;
}
