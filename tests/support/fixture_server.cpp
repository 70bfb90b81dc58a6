/*
 * A local HTTP server for tests that acts both as a plain server and as an HTTP proxy. Each
 * accepted connection reads one request head and answers it; a CONNECT instead turns the same
 * socket into a TLS tunnel that speaks as the named host with the test certificate, and the next
 * request is read inside it. takeRoute matches each request against the route list, which is
 * filled by addRoute or loadRouteFile, and counts down a route's remaining uses. The chosen body
 * is written in chunks with optional delays, cuts or stalls, and bodyBytesSent reports progress.
 * useAsProxy points the process's proxy environment at the server.
 */
#include "support/fixture_server.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

// A head that still lacks its blank line past this many bytes is refused with 400.
constexpr int MaxHeadBytes = 64 * 1024;
// sendMore stops writing while more than this waits in the socket's buffer and resumes on
// bytesWritten, so a large body is never queued whole.
constexpr qint64 MaxPendingBytes = 256 * 1024;

// Used when a route gives no reason of its own; codes not listed here get the generic word.
QByteArray ReasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    default:
        return "Status";
    }
}

// Case-insensitive, so a route's own "content-type" keeps answer() from adding the text/html
// default.
bool HasHeader(const HeaderList &headers, const QByteArray &name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QByteArray ReadTlsFile(const QString &name) {
    // The folder is fixed at build time; a missing file yields an empty array.
    QFile file(QStringLiteral(QUILLORY_FIXTURE_TLS_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The server's side of every tunnel: the certificate the test authority issued.
const QSslConfiguration &ServerTls() {
    // Built once, on first use, and shared by every tunnel.
    static const QSslConfiguration config = [] {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(ReadTlsFile("server_cert.pem"), QSsl::Pem));
        tls.setPrivateKey(QSslKey(ReadTlsFile("server_key.pem"), QSsl::Ec, QSsl::Pem));
        // Clients are not asked for a certificate.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        return tls;
    }();
    return config;
}

// Every connection is a QSslSocket, plain until a CONNECT turns it into a tunnel.
class TlsCapableServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    // Every socket is made a QSslSocket so a later CONNECT can start encryption on it; the
    // static_cast in the FixtureServer constructor depends on this. A descriptor that cannot be
    // adopted is dropped and nothing is queued.
    void incomingConnection(qintptr descriptor) override {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        addPendingConnection(socket);
    }
};

QString SchemeOf(const QString &address) {
    // With no colon, indexOf gives -1 and left(-1) returns the whole text.
    return address.left(address.indexOf(u':'));
}

// The address a route answers for a request of `scheme`, or an empty text
// when the route does not answer that scheme (the rule in fixture_server.h).
QString RouteAddressFor(const FixtureRoute &route, const QString &scheme) {
    const QString own = SchemeOf(route.address);
    const bool http = scheme == QLatin1String("http");
    if (route.schemes == FixtureRoute::Schemes::HttpOnly && !http)
        return QString();
    if (route.schemes == FixtureRoute::Schemes::HttpsOnly && http)
        return QString();
    if (own == scheme)
        return route.address;
    if (own == QLatin1String("http") && !http)
        return scheme + route.address.mid(own.size());
    return QString();
}

// The body with every "{name}" replaced by the address's query value of
// that name, as the inside of a JSON string.
QByteArray FilledBody(const QByteArray &body, const QString &name, const QString &address) {
    // A missing query item gives an empty value, so "{name}" becomes empty.
    const QString value = QUrlQuery(QUrl(address)).queryItemValue(name, QUrl::FullyDecoded);
    // JSON escaping makes the value safe inside a quoted string: a"b becomes ["a\"b"], and the cut
    // below leaves a\"b.
    QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    json = json.mid(2, json.size() - 4); // ["..."] without the brackets and quotes
    QByteArray filled = body;
    // Replaces every occurrence, in a copy of the body.
    return filled.replace('{' + name.toUtf8() + '}', json);
}

} // namespace

FixtureRoute FixtureRoute::exact(const QString &address, const QByteArray &body) {
    FixtureRoute route;
    route.address = address;
    route.body = body;
    return route;
}

FixtureRoute FixtureRoute::prefix(const QString &address, const QByteArray &body) {
    FixtureRoute route = exact(address, body);
    route.match = Match::Prefix;
    return route;
}

FixtureRoute FixtureRoute::redirect(const QString &address, const QString &target) {
    // An empty body; answer() adds the Location header from redirectTo.
    FixtureRoute route = exact(address);
    route.status = 302;
    route.redirectTo = target;
    return route;
}

// Returns the first header of that name in any case, or empty when absent.
QByteArray FixtureRequest::header(const QByteArray &name) const {
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}

// One client connection: reads one request, answers it as its route says and
// closes (every answer carries "Connection: close").
class FixtureConnection : public QObject {
public:
    // Parented to the socket, so it dies with it once the socket is deleted after disconnecting.
    // bytesWritten drives sendMore only when no delay timer is pending, so the timer alone paces
    // delayed routes.
    FixtureConnection(FixtureServer *server, QSslSocket *socket)
        : QObject(socket), server_(server), socket_(socket) {
        connect(socket_, &QTcpSocket::readyRead, this, &FixtureConnection::readHead);
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
            if (!waitingForDelay_)
                sendMore();
        });
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
        // A client that does not trust the certificate hangs up; nothing to answer.
        connect(socket_, &QSslSocket::sslErrors, socket_, [] {});
    }

