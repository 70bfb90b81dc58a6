/*
 * Tests PageFetcher's three ways of reading a page (FetchPage, HttpGetPage, StartRead) and
 * ReadUrlToText against a local FixtureServer, which acts as the proxy and answers from scripted
 * routes. Each test adds routes and sometimes presets the abort flag, cookies or proxy
 * environment. It then reads a page and checks the text, the outcome, the messages ScriptedDialogs
 * recorded, the abort flag and the requests the server logged. init builds a fresh fetcher before
 * every test and cleanup destroys it and deletes its cookie file, so no cookie, flag or route
 * carries over. The fetch helper gives the asynchronous StartRead the same synchronous shape, so
 * one data-driven test body can cover every entry.
 */
#include "base/abort_flag.h"
#include "support/fixture_server.h"
#include "support/outcome_printing.h"
#include "support/scripted_dialogs.h"
#include "web/page_decoding.h"
#include "web/page_fetcher.h"

#include <QNetworkCookie>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

namespace {

// Most routes are keyed on this address, and the failure texts below name its host. Requests reach
// the fixture server because it is the proxy, not because the host resolves to it.
const QString Page = QStringLiteral("https://www.ebay.com/sch/i.html?_nkw=ipod&_pgn=2");
// Another host under the same domain as Page, so a redirect to it counts as staying on the site
// and is followed.
const QString OtherPage = QStringLiteral("https://cgi.ebay.com/ws/eBayISAPI.dll?VICounter&item=1");
// What a failed download of Page says, by what went wrong.
const QString RedirectRefusedText =
    QStringLiteral("www.ebay.com sent Quillory on to an address it does not follow (another "
                   "site, plain http or a loop), so the page was not read.");
// Expected from both size-limit rows of failedDownloadShowsOneMessage, whether or not the answer
// declares its length.
const QString TooLargeText =
    QStringLiteral("www.ebay.com sent a page larger than 64 MB, more than Quillory reads.");
// Expected only from slowDripMeetsTheDeadline, when the overall deadline ends a download through
// an entry that shows messages.
const QString TooSlowText =
    QStringLiteral("www.ebay.com took too long to send the page. Please try again later.");
// The agent the cookie jar is told the browser window uses. Requests over https to the site's
// hosts must carry it, except those made by StartRead.
const QByteArray BrowserAgent = "BrowserWindow/1.0";

// The three ways a page is read: FetchPage, HttpGetPage, StartRead.
enum class Entry { Fetch, HttpGet, Start };

// Every byte value but zero, repeated: no UTF-8, so a page of them reads as
// Windows-1252, one character per byte.
QByteArray NonZeroBytes(qsizetype size) {
    // Leaving the buffer uninitialised is fine because the loop writes every byte; a size of 0
    // gives an empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    // i % 255 runs 0 to 254, so the byte runs 1 to 255: i = 254 gives 255 and i = 255 wraps back
    // to 1, and zero never appears.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(1 + i % 255);
    return bytes;
}

// Finds a port on which nothing listens. It binds an ephemeral local port, reads its number and
// closes it, so a connection there is refused. If listen fails, serverPort gives 0.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

// Lets QTest::addColumn<Entry> and QFETCH carry the enum in data rows.
Q_DECLARE_METATYPE(Entry)

class TestPageFetcher : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Each _data slot fills rows, and QtTest runs the test slot of the same name once per row.
    void fetchReadsWholePage_data();
    void fetchReadsWholePage();
    void zeroByteIsKept();
    void abortDuringDownloadReturnsPartialText();
    void droppedConnectionKeepsPartialText();
    void failedDownloadShowsOneMessage_data();
    void failedDownloadShowsOneMessage();
    void errorAnswerIsAFailedDownload_data();
    void errorAnswerIsAFailedDownload();
    void stalledBodyMakesHttpGetFallBack();
    void redirectIsFollowed_data();
    void redirectIsFollowed();
    void lastingCookiesAreKeptInPrivateFile();
    void withoutCookieFileNothingIsWritten();
    void proxyPolicyDecidesTheRoute_data();
    void proxyPolicyDecidesTheRoute();
    void downloadsDecodeAsABrowser_data();
    void downloadsDecodeAsABrowser();
    void redirectsStayOnTheSiteOverHttps_data();
    void redirectsStayOnTheSiteOverHttps();
    void cookiesAndBrowserAgentGoToEbayOnly_data();
    void cookiesAndBrowserAgentGoToEbayOnly();
    void jarKeepsOnlyEbayCookiesWithTheirFlags();
    void slowDripMeetsTheDeadline_data();
    void slowDripMeetsTheDeadline();
    void untrustedCertificateFails_data();
    void untrustedCertificateFails();

private:
    // Reads through the chosen entry. For StartRead it waits up to 30 s and reports only Done or
    // ConnectionFailed.
    QString fetch(Entry entry, const QString &address, SearchOutcome *outcome = nullptr);

    // Started once for the whole run; init clears its routes and logged requests before each test.
    FixtureServer server_;
    // Holds cookies.txt, the file init hands every default fetcher.
    QTemporaryDir dataDir_;
    // Shared with the fetcher by reference. Every failure test expects it at 1 afterwards and
    // every success test expects 0.
    AbortFlag abortFlag_;
    // Records messages and their icons instead of showing them, so tests compare dialogs_.texts().
    ScriptedDialogs dialogs_;
    // Declared after the objects it refers to, so it is destroyed before them. It is a unique_ptr
    // so tests can swap in a fetcher with another cookie file or proxy policy.
    std::unique_ptr<PageFetcher> fetcher_;
};

