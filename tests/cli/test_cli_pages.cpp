#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"

#include <QTemporaryDir>
#include <QtTest>

// A results page read from a saved file and the same page answering a search
// give the same rows: both are decoded as a browser decodes them and read by
// the same rules.
class TestCliPages : public QObject {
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
        cli_.dataHome = dir_.filePath("data");
        cli_.timeZone = "UTC";
    }

    void init() {
        server_.clearRoutes();
        server_.clearRequests();
    }

    void parseAndSearchAgree_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("completed");
        for (const char *current : {"scard_current.html",
                                    "scard_carousel.html",
                                    "scard_results_div.html",
                                    "scard_lang_es.html",
                                    "scard_lang_fr.html",
                                    "scard_lang_de.html",
                                    "scard_lang_it.html",
                                    "scard_lang_ja.html",
                                    "scard_lang_ko.html",
                                    "sitem_current.html",
                                    "sitem_unquoted.html",
                                    "charset_utf8_meta.html",
                                    "charset_utf8_plain.html",
                                    "charset_utf8_bom.html",
                                    "charset_1252_meta.html",
                                    "charset_1252_plain.html",
                                    "current_list_layout.html",
                                    "current_new_table_layout.html",
                                    "current_old_table_layout.html",
                                    "multipage_450_page1.html"})
            QTest::newRow(current) << current << false;
        for (const char *completed : {"scard_completed.html", "sitem_completed.html",
                                      "completed_list_layout.html", "completed_table_layout.html"})
            QTest::newRow(completed) << completed << true;
    }

    void parseAndSearchAgree() {
        QFETCH(QString, fixture);
        QFETCH(bool, completed);
        const QString path = FixturePath("search/" + fixture);
        // No charset in the answer: the page's own bytes tell.
        FixtureRoute route = FixtureRoute::prefix("http://www.ebay.com/sch/");
        route.filePath = path;
        route.headers = {{"Content-Type", "text/html"}};
        server_.addRoute(route);

        QStringList search{"search", "--keyword", "lamp", "--pages", "1"};
        QStringList parse{"parse", path};
        if (completed) {
            search.append("--completed");
            parse.append("--completed");
        }
        const CliResult parsed = cli_.run(parse);
        const CliResult searched = cli_.run(search);
        QCOMPARE(parsed.exitCode, 0);
        QCOMPARE(searched.exitCode, 0);
        QVERIFY2(parsed.lines().size() > 1, qPrintable(parsed.out + parsed.err));
        QCOMPARE(searched.out, parsed.out);
    }

    void savedPagesKeepTheirCharacters_data() {
        QTest::addColumn<QString>("fixture");
        for (const char *page :
             {"charset_utf8_meta.html", "charset_utf8_plain.html", "charset_utf8_bom.html",
              "charset_1252_meta.html", "charset_1252_plain.html"})
            QTest::newRow(page) << page;
    }

    // Accented Latin, "™", "–", Japanese and Korean titles; "€" prices.
    void savedPagesKeepTheirCharacters() {
        QFETCH(QString, fixture);
        const CliResult result = cli_.run({"parse", FixturePath("search/" + fixture)});
        QCOMPARE(result.exitCode, 0);
        const QStringList titles = result.column(6);
        QCOMPARE(titles.size(), 3);
        QVERIFY2(titles[0].endsWith(QString::fromUtf8(">Santa Bárbara lamp™ – Café</a>")),
                 qPrintable(titles[0]));
        QVERIFY2(titles[1].endsWith(QString::fromUtf8(">任天堂 スイッチ ランプ</a>")),
                 qPrintable(titles[1]));
        QVERIFY2(titles[2].endsWith(QString::fromUtf8(">메가 랭킹 램프</a>")),
                 qPrintable(titles[2]));
        QCOMPARE(result.column(2).value(0), QString::fromUtf8("€10.00"));
    }
};

QTEST_GUILESS_MAIN(TestCliPages)
#include "test_cli_pages.moc"
