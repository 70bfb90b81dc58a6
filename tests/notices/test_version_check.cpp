/*
 * Tests VersionCheck, which fetches a version page and a message page through a PageFetcher,
 * compares the answer with the installed version, and calls an announce callback when it finds a
 * newer one. The helpers UncachedAddress and VersionDigits are tested directly through data
 * tables. The other tests drive CheckVersion against the fixture server or a closed local port and
 * check the outcome, the completed-check count, the number of announcements and requests, the
 * dialogs shown and the abort flag. They cover checks that fail and are tried again, repeated
 * failures that show one message, and a nested call made while the window is open.
 */
#include "base/abort_flag.h"
#include "notices/version_check.h"
#include "support/fixture_server.h"
#include "support/scripted_dialogs.h"
#include "web/page_fetcher.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QString VersionPage = QStringLiteral("http://maker.example/version.txt");
const QString MessagePage = QStringLiteral("http://maker.example/message.html");
const QString Installed = QStringLiteral("2.1.2.0");
// The exact connection message expected once, and only once, when the version page's port is
// closed.
const QString NoConnectionText = QStringLiteral(
    "Quillory could not connect to 127.0.0.1. Please check your internet connection and try "
    "again.");

// Listening on port 0 takes a free port; closing the probe leaves nothing listening, so a
// connection there is refused, unless another process takes the port in between.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

} // namespace

// Lets the outcome enum be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(VersionCheckOutcome)

class TestVersionCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(server_.start()); }
    void init();
    void cleanup();

    void cacheDefeatingSuffix_data();
    void cacheDefeatingSuffix();
    void versionDigits_data();
    void versionDigits();

    void answerDecides_data();
    void answerDecides();
    void failedCheckIsTriedAgainUntilOneCompletes();
    void withoutVersionPageNothingHappens();
    void unreachablePageShowsOneMessageAcrossCalls();
    void abortFlagIsLeftAsItWas();
    void checkDuringTheWindowDoesNothing();
    void versionMessageText_data();
    void versionMessageText();

private:
    std::unique_ptr<VersionCheck> makeCheck(const QString &versionPage,
                                            const QString &messagePage = QString());
    int requestsFor(const QString &address) const;

    QTemporaryDir dataDir_;
    FixtureServer server_;
    AbortFlag abortFlag_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    int announced_ = 0;
};

void TestVersionCheck::init() {
    server_.clearRoutes();
    server_.clearRequests();
    server_.useAsProxy();
    // The abort flag, dialog messages and announce count are reset, so each test sees only its
    // own.
    abortFlag_.reset();
    dialogs_.messages.clear();
    announced_ = 0;
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_,
                                             dataDir_.filePath(QStringLiteral("cookies.txt")),
                                             ProxyPolicy::System);
}

void TestVersionCheck::cleanup() {
    fetcher_.reset();
    FixtureServer::clearProxyEnvironment();
}

std::unique_ptr<VersionCheck> TestVersionCheck::makeCheck(const QString &versionPage,
                                                          const QString &messagePage) {
    MakerAddresses addresses;
    addresses.VersionPageAddress = versionPage;
    addresses.VersionMessageAddress = messagePage;
    auto check = std::make_unique<VersionCheck>(*fetcher_, abortFlag_, addresses, Installed);
    // Each announcement is counted; some tests replace this callback with their own.
    check->setAnnounce([this] { ++announced_; });
    return check;
}

int TestVersionCheck::requestsFor(const QString &address) const {
    // Counts by prefix, because each request adds a suffix to the address.
    int count = 0;
    for (const FixtureRequest &request : server_.requests()) {
        if (request.address.startsWith(address))
            ++count;
    }
    return count;
}

void TestVersionCheck::cacheDefeatingSuffix_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("uncached");
    // The suffix is the time as a fraction of the day written without its dot: noon 0.5 gives
    // "05", 6:15 gives 0.2604166666666667, 18:00 gives 0.75, and midnight gives just "0".
    QTest::newRow("noon") << QTime(12, 0) << VersionPage << VersionPage + "?05";
    QTest::newRow("a quarter past six")
        << QTime(6, 15) << VersionPage << VersionPage + "?0260416666666667";
    QTest::newRow("midnight") << QTime(0, 0) << VersionPage << VersionPage + "?0";
    // An address that already has a query gets the suffix after "&" instead of "?".
    QTest::newRow("address with a query")
        << QTime(18, 0) << VersionPage + "?app=q" << VersionPage + "?app=q&075";
}

void TestVersionCheck::cacheDefeatingSuffix() {
    QFETCH(QTime, time);
    QFETCH(QString, address);
    QFETCH(QString, uncached);
    QCOMPARE(UncachedAddress(address, time), uncached);
}