// Without a valid temporary directory every cookie path handed to the fetcher would point nowhere.
void TestPageFetcher::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dataDir_.isValid());
}

void TestPageFetcher::init() {
    // Points the proxy back at the server, which undoes tests that cleared or replaced the proxy
    // environment; it must happen before the fetcher is built with the System policy.
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abortFlag_.reset();
    dialogs_.messages.clear();
    // Built last, after the flag and messages are reset, so the fetcher starts from a clean state.
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_,
                                             dataDir_.filePath(QStringLiteral("cookies.txt")),
                                             ProxyPolicy::System);
}

void TestPageFetcher::cleanup() {
    // The fetcher goes first and its file after it, so the next test's fetcher does not read this
    // test's cookies back.
    fetcher_.reset();
    QFile::remove(dataDir_.filePath(QStringLiteral("cookies.txt")));
}

QString TestPageFetcher::fetch(Entry entry, const QString &address, SearchOutcome *outcome) {
    if (entry == Entry::Fetch)
        return fetcher_->FetchPage(address, outcome);
    if (entry == Entry::HttpGet)
        return fetcher_->HttpGetPage(address, outcome);
    // As a research tool reads: no message, a failure is an empty text.
    const std::unique_ptr<PageRead> read = fetcher_->StartRead(address);
    // qWaitFor spins the event loop while it polls, which is what lets the asynchronous read make
    // progress.
    if (!QTest::qWaitFor([&] { return read->isFinished(); }, 30000))
        return QStringLiteral("(still reading)");
    if (outcome)
        *outcome = read->succeeded() ? SearchOutcome::Done : SearchOutcome::ConnectionFailed;
    return read->text();
}

void TestPageFetcher::fetchReadsWholePage_data() {
    // Sizes sit around a 4097-byte chunk, per the row names, and include an empty body and a large
    // one.
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("chunkDelayMs");
    QTest::newRow("empty body") << 0 << 0;
    QTest::newRow("one byte") << 1 << 0;
    QTest::newRow("one byte short of a chunk") << 4096 << 0;
    QTest::newRow("exactly one chunk") << 4097 << 0;
    QTest::newRow("one byte over a chunk") << 4098 << 0;
    // 3 * 4097 + 5 = 12296 bytes. Sent 1000 bytes at a time every 2 ms, that is 12 full pieces and
    // one of 296.
    QTest::newRow("arriving in small slow pieces") << 3 * 4097 + 5 << 2;
    QTest::newRow("10 MB") << 10 * 1024 * 1024 << 0;
}

void TestPageFetcher::fetchReadsWholePage() {
    QFETCH(int, size);
    QFETCH(int, chunkDelayMs);
    const QByteArray body = NonZeroBytes(size);
    FixtureRoute route = FixtureRoute::exact(Page, body);
    route.chunkDelayMs = chunkDelayMs;
    // Only the slow row picks a piece size; the other rows use the server's default.
    if (chunkDelayMs > 0)
        route.chunkSize = 1000;
    server_.addRoute(route);

    QString text;
    QVERIFY(fetcher_->ReadUrlToText(Page, text));
    // Each byte decodes to one character, so equal sizes show that no byte was lost or doubled at
    // a chunk boundary.
    QCOMPARE(text.size(), body.size());
    QCOMPARE(text, FromWindows1252(body));
    // The route has no limit on its uses, so a second read through FetchPage must give the same
    // text.
    QCOMPARE(fetcher_->FetchPage(Page), text);
    QVERIFY(dialogs_.messages.isEmpty());
    // A clean read leaves the flag untouched; only the failure paths raise it.
    QCOMPARE(abortFlag_.value(), 0);
}

// A zero byte is a character of the page like any other: nothing after it is lost.
void TestPageFetcher::zeroByteIsKept() {
    // 2 * 4097 + 100 = 8294 bytes with the zero at index 10. A reader that stopped at a zero would
    // return just 10 characters.
    QByteArray body = NonZeroBytes(2 * 4097 + 100);
    body[10] = '\0';
    server_.addRoute(FixtureRoute::exact(Page, body));

    const QString text = fetcher_->FetchPage(Page);
    QCOMPARE(text.size(), body.size());
    QCOMPARE(text, FromWindows1252(body));
}

void TestPageFetcher::abortDuringDownloadReturnsPartialText() {
    // 200 * 4096 = 819200 bytes at one chunk per 20 ms, so the abort lands long before the body
    // ends.
    const QByteArray body = NonZeroBytes(200 * 4096);
    FixtureRoute route = FixtureRoute::exact(Page, body);
    route.chunkDelayMs = 20;
    server_.addRoute(route);
    connect(&server_, &FixtureServer::bodyBytesSent, this, [this](const QString &, qint64 bytes) {
        // The stop is asked for once 20 * 4096 = 81920 bytes have gone out, mid-download.
        if (bytes >= 20 * 4096)
            abortFlag_.requestStop();
    });

    SearchOutcome outcome = SearchOutcome::Done;
    const QString text = fetcher_->FetchPage(Page, &outcome);
    // server_ outlives this test, so the lambda that captures this must be detached before the
    // next test.
    disconnect(&server_, &FixtureServer::bodyBytesSent, this, nullptr);
    QCOMPARE(outcome, SearchOutcome::Aborted);
    // An abort keeps what had arrived: a non-empty prefix of the decoded body and no message,
    // since stopping was asked for.
    QVERIFY(!text.isEmpty());
    QVERIFY(text.size() < body.size());
    QVERIFY(FromWindows1252(body).startsWith(text));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(abortFlag_.value(), 1);
}