private:
    enum class Ending { Close, Stall };

    void readHead();
    bool parseHead(const QByteArray &head, FixtureRequest &request);
    void openTunnel(const QString &target);
    void answer(const FixtureRequest &request);
    void answerPlain(int status, const QByteArray &text);
    void sendHead(int status, HeaderList headers, qint64 contentLength,
                  const QByteArray &reason = QByteArray());
    void sendMore();

    FixtureServer *server_;
    QSslSocket *socket_;
    // Bytes gathered until the head's blank line arrives.
    QByteArray received_;
    bool tunnel_ = false;
    // Set once a head is complete; later bytes are discarded until a tunnel resets it.
    bool answered_ = false;
    QString address_;
    QByteArray body_;
    qint64 sent_ = 0;
    // How much of body_ is sent; cut and stall can lower it below the body's size.
    qint64 limit_ = 0;
    // Stall leaves the socket open after the limit; Close hangs up.
    Ending ending_ = Ending::Close;
    int chunkSize_ = 4096;
    int delayMs_ = 0;
    bool waitingForDelay_ = false;
    bool sending_ = false; // an answer's head is out
    // Set once the limit is reached, so later triggers write nothing.
    bool done_ = false;
};

void FixtureConnection::readHead() {
    if (answered_) {
        socket_->readAll();
        return;
    }
    received_ += socket_->readAll();
    // The head ends at the first blank line; request bodies are never read.
    const int end = received_.indexOf("\r\n\r\n");
    if (end < 0) {
        if (received_.size() > MaxHeadBytes) {
            answered_ = true;
            answerPlain(400, "Request head too long");
        }
        return;
    }
    // Set before parsing, so bytes after a bad head are also ignored.
    answered_ = true;
    FixtureRequest request;
    if (!parseHead(received_.left(end), request)) {
        answerPlain(400, "Bad request");
        return;
    }
    // A CONNECT outside a tunnel is logged only as a tunnel, not as a request; one inside a tunnel
    // is logged and gets 501.
    if (request.method == "CONNECT" && !tunnel_) {
        openTunnel(request.address);
        return;
    }
    server_->logRequest(request);
    answer(request);
}

// Answers the CONNECT as a proxy does, then speaks TLS as the named host
// would; the next request arrives inside the tunnel.
void FixtureConnection::openTunnel(const QString &target) {
    server_->logTunnel(target);
    // The 200 goes out in plain text before encryption starts; the state is then reset so the
    // request inside the tunnel is read from scratch.
    socket_->write("HTTP/1.1 200 Connection established\r\n\r\n");
    tunnel_ = true;
    answered_ = false;
    received_.clear();
    socket_->setSslConfiguration(ServerTls());
    socket_->startServerEncryption();
}