void TestVersionCheck::versionDigits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<qint64>("value");
    QTest::newRow("four parts") << "2.1.2.0" << true << qint64(2120);
    QTest::newRow("cut answer with final dot") << "2.10.0." << true << qint64(2100);
    QTest::newRow("no dots") << "7" << true << qint64(7);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("dots only") << "..." << false << qint64(0);
    QTest::newRow("markup") << "<html>" << false << qint64(0);
    QTest::newRow("inner blank") << "2. 1" << false << qint64(0);
    QTest::newRow("sign") << "-2.1" << false << qint64(0);
    QTest::newRow("hexadecimal") << "$1F" << false << qint64(0);
    // Twenty-one digits cannot fit in a qint64, so the text is rejected.
    QTest::newRow("too large") << "99999999999999999999.1" << false << qint64(0);
}

void TestVersionCheck::versionDigits() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(qint64, value);
    qint64 read = 0;
    QCOMPARE(VersionDigits(text, &read), valid);
    if (valid)
        QCOMPARE(read, value);
}

void TestVersionCheck::answerDecides_data() {
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<VersionCheckOutcome>("outcome");
    QTest::addColumn<QString>("available");
    QTest::addColumn<int>("count");
    // The answer is trimmed of blanks and line ends before it is read, and a newer answer is
    // announced once.
    QTest::newRow("newer") << QByteArray("2.1.3.0") << VersionCheckOutcome::NewerShown << "2.1.3.0"
                           << 1;
    QTest::newRow("newer with blanks and line end")
        << QByteArray("  2.1.3.0\r\n") << VersionCheckOutcome::NewerShown << "2.1.3.0" << 1;
    QTest::newRow("equal") << QByteArray("2.1.2.0") << VersionCheckOutcome::UpToDate << "2.1.2.0"
                           << 1;
    QTest::newRow("older") << QByteArray("2.0.9.9") << VersionCheckOutcome::UpToDate << "2.0.9.9"
                           << 1;
    // The answer is cut to "2.10.0.", which reads as 2100, below the installed 2120, so the check
    // finds the build up to date.
    QTest::newRow("long answer cut to seven characters")
        << QByteArray("2.10.0.1") << VersionCheckOutcome::UpToDate << "2.10.0." << 1;
    // The cut text "<html><" has no digits to read; the check does not complete, so the count
    // stays 0.
    QTest::newRow("not a number") << QByteArray("<html><body>Not here</body></html>")
                                  << VersionCheckOutcome::NotANumber << "<html><" << 0;
    QTest::newRow("empty") << QByteArray() << VersionCheckOutcome::NotANumber << "" << 0;
}

void TestVersionCheck::answerDecides() {
    QFETCH(QByteArray, answer);
    QFETCH(VersionCheckOutcome, outcome);
    QFETCH(QString, available);
    QFETCH(int, count);
    FixtureRoute route = FixtureRoute::prefix(VersionPage + "?", answer);
    // The answer is served as plain text.
    route.headers = {{"Content-Type", "text/plain"}};
    server_.addRoute(route);
    auto check = makeCheck(VersionPage);

    QCOMPARE(check->CheckVersion(QStringLiteral("AUTO")), outcome);
    QCOMPARE(check->AvailableVersion(), available);
    // The count rises only for a check that read a number, whatever the outcome.
    QCOMPARE(check->VersionCheckCount(), count);
    QCOMPARE(announced_, outcome == VersionCheckOutcome::NewerShown ? 1 : 0);
    QVERIFY(dialogs_.messages.isEmpty());
    // The request carried the cache-defeating suffix.
    QCOMPARE(server_.requests().size(), 1);
    // A single request was made, and its suffix is digits only.
    QVERIFY(QRegularExpression("^http://maker\\.example/version\\.txt\\?\\d+$")
                .match(server_.requests().first().address)
                .hasMatch());
}

void TestVersionCheck::failedCheckIsTriedAgainUntilOneCompletes() {
    // The first route answers "oops" twice and then drops out, so the third request reaches the
    // route with a newer version.
    FixtureRoute notANumber = FixtureRoute::prefix(VersionPage + "?", "oops");
    notANumber.times = 2;
    server_.addRoute(notANumber);
    server_.addRoute(FixtureRoute::prefix(VersionPage + "?", "2.1.3.0"));
    auto check = makeCheck(VersionPage);

    QCOMPARE(check->CheckVersion(QStringLiteral("AUTO")), VersionCheckOutcome::NotANumber);
    QCOMPARE(check->CheckVersion(QString()), VersionCheckOutcome::NotANumber);
    QCOMPARE(check->CheckVersion(QString()), VersionCheckOutcome::NewerShown);
    // Once a check has completed, further calls return AlreadyDone without a request, so exactly
    // three requests were made.
    QCOMPARE(check->CheckVersion(QString()), VersionCheckOutcome::AlreadyDone);
    QCOMPARE(check->CheckVersion(QString()), VersionCheckOutcome::AlreadyDone);
    QCOMPARE(check->VersionCheckCount(), 1);
    QCOMPARE(announced_, 1);
    QCOMPARE(requestsFor(VersionPage), 3);
}