void TestPageFetcher::droppedConnectionKeepsPartialText() {
    const QByteArray body = NonZeroBytes(10000);
    FixtureRoute route = FixtureRoute::exact(Page, body);
    // The server closes the connection after 5000 of the 10000 bytes.
    route.cutAfterBytes = 5000;
    server_.addRoute(route);

    // Starting at Aborted proves that the fetcher wrote Done itself. A dropped connection counts
    // as a read page holding the first 5000 bytes, with no message and the flag left at 0.
    SearchOutcome outcome = SearchOutcome::Aborted;
    const QString text = fetcher_->FetchPage(Page, &outcome);
    QCOMPARE(outcome, SearchOutcome::Done);
    QCOMPARE(text, FromWindows1252(body.left(5000)));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(abortFlag_.value(), 0);
}

void TestPageFetcher::failedDownloadShowsOneMessage_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<FixtureRoute>("route");
    QTest::addColumn<bool>("direct");
    // direct clears the proxy environment so the request goes straight to the closed port instead
    // of to the fixture proxy.
    QTest::addColumn<Entry>("entry");
    // The flag's value before the read; at 1 the read fails at once with ProcessAbortedText and
    // the Aborted outcome.
    QTest::addColumn<int>("abortBefore");
    QTest::addColumn<QString>("message");

    const QString closed = QStringLiteral("http://127.0.0.1:%1/sch/i.html").arg(ClosedPort());
    // A default route has an empty address, so the test body adds no route for these rows.
    const FixtureRoute none;
    const QString noConnection = QStringLiteral("Quillory could not connect to 127.0.0.1. Please "
                                                "check your internet connection and try again.");
    QTest::newRow("closed port") << closed << none << true << Entry::Fetch << 0 << noConnection;
    QTest::newRow("closed port, already aborted")
        << closed << none << true << Entry::Fetch << 1 << ProcessAbortedText;
    QTest::newRow("closed port through HttpGetPage")
        << closed << none << true << Entry::HttpGet << 0 << noConnection;
    QTest::newRow("ftp address")
        << QStringLiteral("ftp://www.ebay.com/pub") << none << false << Entry::Fetch << 0
        << QStringLiteral("Quillory could not read ftp://www.ebay.com/pub: it reads only http "
                          "and https addresses.");
    QTest::newRow("file address")
        << QStringLiteral("file:///etc/passwd") << none << false << Entry::HttpGet << 0
        << QStringLiteral("Quillory could not read file:///etc/passwd: it reads only http and "
                          "https addresses.");
    // Page redirects to itself, a loop that is refused like an off-site target.
    QTest::newRow("redirect loop") << Page << FixtureRoute::redirect(Page, Page) << false
                                   << Entry::Fetch << 0 << RedirectRefusedText;
    QTest::newRow("redirect loop through HttpGetPage")
        << Page << FixtureRoute::redirect(Page, Page) << false << Entry::HttpGet << 0
        << RedirectRefusedText;
    QTest::newRow("redirect to a file")
        << Page << FixtureRoute::redirect(Page, QStringLiteral("file:///etc/passwd")) << false
        << Entry::Fetch << 0 << RedirectRefusedText;

    // One byte over MaxPageBytes. The two rows cover the limit with and without a Content-Length
    // header, and through different entries.
    const QByteArray tooLarge(MaxPageBytes + 1, 'x');
    FixtureRoute declared = FixtureRoute::exact(Page, tooLarge);
    FixtureRoute undeclared = declared;
    undeclared.sendContentLength = false;
    QTest::newRow("page over the size limit")
        << Page << declared << false << Entry::HttpGet << 0 << TooLargeText;
    QTest::newRow("page over the size limit, length not sent")
        << Page << undeclared << false << Entry::Fetch << 0 << TooLargeText;
}

void TestPageFetcher::failedDownloadShowsOneMessage() {
    QFETCH(QString, address);
    QFETCH(FixtureRoute, route);
    QFETCH(bool, direct);
    QFETCH(Entry, entry);
    QFETCH(int, abortBefore);
    QFETCH(QString, message);
    if (direct)
        FixtureServer::clearProxyEnvironment();
    // Rows that only need an address, such as the closed port or an unsupported scheme, leave the
    // server without routes.
    if (!route.address.isEmpty())
        server_.addRoute(route);
    abortFlag_.set(abortBefore);

    SearchOutcome outcome = SearchOutcome::Done;
    // Every row, aborted or not, yields empty text.
    QVERIFY(fetch(entry, address, &outcome).isEmpty());
    QCOMPARE(outcome, abortBefore ? SearchOutcome::Aborted : SearchOutcome::ConnectionFailed);
    // Exactly one message, as a warning. The flag ends at 1 whether it was preset or raised by the
    // failure.
    QCOMPARE(dialogs_.texts(), QStringList{message});
    QCOMPARE(dialogs_.messages.first().icon, ScriptedDialogs::Icon::Warning);
    QCOMPARE(abortFlag_.value(), 1);
}

namespace {
// Sample error bodies from networks in front of the site. The second is served with status 200
// below, so the answer must be judged by its body, not its status alone.
const QByteArray AkamaiPage = "<HTML><HEAD>\n<TITLE>Access Denied</TITLE>\n</HEAD><BODY>\n"
                              "<H1>Access Denied</H1>\nReference&#32;&#35;18&#46;1\n</BODY></HTML>";
const QByteArray CloudflarePage =
    "<html><head><title>Just a moment</title></head><body><div id=\"cf-error-details\" "
    "class=\"cf-error-details-wrapper\"><h1>Error 1020</h1></div></body></html>";
} // namespace

