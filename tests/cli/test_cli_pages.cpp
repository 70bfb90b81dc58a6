/*
 * Runs the command-line program as a child process and checks how it reads search result pages,
 * served by a local fixture server that the program reaches as its proxy. Each row answers every
 * search address with one fixture file, so the same bytes reach the program once through the parse
 * command and once through a search. Two runners share the proxy, data folder and time zone. One
 * of them starts a copy of the program placed under the temporary folder, so the pages it keeps
 * for fault reports land in a folder the test can list and empty. Routes and recorded requests are
 * cleared before every row.
 */
#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// A results page read from a saved file and the same page answering a search
// give the same rows: both are decoded as a browser decodes them and read by
// the same rules.
class TestCliPages : public QObject {
    Q_OBJECT
private:
    // Temporary root holding the data folder, the program copy and its bin/qdata folder; it is
    // removed with the test object.
    QTemporaryDir dir_;
    // Answers the program's requests from the routes added by each test and records every request
    // it receives.
    FixtureServer server_;
    // Runs the built program; its settings are filled in once, in initTestCase.
    CliRunner cli_;
    // A copy in the test's folder: the pages it keeps for fault reports go
    // to the data folder beside it.
    CliRunner copied_;

    // Folder where the copied program keeps unreadable pages; tests list it for files named
    // unreadable-page-*.html.
    QString faultsDir() const { return dir_.filePath("bin/qdata"); }

    // A search's route answering every address of ebay.com with the fixture.
    void answerSearchesWith(const QString &path) {
        // A prefix route matches every path under /sch/, so neither the keyword nor the page
        // option of a search changes which fixture answers.
        FixtureRoute route = FixtureRoute::prefix("http://www.ebay.com/sch/");
        route.filePath = path;
        route.headers = {{"Content-Type", "text/html"}};
        server_.addRoute(route);
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        // Both runners send their requests through the fixture server's proxy address.
        cli_.proxy = server_.proxyAddress();
        cli_.dataHome = dir_.filePath("data");
        // A fixed zone keeps any times the program prints the same on every machine.
        cli_.timeZone = "UTC";
        // copied_ takes the proxy, data folder and time zone here, before its program path
        // changes, so the two runners differ only in the binary they start.
        copied_ = cli_;
        copied_.program = dir_.filePath("bin/quillory-cli");
        // QFile::copy creates no folders, so bin must exist first; the copy also fails if a file
        // of that name is already there.
        QVERIFY(QDir().mkpath(dir_.filePath("bin")));
        QVERIFY(QFile::copy(BuiltCliPath(), copied_.program));
    }

    void init() {
        // Each row adds its own route; clearing first keeps an earlier row's fixture from
        // answering.
        server_.clearRoutes();
        server_.clearRequests();
    }