void TestVersionCheck::withoutVersionPageNothingHappens() {
    // A route matching every address would answer any request, so the empty request list shows
    // that none was sent.
    server_.addRoute(FixtureRoute::prefix("http://", "9.9.9.9"));
    auto check = makeCheck(QString(), MessagePage);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(check->CheckVersion(QString()), VersionCheckOutcome::Off);
    QCOMPARE(check->VersionCheckCount(), 0);
    QCOMPARE(announced_, 0);
    QVERIFY(server_.requests().isEmpty());
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestVersionCheck::unreachablePageShowsOneMessageAcrossCalls() {
    // The fixture proxy is taken out, so the request goes straight to the closed port.
    FixtureServer::clearProxyEnvironment();
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/version.txt").arg(ClosedPort());
    auto check = makeCheck(unreachable);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(check->CheckVersion(i == 0 ? QStringLiteral("AUTO") : QString()),
                 VersionCheckOutcome::NoAnswer);
    // Four failed calls show a single connection message between them.
    QCOMPARE(dialogs_.texts(), QStringList(NoConnectionText));
    QCOMPARE(check->VersionCheckCount(), 0);

    // Once the page answers again, a later call completes the check.
    server_.useAsProxy();
    server_.addRoute(FixtureRoute::prefix("http://maker.example/", "2.1.2.0"));
    // A new check with the same addresses, except that the version page is one the fixture server
    // answers.
    MakerAddresses addresses = check->addresses();
    addresses.VersionPageAddress = VersionPage;
    VersionCheck again(*fetcher_, abortFlag_, addresses, Installed);
    QCOMPARE(again.CheckVersion(QString()), VersionCheckOutcome::UpToDate);
    // The completed check adds no message to the one shown before.
    QCOMPARE(dialogs_.messages.size(), 1);
}

void TestVersionCheck::abortFlagIsLeftAsItWas() {
    FixtureServer::clearProxyEnvironment();
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/version.txt").arg(ClosedPort());
    auto check = makeCheck(unreachable);
    // A search running beneath the check (the activation came while it
    // processed events) must not be stopped by the check's failure.
    abortFlag_.reset();
    QCOMPARE(check->CheckVersion(QString()), VersionCheckOutcome::NoAnswer);
    QVERIFY(!abortFlag_.isStopRequested());
    // A stop already asked for stays asked for, and the message is still
    // the connection message, not "The process has been aborted.".
    auto fresh = makeCheck(unreachable);
    abortFlag_.requestStop();
    // Cleared so that only the message from the fresh check is counted.
    dialogs_.messages.clear();
    QCOMPARE(fresh->CheckVersion(QString()), VersionCheckOutcome::NoAnswer);
    QVERIFY(abortFlag_.isStopRequested());
    QCOMPARE(dialogs_.texts(), QStringList(NoConnectionText));
}

void TestVersionCheck::checkDuringTheWindowDoesNothing() {
    server_.addRoute(FixtureRoute::prefix(VersionPage + "?", "3.0.0.0"));
    auto check = makeCheck(VersionPage);
    QList<VersionCheckOutcome> nested;
    // The callback calls CheckVersion again while the first call is still showing the window.
    check->setAnnounce([&] {
        ++announced_;
        nested.append(check->CheckVersion(QString()));
    });
    QCOMPARE(check->CheckVersion(QStringLiteral("AUTO")), VersionCheckOutcome::NewerShown);
    // The nested call returns Busy and sends no second request.
    QCOMPARE(nested, QList<VersionCheckOutcome>({VersionCheckOutcome::Busy}));
    QCOMPARE(announced_, 1);
    QCOMPARE(check->VersionCheckCount(), 1);
    QCOMPARE(requestsFor(VersionPage), 1);
}

void TestVersionCheck::versionMessageText_data() {
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("text");
    // The message text is trimmed of blanks and line ends, and its markup is kept.
    QTest::newRow("message") << true << QByteArray("\r\n <b>New:</b> faster searches \r\n")
                             << "<b>New:</b> faster searches";
    QTest::newRow("blanks only") << true << QByteArray("  \r\n\t ") << "";
    QTest::newRow("unreachable") << false << QByteArray() << "";
}

void TestVersionCheck::versionMessageText() {
    QFETCH(bool, reachable);
    QFETCH(QByteArray, page);
    QFETCH(QString, text);
    QString messagePage = MessagePage;
    if (reachable) {
        server_.addRoute(FixtureRoute::prefix(MessagePage + "?", page));
    } else {
        FixtureServer::clearProxyEnvironment();
        // A closed port stands for a message page that cannot be reached; this gives empty text,
        // with no message box and no change to the abort flag.
        messagePage = QStringLiteral("http://127.0.0.1:%1/message.html").arg(ClosedPort());
    }
    auto check = makeCheck(VersionPage, messagePage);
    QCOMPARE(check->VersionMessageText(), text);
    QVERIFY(dialogs_.messages.isEmpty());
    QVERIFY(!abortFlag_.isStopRequested());
    // A check with no message page gives empty text.
    QCOMPARE(makeCheck(VersionPage)->VersionMessageText(), QString());
}

QTEST_GUILESS_MAIN(TestVersionCheck)
#include "test_version_check.moc"
