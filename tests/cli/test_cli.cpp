/*
 * End-to-end tests of the command-line program. Each case runs the built binary through CliRunner,
 * with every request sent to a FixtureServer that answers with saved pages, and compares exit
 * code, standard output and error text. Output is a tab-separated table: the first line is a
 * header, and the second column holds item numbers, which column(1) collects. initTestCase starts
 * the server once and points the runner at it, with UTC and a temporary data folder. init clears
 * routes and the request log before every test row, so requested() shows only that row's run. Exit
 * code 0 means rows or a no-items note, 1 a failed read or a check page, and 2 refused input or a
 * search eBay refuses.
 */
#include "cli/row_printing.h"
#include "cli_runner.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "tables/grid.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The six columns shared by both tables; the leading tab joins them to the last column of either
// header.
const QString MarketHeader = "\tCondition\tSeller\tFeedback\tFeedback Count\tLocation\tOffer";
// Nine columns before the market part, fifteen in all, the cell count parseSavedPage expects of a
// current row.
const QString CurrentHeader =
    "Bids\tItem #\tPrice\tBIN Price\tShipping\tTime\tItem Title\tSold\tWatchers" + MarketHeader;
// Seven columns before the market part, thirteen in all; completed rows have no Sold or Watchers.
const QString CompletedHeader =
    "Bids\tItem #\tPrice\tBIN\tShipping\tEnded\tItem Title" + MarketHeader;
// Goes to standard error while the exit code stays 0, as in the "0 results" row and
// noRowsPrintTheHeaderAndTheMessageOnce.
const QString NoItemsText = "There were no items found for your search criteria.";
const QString NoConnectionText = "Quillory could not connect to www.ebay.com. Please check your "
                                 "internet connection and try again.";
// The message for a redirect that is not followed. failureOnALaterPage provokes it with a route
// that redirects to itself.
const QString RedirectLoopText = "www.ebay.com sent Quillory on to an address it does not follow "
                                 "(another site, plain http or a loop), so the page was not read.";
// A saved check page: what to do to get a results page to read.
const QString SavedBrowserCheckText =
    "The saved page is eBay's browser check, not a results page: finish the check or sign in in a "
    "browser, save the results page that follows and read that file.";
const QString SavedVerifyYourselfText =
    "The saved page is eBay's \"Security Measure\" check, not a results page: solve the check in "
    "a browser, save the results page that follows and read that file.";
const QString SavedSignInWallText =
    "The saved page is eBay's sign-in page, not a results page: sign in in a browser, save the "
    "results page that follows and read that file.";
// A check met by a search: quillory-cli has no browser window and no Continue.
const QString BrowserCheckText =
    "eBay wants to check this browser before it shows results. quillory-cli has no browser window "
    "to show eBay's page. Open Quillory, run the same search or tool there, finish the check or "
    "sign in in its browser window, then run this command again; Quillory's cookies are used "
    "here too. Or wait a while: eBay often stops asking.";
const QString VerifyYourselfText =
    "eBay asks you to verify yourself before it shows results. quillory-cli has no browser window "
    "to show eBay's page. Open Quillory, run the same search or tool there, solve the check in its "
    "browser window, then run this command again; Quillory's cookies are used here too. Or wait a "
    "while: eBay often stops asking.";
const QString SignInWallText =
    "eBay asks you to sign in before it shows these results. quillory-cli has no browser window "
    "to show eBay's page. Open Quillory, run the same search or tool there, sign in in its browser "
    "window, then run this command again; Quillory's cookies are used here too.";
// The shared start of the integer hints; each message completes it with its own example number and
// a full stop.
const QString IntegerHint = "Please enter an integer value, for example: ";
// The one address a plain keyword search for lamp requests. Tests derive later pages by appending
// _pgn=2 or _pgn=3, and other bid minimums by replacing _sabdlo=0.
const QString LampAddress = "https://www.ebay.com/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&"
                            "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1";
// A completed search by category number 20081. The keyword is a single encoded blank and _sop=1 is
// added, as for any category-number search.
const QString CompletedCategoryAddress =
    "https://www.ebay.com/sch/i.html?LH_Complete=1&_nkw=%20&_sacat=20081&_sabdlo=0&"
    "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1&_sop=1";

QString SearchFixture(const QString &name) {
    return FixturePath("search/" + name);
}

// The title cell as the CLI prints it: an HTML anchor, with markup kept inside the cell.
QString Link(const QString &address, const QString &title) {
    return "<a href=\"" + address + "\">" + title + "</a>";
}

