#include "notices/welcome_page.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_shell.h"

#include <QApplication>
#include <QNetworkProxyFactory>
#include <QWebEngineView>
#include <QtTest>

namespace {

constexpr int WebTimeoutMs = 30000;
const QString Welcome = QStringLiteral("http://maker.example/welcome.html");

QVariant RunScript(QWebEngineView &view, const QString &script) {
    QVariant result;
    bool done = false;
    view.page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, WebTimeoutMs))
        return QVariant();
    return result;
}

// Clicks the link with the mouse, as the user would.
void ClickLink(QWebEngineView &view, const QString &id) {
    const QVariantList at =
        RunScript(view, QStringLiteral("var r = document.getElementById('%1')"
                                       ".getBoundingClientRect(); [r.x + 5, r.y + r.height / 2]")
                            .arg(id))
            .toList();
    QWidget *surface = view.focusProxy() ? view.focusProxy() : &view;
    QTest::mouseClick(surface, Qt::LeftButton, {},
                      QPoint(at.value(0).toInt(), at.value(1).toInt()));
}

} // namespace

class TestWelcomePage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(server_.start());
        server_.useAsProxy();
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        FixtureRoute welcome = FixtureRoute::exact(Welcome);
        welcome.filePath = FixturePath("notices/welcome_links.html");
        server_.addRoute(welcome);
        server_.addRoute(FixtureRoute::prefix("http://maker.example/", "<title>elsewhere</title>"));
    }

    void followedLinksOpenInTheUsersBrowser_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("web address")
            << "web" << QStringList("https://maker.example/help?topic=start");
        QTest::newRow("new window") << "window" << QStringList("http://maker.example/news");
        QTest::newRow("local file") << "file" << QStringList();
    }
    void followedLinksOpenInTheUsersBrowser() {
        QFETCH(QString, link);
        QFETCH(QStringList, opened);
        RecordingShell shell;
        QWebEngineView view;
        view.setPage(new WelcomePage(shell, &view));
        view.resize(600, 400);
        view.show();
        // The program's own loads stay inside.
        view.setUrl(QUrl(Welcome));
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), QString("Welcome"), WebTimeoutMs);

        ClickLink(view, link);
        if (!opened.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(shell.addresses(), opened, WebTimeoutMs);
        // Give a wrong navigation its chance to happen.
        QTest::qWait(500);
        QCOMPARE(shell.addresses(), opened);
        QCOMPARE(view.url().toString(), Welcome);
        QCOMPARE(view.title(), QString("Welcome"));
    }

private:
    FixtureServer server_;
};

int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWelcomePage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_welcome_page.moc"
