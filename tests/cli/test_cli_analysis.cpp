/*
 * Runs the quillory-cli hits, words, filter and convert commands through CliRunner and checks
 * their exit codes, standard output and error text. initTestCase writes two shared tables into a
 * temporary directory once: a seven-column hot items table and a nine-column one with Sold and
 * Watchers. The hits tests point the CLI's proxy at a FixtureServer. init clears its routes before
 * each test, so each test sees only the counter and item pages it adds. The assertions expect exit
 * code 0 on success, 1 when a table cannot be read or a connection fails, and 2 when an argument
 * or a table is refused.
 */
#include "cli_runner.h"
#include "search/current_listings_parser.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "tables/table_files.h"
#include "test_tables.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

// quillory-cli hits, words and filter on saved tables, hits against the
// fixture server.
namespace {
// Header line the CLI prints for a hot items table: the seven HotCaptions joined by tabs. Tests
// compare it with the first output line.
const QString CurrentHeader = "Bids\tItem #\tPrice\tBIN Price\tShipping\tTime\tItem Title";
const QStringList HotCaptions = {"Bids",     "Item #", "Price",     "BIN Price",
                                 "Shipping", "Time",   "Item Title"};
// URL prefixes the hits command requests for each item. The routes append the item number, so
// CounterPrefix + "1001" is the counter page for item 1001.
const QString CounterPrefix = "https://cgi.ebay.com/ws/eBayISAPI.dll?VICounter&item=";
const QString ItemPagePrefix = "https://www.ebay.com/itm/";

// Item Title cells hold a link whose text is the title. That text is what the words count and the
// title filters match, e.g. "Red Lamp" for item 1001.
QString Link(const QString &item, const QString &title) {
    return "<a href=\"http://www.ebay.com/itm/" + item + "\">" + title + "</a>";
}
} // namespace