    void parseAndSearchAgree_data() {
        // Each row names a fixture and whether it is a page of completed listings; the flag adds
        // --completed to both commands.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("completed");
        for (const char *current : {"evo_current.html",
                                    "evo_lang_fr.html",
                                    "scard_current.html",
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
        for (const char *completed :
             {"evo_completed.html", "evo_lang_de.html", "scard_completed.html",
              "sitem_completed.html", "completed_list_layout.html", "completed_table_layout.html"})
            QTest::newRow(completed) << completed << true;
    }

    void parseAndSearchAgree() {
        QFETCH(QString, fixture);
        QFETCH(bool, completed);
        const QString path = FixturePath("search/" + fixture);
        // No charset in the answer: the page's own bytes tell.
        answerSearchesWith(path);

        QStringList search{"search", "--keyword", "lamp", "--pages", "1"};
        QStringList parse{"parse", path};
        if (completed) {
            search.append("--completed");
            parse.append("--completed");
        }
        // parse reads the file from disk while search fetches the same bytes through the route,
        // one page only, so any difference in stdout comes from how the two paths decode or read
        // the page.
        const CliResult parsed = cli_.run(parse);
        const CliResult searched = cli_.run(search);
        QCOMPARE(parsed.exitCode, 0);
        QCOMPARE(searched.exitCode, 0);
        // More than one line means at least one row beyond the first line; on failure both streams
        // are printed.
        QVERIFY2(parsed.lines().size() > 1, qPrintable(parsed.out + parsed.err));
        // The whole stdout text must match, not just the number of rows.
        QCOMPARE(searched.out, parsed.out);
    }

    void pageOfResultsIsNeverEmpty_data() {
        QTest::addColumn<QStringList>("arguments");
        const QString page = FixturePath("search/evo_unknown_cards.html");
        QTest::newRow("parse") << QStringList{"parse", page};
        QTest::newRow("parse --completed") << QStringList{"parse", page, "--completed"};
        // The keyword does not matter: the prefix route answers any search with the same fixture.
        QTest::newRow("search") << QStringList{"search", "--keyword", "super mario 64 n64"};
        QTest::newRow("completed search")
            << QStringList{"search", "--keyword", "super mario 64 n64", "--completed"};
    }

    // "1,800+ results" over listings of a layout no reader knows: the one
    // message, the page kept for a fault report, exit 1, never "Done" or
    // "no items found".
    void pageOfResultsIsNeverEmpty() {
        QFETCH(QStringList, arguments);
        const QString fixture = FixturePath("search/evo_unknown_cards.html");
        answerSearchesWith(fixture);
        // copied_ is used so the kept page lands in faultsDir().
        const CliResult result = copied_.run(arguments);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("Quillory could not read eBay's page: eBay may have changed "
                                     "it. The page is saved as "),
                 qPrintable(result.err));
        QVERIFY(!result.err.contains("There were no items found"));
        QVERIFY(!result.err.contains("Done"));
        // At most the first line on stdout, so no row was printed.
        QVERIFY(result.lines().size() <= 1);
        const QStringList saved =
            QDir(faultsDir()).entryList({"unreadable-page-*.html"}, QDir::Files);
        // Exactly one file; this holds from row to row only because each row removes its file at
        // the end.
        QCOMPARE(saved.size(), 1);
        const QString path = QDir(faultsDir()).filePath(saved[0]);
        // The message names the saved file with the platform's own separators.
        QVERIFY(result.err.contains(QDir::toNativeSeparators(path)));
        QFile page(path);
        QFile original(fixture);
        QVERIFY(page.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
        // The kept page must equal the fixture byte for byte, not a re-encoded copy.
        QCOMPARE(page.readAll(), original.readAll());
        // Closed before removal, since an open file can block deleting it on some platforms.
        page.close();
        // Removing it keeps the next row's count at one and leaves faultsDir empty for
        // pageOfNoResultsSaysSo.
        QVERIFY(QFile::remove(path));
    }

    void pageOfNoResultsSaysSo_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("search");
        // Each fixture runs twice, once through parse and once through search.
        for (const char *page : {"evo_zero_results.html", "scard_zero_results.html"}) {
            QTest::newRow(qPrintable(QString(page) + " parse")) << page << false;
            QTest::newRow(qPrintable(QString(page) + " search")) << page << true;
        }
    }

    // "0 results" with eBay's suggestions under it is an empty result.
    void pageOfNoResultsSaysSo() {
        QFETCH(QString, fixture);
        QFETCH(bool, search);
        const QString path = FixturePath("search/" + fixture);
        answerSearchesWith(path);
        // The search keyword is arbitrary; the prefix route answers it with the fixture.
        const CliResult result = copied_.run(search ? QStringList{"search", "--keyword", "qwzx"}
                                                    : QStringList{"parse", path});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.err.contains("There were no items found for your search criteria."),
                 qPrintable(result.err));
        // One line on stdout, so no row was printed.
        QCOMPARE(result.lines().size(), 1);
        // A no-results page is not treated as unreadable, so nothing is kept.
        QVERIFY(QDir(faultsDir()).entryList({"unreadable-page-*.html"}, QDir::Files).isEmpty());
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
        // Reads the file directly; no server route is involved.
        const CliResult result = cli_.run({"parse", FixturePath("search/" + fixture)});
        QCOMPARE(result.exitCode, 0);
        // Column 6 is the title cell, which keeps its link markup, so only the anchor's end is
        // compared.
        const QStringList titles = result.column(6);
        QCOMPARE(titles.size(), 3);
        QVERIFY2(titles[0].endsWith(QString::fromUtf8(">Santa Bárbara lamp™ – Café</a>")),
                 qPrintable(titles[0]));
        QVERIFY2(titles[1].endsWith(QString::fromUtf8(">任天堂 スイッチ ランプ</a>")),
                 qPrintable(titles[1]));
        QVERIFY2(titles[2].endsWith(QString::fromUtf8(">메가 랭킹 램프</a>")),
                 qPrintable(titles[2]));
        // Column 2 of the first row is the price, checked with the euro sign decoded.
        QCOMPARE(result.column(2).value(0), QString::fromUtf8("€10.00"));
    }
};

// Builds a main without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp.
QTEST_GUILESS_MAIN(TestCliPages)
#include "test_cli_pages.moc"