// Takes the route by value and returns it with the named search fixture as the page it serves.
FixtureRoute PageRoute(FixtureRoute route, const QString &fixture) {
    route.filePath = SearchFixture(fixture);
    return route;
}
} // namespace

class TestCli : public QObject {
    Q_OBJECT
private:
    // Holds the CLI's data folder for the whole test case; it is removed along with this object.
    QTemporaryDir dir_;
    FixtureServer server_;
    // quillory-cli through the fixture server, times in UTC and en_US, and a
    // data folder of its own.
    CliRunner cli_;

    // The address of each request the server logged since init() last cleared the log.
    QStringList requested() const {
        QStringList addresses;
        for (const FixtureRequest &request : server_.requests())
            addresses.append(request.address);
        return addresses;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        // Every request the CLI makes goes through the fixture server, so no test reaches the real
        // site.
        cli_.proxy = server_.proxyAddress();
        cli_.dataHome = dir_.filePath("data");
        cli_.timeZone = "UTC";
    }

    // QtTest calls this before each row of a data-driven test, so no route or logged request
    // carries over between rows.
    void init() {
        server_.clearRoutes();
        server_.clearRequests();
    }

    // A row gives the command line, the expected header, the item numbers of column 1 in order,
    // and the leading cells of the first row. The market cells after those are only counted.
    // Without --completed or --current, the page's own layout decides which table is printed, as
    // the "recognised" rows show.
    void parseSavedPage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QStringList>("firstRow");

        const QString current = SearchFixture("current_list_layout.html");
        const QString completed = SearchFixture("completed_list_layout.html");
        // The first row of the current fixture. "-" marks an empty cell, such as no Buy It Now
        // price. The time reads in UTC and en_US because the runner sets TZ and LC_ALL.
        const QStringList nice = {
            "12",
            "110000000001",
            "$12.50",
            "-",
            "+$4.95 shipping",
            "6/3/2016 2:22:10 PM",
            Link("https://www.ebay.com/itm/Nice-lamp/110000000001?hash=item1", "Nice lamp"),
            "-",
            "-"};
        QTest::newRow("current list layout")
            << QStringList{"parse", current} << CurrentHeader
            << QStringList{"110000000001", "110000000002", "110000000003", "110000000004",
                           "110000000005", "110000000006", "110000000007"}
            << nice;
        // --min-bids 3 leaves items 1, 4 and 5 of the seven, and item 1 stays first.
        QTest::newRow("current, min bids 3")
            << QStringList{"parse", current, "--min-bids", "3"} << CurrentHeader
            << QStringList{"110000000001", "110000000004", "110000000005"} << nice;

        // A sold price is wrapped in a green font tag, more markup that must reach the cell
        // unchanged.
        const QStringList soldNice = {
            "12",
            "440000000001",
            "<font color=\"#006600\">$15.00</font>",
            "-",
            "+$5.00 shipping",
            "03-Jun 14-22",
            Link("https://www.ebay.com/itm/Nice-lamp/440000000001", "Nice lamp")};
        QTest::newRow("completed list layout")
            << QStringList{"parse", "--completed", completed} << CompletedHeader
            << QStringList{"440000000001", "440000000002", "440000000003", "440000000004",
                           "440000000005"}
            << soldNice;
        QTest::newRow("completed list layout recognised")
            << QStringList{"parse", completed} << CompletedHeader
            << QStringList{"440000000001", "440000000002", "440000000003", "440000000004",
                           "440000000005"}
            << soldNice;
        QTest::newRow("current forced")
            << QStringList{"parse", "--current", current} << CurrentHeader
            << QStringList{"110000000001", "110000000002", "110000000003", "110000000004",
                           "110000000005", "110000000006", "110000000007"}
            << nice;
        // --sold-only drops the unsold items, here only 440000000002. Adding --min-bids 1 leaves
        // items 1 and 5.
        QTest::newRow("completed, sold only")
            << QStringList{"parse", "--completed", "--sold-only", completed} << CompletedHeader
            << QStringList{"440000000001", "440000000003", "440000000004", "440000000005"}
            << soldNice;
        QTest::newRow("completed, sold only, min bids 1")
            << QStringList{"parse", "--completed", "--sold-only", "--min-bids", "1", completed}
            << CompletedHeader << QStringList{"440000000001", "440000000005"} << soldNice;

