/*
 * Drives FixtureServer over local sockets to check how it picks a route for a request and how it
 * shapes, cuts, stalls and paces its answers. Plain requests are written by hand, either in proxy
 * form with an absolute address or in origin form with a Host header. HTTPS requests go through a
 * CONNECT tunnel, then TLS checked against the server's test authority. The helpers wait for the
 * server to close and parse the bytes into an Answer. init gives every test a fresh, started
 * server, so routes, the request log and the tunnel list never carry over between tests.
 */
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QUrl>
#include <QtTest>

namespace {

// The parsed reply holds the status from the status line, the head and body split at the first
// blank line, and whether the connection was seen closed.
struct Answer {
    int status = 0;
    QByteArray head;
    QByteArray body;
    bool closed = false;

    // Returns the trimmed value of the first line whose name matches without regard to case;
    // trimming also drops the '\r' left by splitting on '\n'. An absent header gives an empty
    // array, which tests use to check that a header was not sent.
    QByteArray header(const QByteArray &name) const {
        for (const QByteArray &line : head.split('\n')) {
            const int colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).compare(name, Qt::CaseInsensitive) == 0)
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }
};

// The status is the second space-separated word of the head, so "HTTP/1.1 404 Not Found" gives
// 404, and a head without such a word gives 0. With no blank line the body stays empty.
Answer ParseAnswer(const QByteArray &received, bool closed) {
    Answer answer;
    const int end = received.indexOf("\r\n\r\n");
    answer.head = received.left(end);
    answer.body = end < 0 ? QByteArray() : received.mid(end + 4);
    answer.status = answer.head.split(' ').value(1).toInt();
    answer.closed = closed;
    return answer;
}

// The target goes into the request line as given, so an absolute address makes a proxy request and
// a bare path an origin-form one. Each extra header must end in CRLF, because the final CRLF
// closes the header block.
QByteArray GetRequest(const QString &target, const QByteArray &host,
                      const QByteArray &extraHeaders = QByteArray()) {
    return "GET " + target.toLatin1() + " HTTP/1.1\r\nHost: " + host + "\r\n" + extraHeaders +
           "\r\n";
}

// A client connection that gathers everything the server sends.
class RawClient {
public:
    // The spy on disconnected is built in the initialiser list before connecting, so even a quick
    // close is counted. socket_ is declared before closed_, so the socket exists when the spy is
    // constructed.
    RawClient(quint16 port, const QByteArray &request)
        : closed_(&socket_, &QTcpSocket::disconnected) {
        QObject::connect(&socket_, &QTcpSocket::readyRead,
                         [this] { received_ += socket_.readAll(); });
        socket_.connectToHost(QHostAddress::LocalHost, port);
        socket_.write(request);
    }
    // True when the close was already seen or arrives within five seconds.
    bool waitForClose() { return !closed_.isEmpty() || closed_.wait(5000); }
    Answer answer() const { return ParseAnswer(received_, !closed_.isEmpty()); }

private:
    QTcpSocket socket_;
    QSignalSpy closed_;
    QByteArray received_;
};

// A timeout does not fail here; the Answer's closed field tells the test whether the server
// closed.
Answer Exchange(quint16 port, const QByteArray &request) {
    RawClient client(port, request);
    client.waitForClose();
    return client.answer();
}

// Sends the address itself as the target, as a client of a proxy would, with Host taken from that
// address.
Answer ProxyGet(const FixtureServer &server, const QString &address) {
    return Exchange(server.port(), GetRequest(address, QUrl(address).host().toLatin1()));
}