void TestPageFetcher::errorAnswerIsAFailedDownload_data() {
    // The entry goes as an int and is cast back with Entry(entry) in the test.
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    // %1 takes the status code with its reason phrase, such as "503 Service Unavailable".
    const QString cdn = "The network in front of eBay answered %1 with an error page for "
                        "www.ebay.com instead of eBay's page. Please try again later.";
    for (const Entry entry : {Entry::Fetch, Entry::HttpGet}) {
        const char *name = entry == Entry::Fetch ? "FetchPage " : "HttpGetPage ";
        // addRow prefixes each row name with the entry, which gives eight rows: four answers for
        // each of two entries.
        QTest::addRow("%s404", name) << int(entry) << 404 << QByteArray("<html>gone</html>")
                                     << "eBay answered 404 Not Found for www.ebay.com.";
        QTest::addRow("%s500", name) << int(entry) << 500 << QByteArray()
                                     << "eBay answered 500 Internal Server Error for www.ebay.com.";
        QTest::addRow("%s503 Akamai", name)
            << int(entry) << 503 << AkamaiPage << cdn.arg("503 Service Unavailable");
        QTest::addRow("%s200 Cloudflare", name)
            << int(entry) << 200 << CloudflarePage << cdn.arg("200 OK");
    }
}

// An answer that is no page: no text, one message that names the site and
// the status, the abort flag raised, the status in the download.
void TestPageFetcher::errorAnswerIsAFailedDownload() {
    QFETCH(int, entry);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, message);
    FixtureRoute route = FixtureRoute::exact(Page, body);
    route.status = status;
    server_.addRoute(route);

    // Download collects the outcome, the HTTP status and the failure text that the SearchOutcome
    // overloads leave out.
    Download download;
    const QString text = Entry(entry) == Entry::Fetch ? fetcher_->FetchPage(Page, &download)
                                                      : fetcher_->HttpGetPage(Page, &download);
    QCOMPARE(text, QString());
    QCOMPARE(download.outcome, SearchOutcome::HttpError);
    QCOMPARE(download.status, status);
    QCOMPARE(download.failureText, message);
    QCOMPARE(dialogs_.texts(), QStringList{message});
    QCOMPARE(abortFlag_.value(), 1);
    // The browser-like client falls back to FetchPage first, as for any failure.
    QCOMPARE(server_.requests().size(), Entry(entry) == Entry::Fetch ? 1 : 2);

    // Quiet: the same download, the message left to the caller.
    dialogs_.messages.clear();
    abortFlag_.reset();
    Download quiet;
    // With FetchMessages::Quiet the failure text is still filled and the flag still raised, but no
    // message is shown.
    fetcher_->HttpGetPage(Page, &quiet, FetchMessages::Quiet);
    QCOMPARE(quiet.failureText, message);
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(abortFlag_.value(), 1);
    // ReadUrlToText reports the answer as it came, with its judgement.
    abortFlag_.reset();
    QString raw;
    Download judged;
    // It returns true because the body was read; the judgement of the answer goes into judged
    // instead.
    QVERIFY(fetcher_->ReadUrlToText(Page, raw, &judged));
    // These bodies are plain ASCII, so reading them as Latin-1 matches whatever decoding the
    // fetcher applied.
    QCOMPARE(raw, QString::fromLatin1(body));
    QCOMPARE(judged.outcome, SearchOutcome::HttpError);
}

void TestPageFetcher::stalledBodyMakesHttpGetFallBack() {
    // The first route stalls after 100 of its 1000 bytes and serves just once; the second route
    // then answers the retry.
    FixtureRoute stalled = FixtureRoute::exact(Page, NonZeroBytes(1000));
    stalled.stallAfterBytes = 100;
    stalled.times = 1;
    server_.addRoute(stalled);
    server_.addRoute(FixtureRoute::exact(Page, "<html>second try</html>"));

    QCOMPARE(fetcher_->HttpGetPage(Page), QStringLiteral("<html>second try</html>"));
    const QList<FixtureRequest> requests = server_.requests();
    QCOMPARE(requests.size(), 2);
    // The first request carries HttpGetPage's own client agent and the second FetchPage's agent,
    // which shows that the fallback went through FetchPage.
    QCOMPARE(requests.at(0).header("User-Agent"), HttpClientUserAgent.toLatin1());
    QCOMPARE(requests.at(1).header("User-Agent"), FetchAgentName.toLatin1());
    // A fallback that succeeds shows no message.
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestPageFetcher::redirectIsFollowed_data() {
    // These rows are reused by cookiesAndBrowserAgentGoToEbayOnly_data and
    // untrustedCertificateFails_data.
    QTest::addColumn<Entry>("entry");
    QTest::newRow("FetchPage") << Entry::Fetch;
    QTest::newRow("HttpGetPage") << Entry::HttpGet;
    QTest::newRow("StartRead") << Entry::Start;
}

void TestPageFetcher::redirectIsFollowed() {
    QFETCH(Entry, entry);
    server_.addRoute(FixtureRoute::redirect(Page, OtherPage));
    server_.addRoute(FixtureRoute::exact(OtherPage, "<html>moved here</html>"));

    QCOMPARE(fetch(entry, Page), QStringLiteral("<html>moved here</html>"));
    const QList<FixtureRequest> requests = server_.requests();
    // Two requests: one to Page for the redirect and one to its target. A redirect that was
    // followed twice or not at all would change the count.
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests.at(0).address, Page);
    QCOMPARE(requests.at(1).address, OtherPage);
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestPageFetcher::lastingCookiesAreKeptInPrivateFile() {
    FixtureRoute route = FixtureRoute::exact(Page, "<html></html>");
    // Max-Age makes the first cookie lasting; the second has no expiry, so it is a session cookie.
    route.headers = {{"Set-Cookie", "lasting=1; Max-Age=3600; Path=/"},
                     {"Set-Cookie", "session=2; Path=/"}};
    server_.addRoute(route);
    const QString samePage = QStringLiteral("https://www.ebay.com/ctg");
    server_.addRoute(FixtureRoute::exact(samePage, "<html></html>"));
    fetcher_->FetchPage(Page);

    const QString cookieFile = dataDir_.filePath(QStringLiteral("cookies.txt"));
    // QTRY_VERIFY polls, because the file may appear only after FetchPage has returned.
    QTRY_VERIFY(QFile::exists(cookieFile));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(cookieFile).constData(), &status), 0);
    // Only the owner may read or write the file.
    QCOMPARE(status.st_mode & 0777, 0600u);
    QFile file(cookieFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    QVERIFY(stored.contains("lasting=1"));
    // Session cookies are held in memory only and never reach the file.
    QVERIFY(!stored.contains("session=2"));

    // A later run of the program reads the lasting cookie back.
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_, cookieFile, ProxyPolicy::System);
    server_.clearRequests();
    fetcher_->FetchPage(samePage);
    QCOMPARE(server_.requests().size(), 1);
    QCOMPARE(server_.requests().at(0).header("Cookie"), QByteArray("lasting=1"));
}

