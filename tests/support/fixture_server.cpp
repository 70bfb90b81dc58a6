#include "support/fixture_server.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

constexpr int MaxHeadBytes = 64 * 1024;
constexpr qint64 MaxPendingBytes = 256 * 1024;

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

bool HasHeader(const HeaderList &headers, const QByteArray &name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto &header) {
        return header.first.compare(name, Qt::CaseInsensitive) == 0;
    });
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
    FixtureRoute route = exact(address);
    route.status = 302;
    route.redirectTo = target;
    return route;
}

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
    FixtureConnection(FixtureServer *server, QTcpSocket *socket)
        : QObject(socket), server_(server), socket_(socket) {
        connect(socket_, &QTcpSocket::readyRead, this, &FixtureConnection::readHead);
        connect(socket_, &QTcpSocket::bytesWritten, this, [this] {
            if (!waitingForDelay_)
                sendMore();
        });
        connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
    }

private:
    enum class Ending { Close, Stall };

    void readHead();
    bool parseHead(const QByteArray &head, FixtureRequest &request);
    void answer(const FixtureRequest &request);
    void answerPlain(int status, const QByteArray &text);
    void sendHead(int status, HeaderList headers, qint64 contentLength);
    void sendMore();

    FixtureServer *server_;
    QTcpSocket *socket_;
    QByteArray received_;
    bool answered_ = false;
    QString address_;
    QByteArray body_;
    qint64 sent_ = 0;
    qint64 limit_ = 0;
    Ending ending_ = Ending::Close;
    int chunkSize_ = 4096;
    int delayMs_ = 0;
    bool waitingForDelay_ = false;
    bool done_ = false;
};

void FixtureConnection::readHead() {
    if (answered_) {
        socket_->readAll();
        return;
    }
    received_ += socket_->readAll();
    const int end = received_.indexOf("\r\n\r\n");
    if (end < 0) {
        if (received_.size() > MaxHeadBytes) {
            answered_ = true;
            answerPlain(400, "Request head too long");
        }
        return;
    }
    answered_ = true;
    FixtureRequest request;
    if (!parseHead(received_.left(end), request)) {
        answerPlain(400, "Bad request");
        return;
    }
    server_->logRequest(request);
    answer(request);
}

bool FixtureConnection::parseHead(const QByteArray &head, FixtureRequest &request) {
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> parts = lines.first().trimmed().split(' ');
    if (parts.size() != 3)
        return false;
    request.method = parts[0];
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            request.headers.emplaceBack(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    const QString target = QString::fromLatin1(parts[1]);
    if (request.method == "CONNECT")
        request.address = target;
    else if (target.startsWith(QLatin1String("/")))
        request.address = FixtureServer::normalizedAddress(
            QStringLiteral("http://") + QString::fromLatin1(request.header("Host")) + target);
    else
        request.address = FixtureServer::normalizedAddress(target);
    return true;
}

void FixtureConnection::answer(const FixtureRequest &request) {
    if (request.method == "CONNECT") {
        answerPlain(501, "Tunnels are not served");
        return;
    }
    FixtureRoute route;
    if (!server_->takeRoute(request.address, route)) {
        answerPlain(404, "No route for " + request.address.toUtf8());
        return;
    }
    body_ = route.body;
    if (!route.filePath.isEmpty()) {
        QFile file(route.filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            answerPlain(500, "Cannot read " + route.filePath.toUtf8());
            return;
        }
        body_ = file.readAll();
    }
    HeaderList headers = route.headers;
    if (!route.redirectTo.isEmpty())
        headers.emplaceBack("Location", route.redirectTo.toUtf8());
    if (!HasHeader(headers, "Content-Type"))
        headers.emplaceBack("Content-Type", "text/html");

    address_ = request.address;
    chunkSize_ = std::max(1, route.chunkSize);
    delayMs_ = route.chunkDelayMs;
    limit_ = body_.size();
    if (route.cutAfterBytes >= 0)
        limit_ = std::min(limit_, route.cutAfterBytes);
    if (route.stallAfterBytes >= 0) {
        limit_ = std::min(limit_, route.stallAfterBytes);
        ending_ = Ending::Stall;
    }
    sendHead(route.status, headers, route.sendContentLength ? body_.size() : -1);
    sendMore();
}

void FixtureConnection::answerPlain(int status, const QByteArray &text) {
    body_ = text;
    limit_ = body_.size();
    sendHead(status, {{"Content-Type", "text/plain"}}, body_.size());
    sendMore();
}

void FixtureConnection::sendHead(int status, HeaderList headers, qint64 contentLength) {
    if (contentLength >= 0)
        headers.emplaceBack("Content-Length", QByteArray::number(contentLength));
    headers.emplaceBack("Connection", "close");
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(status) + ' ' + ReasonPhrase(status) + "\r\n";
    for (const auto &header : headers)
        head += header.first + ": " + header.second + "\r\n";
    head += "\r\n";
    socket_->write(head);
}

void FixtureConnection::sendMore() {
    if (done_)
        return;
    waitingForDelay_ = false;
    while (sent_ < limit_) {
        if (socket_->bytesToWrite() > MaxPendingBytes)
            return; // resumed by bytesWritten
        const qint64 piece = std::min<qint64>(chunkSize_, limit_ - sent_);
        socket_->write(body_.constData() + sent_, piece);
        sent_ += piece;
        emit server_->bodyBytesSent(address_, sent_);
        if (delayMs_ > 0 && sent_ < limit_) {
            waitingForDelay_ = true;
            QTimer::singleShot(delayMs_, this, &FixtureConnection::sendMore);
            return;
        }
    }
    done_ = true;
    if (ending_ == Ending::Close)
        socket_->disconnectFromHost();
}

FixtureServer::FixtureServer(QObject *parent) : QObject(parent), server_(new QTcpServer(this)) {
    connect(server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_->nextPendingConnection())
            new FixtureConnection(this, socket);
    });
}

