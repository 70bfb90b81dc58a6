/*
 * Runs the suggest command of the command-line program against a local fixture server and checks
 * its printed table, its saved files, its listing counts and its errors. Each test adds exact
 * routes for suggestion requests, whose URL carries the trimmed keyword and a site number, and
 * prefix routes for expanded requests and listing searches. Answer builds the reply body the
 * command parses, always with one category, so rows end in "Pens: 3". Routes and recorded requests
 * are cleared before every row, and the count of recorded requests shows how many lookups a
 * command made.
 */
#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// quillory-cli suggest end to end against the fixture server.
namespace {
// First line of every table printed to stdout; --count-listings adds a Listings column after it.
const QString Header = "Suggestion\tAppearances\tBest rank\tCategory";

// Wraps the given comma-separated JSON strings in the reply text the command reads, adding one
// category, Pens with number 3.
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
        // The child process keeps its data inside the temporary folder.
        cli_.dataHome = dir_.filePath("xdg");
    }

    void init() {
        server_.clearRoutes();
        server_.clearRequests();
    }

    void printsTheTable() {
        // The exact route answers the first request: the keyword is trimmed from " pen " to pen,
        // and ebay.co.uk sends sId=3.
        server_.addRoute(
            FixtureRoute::exact("http://autosug.ebay.com/autosug?kwd=pen&sId=3&_jgr=1&_ch=0",
                                Answer("\"pen\\tknife\",\"pen refill\"")));
        // With --expand, further requests ask for keywords starting with pen and a space; this
        // prefix route answers each of them with pen refill alone.
        server_.addRoute(FixtureRoute::prefix("http://autosug.ebay.com/autosug?kwd=pen%20",
                                              Answer("\"pen refill\"")));
        const CliResult result = cli_.run({"suggest", " pen ", "--site", "ebay.co.uk", "--expand"});
        QCOMPARE(result.exitCode, 0);
        // 37 requests in all: pen refill appears once in the first answer and once in each of the
        // other 36, so 37 appearances and best rank 1. pen knife, whose tab became a space,
        // appears once, at rank 1.
        QCOMPARE(result.lines(),
                 QStringList({Header, "pen refill\t37\t1\tPens: 3", "pen knife\t1\t1\tPens: 3"}));
        QCOMPARE(server_.requests().size(), 37);
    }

    // Every output format shows eBay's texts as text: a file holds the cells
    // as the page's Save writes them (markup, eBay's texts escaped), HTML
    // keeps them escaped, TXT shows them as they came, CSV puts a formula
    // behind an apostrophe, TXT and CSV leave control characters out.
    void countsListingsIntoAFile_data() {
        QTest::addColumn<QByteArray>("suggestions");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // Plain CSV row: suggestion, appearances, best rank, category, then the 1800 listings read
        // from the search fixture.
        QTest::newRow("csv") << QByteArray("\"lamp shade\"") << "suggestions.csv"
                             << QStringList({"Listings", "lamp shade,1,1,Pens: 3,1800"})
                             << QStringList();
        const QByteArray markup = "\"lamp <b>bold</b>\",\"<a href='https://evil.example/'>x</a>\","
                                  "\"lamp & oil\",\"<img src='/dev/zero'>\"";
        // HTML cells escape <, > and &, so no raw tag from a suggestion may appear.
        QTest::newRow("html") << markup << "suggestions.html"
                              << QStringList({"<td>lamp &lt;b&gt;bold&lt;/b&gt;</td>",
                                              "<td>&lt;a href='https://evil.example/'&gt;x&lt;/"
                                              "a&gt;</td>",
                                              "<td>lamp &amp; oil</td>",
                                              "<td>&lt;img src='/dev/zero'&gt;</td>"})
                              << QStringList({"<b>", "<a ", "<img"});
        // TXT ends each of these cells with |, and the markup stays as plain text.
        QTest::newRow("txt shows markup as text")
            << markup << "suggestions.txt"
            << QStringList(
                   {"lamp <b>bold</b>|", "<a href='https://evil.example/'>x</a>|", "lamp & oil|"})
            << QStringList();
        const QByteArray formulas = "\"=HYPERLINK(\\\"http://evil.example/\\\")\",\"@SUM(A1)\","
                                    "\"+1.50\",\"-5\",\"-2+3\"";
        // Cells starting with = or @, or holding an expression such as -2+3, get a leading
        // apostrophe, while +1.50 and -5 stay as they are. The first cell is quoted with its inner
        // quotes doubled, and every row starts after a CRLF.
        QTest::newRow("csv formulas")
            << formulas << "suggestions.csv"
            << QStringList({"\r\n\"'=HYPERLINK(\"\"http://evil.example/\"\")\",", "\r\n'@SUM(A1),",
                            "\r\n+1.50,", "\r\n-5,", "\r\n'-2+3,"})
            << QStringList({"\n=", "\n@", "\n-2"});
        // An escape, a bell and U+009B inside one suggestion; only the printable text around them
        // may remain.
        const QByteArray controls = "\"lamp\\u001b[2J red\\u0007\\u009b\"";
        QTest::newRow("csv controls")
            << controls << "suggestions.csv" << QStringList({"\r\nlamp[2J red,"})
            << QStringList({"\x1b", "\x07", "\u009b"});
        QTest::newRow("txt controls")
            << controls << "suggestions.txt" << QStringList({"\r\nlamp[2J red|"})
            << QStringList({"\x1b", "\x07", "\u009b"});
    }

    void countsListingsIntoAFile() {
        QFETCH(QByteArray, suggestions);
        QFETCH(QString, fileName);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // Suggest request for ebay.com (sId=0); every listing search is answered by the
        // scard_current fixture.
        server_.addRoute(FixtureRoute::exact(
            "http://autosug.ebay.com/autosug?kwd=lamp&sId=0&_jgr=1&_ch=0", Answer(suggestions)));
        FixtureRoute search = FixtureRoute::prefix("http://www.ebay.com/sch/i.html?_nkw=");
        search.filePath = FixturePath("search/scard_current.html");
        server_.addRoute(search);
        const QString file = dir_.filePath(fileName);
        // With --output the table goes only to the file, in the format its extension names.
        const CliResult result = cli_.run(
            {"suggest", "lamp", "--site", "ebay.com", "--count-listings", "--output", file});
        QCOMPARE(result.exitCode, 0);
        QVERIFY(result.out.isEmpty());
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(written.readAll());
        for (const QString &expected : present)
            QVERIFY2(text.contains(expected), qPrintable(expected + "\n---\n" + text));
        for (const QString &unexpected : absent)
            QVERIFY2(!text.contains(unexpected), qPrintable(unexpected + "\n---\n" + text));
    }

    // Counting stops at the first 100 suggestions and says so.
    void countsTheFirstHundredSuggestions() {
        // Builds 150 suggestions, lamp 0 to lamp 149, as one comma-separated list.
        QByteArray suggestions;
        for (int i = 0; i < 150; ++i)
            suggestions += (i > 0 ? ",\"lamp " : "\"lamp ") + QByteArray::number(i) + '"';
        server_.addRoute(FixtureRoute::exact(
            "http://autosug.ebay.com/autosug?kwd=lamp&sId=0&_jgr=1&_ch=0", Answer(suggestions)));
        FixtureRoute search = FixtureRoute::prefix("http://www.ebay.com/sch/i.html?_nkw=");
        search.filePath = FixturePath("search/scard_current.html");
        server_.addRoute(search);
        const CliResult result =
            cli_.run({"suggest", "lamp", "--site", "ebay.com", "--count-listings"});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.lines();
        // Header plus 150 rows: every suggestion is printed, not only the counted ones.
        QCOMPARE(lines.size(), 151);
        QCOMPARE(lines.at(100), "lamp 99\t1\t100\tPens: 3\t1800");
        QCOMPARE(lines.at(101), "lamp 100\t1\t101\tPens: 3\t");
        // One suggest request plus 100 searches, one for each counted suggestion.
        QCOMPARE(server_.requests().size(), 101);
        QVERIFY2(result.err.contains("Counted the first 100 of 150 suggestions"),
                 qPrintable(result.err));
    }

    void refusesBadInput_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank keyword")
            << QStringList{"suggest", "  ", "--site", "ebay.com"} << "Please enter a keyword";
        QTest::newRow("no site") << QStringList{"suggest", "pen"} << "--site";
        QTest::newRow("unknown site")
            << QStringList{"suggest", "pen", "--site", "ebay.xx"} << "--site";
        QTest::newRow("no keyword")
            << QStringList{"suggest", "--site", "ebay.com"} << "Missing argument";
        // An empty message matches any stderr, so this row checks only the exit code for an output
        // file with an unknown extension and that nothing was requested.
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
        // The route's own body, a bare HTML page, must be reported as unreadable.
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
        // The check-page row also sets the fixture file on the route.
        if (!page.isEmpty())
            route.filePath = FixturePath(page);
        server_.addRoute(route);
        // ebay.com.au sends sId=15, which the route's URL expects.
        const CliResult result = cli_.run({"suggest", "pen", "--site", "ebay.com.au"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(!result.out.contains("Done"));
    }

    void demoRoutesAnswerEverySite_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("seed");
        // Every pair of four sites and two seeds, eight rows.
        for (const char *site : {"ebay.com", "ebay.co.uk", "ebay.com.au", "ebay.ca"}) {
            for (const char *seed : {"lamp", "vintage"})
                QTest::addRow("%s %s", site, seed) << site << seed;
        }
    }

    void demoRoutesAnswerEverySite() {
        QFETCH(QString, site);
        QFETCH(QString, seed);
        QString error;
        // The demo route file is loaded again for each row, since init clears the routes.
        QVERIFY2(server_.loadRouteFile(FixturePath("demo/routes.txt"), &error), qPrintable(error));
        const CliResult result =
            cli_.run({"suggest", seed, "--site", site, "--expand", "--count-listings"});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.lines();
        // More than three lines: the header and several rows.
        QVERIFY2(lines.size() > 3, qPrintable(result.out + result.err));
        QCOMPARE(lines.first(), Header + "\tListings");
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split('\t');
            QVERIFY2(cells.value(0).startsWith(seed), qPrintable(line));
            // Cell 4 is the Listings column, so every row must have counted a positive number.
            QVERIFY2(cells.value(4).toInt() > 0, qPrintable(line));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliSuggest)
#include "test_cli_suggest.moc"