void TestPageFetcher::withoutCookieFileNothingIsWritten() {
    FixtureRoute route = FixtureRoute::exact(Page, "<html></html>");
    route.headers = {{"Set-Cookie", "lasting=1; Max-Age=3600; Path=/"}};
    server_.addRoute(route);
    // A home of its own, so that a write to the user's data folder would show.
    QTemporaryDir home;
    // The real values are saved so they can be restored before any QCOMPARE, which returns on
    // failure and would otherwise leave the environment changed for later tests.
    const QByteArray realHome = qgetenv("HOME");
    const QByteArray realData = qgetenv("XDG_DATA_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    // An empty cookie path means cookies live in memory only.
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_, QString(), ProxyPolicy::System);
    fetcher_->FetchPage(Page);
    // The cookie is held for this run, and nothing reaches the disk.
    const int held = fetcher_->cookieJar()->cookiesForUrl(QUrl(Page)).size();
    // The fetcher is destroyed before the folder is listed, so anything written while it goes away
    // would still show.
    fetcher_.reset();
    const QStringList written =
        QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    qputenv("HOME", realHome);
    if (realData.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", realData);
    QCOMPARE(held, 1);
    QCOMPARE(written, QStringList());
}

void TestPageFetcher::proxyPolicyDecidesTheRoute_data() {
    QTest::addColumn<ProxyPolicy>("proxy");
    QTest::addColumn<bool>("reached");
    // With System the fetcher follows the environment's dead proxy and never reaches the server;
    // with Direct it ignores the proxy.
    QTest::newRow("system proxy, which is down") << ProxyPolicy::System << false;
    QTest::newRow("direct") << ProxyPolicy::Direct << true;
}

void TestPageFetcher::proxyPolicyDecidesTheRoute() {
    QFETCH(ProxyPolicy, proxy);
    QFETCH(bool, reached);
    // The environment names a proxy that refuses every connection; the page
    // itself is served by the fixture server at its own address.
    const QByteArray deadProxy = "http://127.0.0.1:" + QByteArray::number(ClosedPort());
    // Both spellings and both schemes are set, so whichever the proxy lookup reads names the dead
    // proxy. init's useAsProxy restores the server for the next test.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        qputenv(name, deadProxy);
    // The server's own address, so with no proxy the server answers as the site itself.
    const QString address = server_.proxyAddress() + QStringLiteral("/direct");
    server_.addRoute(FixtureRoute::exact(address, "<html>direct</html>"));
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_, QString(), proxy);

    SearchOutcome outcome = SearchOutcome::Done;
    const QString text = fetcher_->HttpGetPage(address, &outcome);
    QCOMPARE(outcome, reached ? SearchOutcome::Done : SearchOutcome::ConnectionFailed);
    QCOMPARE(text, reached ? QStringLiteral("<html>direct</html>") : QString());
    // Through the dead proxy no request reaches the server at all.
    QCOMPARE(server_.requests().size(), reached ? 1 : 0);
}

void TestPageFetcher::downloadsDecodeAsABrowser_data() {
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("decoded");
    const QByteArray utf8 = "caf\xc3\xa9";
    // The expected text for the first rows, whatever encoding the bytes arrive in.
    const QString cafe = QStringLiteral("caf\u00e9");
    QTest::newRow("utf-8") << QByteArray("text/html; charset=utf-8") << utf8 << cafe;
    // The charset parameter is matched without regard to case and with quotes removed.
    QTest::newRow("quoted, upper case")
        << QByteArray("text/html; Charset=\"UTF-8\"") << utf8 << cafe;
    QTest::newRow("latin-1") << QByteArray("text/html; charset=ISO-8859-1") << QByteArray("caf\xe9")
                             << cafe;
    // Without a charset the page's bytes tell, as in a browser.
    QTest::newRow("none declared, UTF-8 bytes") << QByteArray("text/html") << utf8 << cafe;
    const QString scripts = QStringLiteral("<h3>Santa B\u00e1rbara \u20ac5</h3><h3>\u30dd\u30b1"
                                           "\u30e2\u30f3</h3><h3>\ud3ec\ucf13\ubaac</h3>");
    QTest::newRow("none declared, UTF-8 titles in three scripts")
        << QByteArray("text/html") << scripts.toUtf8() << scripts;
    QTest::newRow("none declared, Windows-1252 bytes")
        << QByteArray("text/html") << QByteArray("caf\xe9 \x80")
        << QStringLiteral("caf\u00e9 \u20ac");
    QTest::newRow("none declared, Windows-1252 title")
        << QByteArray("text/html")
        << QByteArray("<h3>Lamp\x99 \x93"
                      "Art D\xe9"
                      "co\x94 \x80 40</h3>")
        << QStringLiteral("<h3>Lamp\u2122 \u201cArt D\u00e9co\u201d \u20ac 40</h3>");
    QTest::newRow("none declared, meta charset")
        << QByteArray("text/html") << QByteArray("<meta charset=windows-1252>caf\xe9")
        << QStringLiteral("<meta charset=windows-1252>caf\u00e9");
    // An unknown charset is ignored, and the bytes decide, as they do when no charset is declared.
    QTest::newRow("unknown charset")
        << QByteArray("text/html; charset=x-no-such-set") << utf8 << cafe;
    // A character whose bytes straddle two of FetchPage's chunks stays whole.
    QTest::newRow("none declared, UTF-8 across a chunk's end")
        << QByteArray("text/html") << QByteArray(FetchChunkSize - 1, 'a') + "\xc3\xa9!"
        << QString(FetchChunkSize - 1, u'a') + QStringLiteral("\u00e9!");
}