        // Today's layouts.
        QTest::newRow("s-card current")
            << QStringList{"parse", SearchFixture("scard_current.html")} << CurrentHeader
            << QStringList{"227439674930", "227439674931", "227439674932", "227439674933"}
            << QStringList{
                   "13",
                   "227439674930",
                   "$334.99",
                   "-",
                   "+$10.57 delivery",
                   "2d 7h",
                   Link("https://www.ebay.com/itm/227439674930", "Brass desk lamp- 1/ 2 price"),
                   "-",
                   "-"};
        // The pound signs must come out as the same characters, so the page's UTF-8 must be
        // decoded as a whole rather than per byte.
        QTest::newRow("s-item current, UTF-8 read byte by byte")
            << QStringList{"parse", SearchFixture("sitem_current.html")} << CurrentHeader
            << QStringList{"227439674930", "115000000002", "115000000004"}
            << QStringList{"3",
                           "227439674930",
                           QString::fromUtf8("£5.99 to £14.99"),
                           "-",
                           QString::fromUtf8("+ £8.99 postage"),
                           "1d 4h",
                           Link("https://www.ebay.co.uk/itm/227439674930", "Vintage brass lamp"),
                           "-",
                           "-"};
        QTest::newRow("s-card completed recognised, sold only")
            << QStringList{"parse", "--sold-only", SearchFixture("scard_completed.html")}
            << CompletedHeader << QStringList{"306000000001", "306000000003"}
            << QStringList{"13",
                           "306000000001",
                           "<font color=\"#006600\">$25.00</font>",
                           "-",
                           "+$5.00 delivery",
                           "Nov 20, 2025",
                           Link("https://www.ebay.com/itm/306000000001", "Tiffany style lamp")};
    }

    // A page saved from eBay's browser check, its Security Measure page or
    // its sign-in wall holds no results.
    void parseCheckPages_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QString>("message");
        // The message depends only on the kind of check page, not on --completed or on the page's
        // language.
        QTest::newRow("bot check") << "bot_check_page.html" << false << SavedBrowserCheckText;
        QTest::newRow("bot check, completed")
            << "bot_check_page.html" << true << SavedBrowserCheckText;
        QTest::newRow("sign-in page") << "sign_in_wall_page.html" << true << SavedSignInWallText;
        QTest::newRow("Security Measure")
            << "security_measure_page.html" << false << SavedVerifyYourselfText;
        QTest::newRow("Security Measure, German, completed")
            << "security_measure_de.html" << true << SavedVerifyYourselfText;
    }

    // A saved check page exits with 1, writes only its message to standard error, and prints not
    // even the header line.
    void parseCheckPages() {
        QFETCH(QString, fixture);
        QFETCH(bool, completed);
        QFETCH(QString, message);
        QStringList arguments{"parse", SearchFixture(fixture)};
        if (completed)
            arguments.append("--completed");
        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.err, message + "\n");
        QCOMPARE(result.out, QString());
    }

    // Standard output must end in a newline and hold the header plus exactly one line per expected
    // item, in order.
    void parseSavedPage() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, header);
        QFETCH(QStringList, items);
        QFETCH(QStringList, firstRow);

        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QString());
        QVERIFY(result.out.endsWith('\n'));
        QCOMPARE(result.lines().value(0), header);
        QCOMPARE(result.column(1), items);
        // The market cells follow the columns the rows give.
        const QStringList first = result.lines().value(1).split('\t');
        QCOMPARE(first.mid(0, firstRow.size()), firstRow);
        // Every first row has as many cells as the header has columns, fifteen for a current
        // table, even where firstRow lists fewer.
        QCOMPARE(first.size(), header.count('\t') + 1);
        QCOMPARE(result.lines().size(), items.size() + 1);
    }

    // The demo routes answer by keyword with today's pages and eBay's check pages.
    void demoRoutesServeTodaysPages_data() {
        // The demo routes answer by keyword or category number, so one route file covers every
        // row. err is compared whole, and items lists column 1 in order.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("err");

        QTest::newRow("s-card current")
            << QStringList{"search", "--keyword", "lamp"} << 0
            << QStringList{"227439674930", "227439674931", "227439674932", "227439674933"}
            << QString();
        QTest::newRow("s-card completed, sold only")
            << QStringList{"search", "--keyword", "lamp", "--completed", "--sold-only"} << 0
            << QStringList{"306000000001", "306000000003"} << QString();
        QTest::newRow("s-item current")
            << QStringList{"search", "--keyword", "vintage"} << 0
            << QStringList{"227439674930", "115000000002", "115000000004"} << QString();
        QTest::newRow("s-item completed")
            << QStringList{"search", "--keyword", "vintage", "--completed"} << 0
            << QStringList{"115000000007", "115000000008"} << QString();
        // No results still exits with 0: the no-items note goes to standard error and column 1
        // stays empty.
        QTest::newRow("0 results") << QStringList{"search", "--keyword", "qwzxlamp"} << 0
                                   << QStringList{} << NoItemsText + "\n";
        // The demo's category pages say "4 results": a count heading without words to match.
        QTest::newRow("category") << QStringList{"search", "--category-number", "20081"} << 0
                                  << QStringList{"401000000100", "401000000101", "401000000102",
                                                 "401000000103"}
                                  << QString();
        QTest::newRow("category, completed")
            << QStringList{"search", "--category-number", "20081", "--completed"} << 0
            << QStringList{"401000000100", "401000000101", "401000000102", "401000000103"}
            << QString();
        // A check page met by a live search exits with 1. Its message, unlike the saved-page one,
        // points to the windowed program's browser and to the cookies it shares.
        QTest::newRow("bot check") << QStringList{"search", "--keyword", "botcheck"} << 1
                                   << QStringList{} << BrowserCheckText + "\n";
        QTest::newRow("sign-in page") << QStringList{"search", "--keyword", "signin", "--completed"}
                                      << 1 << QStringList{} << SignInWallText + "\n";
        QTest::newRow("Security Measure") << QStringList{"search", "--keyword", "captcha"} << 1
                                          << QStringList{} << VerifyYourselfText + "\n";
        QTest::newRow("Security Measure, completed")
            << QStringList{"search", "--keyword", "captcha", "--completed"} << 1 << QStringList{}
            << VerifyYourselfText + "\n";
    }

    // The route file is loaded per row because init() clears routes before each one. A load
    // failure is reported with the server's error text.
    void demoRoutesServeTodaysPages() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, items);
        QFETCH(QString, err);
        QString error;
        QVERIFY2(server_.loadRouteFile(FixturePath("demo/routes.txt"), &error), qPrintable(error));

        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.err, err);
        QCOMPARE(result.column(1), items);
    }

    // Past its last page the demo, as eBay, serves a page again: the search
    // ends there, whatever the count heading promised.
    void demoSearchEndsWhenAPageAddsNothing_data() {
        // requests is the number of pages fetched. Teapot reads its three pages and then the
        // repeated first page, which adds no new item and ends the search: four requests.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("requests");
        QStringList teapots;
        // Item numbers are 4010000000, then the page, then the index. Page 1 gives 401000000010 to
        // 401000000012, and page 3 gives 401000000030 to 401000000032.
        for (int page = 1; page <= 3; ++page)
            for (int i = 0; i < 3; ++i)
                teapots.append(QString("4010000000%1%2").arg(page).arg(i));
        // 450 results on three pages of three listings, then the first page again.
        QTest::newRow("teapot") << QStringList{"search", "--keyword", "teapot"} << teapots << 4;
        QTest::newRow("teapot, completed")
            << QStringList{"search", "--keyword", "teapot", "--completed"} << teapots << 4;
        // "1,800+ results" on one page of four listings: once read nine times over.
        QTest::newRow("lamp") << QStringList{"search", "--keyword", "lamp"}
                              << QStringList{"227439674930", "227439674931", "227439674932",
                                             "227439674933"}
                              << 2;
    }

    // The request count shows the search stops at the first page that adds nothing new, not at the
    // page count the result heading implies.
    void demoSearchEndsWhenAPageAddsNothing() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, items);
        QFETCH(int, requests);
        QString error;
        QVERIFY2(server_.loadRouteFile(FixturePath("demo/routes.txt"), &error), qPrintable(error));

        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QString());
        QCOMPARE(result.column(1), items);
        QCOMPARE(requested().size(), requests);
    }

    // A missing file exits with 1 and a message starting "Cannot read <path>: ". The reason after
    // the colon is left unchecked.
    void parseRefusesUnreadableFiles() {
        const CliResult missing = cli_.run({"parse", dir_.filePath("missing.html")});
        QCOMPARE(missing.exitCode, 1);
        QVERIFY2(missing.err.startsWith("Cannot read " + dir_.filePath("missing.html") + ": "),
                 qPrintable(missing.err));
        QCOMPARE(missing.out, QString());

        QFile huge(dir_.filePath("huge.html"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // 67108865 bytes, one byte past 64 MiB, the smallest size that must be refused.
        QVERIFY(huge.resize(64 * 1024 * 1024 + 1)); // sparse: costs no disk
        huge.close();
        const CliResult tooLarge = cli_.run({"parse", huge.fileName()});
        QCOMPARE(tooLarge.exitCode, 1);
        QCOMPARE(tooLarge.err,
                 huge.fileName() + " is larger than 64 MB, the largest page quillory-cli reads.\n");
        QCOMPARE(tooLarge.out, QString());
    }

    // A row pairs a cell with the field OutputCell must give, so a cell can never split a table
    // row. Tabs and line breaks become one blank each, so CR LF becomes two. Escape, C0 and C1
    // controls are dropped, leaving the visible rest such as "[2J". Markup, entities and non-ASCII
    // letters are kept.
    void cellsKeepTheLineFormat_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("field");
        QTest::newRow("markup stays") << "<a href=\"x\">A &amp; b</a>"
                                      << "<a href=\"x\">A &amp; b</a>";
        QTest::newRow("tab") << "a\tb"
                             << "a b";
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a  b";
        QTest::newRow("other breaks")
            << QString("a\vb\fc") + QChar(0x85) + "d" + QChar(0x2028) + "e"
            << "a b c d e";
        // A page's text never reaches the terminal as a command.
        QTest::newRow("escape sequences") << "a\x1b[2J\x1b]0;title\x07red\x1b[0m"
                                          << "a[2J]0;titlered[0m";
        QTest::newRow("C1 controls") << QString("x") + QChar(0x9B) + "2J" + QChar(0x9D) + "y"
                                     << "x2Jy";
        QTest::newRow("bell, backspace, DEL, NUL")
            << QString("a\x07\x08") + QChar(0x7F) + QChar(0) + "b"
            << "ab";
        QTest::newRow("letters kept") << QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")
                                      << QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac");
    }

    // Messages keep newline and tab, unlike cells, but still lose ESC, a carriage return and C1
    // controls such as U+009B.
    void messagesLoseControlCharacters() {
        QCOMPARE(TerminalText(QString("line 1\n\tline\x1b[31m 2\r") + QChar(0x9B) + "\n"),
                 QString("line 1\n\tline[31m 2\n"));
    }

    void cellsKeepTheLineFormat() {
        QFETCH(QString, cell);
        QFETCH(QString, field);
        QCOMPARE(OutputCell(cell), field);

        // A table with captions and no rows prints only its header line. Each row appended after
        // that is one line of tab-joined cells, passed through OutputCell.
        Grid table;
        table.resetToEmpty(2);
        table.setCaptions({"A", "B"});
        QCOMPARE(TableText(table), QString("A\tB\n"));
        table.appendDataRow({"1", cell});
        table.appendDataRow({"2", "x"});
        QCOMPARE(TableText(table), "A\tB\n1\t" + field + "\n2\tx\n");
    }

    // A row gives the arguments and the only address the search may request. A keyword is trimmed
    // and percent-encoded (& becomes %26, a blank %20), and --site swaps only the host.
    void searchRequestsTheWindowsAddress_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("address");

        QTest::newRow("keyword with & and blank")
            << QStringList{"search", "--keyword", "  a&b c  "}
            << "https://www.ebay.com/sch/i.html?_nkw=a%26b%20c&_sacat=-1&_sabdlo=0&_sabdhi=100000&"
               "_ipg=240&_dmd=1&LH_NOB=1";
        // --titles-desc changes sch to dsc, --completed puts LH_Complete=1 first, --category sets
        // _sacat, and --min-bids 5 sets _sabdlo=5.
        QTest::newRow("keyword in a category, completed, titles and descriptions")
            << QStringList{"search",      "--keyword",     "lamp",       "--category", "20081",
                           "--completed", "--titles-desc", "--min-bids", "5"}
            << "https://www.ebay.com/dsc/i.html?LH_Complete=1&_nkw=lamp&_sacat=20081&_sabdlo=5&"
               "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1";
        // The category number is trimmed of blanks, and an empty --min-bids is taken as 0. A
        // category search sends an encoded blank as keyword and adds _sop=1.
        QTest::newRow("category search on the UK site")
            << QStringList{"search",     "--category-number", " 20081 ", "--site",
                           "ebay.co.uk", "--min-bids",        ""}
            << "https://www.ebay.co.uk/sch/i.html?_nkw=%20&_sacat=20081&_sabdlo=0&_sabdhi=100000&"
               "_ipg=240&_dmd=1&LH_NOB=1&_sop=1";
        // Every other site, on its own host.
        for (const char *site : {"ebay.de", "ebay.fr", "ebay.it", "ebay.es", "ebay.at", "ebay.ch",
                                 "ebay.ie", "ebay.nl", "befr.ebay.be", "benl.ebay.be", "ebay.pl",
                                 "ebay.com.sg", "ebay.com.hk", "ebay.com.my", "ebay.ph"})
            QTest::addRow("keyword on %s", site)
                << QStringList{"search", "--keyword", "lamp", "--site", site}
                << QString("https://www.%1/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&"
                           "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1")
                       .arg(site);
    }

    // A no-results page ends the search after one request, so exactly this address, and no other,
    // must be logged.
    void searchRequestsTheWindowsAddress() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, address);
        server_.addRoute(PageRoute(FixtureRoute::exact(address), "no_results_page.html"));

        const CliResult result = cli_.run(arguments);
        QCOMPARE(requested(), QStringList{address});
        QCOMPARE(result.exitCode, 0);
    }

    // --pages takes "all" in any case, also as "ALL pages", or a count. Three pages are routed, so
    // "all" reads three and "2" stops after two.
    void searchReadsEveryPage_data() {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("pagesRead");
        QTest::newRow("all") << "all" << 3;
        QTest::newRow("ALL pages") << "ALL pages" << 3;
        QTest::newRow("2") << "2" << 2;
    }

    void searchReadsEveryPage() {
        QFETCH(QString, pages);
        QFETCH(int, pagesRead);
        const QStringList addresses = {LampAddress, LampAddress + "&_pgn=2",
                                       LampAddress + "&_pgn=3"};
        // Page 1 is the bare address; pages 2 and 3 append _pgn. Each gets its own fixture.
        for (int i = 0; i < 3; ++i) {
            server_.addRoute(PageRoute(FixtureRoute::exact(addresses[i]),
                                       QString("multipage_450_page%1.html").arg(i + 1)));
        }

        const CliResult result = cli_.run({"search", "--keyword", "lamp", "--pages", pages});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(requested(), addresses.mid(0, pagesRead));
        // Progress goes to a terminal only.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.lines().value(0), CurrentHeader);
        const QStringList items = result.column(1);
        QCOMPARE(items.value(0), QString("660000000101"));
        QVERIFY(items.contains("660000000201"));
        // Page three's item appears only when that page was read, and the set size equal to the
        // list size shows that no item number repeats.
        QCOMPARE(items.contains("660000000301"), pagesRead == 3);
        QCOMPARE(QSet<QString>(items.begin(), items.end()).size(), items.size());
    }

    // Every row must exit with 2, print its message to standard error, print nothing to standard
    // output and make no request.
    void badInputIsRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        const QString bids =
            "The minimum number of bids is an invalid entry.\n" + IntegerHint + "20.\n";
        const QString pages =
            "The number of pages to search is an invalid entry.\nPlease enter a whole number of "
            "pages, for example: 20, or choose All.\n";
        QTest::newRow("empty keyword")
            << QStringList{"search", "--keyword", "   "} << "Please enter a keyword or phrase.\n";
        QTest::newRow("bad min bids")
            << QStringList{"search", "--keyword", "lamp", "--min-bids", "5x"} << bids;
        // 3000000000 is above 2147483647, the largest 32-bit signed value, so it is refused as a
        // bid minimum.
        QTest::newRow("min bids beyond 32 bits")
            << QStringList{"search", "--category-number", "1", "--min-bids", "3000000000"} << bids;
        // A trailing blank makes the page count invalid, although a category number has its blanks
        // trimmed.
        QTest::newRow("pages with a trailing blank")
            << QStringList{"search", "--keyword", "lamp", "--pages", "5 "} << pages;
        QTest::newRow("no pages") << QStringList{"search", "--keyword", "lamp", "--pages", "0"}
                                  << pages;
        QTest::newRow("negative pages")
            << QStringList{"search", "--category-number", "1", "--pages", "-1"} << pages;
        QTest::newRow("empty pages")
            << QStringList{"search", "--category-number", "1", "--pages", ""} << pages;
        QTest::newRow("bad category number")
            << QStringList{"search", "--category-number", "12x"}
            << "The category number is an invalid entry.\n" + IntegerHint + "1.\n";
        QTest::newRow("bad site")
            << QStringList{"search", "--keyword", "lamp", "--site", "ebay.cat"}
            << "The eBay site must be one of: ebay.com, ebay.co.uk, ebay.com.au, ebay.ca, ebay.de, "
               "ebay.fr, ebay.it, ebay.es, ebay.at, ebay.ch, ebay.ie, ebay.nl, befr.ebay.be, "
               "benl.ebay.be, ebay.pl, ebay.com.sg, ebay.com.hk, ebay.com.my, ebay.ph.\n";
        QTest::newRow("keyword and category number")
            << QStringList{"search", "--keyword", "lamp", "--category-number", "1"}
            << "Give either --keyword or --category-number.\n";
        QTest::newRow("sold only without completed")
            << QStringList{"search", "--keyword", "lamp", "--sold-only"}
            << "--sold-only applies to completed listings: add --completed.\n";
        QTest::newRow("parse with current and completed")
            << QStringList{"parse", SearchFixture("completed_list_layout.html"), "--current",
                           "--completed"}
            << "--current and --completed exclude each other.\n";
        QTest::newRow("parse current forced, sold only")
            << QStringList{"parse", "--current", "--sold-only",
                           SearchFixture("completed_list_layout.html")}
            << "--sold-only applies to completed listings: add --completed.\n";
        // With neither flag given, a page recognised as current still refuses --sold-only, with a
        // message naming --completed as the way to read it as completed.
        QTest::newRow("parse current page, sold only")
            << QStringList{"parse", "--sold-only", SearchFixture("current_list_layout.html")}
            << "--sold-only applies to completed listings, and the page lists current ones "
               "(--completed reads it as completed listings).\n";
        QTest::newRow("parse with bad min bids")
            << QStringList{"parse", SearchFixture("current_list_layout.html"), "--min-bids", "x"}
            << bids;
    }

    // An empty request log proves input is checked before any page is fetched.
    void badInputIsRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err, message);
        QCOMPARE(result.out, QString());
        QCOMPARE(requested(), QStringList());
    }

    // A category given with --keyword must be one the site's list offers, so extra query text like
    // &x=1 cannot reach the address. The refusal lists the choices one per line as "name: number",
    // starting with All Categories.
    void keywordCategoryMustBeOneOfTheSitesBox() {
        const CliResult result = cli_.run(
            {"search", "--keyword", "lamp", "--category", "20081&x=1", "--site", "ebay.ca"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.startsWith("The category 20081&x=1 is not one of the categories the "
                                       "keyword search offers for ebay.ca:\nAll Categories\n"),
                 qPrintable(result.err));
        QVERIFY(result.err.contains("\nAntiques: 20081\n"));
        QCOMPARE(requested(), QStringList());
    }

    void helpAndUsage_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("expected"); // in standard output, or error on exit 2

        // expected is a substring looked for in standard output on exit 0 and in standard error
        // otherwise.
        QTest::newRow("program help") << QStringList{"--help"} << 0 << "Commands:\n  parse";
        QTest::newRow("program help, as a command")
            << QStringList{"help"} << 0 << "Commands:\n  parse";
        QTest::newRow("parse help") << QStringList{"parse", "--help"} << 0 << "--sold-only";
        QTest::newRow("search help")
            << QStringList{"search", "--help"} << 0 << "--category-number <NUMBER>";
        QTest::newRow("unknown command")
            << QStringList{"frobnicate"} << 2 << "Unknown command: frobnicate\nUsage:";
        QTest::newRow("no command") << QStringList{} << 2 << "No command given.\nUsage:";
        QTest::newRow("unknown option")
            << QStringList{"search", "--keyword", "x", "--bogus"} << 2 << "Unknown option 'bogus'.";
        QTest::newRow("unknown option instead of a command")
            << QStringList{"--bogus"} << 2 << "Unknown option: --bogus\nUsage:";
        QTest::newRow("usage names the program")
            << QStringList{"parse", "--help"} << 0 << "Usage: quillory-cli [options] parse FILE";
        QTest::newRow("missing argument named")
            << QStringList{"parse"} << 2 << "Missing argument: FILE.\n";
    }

    // Help and usage text must name the program, never the binary's full path, and must never
    // mention --help-all.
    void helpAndUsage() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, expected);
        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        const QString shown = exitCode == 0 ? result.out : result.err;
        QVERIFY2(shown.contains(expected), qPrintable(shown));
        QVERIFY(!shown.contains("--help-all"));
        QVERIFY(!shown.contains(BuiltCliPath()));
        QCOMPARE(requested(), QStringList());
    }

    // Both rows produce no rows: a page without results, or a page whose listings all fall below a
    // minimum of 100 bids.
    void noRowsPrintTheHeaderAndTheMessageOnce_data() {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("minBids");
        QTest::newRow("no results page") << "no_results_page.html"
                                         << "0";
        QTest::newRow("every listing below the minimum") << "current_list_layout.html"
                                                         << "100";
    }

    void noRowsPrintTheHeaderAndTheMessageOnce() {
        QFETCH(QString, fixture);
        QFETCH(QString, minBids);
        // The minimum lands in _sabdlo, so each row routes its own address.
        const QString address = QString(LampAddress).replace("_sabdlo=0", "_sabdlo=" + minBids);
        server_.addRoute(PageRoute(FixtureRoute::exact(address), fixture));

        const CliResult result = cli_.run({"search", "--keyword", "lamp", "--min-bids", minBids});
        QCOMPARE(requested(), QStringList{address});
        QCOMPARE(result.exitCode, 0);
        // Even with no rows, standard output carries the header once, and standard error the
        // no-items note once.
        QCOMPARE(result.out, CurrentHeader + "\n");
        QCOMPARE(result.err, NoItemsText + "\n");
    }

    void noConnectionFails() {
        // Listening and then closing frees a port nothing serves, so the CLI's proxy connections
        // are refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString deadProxy = QString("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();

        // A copy changes only this run's proxy and leaves cli_ for the other tests.
        CliRunner cli = cli_;
        cli.proxy = deadProxy;
        const CliResult result = cli.run({"search", "--keyword", "lamp"});
        QCOMPARE(result.exitCode, 1);
        // The one message, and the header line a script reading the rows expects.
        QCOMPARE(result.err, NoConnectionText + "\n");
        QCOMPARE(result.out, CurrentHeader + "\n");
    }

    // The first page gives two rows, then page 2's read fails. The run exits with 1 yet keeps
    // those rows on standard output, and page three is never requested.
    void failureOnALaterPageKeepsTheRowsRead() {
        server_.addRoute(PageRoute(FixtureRoute::exact(LampAddress), "multipage_450_page1.html"));
        const QString second = LampAddress + "&_pgn=2";
        server_.addRoute(FixtureRoute::redirect(second, second)); // never ends: a failed page

        const CliResult result = cli_.run({"search", "--keyword", "lamp"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.startsWith(RedirectLoopText + "\n"), qPrintable(result.err));
        QCOMPARE(result.lines().value(0), CurrentHeader);
        QCOMPARE(result.column(1), QStringList({"660000000101", "660000000102"}));
        QVERIFY(!requested().contains(LampAddress + "&_pgn=3"));
    }

    // Demands to sign in exit with 1; a top-level or unknown category exits with 2.
    void ebayRefusesTheSearch_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");

        const QString signIn =
            "eBay asks for a sign-in at "
            "https://signin.ebay.com/ws/eBayISAPI.dll?SignIn&UsingSSL=1&co_partnerId=2\n"
            "Sign in with Quillory's browser window first";
        QTest::newRow("sign-in, completed keyword search")
            << QStringList{"search", "--keyword", "lamp", "--completed"}
            << QString(LampAddress).replace("?_nkw", "?LH_Complete=1&_nkw") << "sign_in_page.html"
            << 1 << signIn;
        QTest::newRow("sign-in, completed category search")
            << QStringList{"search", "--category-number", "20081", "--completed"}
            << CompletedCategoryAddress << "sign_in_page.html" << 1 << signIn;
        QTest::newRow("top-level category, completed category search")
            << QStringList{"search", "--category-number", "20081", "--completed"}
            << CompletedCategoryAddress << "categories_within_page.html" << 2
            << "Sorry, but ebay.com only allows sub-main categories.\nPlease go back and enter a "
               "sub-main category number.\n";
        // The same category search without --completed, so the address drops LH_Complete=1.
        QTest::newRow("unknown category")
            << QStringList{"search", "--category-number", "20081"}
            << QString(CompletedCategoryAddress).remove("LH_Complete=1&")
            << "category_not_found_page.html" << 2
            << "The category number you entered was not found, please try again\n";
    }

    // The message appears once, at the start of standard error, with nothing on standard output.
    // Every logged request went to the one routed address, however many times.
    void ebayRefusesTheSearch() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, address);
        QFETCH(QString, fixture);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        server_.addRoute(PageRoute(FixtureRoute::exact(address), fixture));

        const CliResult result = cli_.run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.startsWith(message), qPrintable(result.err));
        QCOMPARE(result.err.count(message), 1);
        QCOMPARE(result.out, QString());
        const QStringList addresses = requested();
        QVERIFY(!addresses.isEmpty());
        QCOMPARE(QSet<QString>(addresses.begin(), addresses.end()), QSet<QString>{address});
    }
};

// Runs the tests under a QCoreApplication, so no GUI is needed; the moc include supplies the
// meta-object code for TestCli.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