bool FixtureConnection::parseHead(const QByteArray &head, FixtureRequest &request) {
    // Splitting on '\n' and trimming also drops each line's '\r'.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> parts = lines.first().trimmed().split(' ');
    // The request line needs exactly method, target and version.
    if (parts.size() != 3)
        return false;
    request.method = parts[0];
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        // Lines with no name before the colon are skipped.
        if (colon > 0)
            request.headers.emplaceBack(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    const QString target = QString::fromLatin1(parts[1]);
    if (request.method == "CONNECT")
        request.address = target;
    else if (target.startsWith(QLatin1String("/")))
        request.address = FixtureServer::normalizedAddress(
            (tunnel_ ? QStringLiteral("https://") : QStringLiteral("http://")) +
            QString::fromLatin1(request.header("Host")) + target);
    else
        request.address = FixtureServer::normalizedAddress(target);
    return true;
}

void FixtureConnection::answer(const FixtureRequest &request) {
    if (request.method == "CONNECT") {
        answerPlain(501, "No tunnel inside a tunnel");
        return;
    }
    FixtureRoute route;
    // Taking a route uses up one of its allowed answers.
    if (!server_->takeRoute(request.address, route)) {
        answerPlain(404, "No route for " + request.address.toUtf8());
        return;
    }
    body_ = route.body;
    // A file path overrides the inline body and is read at answer time, so edits to the file show
    // on the next request.
    if (!route.filePath.isEmpty()) {
        QFile file(route.filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            answerPlain(500, "Cannot read " + route.filePath.toUtf8());
            return;
        }
        body_ = file.readAll();
    }
    if (!route.fill.isEmpty())
        body_ = FilledBody(body_, route.fill, request.address);
    HeaderList headers = route.headers;
    if (!route.redirectTo.isEmpty())
        headers.emplaceBack("Location", route.redirectTo.toUtf8());
    if (!HasHeader(headers, "Content-Type"))
        headers.emplaceBack("Content-Type", "text/html");

    address_ = request.address;
    // At least one byte per piece so the send loop always advances.
    chunkSize_ = std::max(1, route.chunkSize);
    delayMs_ = route.chunkDelayMs;
    limit_ = body_.size();
    // Both limits apply and the lower wins: body 1000, cut 600, stall 300 sends 300 bytes and
    // keeps the socket open.
    if (route.cutAfterBytes >= 0)
        limit_ = std::min(limit_, route.cutAfterBytes);
    if (route.stallAfterBytes >= 0) {
        limit_ = std::min(limit_, route.stallAfterBytes);
        ending_ = Ending::Stall;
    }
    // The announced length is the whole body, not limit_, so a cut or stall leaves the body
    // shorter than announced.
    sendHead(route.status, headers, route.sendContentLength ? body_.size() : -1, route.reason);
    sendMore();
}

void FixtureConnection::answerPlain(int status, const QByteArray &text) {
    body_ = text;
    limit_ = body_.size();
    sendHead(status, {{"Content-Type", "text/plain"}}, body_.size());
    sendMore();
}

void FixtureConnection::sendHead(int status, HeaderList headers, qint64 contentLength,
                                 const QByteArray &reason) {
    // -1 leaves out Content-Length, so the client reads until the connection closes.
    if (contentLength >= 0)
        headers.emplaceBack("Content-Length", QByteArray::number(contentLength));
    headers.emplaceBack("Connection", "close");
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' +
                      (reason.isEmpty() ? ReasonPhrase(status) : reason) + "\r\n";
    for (const auto &header : headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    socket_->write(head);
    // Marks the head as written; sendMore does nothing before that.
    sending_ = true;
}

void FixtureConnection::sendMore() {
    if (!sending_ || done_)
        return;
    waitingForDelay_ = false;
    while (sent_ < limit_) {
        // Backpressure: wait until the buffer drains below the cap.
        if (socket_->bytesToWrite() > MaxPendingBytes)
            return; // resumed by bytesWritten
        const qint64 piece = std::min<qint64>(chunkSize_, limit_ - sent_);
        socket_->write(body_.constData() + sent_, piece);
        sent_ += piece;
        // Emitted per piece with the running total, not the piece size.
        emit server_->bodyBytesSent(address_, sent_);
        // With a delay, one piece goes out per timer tick, and no timer follows the last piece:
        // 10000 bytes in 4096-byte pieces with 50 ms delay go out at 0, 50 and 100 ms (4096, 4096,
        // 1808).
        if (delayMs_ > 0 && sent_ < limit_) {
            waitingForDelay_ = true;
            QTimer::singleShot(delayMs_, this, &FixtureConnection::sendMore);
            return;
        }
    }
    done_ = true;
    // disconnectFromHost waits for queued bytes to be written before closing.
    if (ending_ == Ending::Close)
        socket_->disconnectFromHost();
}

FixtureServer::FixtureServer(QObject *parent)
    : QObject(parent), server_(new TlsCapableServer(this)) {
    // Drains every pending socket; the cast holds because TlsCapableServer queues only
    // QSslSockets.
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_->nextPendingConnection())
            new FixtureConnection(this, static_cast<QSslSocket *>(socket));
    });
}

