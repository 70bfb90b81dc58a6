#include "base/abort_flag.h"
#include "support/scripted_dialogs.h"
#include "web/browser_window_form.h"
#include "web/page_fetcher.h"

#include <QApplication>
#include <QNetworkCookie>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int WebEngineTimeoutMs = 30000;

// A loopback web server for the browser window: answers every path with a
// small page plus the Set-Cookie header given for that path, and records the
// Cookie header each path was requested with.
class CookiePageServer : public QObject {
public:
    bool start() {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
        });
        return server_.listen(QHostAddress::LocalHost, 0);
    }
    QString address(const QString &path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }

    QMap<QString, QByteArray> setCookies;
    QMap<QString, QByteArray> cookiesSent;

private:
    void answer(QTcpSocket *socket) {
        QByteArray &head = heads_[socket];
        head += socket->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> lines = head.split('\n');
        const QString path = QString::fromLatin1(lines.first().split(' ').value(1));
        for (const QByteArray &line : lines) {
            if (line.toLower().startsWith("cookie:"))
                cookiesSent[path] = line.mid(7).trimmed();
        }
        const QByteArray body = "<html><head><title>page</title></head><body>ok</body></html>";
        QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n";
        if (setCookies.contains(path))
            reply += "Set-Cookie: " + setCookies[path] + "\r\n";
        reply += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket->write(reply);
        socket->disconnectFromHost();
        heads_.remove(socket);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer server_;
    QHash<QTcpSocket *, QByteArray> heads_;
};

bool JarHolds(QNetworkCookieJar *jar, const QString &address, const QByteArray &name) {
    const QList<QNetworkCookie> cookies = jar->cookiesForUrl(QUrl(address));
    return std::any_of(cookies.begin(), cookies.end(),
                       [&](const QNetworkCookie &cookie) { return cookie.name() == name; });
}

QList<BrowserWindowForm *> OpenBrowserWindows() {
    QList<BrowserWindowForm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<BrowserWindowForm *>(widget))
            windows.append(window);
    }
    return windows;
}

} // namespace

class TestBrowserWindowForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutOpenerNothingOpens();
    void signInCookiesFlowIntoTheSharedJar();

private:
    QTemporaryDir dataDir_;
    AbortFlag abortFlag_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
};

void TestBrowserWindowForm::init() {
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        qunsetenv(name);
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_,
                                             dataDir_.filePath(QStringLiteral("cookies.txt")),
                                             ProxyPolicy::System);
}

void TestBrowserWindowForm::cleanup() {
    qDeleteAll(OpenBrowserWindows());
    fetcher_.reset();
}

void TestBrowserWindowForm::withoutOpenerNothingOpens() {
    fetcher_->OpenInBrowserWindow(QStringLiteral("http://127.0.0.1:1/"));
    QVERIFY(OpenBrowserWindows().isEmpty());
}

void TestBrowserWindowForm::signInCookiesFlowIntoTheSharedJar() {
    CookiePageServer server;
    QVERIFY(server.start());
    server.setCookies["/signin"] = "sid=signed-in; Max-Age=3600; Path=/";
    server.setCookies["/signout"] = "sid=; Max-Age=0; Path=/";
    QNetworkCookieJar *jar = fetcher_->cookieJar();
    QNetworkCookie earlier("earlier", "1");
    earlier.setDomain(QStringLiteral("127.0.0.1"));
    earlier.setPath(QStringLiteral("/"));
    earlier.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    jar->insertCookie(earlier);

    InstallBrowserWindowOpener(*fetcher_);
    fetcher_->OpenInBrowserWindow(server.address("/signin"));
    QCOMPARE(OpenBrowserWindows().size(), 1);
    BrowserWindowForm *window = OpenBrowserWindows().first();
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());

    QTRY_VERIFY_WITH_TIMEOUT(JarHolds(jar, server.address("/"), "sid"), WebEngineTimeoutMs);
    QCOMPARE(server.cookiesSent.value("/signin"), QByteArray("earlier=1"));

    fetcher_->FetchPage(server.address("/later"));
    QVERIFY(dialogs_.messages.isEmpty());
    QVERIFY(server.cookiesSent.value("/later").contains("sid=signed-in"));

    window->navigate(server.address("/signout"));
    QTRY_VERIFY_WITH_TIMEOUT(!JarHolds(jar, server.address("/"), "sid"), WebEngineTimeoutMs);
    QVERIFY(JarHolds(jar, server.address("/"), "earlier"));
}

int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBrowserWindowForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_browser_window_form.moc"