// Every way a page is downloaded reads its characters as a browser would:
// the charset of the answer, else what its bytes say.
void TestPageFetcher::downloadsDecodeAsABrowser() {
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, decoded);
    FixtureRoute route = FixtureRoute::exact(Page, body);
    route.headers = {{"Content-Type", contentType}};
    server_.addRoute(route);

    // The route serves without a limit, so all three entries read the same answer in turn.
    for (const Entry entry : {Entry::Fetch, Entry::HttpGet, Entry::Start}) {
        // Reset for each entry, so each entry must write Done itself.
        SearchOutcome outcome = SearchOutcome::Aborted;
        QCOMPARE(fetch(entry, Page, &outcome), decoded);
        QCOMPARE(outcome, SearchOutcome::Done);
    }
    QString text;
    // ReadUrlToText must decode the same way as the three entries.
    QVERIFY(fetcher_->ReadUrlToText(Page, text));
    QCOMPARE(text, decoded);
}

namespace {

QNetworkCookie EbayCookie() {
    // Domain-wide with path /, so the jar offers it to every host under the domain, and only
    // those.
    QNetworkCookie cookie("sid", "signed-in");
    cookie.setDomain(QStringLiteral(".ebay.com"));
    cookie.setPath(QStringLiteral("/"));
    return cookie;
}

// A refused target: another host, or an eBay host on a port of its own.
bool IsEvil(const QString &address) {
    // The port check catches the site's own hosts on a port other than the https default.
    return address.contains(QStringLiteral("evil.example")) ||
           address.contains(QStringLiteral(":8443"));
}

} // namespace

void TestPageFetcher::redirectsStayOnTheSiteOverHttps_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("followed");
    // Nine targets for each entry. Only https targets on the site's hosts at the default port are
    // followed, and naming 443 counts as the default.
    const QList<QPair<const char *, Entry>> entries = {
        {"FetchPage", Entry::Fetch}, {"HttpGetPage", Entry::HttpGet}, {"StartRead", Entry::Start}};
    for (const auto &[name, entry] : entries) {
        const auto row = [&](const char *what) {
            // Returning the address keeps the row itself; a deduced return type would be a copy of
            // it.
            return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(name, what)));
        };
        *row("to another host") << entry << "https://evil.example/steal" << false;
        *row("to another host over http") << entry << "http://evil.example/steal" << false;
        *row("to http on the same host")
            << entry << "http://www.ebay.com/sch/i.html?_nkw=ipod" << false;
        *row("to another eBay site") << entry << "https://www.ebay.co.uk/sch/i.html" << false;
        *row("to another host of the site") << entry << OtherPage << true;
        *row("relative, on the same host") << entry << "/sch/i.html?_nkw=moved" << true;
        *row("to another port of the site") << entry << "https://www.ebay.com:8443/" << false;
        *row("to another port of another host of the site")
            << entry << "https://cgi.ebay.com:8443/ws/eBayISAPI.dll" << false;
        *row("to the https port named")
            << entry << "https://cgi.ebay.com:443/ws/eBayISAPI.dll?VICounter&item=1" << true;
    }
}