// A GET of an https address as a client behind a proxy makes it: CONNECT,
// then TLS with the host's name checked against the test authority, then the
// request in origin form. An answer with status 0 when the tunnel failed.
Answer TunnelGet(quint16 port, const QString &address) {
    const QUrl url(address);
    QSslSocket socket;
    QByteArray received;
    QObject::connect(&socket, &QSslSocket::readyRead, [&] { received += socket.readAll(); });
    socket.connectToHost(QHostAddress::LocalHost, port);
    // The CONNECT target is always host:443, the form the server later lists in tunnels().
    const QByteArray target = url.host().toLatin1() + ":443";
    socket.write("CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
    // Waits only for the end of the CONNECT reply's head. A timeout gives the default Answer with
    // status 0.
    if (!QTest::qWaitFor([&] { return received.contains("\r\n\r\n"); }, 5000))
        return Answer();
    // A refused tunnel's reply becomes the answer itself, marked closed.
    if (!received.startsWith("HTTP/1.1 200"))
        return ParseAnswer(received, true);
    // The CONNECT reply is dropped so that only the tunnelled answer is parsed.
    received.clear();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Only the test authority is trusted, and the host name is checked against the server's
    // certificate. A certificate that does not name the host fails the handshake and yields status
    // 0.
    tls.setCaCertificates(QSslCertificate::fromPath(FixtureServer::testAuthorityFile()));
    socket.setSslConfiguration(tls);
    socket.setPeerVerifyName(url.host());
    socket.startClientEncryption();
    if (!QTest::qWaitFor([&] { return socket.isEncrypted(); }, 5000))
        return Answer();
    // Inside the tunnel the request is in origin form: the path plus any query, with no scheme or
    // host.
    socket.write(GetRequest(url.path() + (url.hasQuery() ? "?" + url.query() : QString()),
                            url.host().toLatin1()));
    // The socket reaching the unconnected state shows that the server closed. readAll then
    // collects bytes that readyRead had not yet taken.
    const bool closed =
        QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; }, 5000);
    received += socket.readAll();
    return ParseAnswer(received, closed);
}

} // namespace

class TestFixtureServer : public QObject {
    Q_OBJECT

private slots:
    void init();

    void routeMatching_data();
    void routeMatching();
    void limitedRouteGivesWayToTheNext();
    void requestLogKeepsMethodAddressAndHeaders();
    void tunnelsSpeakTlsForEbayHosts_data();
    void tunnelsSpeakTlsForEbayHosts();
    void routeSchemes_data();
    void routeSchemes();
    void answerShapes_data();
    void answerShapes();
    void cutClosesAfterItsBytes();
    void stallKeepsConnectionOpen();
    void delayedPiecesArriveWhole();
    void routeFileIsServed();
    void badRouteFileAddsNothing();
    void standaloneServerPrintsPortAndServes();

private:
    // Replaced by init before every test function, so each test starts with no routes and an empty
    // request log.
    std::unique_ptr<FixtureServer> server_;
};

// Runs before each test. A server that fails to start or reports port 0 fails the test here.
void TestFixtureServer::init() {
    server_ = std::make_unique<FixtureServer>();
    QVERIFY(server_->start());
    QVERIFY(server_->port() > 0);
}

// Checked against the routes added in routeMatching. An exact route beats prefixes that also
// match, and the longer of two matching prefixes wins. An exact route does not match a longer
// address, the host is compared without case, an origin-form target is completed from Host, and a
// route with no path answers the address ending in "/".
void TestFixtureServer::routeMatching_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    const QString exact = QStringLiteral("http://www.ebay.com/sch/i.html?_nkw=a");
    QTest::newRow("exact beats prefixes")
        << exact << QByteArray("www.ebay.com") << 200 << QByteArray("exact");
    QTest::newRow("longest prefix")
        << "http://www.ebay.com/sch/i.html?_nkw=b" << QByteArray("www.ebay.com") << 200
        << QByteArray("long prefix");
    QTest::newRow("shorter prefix") << "http://www.ebay.com/sch/other" << QByteArray("www.ebay.com")
                                    << 200 << QByteArray("short prefix");
    QTest::newRow("exact route does not match longer address")
        << "http://www.ebay.com/ctg/more" << QByteArray("www.ebay.com") << 404 << QByteArray();
    QTest::newRow("unmatched") << "http://www.ebay.co.uk/sch/i.html" << QByteArray("www.ebay.co.uk")
                               << 404 << QByteArray();
    QTest::newRow("host in capitals") << "http://WWW.EBAY.COM/sch/i.html?_nkw=a"
                                      << QByteArray("www.ebay.com") << 200 << QByteArray("exact");
    QTest::newRow("origin form with Host")
        << "/sch/i.html?_nkw=a" << QByteArray("www.ebay.com") << 200 << QByteArray("exact");
    QTest::newRow("empty path of a route")
        << "http://hub.shop.ebay.com/" << QByteArray("hub.shop.ebay.com") << 200
        << QByteArray("hub");
}

