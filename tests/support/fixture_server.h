#pragma once

// The fixture eBay server: a loopback HTTP server that answers as an HTTP proxy
// from a route table, so the program keeps building the real eBay addresses
// while nothing leaves the machine.
//
// https: a CONNECT request opens a tunnel as a proxy's does; the server then
// speaks TLS in it with a certificate for the eBay hosts (and evil.example,
// localhost, 127.0.0.1) issued by the test authority in tests/fixtures/tls
// (made by its make_certs.sh). The program trusts that authority only when
// QUILLORY_EXTRA_CA_CERTS names its file: useAsProxy() sets it.
//
// In a test:
//     FixtureServer server;
//     QVERIFY(server.start());
//     server.useAsProxy();   // http(s)_proxy -> the server, no_proxy cleared, test authority
//     server.addRoute(FixtureRoute::exact("http://www.ebay.com/ctg", "<html>...</html>"));
//     ... fetch ...; server.requests() holds every request received (the
//     requests inside tunnels with https addresses; the CONNECTs in tunnels()).
//
// Route file of the standalone server (quillory-fixture-server --routes FILE):
// one route per line; blank lines and lines starting with '#' are skipped.
//     MATCH ADDRESS ACTION [VALUE] [OPTION=VALUE ...]
//   MATCH    exact | prefix
//   ADDRESS  a full address such as http://www.ebay.com/sch/
//   ACTION   file PATH         body read from PATH (relative to the route file's folder)
//            text WORDS        body given inline, %XX-decoded (write a blank as %20)
//            redirect ADDRESS  answers 302 with that Location
//            empty             no body
//   OPTIONS  status=N          status code (200; 302 for redirect)
//            type=TEXT         Content-Type, %XX-decoded (text/html by default)
//            header=NAME:VALUE an extra header, %XX-decoded; may repeat
//            chunk=BYTES       body sent in pieces of this size (4096)
//            delay=MS          pause before every piece after the first
//            cut=BYTES         close the connection after this many body bytes
//            stall=BYTES       send this many body bytes, then nothing more
//            times=N           answer only the next N matching requests
//            nolength          no Content-Length: the body ends when the connection closes
//            only=http|https   the route answers only that scheme (see below)
//            fill=NAME         every "{NAME}" of the body becomes the request's
//                              query value NAME, escaped for a JSON string
//                              (a suggestion answer that repeats any seed)
// Example:
//     prefix http://www.ebay.com/sch/ file pages/list.html type=text/html;%20charset=utf-8
//
// A request matches an exact route when its address equals the route's, and a
// prefix route when it starts with it; exact routes win, then the longest
// prefix, then a route written with the request's own scheme; among equals the
// first added. Addresses are compared after normalising (lower-case host, "/"
// for an empty path, no default port). Unmatched requests get 404.
//
// Schemes: a route given with http:// also answers the same address over
// https (so routes keep working once the program asks for https), unless it
// is marked http-only (only=http; Schemes::HttpOnly). A route marked
// https-only answers https alone; a route given with https:// answers https
// alone.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class QTcpServer;
class FixtureConnection;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct FixtureRoute {
    enum class Match { Exact, Prefix };
    enum class Schemes { Both, HttpOnly, HttpsOnly };

    Match match = Match::Exact;
    Schemes schemes = Schemes::Both;
    QString address;
    int status = 200;
    QByteArray reason; // the status line's phrase; the standard one when empty
    QByteArray body;
    QString filePath;   // body read from this file when set
    HeaderList headers; // Content-Type defaults to text/html
    QString redirectTo; // sends a Location header (status 302 unless set)
    int chunkSize = 4096;
    int chunkDelayMs = 0;
    qint64 cutAfterBytes = -1;
    qint64 stallAfterBytes = -1;
    bool sendContentLength = true;
    int times = -1; // -1: every request
    QString fill;   // a query item whose value replaces "{fill}" in the body

    static FixtureRoute exact(const QString &address, const QByteArray &body = QByteArray());
    static FixtureRoute prefix(const QString &address, const QByteArray &body = QByteArray());
    static FixtureRoute redirect(const QString &address, const QString &target);
};

Q_DECLARE_METATYPE(FixtureRoute)
Q_DECLARE_METATYPE(FixtureRoute::Schemes)

struct FixtureRequest {
    QByteArray method;
    QString address; // absolute and normalised, also for origin-form requests
    HeaderList headers;

    // The first header of that name (case-insensitive), empty when absent.
    QByteArray header(const QByteArray &name) const;
};

class FixtureServer : public QObject {
    Q_OBJECT
public:
    explicit FixtureServer(QObject *parent = nullptr);
    ~FixtureServer() override;

    // Listens on 127.0.0.1 with a free port.
    bool start();
    quint16 port() const;
    // "http://127.0.0.1:PORT"
    QString proxyAddress() const;

    void addRoute(const FixtureRoute &route);
    void clearRoutes();
    // Adds the routes of a route file; on a bad line returns false with the reason.
    bool loadRouteFile(const QString &path, QString *error = nullptr);

    QList<FixtureRequest> requests() const;
    // The targets of the CONNECT requests ("www.ebay.com:443"), in order.
    QStringList tunnels() const;
    void clearRequests();

    // Points the proxy environment of this process at the server (http and
    // https), clears no_proxy, so every address goes through it, and names
    // the test authority in QUILLORY_EXTRA_CA_CERTS.
    void useAsProxy() const;
    // Removes every proxy variable: requests go straight to their hosts.
    static void clearProxyEnvironment();
    // The PEM file of the test authority that issued the server's certificate.
    static QString testAuthorityFile();

    static QString normalizedAddress(const QString &address);

signals:
    void requestReceived(const FixtureRequest &request);
    // Body bytes of one answer written to the socket so far.
    void bodyBytesSent(const QString &address, qint64 bytes);

private:
    friend class FixtureConnection;
    // The route that answers the address; counts one use of it.
    bool takeRoute(const QString &address, FixtureRoute &route);
    void logRequest(const FixtureRequest &request);

    void logTunnel(const QString &target);

    QTcpServer *server_;
    QList<FixtureRoute> routes_;
    QList<FixtureRequest> requests_;
    QStringList tunnels_;
};