FixtureServer::~FixtureServer() = default;

bool FixtureServer::start() {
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
    normalized.address = normalizedAddress(route.address);
    routes_.append(normalized);
}

void FixtureServer::clearRoutes() {
    routes_.clear();
}

bool FixtureServer::takeRoute(const QString &address, FixtureRoute &route) {
    int best = -1;
    for (int i = 0; i < routes_.size(); ++i) {
        const FixtureRoute &candidate = routes_[i];
        if (candidate.times == 0)
            continue;
        const bool exact = candidate.address == address;
        const bool prefix =
            candidate.match == FixtureRoute::Match::Prefix && address.startsWith(candidate.address);
        if (candidate.match == FixtureRoute::Match::Exact ? !exact : !prefix)
            continue;
        if (best < 0)
            best = i;
        else if (candidate.match == FixtureRoute::Match::Exact &&
                 routes_[best].match == FixtureRoute::Match::Prefix)
            best = i;
        else if (candidate.match == FixtureRoute::Match::Prefix &&
                 routes_[best].match == FixtureRoute::Match::Prefix &&
                 candidate.address.size() > routes_[best].address.size())
            best = i;
    }
    if (best < 0)
        return false;
    if (routes_[best].times > 0)
        --routes_[best].times;
    route = routes_[best];
    return true;
}

void FixtureServer::logRequest(const FixtureRequest &request) {
    requests_.append(request);
    emit requestReceived(request);
}

QList<FixtureRequest> FixtureServer::requests() const {
    return requests_;
}

void FixtureServer::clearRequests() {
    requests_.clear();
}

void FixtureServer::useAsProxy() const {
    const QByteArray proxy = proxyAddress().toLatin1();
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        qputenv(name, proxy);
    for (const char *name : {"no_proxy", "NO_PROXY", "all_proxy", "ALL_PROXY"})
        qunsetenv(name);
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
    return url.toString(QUrl::FullyEncoded);
}

namespace {

QByteArray PercentDecoded(const QString &text) {
    return QByteArray::fromPercentEncoding(text.toUtf8());
}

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
    else if (name == QLatin1String("cut"))
        route.cutAfterBytes = value.toLongLong(&ok);
    else if (name == QLatin1String("stall"))
        route.stallAfterBytes = value.toLongLong(&ok);
    else if (name == QLatin1String("times"))
        route.times = value.toInt(&ok);
    else
        return false;
    return ok;
}

// One line of a route file; returns an empty text on success, else the reason.
QString ParseRouteLine(const QStringList &words, const QString &baseFolder, FixtureRoute &route) {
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
        route.filePath = QFileInfo(words[3]).isAbsolute() ? words[3] : baseFolder + '/' + words[3];
    } else if (action == QLatin1String("text")) {
        route.body = PercentDecoded(words[3]);
    } else if (action == QLatin1String("redirect")) {
        route.redirectTo = words[3];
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

bool FixtureServer::loadRouteFile(const QString &path, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString baseFolder = QFileInfo(path).absolutePath();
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