void TestFixtureServer::routeMatching() {
    QFETCH(QString, target);
    QFETCH(QByteArray, host);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    server_->addRoute(FixtureRoute::prefix("http://www.ebay.com/sch/", "short prefix"));
    server_->addRoute(FixtureRoute::prefix("http://www.ebay.com/sch/i.html", "long prefix"));
    server_->addRoute(FixtureRoute::exact("http://www.ebay.com/sch/i.html?_nkw=a", "exact"));
    server_->addRoute(FixtureRoute::exact("http://www.ebay.com/ctg", "ctg"));
    server_->addRoute(FixtureRoute::exact("http://hub.shop.ebay.com", "hub"));

    const Answer answer = Exchange(server_->port(), GetRequest(target, host));
    QCOMPARE(answer.status, status);
    // Every answer, found or not, ends with the server closing; the body is compared only for
    // found routes.
    QVERIFY(answer.closed);
    if (status == 200)
        QCOMPARE(answer.body, body);
}

// A route with times set to 1 answers once, then lets the next route for the same address answer.
// A route without a limit keeps answering.
void TestFixtureServer::limitedRouteGivesWayToTheNext() {
    const QString address = QStringLiteral("http://www.ebay.com/ctg");
    FixtureRoute once = FixtureRoute::exact(address, "first");
    once.times = 1;
    server_->addRoute(once);
    server_->addRoute(FixtureRoute::exact(address, "later"));

    QCOMPARE(ProxyGet(*server_, address).body, QByteArray("first"));
    QCOMPARE(ProxyGet(*server_, address).body, QByteArray("later"));
    QCOMPARE(ProxyGet(*server_, address).body, QByteArray("later"));
}

// Both requests are logged in order and each raises requestReceived. The origin-form request is
// logged with an absolute address built from its Host, and header lookup ignores case.
void TestFixtureServer::requestLogKeepsMethodAddressAndHeaders() {
    QSignalSpy received(server_.get(), &FixtureServer::requestReceived);
    Exchange(server_->port(), GetRequest("http://www.ebay.com/sch/i.html?_nkw=ipod", "www.ebay.com",
                                         "User-Agent: QLRApp\r\nCookie: sid=1; b=2\r\n"));
    Exchange(server_->port(), GetRequest("/ctg", "www.ebay.co.uk"));

    const QList<FixtureRequest> requests = server_->requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(received.size(), 2);
    QCOMPARE(requests[0].method, QByteArray("GET"));
    QCOMPARE(requests[0].address, QStringLiteral("http://www.ebay.com/sch/i.html?_nkw=ipod"));
    QCOMPARE(requests[0].header("user-agent"), QByteArray("QLRApp"));
    QCOMPARE(requests[0].header("Cookie"), QByteArray("sid=1; b=2"));
    QCOMPARE(requests[1].address, QStringLiteral("http://www.ebay.co.uk/ctg"));
    QCOMPARE(requests[1].header("Cookie"), QByteArray());

    server_->clearRequests();
    QVERIFY(server_->requests().isEmpty());
}

// Hosts across several eBay domains, all of which the test certificate must name.
void TestFixtureServer::tunnelsSpeakTlsForEbayHosts_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("www.ebay.com") << "https://www.ebay.com/sch/i.html?_nkw=a";
    QTest::newRow("cgi.ebay.com") << "https://cgi.ebay.com/ws/eBayISAPI.dll?VICounter&item=1";
    QTest::newRow("hub.shop.ebay.co.uk") << "https://hub.shop.ebay.co.uk/";
    QTest::newRow("www.ebay.com.au") << "https://www.ebay.com.au/ctg";
    QTest::newRow("signin.ebay.ca") << "https://signin.ebay.ca/ws/eBayISAPI.dll?SignIn";
}

