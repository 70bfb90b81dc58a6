#pragma once

// The fixture eBay server: a loopback HTTP server that answers as an HTTP proxy
// from a route table, so the program keeps building the real eBay addresses
// while nothing leaves the machine.
//
// In a test:
//     FixtureServer server;
//     QVERIFY(server.start());
//     server.useAsProxy();   // http_proxy / HTTP_PROXY -> the server, no_proxy cleared
//     server.addRoute(FixtureRoute::exact("http://www.ebay.com/ctg", "<html>...</html>"));
//     ... fetch ...; server.requests() holds every request received.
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
// Example:
//     prefix http://www.ebay.com/sch/ file pages/list.html type=text/html;%20charset=utf-8
//
// A request matches an exact route when its address equals the route's, and a
// prefix route when it starts with it; exact routes win, then the longest
// prefix; among equals the first added. Addresses are compared after
// normalising (lower-case host, "/" for an empty path). Unmatched requests get 404.

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPair>
#include <QString>

class QTcpServer;
class FixtureConnection;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

struct FixtureRoute {
    enum class Match { Exact, Prefix };

    Match match = Match::Exact;
    QString address;
    int status = 200;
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

    static FixtureRoute exact(const QString &address, const QByteArray &body = QByteArray());
    static FixtureRoute prefix(const QString &address, const QByteArray &body = QByteArray());
    static FixtureRoute redirect(const QString &address, const QString &target);
};

Q_DECLARE_METATYPE(FixtureRoute)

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
    void clearRequests();

    // Points the proxy environment of this process at the server (http and
    // https) and clears no_proxy, so every address goes through it.
    void useAsProxy() const;
    // Removes every proxy variable: requests go straight to their hosts.
    static void clearProxyEnvironment();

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

    QTcpServer *server_;
    QList<FixtureRoute> routes_;
    QList<FixtureRequest> requests_;
};