// A redirect is followed only to https on the hosts of the site being read;
// any other is a failed download that reaches nothing, with one message where
// the entry shows messages. The eBay requests carry the cookie and the
// browser's user agent, the refused target never gets a request at all.
void TestPageFetcher::redirectsStayOnTheSiteOverHttps() {
    QFETCH(Entry, entry);
    QFETCH(QString, target);
    QFETCH(bool, followed);
    fetcher_->cookieJar()->insertCookie(EbayCookie());
    // The cast relies on the fetcher's jar being a PersistentCookieJar, which holds the browser
    // agent.
    static_cast<PersistentCookieJar *>(fetcher_->cookieJar())
        ->setBrowserUserAgent(QString::fromLatin1(BrowserAgent));
    server_.addRoute(FixtureRoute::redirect(Page, target));
    // Serves the redirect target, so a followed redirect yields this text.
    server_.addRoute(FixtureRoute::prefix(QStringLiteral("http://"), "<html>moved here</html>"));

    SearchOutcome outcome = SearchOutcome::Aborted;
    const QString text = fetch(entry, Page, &outcome);
    QCOMPARE(outcome, followed ? SearchOutcome::Done : SearchOutcome::ConnectionFailed);
    QCOMPARE(text, followed ? QStringLiteral("<html>moved here</html>") : QString());
    // StartRead never shows messages, so only a refused redirect through the other two entries
    // shows one.
    const bool shown = entry != Entry::Start && !followed;
    QCOMPARE(dialogs_.texts(), shown ? QStringList{RedirectRefusedText} : QStringList());

    const QList<FixtureRequest> requests = server_.requests();
    QVERIFY(!requests.isEmpty());
    // Every logged request, including the followed target, goes over https, carries the site
    // cookie and, except from StartRead, the browser agent, and none goes to a refused target.
    for (const FixtureRequest &request : requests) {
        QVERIFY2(!IsEvil(request.address), qPrintable(request.address));
        QVERIFY2(request.address.startsWith(QStringLiteral("https://")),
                 qPrintable(request.address));
        QCOMPARE(request.header("Cookie"), QByteArray("sid=signed-in"));
        if (entry != Entry::Start && request.header("User-Agent") != BrowserAgent)
            QFAIL(qPrintable("browser agent missing: " + request.address));
    }
    // Connections opened through the proxy are checked as well, so even a connection to a refused
    // host with no request sent would fail the test.
    for (const QString &tunnel : server_.tunnels())
        QVERIFY2(!IsEvil(tunnel), qPrintable(tunnel));
    // Any request besides Page means the redirect target was asked for, which must happen exactly
    // when it is followed.
    const bool reachedTarget =
        std::any_of(requests.begin(), requests.end(),
                    [&](const FixtureRequest &request) { return request.address != Page; });
    QCOMPARE(reachedTarget, followed);
}

void TestPageFetcher::cookiesAndBrowserAgentGoToEbayOnly_data() {
    redirectIsFollowed_data();
}

// eBay's cookie goes only with https requests to eBay's hosts of its domain;
// the browser window's user agent only to eBay's hosts over https.
void TestPageFetcher::cookiesAndBrowserAgentGoToEbayOnly() {
    QFETCH(Entry, entry);
    fetcher_->cookieJar()->insertCookie(EbayCookie());
    static_cast<PersistentCookieJar *>(fetcher_->cookieJar())
        ->setBrowserUserAgent(QString::fromLatin1(BrowserAgent));
    server_.addRoute(FixtureRoute::prefix(QStringLiteral("http://"), "<html></html>"));
    // HttpGetPage sends its client agent and the others send FetchPage's agent.
    const QByteArray ownAgent =
        (entry == Entry::HttpGet ? HttpClientUserAgent : FetchAgentName).toLatin1();
    // StartRead sends its own agent even to the site over https.
    const QByteArray browserAgent = entry == Entry::Start ? ownAgent : BrowserAgent;
    struct Case {
        QString address;
        QByteArray cookie;
        QByteArray agent;
    };
    // Only the first case gets the cookie. The second is a site host outside the cookie's domain,
    // so it gets the browser agent but no cookie. The plain-http and foreign cases get neither.
    const QList<Case> cases = {
        {Page, "sid=signed-in", browserAgent},
        {QStringLiteral("https://www.ebay.co.uk/"), QByteArray(), browserAgent},
        {QStringLiteral("http://www.ebay.com/sch/i.html"), QByteArray(), ownAgent},
        {QStringLiteral("https://evil.example/"), QByteArray(), ownAgent},
        {QStringLiteral("http://evil.example/"), QByteArray(), ownAgent},
    };
    // The texts are ignored; only the requests the server logged are checked.
    for (const Case &c : cases)
        fetch(entry, c.address);
    const QList<FixtureRequest> requests = server_.requests();
    QCOMPARE(requests.size(), cases.size());
    for (int i = 0; i < cases.size(); ++i) {
        // normalizedAddress puts each case's address in the form the server logs.
        QCOMPARE(requests[i].address, FixtureServer::normalizedAddress(cases[i].address));
        QCOMPARE(requests[i].header("Cookie"), cases[i].cookie);
        QCOMPARE(requests[i].header("User-Agent"), cases[i].agent);
    }
    QVERIFY(dialogs_.messages.isEmpty());
}

// The browser window hands its cookies over through insertCookie: eBay's keep
// every flag (also in the file a later run reads), any other site's are
// refused, as are cookies another host sets.
void TestPageFetcher::jarKeepsOnlyEbayCookiesWithTheirFlags() {
    const QString cookieFile = dataDir_.filePath(QStringLiteral("cookies.txt"));
    QNetworkCookie ebay("nonsession", "1");
    ebay.setDomain(QStringLiteral(".ebay.co.uk"));
    ebay.setPath(QStringLiteral("/ws"));
    ebay.setSecure(true);
    ebay.setHttpOnly(true);
    // An expiry two days ahead makes it lasting, so it is written to the file.
    ebay.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(2));
    // The copies differ only in domain. The look-alike begins with the site's domain but ends in a
    // foreign one.
    QNetworkCookie other = ebay;
    other.setDomain(QStringLiteral(".evil.example"));
    QNetworkCookie lookAlike = ebay;
    lookAlike.setDomain(QStringLiteral("ebay.co.uk.evil.example"));
    QNetworkCookieJar *jar = fetcher_->cookieJar();
    QVERIFY(jar->insertCookie(ebay));
    QVERIFY(!jar->insertCookie(other));
    QVERIFY(!jar->insertCookie(lookAlike));
    // updateCookie refuses a foreign domain just as insertCookie does.
    QVERIFY(!jar->updateCookie(other));

    FixtureRoute setter = FixtureRoute::exact(QStringLiteral("https://evil.example/"), "<html>");
    setter.headers = {{"Set-Cookie", "planted=1; Max-Age=3600; Path=/"}};
    server_.addRoute(setter);
    fetcher_->FetchPage(setter.address);
    // The request goes out, but the cookie its answer sets must not be kept.
    QCOMPARE(server_.requests().size(), 1);

    // A new fetcher on the same file reads back exactly what was stored.
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_, cookieFile, ProxyPolicy::System);
    const QList<QNetworkCookie> kept =
        static_cast<PersistentCookieJar *>(fetcher_->cookieJar())->cookies();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(kept[0].domain(), QStringLiteral(".ebay.co.uk"));
    QCOMPARE(kept[0].path(), QStringLiteral("/ws"));
    QVERIFY(kept[0].isSecure());
    QVERIFY(kept[0].isHttpOnly());
    // The secure flag limits the cookie to https.
    QCOMPARE(fetcher_->cookieJar()->cookiesForUrl(QUrl("https://www.ebay.co.uk/ws/x")).size(), 1);
    QCOMPARE(fetcher_->cookieJar()->cookiesForUrl(QUrl("http://www.ebay.co.uk/ws/x")).size(), 0);
}