// The certificate names every host the tests read, and the requests inside a
// tunnel are logged with their https address.
void TestFixtureServer::tunnelsSpeakTlsForEbayHosts() {
    QFETCH(QString, address);
    server_->addRoute(FixtureRoute::exact(address, "secure"));
    const Answer answer = TunnelGet(server_->port(), address);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.body, QByteArray("secure"));
    // tunnels() holds one host:443 entry for the CONNECT, and the logged address is what
    // normalizedAddress gives for the https address.
    QCOMPARE(server_->tunnels(), QStringList(QUrl(address).host() + ":443"));
    QCOMPARE(server_->requests().size(), 1);
    QCOMPARE(server_->requests()[0].method, QByteArray("GET"));
    QCOMPARE(server_->requests()[0].address, FixtureServer::normalizedAddress(address));
}

// Schemes decides which request schemes a route answers. Both lets an http route answer https too,
// but an https route with Both still does not answer plain http. HttpOnly and HttpsOnly each keep
// just their own scheme.
void TestFixtureServer::routeSchemes_data() {
    QTest::addColumn<QString>("route");
    QTest::addColumn<FixtureRoute::Schemes>("schemes");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("status");
    const QString http = QStringLiteral("http://www.ebay.com/ctg");
    const QString https = QStringLiteral("https://www.ebay.com/ctg");
    const auto Both = FixtureRoute::Schemes::Both;
    const auto HttpOnly = FixtureRoute::Schemes::HttpOnly;
    const auto HttpsOnly = FixtureRoute::Schemes::HttpsOnly;
    QTest::newRow("http route, http") << http << Both << http << 200;
    QTest::newRow("http route, https") << http << Both << https << 200;
    QTest::newRow("http-only route, http") << http << HttpOnly << http << 200;
    QTest::newRow("http-only route, https") << http << HttpOnly << https << 404;
    QTest::newRow("https-only route, http") << http << HttpsOnly << http << 404;
    QTest::newRow("https-only route, https") << http << HttpsOnly << https << 200;
    QTest::newRow("https route, http") << https << Both << http << 404;
    QTest::newRow("https route, https") << https << Both << https << 200;
}

void TestFixtureServer::routeSchemes() {
    QFETCH(QString, route);
    QFETCH(FixtureRoute::Schemes, schemes);
    QFETCH(QString, address);
    QFETCH(int, status);
    FixtureRoute given = FixtureRoute::exact(route, "page");
    given.schemes = schemes;
    server_->addRoute(given);
    // An https address is reached through a tunnel, any other through a plain proxy request.
    const Answer answer = address.startsWith(QLatin1String("https"))
                              ? TunnelGet(server_->port(), address)
                              : ProxyGet(*server_, address);
    QCOMPARE(answer.status, status);

    // A route written with the request's own scheme wins over an equal one.
    server_->clearRoutes();
    server_->addRoute(FixtureRoute::exact(QStringLiteral("http://www.ebay.com/ctg"), "plain"));
    server_->addRoute(FixtureRoute::exact(QStringLiteral("https://www.ebay.com/ctg"), "secure"));
    QCOMPARE(TunnelGet(server_->port(), "https://www.ebay.com/ctg").body, QByteArray("secure"));
    QCOMPARE(ProxyGet(*server_, "http://www.ebay.com/ctg").body, QByteArray("plain"));
}