FixtureServer::~FixtureServer() = default;

bool FixtureServer::start() {
    // Port 0 lets the system choose a free port, read back through port().
    return server_->listen(QHostAddress::LocalHost, 0);
}

quint16 FixtureServer::port() const {
    return server_->serverPort();
}

QString FixtureServer::proxyAddress() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FixtureServer::addRoute(const FixtureRoute &route) {
    FixtureRoute normalized = route;
    // Stored normalized so it compares equal to the normalized request addresses.
    normalized.address = normalizedAddress(route.address);
    routes_.append(normalized);
}

void FixtureServer::clearRoutes() {
    routes_.clear();
}

// Scores each route and keeps the highest; on equal scores the earliest added wins, since only a
// strictly greater score replaces it. An exact match scores (address length + 1) * 2, which beats
// any prefix, whose length never exceeds the address. The extra 1 for the same scheme prefers an
// https route over an http route of the same address for https requests.
bool FixtureServer::takeRoute(const QString &address, FixtureRoute &route) {
    const QString scheme = SchemeOf(address);
    // How well a route fits: exact over prefix, then the longer prefix, then
    // the request's own scheme. -1 when it does not match.
    const auto fit = [&](const FixtureRoute &candidate) -> qsizetype {
        const QString own = RouteAddressFor(candidate, scheme);
        // times 0 means used up; a negative count is never decremented below.
        if (candidate.times == 0 || own.isEmpty())
            return -1;
        const bool exact = candidate.match == FixtureRoute::Match::Exact;
        if (exact ? own != address : !address.startsWith(own))
            return -1;
        const qsizetype sameScheme = SchemeOf(candidate.address) == scheme ? 1 : 0;
        return (exact ? address.size() + 1 : own.size()) * 2 + sameScheme;
    };
    int best = -1;
    qsizetype bestFit = -1;
    for (int i = 0; i < routes_.size(); ++i) {
        const qsizetype candidateFit = fit(routes_[i]);
        if (candidateFit > bestFit) {
            best = i;
            bestFit = candidateFit;
        }
    }
    if (best < 0)
        return false;
    // The count is lowered before copying, so the caller sees the remaining uses.
    if (routes_[best].times > 0)
        --routes_[best].times;
    route = routes_[best];
    return true;
}

// Only non-CONNECT requests arrive here; tunnels are logged apart.
void FixtureServer::logRequest(const FixtureRequest &request) {
    requests_.append(request);
    emit requestReceived(request);
}

void FixtureServer::logTunnel(const QString &target) {
    tunnels_.append(target);
}

QList<FixtureRequest> FixtureServer::requests() const {
    return requests_;
}

QStringList FixtureServer::tunnels() const {
    return tunnels_;
}

void FixtureServer::clearRequests() {
    requests_.clear();
    tunnels_.clear();
}

