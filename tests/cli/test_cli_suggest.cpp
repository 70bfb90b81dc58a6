#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// quillory-cli suggest end to end against the fixture server.
namespace {
const QString Header = "Suggestion\tAppearances\tBest rank\tCategory";

QByteArray Answer(const QByteArray &suggestions) {
    return "/**/vjo.darwin.domain.finding.autofill.AutoFill._do({\"res\":{\"sug\":[" + suggestions +
           "],\"categories\":[[3,\"Pens\"]]}})";
}
} // namespace

class TestCliSuggest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    FixtureServer server_;
    CliRunner cli_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        cli_.proxy = server_.proxyAddress();
        cli_.dataHome = dir_.filePath("xdg");
    }

    void init() {
        server_.clearRoutes();
        server_.clearRequests();
    }

    void printsTheTable() {
        server_.addRoute(
            FixtureRoute::exact("http://autosug.ebay.com/autosug?kwd=pen&sId=3&_jgr=1&_ch=0",
                                Answer("\"pen\\tknife\",\"pen refill\"")));
        server_.addRoute(FixtureRoute::prefix("http://autosug.ebay.com/autosug?kwd=pen%20",
                                              Answer("\"pen refill\"")));
        const CliResult result = cli_.run({"suggest", " pen ", "--site", "ebay.co.uk", "--expand"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines(),
                 QStringList({Header, "pen refill\t37\t1\tPens: 3", "pen knife\t1\t1\tPens: 3"}));
        QCOMPARE(server_.requests().size(), 37);
    }

    void countsListingsIntoAFile() {
        server_.addRoute(
            FixtureRoute::exact("http://autosug.ebay.com/autosug?kwd=lamp&sId=0&_jgr=1&_ch=0",
                                Answer("\"lamp shade\"")));
        FixtureRoute search =
            FixtureRoute::prefix("http://www.ebay.com/sch/i.html?_nkw=lamp%20shade&");
        search.filePath = FixturePath("search/scard_current.html");
        server_.addRoute(search);
        const QString file = dir_.filePath("suggestions.csv");
        const CliResult result = cli_.run(
            {"suggest", "lamp", "--site", "ebay.com", "--count-listings", "--output", file});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        QVERIFY2(text.contains("Listings") && text.contains("lamp shade") && text.contains("1800"),
                 qPrintable(text));
    }

    void refusesBadInput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank keyword")
            << QStringList{"suggest", "  ", "--site", "ebay.com"} << "Please enter a keyword";
        QTest::newRow("no site") << QStringList{"suggest", "pen"} << "--site";
        QTest::newRow("unknown site")
            << QStringList{"suggest", "pen", "--site", "ebay.de"} << "--site";
        QTest::newRow("no keyword")
            << QStringList{"suggest", "--site", "ebay.com"} << "Missing argument";
        QTest::newRow("bad output") << QStringList{"suggest",  "pen",      "--site",
                                                   "ebay.com", "--output", dir_.filePath("x.doc")}
                                    << "";
    }

    void refusesBadInput() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(server_.requests().isEmpty());
    }

    void failedAnswerFails_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("message");
        QTest::newRow("HTML") << ""
                              << "could not be read";
        QTest::newRow("check page") << "search/bot_check_page.html"
                                    << "check this browser";
    }

    void failedAnswerFails() {
        QFETCH(QString, page);
        QFETCH(QString, message);
        FixtureRoute route = FixtureRoute::exact(
            "http://autosug.ebay.com/autosug?kwd=pen&sId=15&_jgr=1&_ch=0", "<html>Gone</html>");
        if (!page.isEmpty())
            route.filePath = FixturePath(page);
        server_.addRoute(route);
        const CliResult result = cli_.run({"suggest", "pen", "--site", "ebay.com.au"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(!result.out.contains("Done"));
    }

    void demoRoutesAnswerEverySite_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("seed");
        for (const char *site : {"ebay.com", "ebay.co.uk", "ebay.com.au", "ebay.ca"}) {
            for (const char *seed : {"lamp", "vintage"})
                QTest::addRow("%s %s", site, seed) << site << seed;
        }
    }

    void demoRoutesAnswerEverySite() {
        QFETCH(QString, site);
        QFETCH(QString, seed);
        QString error;
        QVERIFY2(server_.loadRouteFile(FixturePath("demo/routes.txt"), &error), qPrintable(error));
        const CliResult result =
            cli_.run({"suggest", seed, "--site", site, "--expand", "--count-listings"});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.lines();
        QVERIFY2(lines.size() > 3, qPrintable(result.out + result.err));
        QCOMPARE(lines.first(), Header + "\tListings");
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split('\t');
            QVERIFY2(cells.value(0).startsWith(seed), qPrintable(line));
            QVERIFY2(cells.value(4).toInt() > 0, qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliSuggest)
#include "test_cli_suggest.moc"