class TestCliAnalysis : public QObject {
    Q_OBJECT
private:
    // Holds every table and the CLI's data home for the whole test case, so the tables written in
    // initTestCase stay readable in each test.
    QTemporaryDir dir_;
    // Answers the CLI's requests through the proxy address set in initTestCase. Each test adds its
    // routes, and init clears them.
    FixtureServer server_;
    CliRunner cli_;
    // Seven-column table: 1001 has 5 bids and ends in 30 minutes, 1002 has 6 bids, +$4.95 shipping
    // and ends in two days, 1003 has 12 bids, BIN $30, and "-" for shipping and time.
    QString hotTable_;
    QString soldTable_; // nine columns: with Sold and Watchers

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(server_.start());
        // The CLI's requests go to the fixture server's proxy address, so the routes each test
        // adds decide which pages the hits command reads.
        cli_.proxy = server_.proxyAddress();
        // Keeps the CLI's data files inside the temporary directory, which goes away with the test
        // case.
        cli_.dataHome = dir_.filePath("data");
        // Current listings as the search writes them under quillory-cli's
        // en_US locale (set below for every run).
        const LocalDateTimeFormat format{QLocale("en_US")};
        // End times are relative to the moment the table is written. 1001 ends 1800 s (30 minutes)
        // from now, so --time <60 keeps it, while 1002 ends two days on and fails that bound.
        const QDateTime now = QDateTime::currentDateTime();
        hotTable_ =
            WriteTestTable(dir_, "hot.csv",
                           {HotCaptions,
                            {"5", "1001", "$5", "-", "Free shipping",
                             format.text(now.addSecs(1800)), Link("1001", "Red Lamp")},
                            {"6", "1002", "$5.00", "-", "+$4.95 shipping",
                             format.text(now.addDays(2)), Link("1002", "red box")},
                            {"12", "1003", "$20", "$30", "-", "-", Link("1003", "Blue Box")}});
        // Sold table rows: 2001 sold 1234 with 3 watchers; 2002 has 2 bids, Sold "-" and 56
        // watchers; 2003 sold 8 with Watchers "-".
        const QStringList demand = {"Sold", "Watchers"};
        soldTable_ = WriteTestTable(
            dir_, "sold.grd",
            {HotCaptions + demand,
             {"0", "2001", "$5", "-", "-", "-", Link("2001", "Red Lamp"), "1234", "3"},
             {"2", "2002", "$5", "-", "-", "-", Link("2002", "red box"), "-", "56"},
             {"0", "2003", "$5", "-", "-", "-", Link("2003", "Blue Box"), "8", "-"}});
    }

    void init() {
        // Routes and requests left by an earlier test are dropped, so each test starts from only
        // the routes it adds itself.
        server_.clearRoutes();
        server_.clearRequests();
    }

    // The counters give 1001 seven hits and 1003 thirty. 1002's counter page holds no "vicount",
    // so its Hits stays "-". Its Sold, Watchers and Views (3, 1 and 1057) come from the item page
    // fixture.
    void hitsCountsEveryItem() {
        server_.addRoute(FixtureRoute::exact(CounterPrefix + "1001", "vicount: 7, x"));
        server_.addRoute(FixtureRoute::exact(CounterPrefix + "1002", "no counter here"));
        server_.addRoute(FixtureRoute::exact(CounterPrefix + "1003", "vicount: 30, x"));
        // The item without a counter has its item page read.
        FixtureRoute page = FixtureRoute::exact(ItemPagePrefix + "1002");
        // The item page body is served from a fixture file rather than from inline text.
        page.filePath = FixturePath("search/item_page_de.html");
        server_.addRoute(page);
        const CliResult result = cli_.run({"hits", hotTable_});
        QCOMPARE(result.exitCode, 0);
        // Output columns: 0 Hits, 1 to 7 the hot captions (2 is Item #), 8 Sold, 9 Watchers, 10
        // Views (24 h). Rows counted by their counter get "-" in the last three.
        QCOMPARE(result.lines().value(0),
                 "Hits\t" + CurrentHeader + "\tSold\tWatchers\tViews (24 h)");
        QCOMPARE(result.column(0), QStringList({"7", "-", "30"}));
        QCOMPARE(result.column(2), QStringList({"1001", "1002", "1003"}));
        QCOMPARE(result.column(8), QStringList({"-", "3", "-"}));
        QCOMPARE(result.column(9), QStringList({"-", "1", "-"}));
        QCOMPARE(result.column(10), QStringList({"-", "1057", "-"}));
    }

    // A complete run without a single counter says why every count is "-".
    void hitsWithoutAnyCounterSaySo() {
        // Prefix routes answer every item's counter and item page, so all three reads succeed but
        // none yields a count. The run still exits 0 and explains itself on standard error.
        server_.addRoute(FixtureRoute::prefix(CounterPrefix, "no counter here"));
        server_.addRoute(FixtureRoute::prefix(ItemPagePrefix, "<html><body>Lamp</body></html>"));
        const CliResult result = cli_.run({"hits", hotTable_});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.column(0), QStringList({"-", "-", "-"}));
        QVERIFY2(result.err.contains("None of the 3 listings showed a visit counter"),
                 qPrintable(result.err));
        QVERIFY2(result.err.contains("eBay shows visit counters on few listings today."),
                 qPrintable(result.err));
    }

    // The demo answers Get Hits for its own items by counter and for any
    // other item by today's item page.
    void hitsOnTheDemo() {
        QString error;
        // Loads the demo's whole route set from a file; error receives the reason if the file
        // cannot be loaded.
        QVERIFY2(server_.loadRouteFile(FixturePath("demo/routes.txt"), &error), qPrintable(error));
        const QString table = WriteTestTable(
            dir_, "demo.grd",
            {HotCaptions,
             {"14", "401000000010", "$5", "-", "-", "1h", Link("401000000010", "Pot")},
             {"3", "227439674930", "$5", "-", "-", "1h", Link("227439674930", "Lamp")}});
        // 401000000010 is counted by its counter: 40 hits and no page fields. 227439674930 has no
        // counter, so its item page supplies views 164, watchers 139 and sold 22 in columns 10, 9
        // and 8.
        const CliResult result = cli_.run({"hits", table});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.column(0), QStringList({"40", "-"}));
        QCOMPARE(result.column(10), QStringList({"-", "164"}));
        QCOMPARE(result.column(9), QStringList({"-", "139"}));
        QCOMPARE(result.column(8), QStringList({"-", "22"}));
    }

    void hitsConnectionFailureKeepsCountedRows() {
        server_.addRoute(FixtureRoute::exact(CounterPrefix + "1001", "vicount: 7, x"));
        // 1002's counter redirects to a file: URL, which the CLI does not follow. The run exits 1
        // with 1001 counted at 7 and 1002 at "-". 1003 is never printed, so the column holds two
        // values.
        server_.addRoute(FixtureRoute::redirect(CounterPrefix + "1002", "file:///etc/hostname"));
        const CliResult result = cli_.run({"hits", hotTable_});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("cgi.ebay.com sent Quillory on to an address it does not "
                                     "follow"),
                 qPrintable(result.err));
        QCOMPARE(result.column(0), QStringList({"7", "-"}));
    }

    void wordsOfHotAndHitTables() {
        // Words are lowercased, sorted and summed over titles. "box" appears in "red box" (6 bids)
        // and "Blue Box" (12), giving 18 bids over 2 occurrences = 9.00. "red" gets 5 + 6 = 11
        // bids, 11 / 2 = 5.50.
        CliResult result = cli_.run({"words", hotTable_});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines(),
                 QStringList({"Word\tOccurrences in Title\tBids Per Word\tBids/Occurrences",
                              "blue\t1\t12\t12.00", "box\t2\t18\t9.00", "lamp\t1\t5\t5.00",
                              "red\t2\t11\t5.50"}));

        // A table led by a Hits column. 1002's Bids is "x", and 1001 and 1003 have Hits "-".
        const QString hits =
            WriteTestTable(dir_, "hits.grd",
                           {QStringList{"Hits"} + HotCaptions,
                            {"-", "5", "1001", "$5", "-", "-", "1h", Link("1001", "Red Lamp")},
                            {"12", "x", "1002", "$5", "-", "-", "1h", Link("1002", "red box")},
                            {"-", "2", "1003", "$5", "-", "-", "1h", Link("1003", "vase")}});
        result = cli_.run({"words", hits, "--hits"});
        QCOMPARE(result.exitCode, 0);
        // The lines are the header, then box, lamp, red and vase. red has bids 5 from "Red Lamp"
        // only, since "x" adds nothing, over 2 occurrences = 2.50, and hits 12 from "red box" over
        // 2 = 6.00.
        QCOMPARE(result.lines().value(3), QString("red\t2\t5\t2.50\t12\t6.00"));
        // Hits "-" only: no ratio either.
        QCOMPARE(result.lines().value(4), QString("vase\t1\t2\t2.00\t-\t-"));

        // A Hits table needs --hits, and --hits needs a Hits table; either mismatch exits 2.
        result = cli_.run({"words", hits});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("--hits"));
        result = cli_.run({"words", hotTable_, "--hits"});
        QCOMPARE(result.exitCode, 2);
    }

    // A hit counts table of today weighs the words by the item pages' views too.
    void wordsWeighedByViews() {
        // Red Lamp and red box carry views 164 and 36 but no hits; vase carries 9 hits but no
        // views.
        const QString hits = WriteTestTable(
            dir_, "views.grd",
            {QStringList{"Hits"} + HotCaptions + QStringList({"Sold", "Watchers", "Views (24 h)"}),
             {"-", "5", "1001", "$5", "-", "-", "1h", Link("1001", "Red Lamp"), "1", "2", "164"},
             {"-", "1", "1002", "$5", "-", "-", "1h", Link("1002", "red box"), "-", "-", "36"},
             {"9", "2", "1003", "$5", "-", "-", "1h", Link("1003", "vase"), "-", "-", "-"}});
        CliResult result = cli_.run({"words", hits, "--hits", "--views"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines().value(0),
                 QString("Word\tOccurrences in Title\tBids Per Word\t"
                         "Bids/Occurrences\tHits Per Word\tHits/"
                         "Occurrences\tViews Per Word\tViews/Occurrences"));
        // red: bids 5 + 1 = 6, over 2 = 3.00. Hits is "-" on both of its rows, so there is no sum
        // or ratio. Views 164 + 36 = 200, over 2 = 100.00.
        QCOMPARE(result.lines().value(3), QString("red\t2\t6\t3.00\t-\t-\t200\t100.00"));
        QCOMPARE(result.lines().value(4), QString("vase\t1\t2\t2.00\t9\t9.00\t-\t-"));

        // A table without views cannot be weighed by them.
        result = cli_.run({"words", soldTable_, "--views"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("This table has no Views (24 h) column"),
                 qPrintable(result.err));
    }

    // Each row gives options and the Item # values kept, in table order. --price =5 keeps 1001's
    // "$5" but not 1002's "$5.00". --time <60 keeps only the row ending in 30 minutes, and 1003's
    // "-" time fails. --title-all with --match-case needs both words in lowercase, so "Blue Box"
    // fails. In the last row, 1002 fails shipping <1 with 4.95, while 1003 with "-" shipping is
    // kept.
    void filterRows_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("bids > 5 drops 5")
            << QStringList{"--bids", ">5"} << QStringList{"1002", "1003"};
        QTest::newRow("price = as text") << QStringList{"--price", "=5"} << QStringList{"1001"};
        QTest::newRow("time within the hour")
            << QStringList{"--time", "<60"} << QStringList{"1001"};
        QTest::newRow("title any")
            << QStringList{"--title-any", "lamp blue"} << QStringList{"1001", "1003"};
        QTest::newRow("title all with case")
            << QStringList{"--title-all", "red box", "--match-case"} << QStringList{"1002"};
        QTest::newRow("two rows") << QStringList{"--bids", ">5", "--shipping", "<1"}
                                  << QStringList{"1003"};
    }

    // Column 1 of the output is Item #, and the header line is printed as it stands in the table.
    void filterRows() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, items);
        const CliResult result = cli_.run(QStringList{"filter", hotTable_} + options);
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines().value(0), CurrentHeader);
        QCOMPARE(result.column(1), items);
    }

    void filterNoMatchPrintsHeaderOnly() {
        // No row matches, yet the header is still printed and the exit code is 0.
        const CliResult result = cli_.run({"filter", hotTable_, "--title-exact", "zzz"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines(), QStringList({CurrentHeader}));
    }

    // --sold >100 keeps 2001's 1234 and drops 2002's "-". --watchers <10 keeps 2001's 3 and drops
    // 2003's "-". Every condition given must hold, so 2003 fails watchers >1 and 2001 fails
    // watchers >50.
    void filterDemand_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("items");
        // "-" passes no condition on its column.
        QTest::newRow("sold > 100") << QStringList{"--sold", ">100"} << QStringList{"2001"};
        QTest::newRow("sold < 100") << QStringList{"--sold", "<100"} << QStringList{"2003"};
        QTest::newRow("watchers < 10") << QStringList{"--watchers", "<10"} << QStringList{"2001"};
        QTest::newRow("watchers = 56") << QStringList{"--watchers", "=56"} << QStringList{"2002"};
        QTest::newRow("sold and watchers")
            << QStringList{"--sold", ">5", "--watchers", ">1"} << QStringList{"2001"};
        QTest::newRow("bids and watchers")
            << QStringList{"--bids", ">1", "--watchers", ">50"} << QStringList{"2002"};
    }

    void filterDemand() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, items);
        const CliResult result = cli_.run(QStringList{"filter", soldTable_} + options);
        QCOMPARE(result.exitCode, 0);
        // Output keeps all nine columns, the demand captions included.
        QCOMPARE(result.lines().value(0), CurrentHeader + "\tSold\tWatchers");
        QCOMPARE(result.column(1), items);
    }

    // A table of seven columns (an older save) has no demand columns: one
    // clear message, nothing printed.
    void filterDemandOnOldTable_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        QTest::newRow("sold") << QStringList{"--sold", ">5"}
                              << "This table has no Sold column: tables saved before it was "
                                 "added do not hold it.";
        QTest::newRow("watchers beside bids")
            << QStringList{"--bids", ">1", "--watchers", "<5"}
            << "This table has no Watchers column: tables saved before it was added do not "
               "hold it.";
    }

    void filterDemandOnOldTable() {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        // The refusal comes before any row is printed, so standard output is empty and the trimmed
        // error is exactly the message.
        const CliResult result = cli_.run(QStringList{"filter", hotTable_} + options);
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.err.trimmed(), message);
        QCOMPARE(result.out, QString());
    }

    void wordsBySold() {
        // Sold sums skip "-", but that row's occurrence still counts. red is in "Red Lamp" (sold
        // 1234) and "red box" (sold "-"), so 1234 / 2 = 617.00. box gets only Blue Box's 8, 8 / 2
        // = 4.00.
        CliResult result = cli_.run({"words", soldTable_, "--sold"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines(),
                 QStringList({"Word\tOccurrences in Title\tBids Per Word\tBids/Occurrences\tSold "
                              "Per Word\tSold/Occurrences",
                              "blue\t1\t0\t0.00\t8\t8.00", "box\t2\t2\t1.00\t8\t4.00",
                              "lamp\t1\t0\t0.00\t1234\t1234.00", "red\t2\t2\t1.00\t1234\t617.00"}));
        // The same table without --sold counts as before.
        result = cli_.run({"words", soldTable_});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.lines().value(0),
                 QString("Word\tOccurrences in Title\tBids Per Word\tBids/Occurrences"));
        // A table without a Sold column says so.
        result = cli_.run({"words", hotTable_, "--sold"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("This table has no Sold column"), qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }

    // A nine-column table goes through convert and back unchanged, and the
    // copy filters as the original does.
    void convertNineColumnTable() {
        const QString csv = dir_.filePath("sold_copy.csv");
        const QString grd = dir_.filePath("sold_copy.grd");
        // The .grd goes to .csv and back to .grd. The read-back keeps nine columns and the same
        // rows, and the CSV in between filters like the original: Sold >100 keeps 2001.
        QCOMPARE(cli_.run({"convert", soldTable_, csv}).exitCode, 0);
        QCOMPARE(cli_.run({"convert", csv, grd}).exitCode, 0);
        const TableFileRead original = ReadTableFile(soldTable_, TableFileType::Grd);
        const TableFileRead copy = ReadTableFile(grd, TableFileType::Grd);
        QCOMPARE(copy.status, ReadStatus::Ok);
        QCOMPARE(copy.content.cols, 9);
        QCOMPARE(copy.content.rows, original.content.rows);
        const CliResult result = cli_.run({"filter", csv, "--sold", ">100"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.column(1), QStringList{"2001"});
    }

    // Each row pairs options with text the error must contain. Refused are: ">" with no number,
    // words after the amount, 1e400 (beyond a double's range), a blank value, 1.5 watchers, --bids
    // or --sold without an operator, minutes given as words, two title options at once, and an
    // output name with another extension.
    void filterRefusals_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("message");
        // The options there are, not the window's check boxes.
        QTest::newRow("nothing") << QStringList()
                                 << "Give at least one condition: --bids, --sold, --watchers, "
                                    "--price, --bin, --shipping or --time (such as '>5'),\n"
                                    "--title-any, --title-all or --title-exact with words,\nor "
                                    "--condition, --seller, --feedback, --feedback-count, "
                                    "--offer-accepted or --free-delivery.";
        QTest::newRow("only --match-case")
            << QStringList{"--match-case"} << "Give at least one condition: --bids";
        QTest::newRow("empty value")
            << QStringList{"--bids", ">"} << "Please enter a value for Bids.";
        QTest::newRow("words after the amount")
            << QStringList{"--price", "<5,5 each"}
            << "Please enter an amount, for example: 25, 25.50, $25";
        QTest::newRow("overflow") << QStringList{"--bin", ">1e400"}
                                  << "Oops, you entered an invalid entry for the Buy It Now (BIN) "
                                     "price.";
        QTest::newRow("blank") << QStringList{"--shipping", "< "}
                               << "Oops, you entered an invalid entry for Shipping price.";
        QTest::newRow("empty title") << QStringList{"--title-any", ""}
                                     << "Please enter enter at least one keyword to filter by "
                                        "title.";
        QTest::newRow("no operator") << QStringList{"--bids", "5"} << "--bids takes an operator";
        QTest::newRow("sold without operator")
            << QStringList{"--sold", "5"} << "--sold takes an operator";
        QTest::newRow("watchers not whole") << QStringList{"--watchers", ">1.5"}
                                            << "Oops, you entered an invalid entry for Watchers.";
        QTest::newRow("time not minutes")
            << QStringList{"--time", "<1 hour"} << "--time takes whole minutes";
        QTest::newRow("two title options")
            << QStringList{"--title-any", "a", "--title-all", "b"} << "Give only one of";
        QTest::newRow("bad output")
            << QStringList{"--bids", ">1", "--output", "x.doc"} << "The output file must end in";
    }

    // The market rows on a table with the market columns.
    void filterMarketRows_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("items");
        // "used" matches 3002's Pre-Owned. --seller matches part of a name, so "shop" keeps
        // lampshop and boxshop. --feedback 99 keeps 99.5 but not 98.1 or 97.0. --feedback-count 50
        // keeps 120 and 60 but not 5. --price >$15 accepts the dollar sign and keeps $20.00.
        QTest::newRow("condition") << QStringList{"--condition", "used"} << QStringList{"3002"};
        QTest::newRow("open box, quoted")
            << QStringList{"--condition", "Open box"} << QStringList{"3003"};
        QTest::newRow("seller") << QStringList{"--seller", "shop"} << QStringList{"3001", "3003"};
        QTest::newRow("feedback") << QStringList{"--feedback", "99"} << QStringList{"3001"};
        QTest::newRow("ratings") << QStringList{"--feedback-count", "50"}
                                 << QStringList{"3001", "3002"};
        QTest::newRow("offer accepted") << QStringList{"--offer-accepted"} << QStringList{"3002"};
        QTest::newRow("free delivery")
            << QStringList{"--free-delivery"} << QStringList{"3001", "3003"};
        QTest::newRow("amount with its sign")
            << QStringList{"--price", ">$15"} << QStringList{"3002"};
    }
    void filterMarketRows() {
        QFETCH(QStringList, options);
        QFETCH(QStringList, items);
        // Fifteen captions: the nine of the sold table plus Condition, Seller, Feedback, Feedback
        // Count, Location and Offer. The file is written again for every data row.
        QStringList captions = HotCaptions;
        captions << "Sold"
                 << "Watchers"
                 << "Condition"
                 << "Seller"
                 << "Feedback"
                 << "Feedback Count"
                 << "Location"
                 << "Offer";
        const QString table = WriteTestTable(
            dir_, "market.csv",
            {captions,
             {"0", "3001", "$10.00", "-", "Free delivery", "1d", "<a href=\"x\">Lamp</a>", "-", "-",
              "New", "lampshop", "99.5", "120", "United States", "-"},
             {"2", "3002", "$20.00", "-", "+$4.00 delivery", "2d", "<a href=\"x\">Lamp</a>", "-",
              "-", "Pre-Owned", "oldies", "98.1", "60", "China", "Offer accepted"},
             {"1", "3003", "$12.00", "-", "Free delivery", "3d", "<a href=\"x\">Lamp</a>", "-", "-",
              "Open box", "boxshop", "97.0", "5", "United States", "Best Offer"}});
        const CliResult result = cli_.run(QStringList{"filter", table} + options);
        // Shows the CLI's error text when the exit code is not 0.
        QVERIFY2(result.exitCode == 0, qPrintable(result.err));
        QCOMPARE(result.column(1), items);
    }

    void filterRefusesOtherTables() {
        // A table whose captions are not hot items captions is refused with exit 2 and no output;
        // so is a --condition value outside the listed classes.
        const QString words =
            WriteTestTable(dir_, "words.csv", {{"Word", "Count", "Bids"}, {"lamp", "3", "5"}});
        const CliResult result = cli_.run({"filter", words, "--bids", ">1"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("The filter works on hot items tables only"),
                 qPrintable(result.err));
        QCOMPARE(result.out, QString());
        const CliResult badClass = cli_.run({"filter", hotTable_, "--condition", "mint"});
        QCOMPARE(badClass.exitCode, 2);
        QVERIFY2(badClass.err.contains("--condition takes New, Used"), qPrintable(badClass.err));
    }

    void filterRefusals() {
        QFETCH(QStringList, options);
        QFETCH(QString, message);
        const CliResult result = cli_.run(QStringList{"filter", hotTable_} + options);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }

    void filterWritesOutputFile() {
        const QString out = dir_.filePath("kept.csv");
        // With --output the kept rows go to the file and standard output stays empty.
        const CliResult result = cli_.run({"filter", hotTable_, "--bids", ">5", "--output", out});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString());
        const TableFileRead read = ReadTableFile(out, TableFileType::Csv);
        QCOMPARE(read.status, ReadStatus::Ok);
        // The file holds the header plus 1002 and 1003 (6 and 12 bids): three rows, with 1002 at
        // index 1.
        QCOMPARE(read.content.rows.size(), 3);
        QCOMPARE(read.content.rows[1].value(1), QString("1002"));
    }

    void unreadableTables() {
        // A missing file exits 1 with some error text. A name not ending in .csv or .grd is
        // refused with exit 2.
        CliResult result = cli_.run({"filter", dir_.filePath("missing.csv"), "--bids", ">1"});
        QCOMPARE(result.exitCode, 1);
        QVERIFY(!result.err.isEmpty());
        result = cli_.run({"words", dir_.filePath("table.txt")});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("TABLE must be a .csv or .grd file."));
    }
};

// Runs the test class with a QCoreApplication, with no GUI application object.
QTEST_GUILESS_MAIN(TestCliAnalysis)
#include "test_cli_analysis.moc"