// Each row checks one header of a differently shaped answer. The cases are text/html as the
// default type, a route's own Content-Type in its place, an error status keeping its 4-byte body
// "gone", a 302 with Location and no body, no Content-Length when sendContentLength is false, and
// a 500 with Connection: close whose body names the unreadable file.
void TestFixtureServer::answerShapes_data() {
    QTest::addColumn<FixtureRoute>("route");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("headerName");
    QTest::addColumn<QByteArray>("headerValue");
    QTest::addColumn<QByteArray>("body");
    const QString address = QStringLiteral("http://www.ebay.com/ctg");

    QTest::newRow("default type") << FixtureRoute::exact(address, "<p>") << 200
                                  << QByteArray("Content-Type") << QByteArray("text/html")
                                  << QByteArray("<p>");
    FixtureRoute typed = FixtureRoute::exact(address, "x");
    typed.headers = {{"Content-Type", "text/html; charset=utf-8"}};
    QTest::newRow("own type") << typed << 200 << QByteArray("Content-Type")
                              << QByteArray("text/html; charset=utf-8") << QByteArray("x");
    FixtureRoute error = FixtureRoute::exact(address, "gone");
    error.status = 404;
    QTest::newRow("error status") << error << 404 << QByteArray("Content-Length") << QByteArray("4")
                                  << QByteArray("gone");
    QTest::newRow("redirect") << FixtureRoute::redirect(address, "http://www.ebay.com/other") << 302
                              << QByteArray("Location") << QByteArray("http://www.ebay.com/other")
                              << QByteArray();
    FixtureRoute unsized = FixtureRoute::exact(address, "until close");
    unsized.sendContentLength = false;
    QTest::newRow("no length") << unsized << 200 << QByteArray("Content-Length") << QByteArray()
                               << QByteArray("until close");
    FixtureRoute missing = FixtureRoute::exact(address);
    missing.filePath = QStringLiteral("/nonexistent/page.html");
    QTest::newRow("missing file") << missing << 500 << QByteArray("Connection")
                                  << QByteArray("close")
                                  << QByteArray("Cannot read /nonexistent/page.html");
}

void TestFixtureServer::answerShapes() {
    QFETCH(FixtureRoute, route);
    QFETCH(int, status);
    QFETCH(QByteArray, headerName);
    QFETCH(QByteArray, headerValue);
    QFETCH(QByteArray, body);
    server_->addRoute(route);

    const Answer answer = ProxyGet(*server_, route.address);
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.header(headerName), headerValue);
    QCOMPARE(answer.body, body);
    // Each shape ends with the server closing, which is also what delimits the body sent without a
    // length.
    QVERIFY(answer.closed);
}

// The head still announces all 10000 bytes, but the connection closes after 2500, in the middle of
// the third 1000-byte chunk.
void TestFixtureServer::cutClosesAfterItsBytes() {
    FixtureRoute route = FixtureRoute::exact("http://www.ebay.com/ctg", QByteArray(10000, 'a'));
    route.cutAfterBytes = 2500;
    route.chunkSize = 1000;
    server_->addRoute(route);

    const Answer answer = ProxyGet(*server_, route.address);
    QCOMPARE(answer.header("Content-Length"), QByteArray("10000"));
    QCOMPARE(answer.body, QByteArray(2500, 'a'));
    QVERIFY(answer.closed);
}

// After 300 body bytes the server sends nothing more for a further 300 ms and keeps the connection
// open. QTRY_COMPARE first waits until those bytes arrive.
void TestFixtureServer::stallKeepsConnectionOpen() {
    FixtureRoute route = FixtureRoute::exact("http://www.ebay.com/ctg", QByteArray(10000, 'a'));
    route.stallAfterBytes = 300;
    server_->addRoute(route);

    RawClient client(server_->port(), GetRequest(route.address, "www.ebay.com"));
    QTRY_COMPARE(client.answer().body.size(), 300);
    QTest::qWait(300);
    QCOMPARE(client.answer().body.size(), 300);
    QVERIFY(!client.answer().closed);
}