// Sets both spellings because clients read either, and unsets the bypass and catch-all variables
// so every address goes through this proxy. QUILLORY_EXTRA_CA_CERTS names the authority that
// issued the tunnel certificate.
void FixtureServer::useAsProxy() const {
    const QByteArray proxy = proxyAddress().toLatin1();
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        qputenv(name, proxy);
    for (const char *name : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
    qputenv("QUILLORY_EXTRA_CA_CERTS", QFile::encodeName(testAuthorityFile()));
}

QString FixtureServer::testAuthorityFile() {
    return QStringLiteral(QUILLORY_FIXTURE_TLS_DIR "/test_ca.pem");
}

void FixtureServer::clearProxyEnvironment() {
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "no_proxy",
                             "NO_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
}

QString FixtureServer::normalizedAddress(const QString &address) {
    QUrl url(address);
    if (!url.isValid() || url.host().isEmpty())
        return address;
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    if ((url.scheme() == QLatin1String("http") && url.port() == 80) ||
        (url.scheme() == QLatin1String("https") && url.port() == 443))
        url.setPort(-1);
    return url.toString(QUrl::FullyEncoded);
}

namespace {

// Route files split on whitespace, so values write spaces and other bytes as %XX.
QByteArray PercentDecoded(const QString &text) {
    return QByteArray::fromPercentEncoding(text.toUtf8());
}

// An option is either the bare word nolength or name=value; an unknown name, a bad number or an
// "only" value other than http or https rejects the line.
bool ApplyOption(const QString &option, FixtureRoute &route) {
    if (option == QLatin1String("nolength")) {
        route.sendContentLength = false;
        return true;
    }
    const int equals = option.indexOf('=');
    if (equals <= 0)
        return false;
    const QString name = option.left(equals);
    const QString value = option.mid(equals + 1);
    bool ok = true;
    if (name == QLatin1String("status"))
        route.status = value.toInt(&ok);
    else if (name == QLatin1String("type"))
        route.headers.emplaceBack("Content-Type", PercentDecoded(value));
    else if (name == QLatin1String("header")) {
        const QByteArray header = PercentDecoded(value);
        const int colon = header.indexOf(':');
        ok = colon > 0;
        route.headers.emplaceBack(header.left(colon).trimmed(), header.mid(colon + 1).trimmed());
    } else if (name == QLatin1String("chunk"))
        route.chunkSize = value.toInt(&ok);
    else if (name == QLatin1String("delay"))
        route.chunkDelayMs = value.toInt(&ok);
    else if (name == QLatin1String("fill"))
        route.fill = value;
    else if (name == QLatin1String("cut"))
        route.cutAfterBytes = value.toLongLong(&ok);
    else if (name == QLatin1String("stall"))
        route.stallAfterBytes = value.toLongLong(&ok);
    else if (name == QLatin1String("times"))
        route.times = value.toInt(&ok);
    else if (name == QLatin1String("only") && value == QLatin1String("http"))
        route.schemes = FixtureRoute::Schemes::HttpOnly;
    else if (name == QLatin1String("only") && value == QLatin1String("https"))
        route.schemes = FixtureRoute::Schemes::HttpsOnly;
    else
        return false;
    return ok;
}

// One line of a route file; returns an empty text on success, else the reason.
QString ParseRouteLine(const QStringList &words, const QString &baseFolder, FixtureRoute &route) {
    // A line reads MATCH ADDRESS ACTION [VALUE] OPTIONS…; only "empty" takes no value, so its
    // options start one word earlier.
    if (words.size() < 3)
        return QStringLiteral("expected MATCH ADDRESS ACTION");
    if (words[0] == QLatin1String("prefix"))
        route.match = FixtureRoute::Match::Prefix;
    else if (words[0] != QLatin1String("exact"))
        return QStringLiteral("unknown match '%1'").arg(words[0]);
    route.address = words[1];
    const QString action = words[2];
    int next = 4;
    if (action == QLatin1String("empty")) {
        next = 3;
    } else if (words.size() < 4) {
        return QStringLiteral("action '%1' needs a value").arg(action);
    } else if (action == QLatin1String("file")) {
        // A relative file path is taken from the route file's own folder.
        route.filePath = QFileInfo(words[3]).isAbsolute() ? words[3] : baseFolder + '/' + words[3];
    } else if (action == QLatin1String("text")) {
        route.body = PercentDecoded(words[3]);
    } else if (action == QLatin1String("redirect")) {
        route.redirectTo = words[3];
        // Options are applied afterwards, so a status option can replace this 302.
        route.status = 302;
    } else {
        return QStringLiteral("unknown action '%1'").arg(action);
    }
    for (int i = next; i < words.size(); ++i) {
        if (!ApplyOption(words[i], route))
            return QStringLiteral("bad option '%1'").arg(words[i]);
    }
    return QString();
}

} // namespace

// All or nothing: routes are added only when every line parses, and the error names the file and
// line, as in routes.txt:7: bad option 'x'. Blank lines and lines starting with '#' are skipped.
bool FixtureServer::loadRouteFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString baseFolder = QFileInfo(path).absolutePath();
    // Text mode has already turned CRLF into '\n' before this split.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    QList<FixtureRoute> routes;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        FixtureRoute route;
        const QString reason = ParseRouteLine(
            line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts), baseFolder,
            route);
        if (!reason.isEmpty()) {
            if (error)
                *error = QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(reason);
            return false;
        }
        routes.append(route);
    }
    for (const FixtureRoute &route : routes)
        addRoute(route);
    return true;
}