void TestPageFetcher::slowDripMeetsTheDeadline_data() {
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<int>("deadlineMs");
    QTest::addColumn<bool>("firstTryFails");
    QTest::addColumn<bool>("read");
    // Twenty bytes at one per 50 ms take 1 s, so a 300 ms deadline ends every entry and 60000 ms
    // lets each finish.
    QTest::newRow("FetchPage, past the deadline") << Entry::Fetch << 300 << false << false;
    QTest::newRow("HttpGetPage, past the deadline") << Entry::HttpGet << 300 << false << false;
    QTest::newRow("StartRead, past the deadline") << Entry::Start << 300 << false << false;
    QTest::newRow("FetchPage, within the deadline") << Entry::Fetch << 60000 << false << true;
    QTest::newRow("HttpGetPage, within the deadline") << Entry::HttpGet << 60000 << false << true;
    QTest::newRow("StartRead, within the deadline") << Entry::Start << 60000 << false << true;
    // The first try and the fallback each take 1 s, within 1.5 s apiece but
    // not together: the fallback has only what the first try left.
    QTest::newRow("HttpGetPage, first try and fallback share the deadline")
        << Entry::HttpGet << 1500 << true << false;
    QTest::newRow("HttpGetPage, first try and fallback within the deadline")
        << Entry::HttpGet << 60000 << true << true;
}

// A server that sends a byte now and then never trips the no-data time-out;
// the overall deadline ends the download as a failure, one deadline for the
// whole download whichever reader serves it.
void TestPageFetcher::slowDripMeetsTheDeadline() {
    QFETCH(Entry, entry);
    QFETCH(int, deadlineMs);
    QFETCH(bool, firstTryFails);
    QFETCH(bool, read);
    // The bytes run 1 to 20, all ASCII, so Latin-1 gives the expected text.
    const QByteArray body = NonZeroBytes(20); // one byte every 50 ms: 1 s in all
    FixtureRoute drip = FixtureRoute::exact(Page, body);
    drip.chunkSize = 1;
    drip.chunkDelayMs = 50;
    // The slow 503 route is added first and serves once, so only the first request meets it and
    // the retry gets the drip.
    if (firstTryFails) {
        // HttpGetPage's first try gets an error, as slowly: it falls back.
        FixtureRoute failed = drip;
        failed.status = 503;
        failed.times = 1;
        server_.addRoute(failed);
    }
    server_.addRoute(drip);
    // The deadline is set before the read and covers the first try and any fallback together.
    fetcher_->setDownloadDeadline(deadlineMs);

    SearchOutcome outcome = SearchOutcome::Aborted;
    const QString text = fetch(entry, Page, &outcome);
    QCOMPARE(outcome, read ? SearchOutcome::Done : SearchOutcome::ConnectionFailed);
    QCOMPARE(text, read ? QString::fromLatin1(body) : QString());
    // StartRead shows nothing, so only the other entries show the timeout message.
    const bool shown = entry != Entry::Start && !read;
    QCOMPARE(dialogs_.texts(), shown ? QStringList{TooSlowText} : QStringList());
    // A first try that ran out of time leaves no fallback a request.
    QCOMPARE(server_.requests().size(), firstTryFails ? 2 : 1);
}

void TestPageFetcher::untrustedCertificateFails_data() {
    // Runs once for each of the three entries.
    redirectIsFollowed_data();
}

// The test authority is trusted only while QUILLORY_EXTRA_CA_CERTS names it.
void TestPageFetcher::untrustedCertificateFails() {
    QFETCH(Entry, entry);
    server_.addRoute(FixtureRoute::exact(Page, "<html>secret</html>"));
    // The variable is unset before the fetcher is built. This slot is declared last, and QtTest
    // runs slots in declaration order, so every earlier test still trusts the fixture's
    // certificate.
    qunsetenv("QUILLORY_EXTRA_CA_CERTS");
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_, QString(), ProxyPolicy::System);
    SearchOutcome outcome = SearchOutcome::Done;
    const QString text = fetch(entry, Page, &outcome);
    QCOMPARE(outcome, SearchOutcome::ConnectionFailed);
    QVERIFY(text.isEmpty());
    // A connection through the proxy is opened, but no request arrives, because the certificate is
    // refused before any request is sent.
    QVERIFY(server_.requests().isEmpty());
    QVERIFY(!server_.tunnels().isEmpty());
}

// A QCoreApplication without a GUI is enough for the network classes and the event loop the tests
// spin.
QTEST_GUILESS_MAIN(TestPageFetcher)
#include "test_page_fetcher.moc"