// The body cycles through the alphabet, so pieces that arrive out of order or twice would not
// compare equal.
void TestFixtureServer::delayedPiecesArriveWhole() {
    QByteArray body;
    for (int i = 0; i < 1000; ++i)
        body += char('a' + i % 26);
    FixtureRoute route = FixtureRoute::exact("http://www.ebay.com/ctg", body);
    route.chunkSize = 300;
    route.chunkDelayMs = 10;
    server_->addRoute(route);
    QSignalSpy sent(server_.get(), &FixtureServer::bodyBytesSent);

    QCOMPARE(ProxyGet(*server_, route.address).body, body);
    // 1000 bytes in 300-byte chunks make four pieces: 300 + 300 + 300 + 100. The signal's second
    // argument is the running total, 300 after the first piece and 1000 after the last.
    QCOMPARE(sent.size(), 4);
    QCOMPARE(sent.at(0).at(1).toLongLong(), 300);
    QCOMPARE(sent.at(3).at(1).toLongLong(), 1000);
}

// Routes read from a file must cover a page with its own Content-Type, a route that also answers
// through a tunnel, a redirect, an http-only route, and a 404 route carrying an extra header.
void TestFixtureServer::routeFileIsServed() {
    QString error;
    QVERIFY2(server_->loadRouteFile(FixturePath("fetch/routes.txt"), &error), qPrintable(error));

    const Answer page = ProxyGet(*server_, "http://www.ebay.com/ctg");
    QCOMPARE(page.body, QByteArray("<html><body><h1>Best sellers</h1></body></html>\n"));
    QCOMPARE(page.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
    QCOMPARE(ProxyGet(*server_, "http://www.ebay.com/sch/i.html?_nkw=x").body,
             QByteArray("<html>results</html>"));
    const Answer redirect = ProxyGet(*server_, "http://hub.shop.ebay.com/");
    QCOMPARE(redirect.status, 302);
    QCOMPARE(redirect.header("Location"), QByteArray("http://www.ebay.com/ctg"));
    QCOMPARE(TunnelGet(server_->port(), "https://www.ebay.com/sch/i.html?_nkw=x").body,
             QByteArray("<html>results</html>"));
    QCOMPARE(TunnelGet(server_->port(), "https://www.ebay.com/plain-only").status, 404);
    QCOMPARE(ProxyGet(*server_, "http://www.ebay.com/plain-only").status, 200);
    const Answer gone = ProxyGet(*server_, "http://cgi.ebay.com/gone");
    QCOMPARE(gone.status, 404);
    QCOMPARE(gone.header("X-Fixture"), QByteArray("yes"));
    // The second request to the same address gets a body beginning "No route", so the route that
    // answered the first request no longer answers.
    QCOMPARE(ProxyGet(*server_, "http://cgi.ebay.com/gone").body.startsWith("No route"), true);
}

void TestFixtureServer::badRouteFileAddsNothing() {
    QString error;
    QVERIFY(!server_->loadRouteFile(FixturePath("fetch/bad_routes.txt"), &error));
    QVERIFY2(error.contains("bad_routes.txt:2: unknown action 'sometimes'"), qPrintable(error));
    QCOMPARE(ProxyGet(*server_, "http://www.ebay.com/ctg").status, 404);
    QVERIFY(!server_->loadRouteFile(FixturePath("fetch/no_such_file.txt"), &error));
}

// Runs the standalone server from the test binary's directory with the same route file. Its first
// output line must parse as the port before the plain and tunnelled requests are sent there.
void TestFixtureServer::standaloneServerPrintsPortAndServes() {
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + "/quillory-fixture-server",
                  {"--routes", FixturePath("fetch/routes.txt")});
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    QTRY_VERIFY(process.canReadLine());
    bool ok = false;
    const quint16 port = process.readLine().trimmed().toUShort(&ok);
    QVERIFY(ok);

    const Answer answer = Exchange(port, GetRequest("http://www.ebay.com/sch/x", "www.ebay.com"));
    QCOMPARE(answer.body, QByteArray("<html>results</html>"));
    QCOMPARE(TunnelGet(port, "https://www.ebay.com/sch/x").body,
             QByteArray("<html>results</html>"));
    process.kill();
    process.waitForFinished();
}

QTEST_GUILESS_MAIN(TestFixtureServer)
#include "test_fixture_server.moc"
