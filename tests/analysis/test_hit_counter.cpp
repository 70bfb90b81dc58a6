/*
 * Tests the hit count run end to end against a local fixture server. Each test fills a hot items
 * grid, registers canned counter pages and item pages, calls RunHitCount through run(), and then
 * checks the hits grid, the requests made, the dialogs shown, the progress texts and the busy
 * callbacks. init rebuilds the fetcher, the status panels and both grids before every test, and
 * cleanup drops the fetcher before the panels. Data-driven tests also cover ReadHitCount, which
 * pulls the count from a counter page's text, and ItemSite, which picks an item's site from the
 * link in its cell.
 */
#include "analysis/hit_counter.h"
#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// Builds the anchor markup that a hot table's title cell holds. The shown text is the title, and
// ItemSite reads the site from the href host only.
QString Link(const QString &address, const QString &title) {
    return "<a href=\"" + address + "\">" + title + "</a>";
}

// The counter-page address for an item on a site, normalized by the fixture server so that it
// serves as a route key and compares equal with the entries from requested().
QString Counter(const QString &site, const QString &item) {
    return FixtureServer::normalizedAddress("https://cgi." + site +
                                            "/ws/eBayISAPI.dll?VICounter&item=" + item);
}

// A page whose script holds "vicount: N,". ReadHitCount turns it into N, so CounterPage("20")
// gives a hits cell of "20".
QByteArray CounterPage(const QString &count) {
    return "<html><script>var vicount: " + count.toUtf8() + ", x=1;</script></html>";
}

QString ItemPageAddress(const QString &site, const QString &item) {
    return FixtureServer::normalizedAddress("https://www." + site + "/itm/" + item);
}

// An item page of today's form that shows no interest in its item.
const QByteArray PlainItemPage =
    "<!DOCTYPE html><html lang=en><head><title>Lamp | eBay</title></head><body><div "
    "class=\"vim x-item-title\"><h1 class=x-item-title__mainTitle><span "
    "class=ux-textspans>Lamp</span></h1></div></body></html>";

// Serves the item page from a fixture file under search/ instead of an inline body.
FixtureRoute ItemPageRoute(const QString &site, const QString &item, const QString &fixture) {
    FixtureRoute route = FixtureRoute::exact(ItemPageAddress(site, item));
    route.filePath = FixturePath("search/" + fixture);
    return route;
}

// Snapshot of every row, header row 0 included, so a test can compare a table before and after a
// run.
QList<QStringList> Rows(const Grid &table) {
    QList<QStringList> rows;
    for (int r = 0; r < table.rows(); ++r)
        rows.append(table.row(r));
    return rows;
}

// The hit counts table's captions for a hot items table of current listings.
QStringList CurrentHitCaptions() {
    // "Hits" comes first, so every hot column sits one place to the right in the hits table, and
    // the last column holds the views of the last day.
    return QStringList{"Hits"} + HotHeaders(ListingKind::Current) + QStringList{"Views (24 h)"};
}
} // namespace

// The members are shared by all tests and reset in init: server_ serves routes and logs requests,
// busy_ logs each busy callback from run(), and progressTexts_ logs every change of the progress
// panel in order.
class TestHitCounter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readHitCount_data();
    void readHitCount();
    void itemSite_data();
    void itemSite();

    void countsEveryItemInOrder();
    void itemsWithoutCounterGiveDash();
    void itemPagesGiveViewsWatchersAndSold();
    void itemPagesOfACompletedTable();
    void itemPagesRunInFlight();
    void itemPageFailureLeavesHotTable_data();
    void itemPageFailureLeavesHotTable();
    void unreachableCounterEndsRunWithPartialTable();
    void browserCheckEndsRunWithPartialTable();
    void abortAfterThreeItems();
    void sortingPutsDashFirst();
    void emptyHotTable();
    void declinedKeepsCounts();
    void itemCountText();

private:
    HitCountOutcome run();
    void fillHot(int items);
    QStringList requested() const;

    FixtureServer server_;
    QTemporaryDir dataDir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    Grid hot_;
    Grid hits_;
    QList<bool> busy_;
    QStringList progressTexts_;
};

// The server starts once for the whole test case. Its routes and request log are cleared in init
// before each test.
void TestHitCounter::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dataDir_.isValid());
}

void TestHitCounter::init() {
    // Called before the fetcher is built below, so each new fetcher is created after the fixture
    // server is set as proxy.
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    dialogs_.answers.clear();
    busy_.clear();
    progressTexts_.clear();
    // A new fetcher per test, with its cookie file in the temporary data directory.
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dataDir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    status_ = std::make_unique<StatusPanels>(HitPanelCount);
    // Records only the progress panel's texts, so tests can compare the whole sequence of texts a
    // run shows.
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == HitPanelProgress)
            progressTexts_.append(status_->text(panel));
    });
    SetHitGrid(hits_, *status_);
    // hotStatus is local and exists only so SetHotGrid can set up hot_ as a table of current
    // listings. Tests of ended listings call SetHotGrid again.
    StatusPanels hotStatus(HotPanelCount);
    SetHotGrid(hot_, hotStatus, ListingKind::Current);
}

void TestHitCounter::cleanup() {
    // Dropping status_ also removes every connection a test made to its textChanged signal,
    // including ones whose lambdas capture test locals.
    fetcher_.reset();
    status_.reset();
}

HitCountOutcome TestHitCounter::run() {
    // The busy callback appends each state it gets. A run that starts logs true then false, and a
    // run that stops before starting logs nothing.
    HitCountContext ctx{*fetcher_, dialogs_, abort_, *status_,
                        [this](bool busy) { busy_.append(busy); }};
    return RunHitCount(hot_, hits_, ctx);
}

// Items 1001, 1002, ... on the US site with a counter page showing 10, 20, ...
void TestHitCounter::fillHot(int items) {
    // Row i holds the index i, item 1000+i, a price, two "-" cells, "1h" and the title link. Its
    // counter page shows 10*i, so item 1002 shows 20. Calling this again appends rows from item
    // 1001 once more.
    for (int i = 1; i <= items; ++i) {
        const QString item = QString::number(1000 + i);
        hot_.appendDataRow({QString::number(i), item, "$1", "-", "-", "1h",
                            Link("http://www.ebay.com/itm/" + item, "Lamp " + item)});
        server_.addRoute(
            FixtureRoute::exact(Counter(SiteUS, item), CounterPage(QString::number(10 * i))));
    }
}

// Addresses in the order the server received them, from every request since the last
// clearRequests.
QStringList TestHitCounter::requested() const {
    QStringList addresses;
    for (const FixtureRequest &request : server_.requests())
        addresses.append(request.address);
    return addresses;
}

void TestHitCounter::readHitCount_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("count");
    QTest::newRow("plain") << "x vicount: 1234, y"
                           << "1234";
    QTest::newRow("any case") << "x VICount : 77 ,y"
                              << "77";
    // A quoted number is not read, so the JSON form gives "-".
    QTest::newRow("quoted number") << "{\"vicount\":\"1234\",\"a\":1}"
                                   << "-";
    QTest::newRow("no comma after") << "vicount: 5"
                                    << "5";
    // The number after a colon is read even without the word vicount.
    QTest::newRow("no vicount number") << "a: 12, b"
                                       << "12";
    QTest::newRow("no vicount text") << "<html>a:b, c</html>"
                                     << "-";
    // Only whole numbers count, so 1.5 gives "-".
    QTest::newRow("not whole") << "vicount: 1.5, x"
                               << "-";
    QTest::newRow("empty page") << ""
                                << "-";
    // A number too large to read gives "-" and not a clipped value.
    QTest::newRow("out of range") << "vicount: 99999999999,"
                                  << "-";
}

void TestHitCounter::readHitCount() {
    QFETCH(QString, page);
    QFETCH(QString, count);
    QCOMPARE(ReadHitCount(page), count);
}

void TestHitCounter::itemSite_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("site");
    // An ebay.com.au link must give the Australian site, even though its host contains ebay.com.
    QTest::newRow("au before us") << Link("http://www.ebay.com.au/itm/1", "x") << SiteAU;
    QTest::newRow("uk") << Link("http://www.EBAY.co.uk/itm/1", "x") << SiteUK;
    QTest::newRow("ca") << Link("http://www.ebay.ca/itm/1", "x") << SiteCA;
    QTest::newRow("us") << Link("http://www.ebay.com/itm/1", "x") << SiteUS;
    // A host that is no known site falls back to the US site.
    QTest::newRow("no site") << Link("http://example.org/1", "x") << SiteUS;
    // Only the href host decides, so site names in the title or the path are ignored.
    QTest::newRow("title names a site")
        << Link("http://www.ebay.com/itm/1", "Bought on ebay.co.uk") << SiteUS;
    QTest::newRow("site in the path")
        << Link("http://www.ebay.com/itm/ebay.ca-lamp", "x") << SiteUS;
    // A cell without a link gives the US site.
    QTest::newRow("no link") << "Lamp from ebay.com.au" << SiteUS;
    QTest::newRow("Germany") << Link("https://www.ebay.de/itm/1", "x") << "ebay.de";
    QTest::newRow("Singapore, not the US")
        << Link("https://www.ebay.com.sg/itm/1", "x") << "ebay.com.sg";
    QTest::newRow("Belgium in Dutch")
        << Link("https://www.benl.ebay.be/itm/1", "x") << "benl.ebay.be";
}

void TestHitCounter::itemSite() {
    QFETCH(QString, cell);
    QFETCH(QString, site);
    QCOMPARE(ItemSite(cell), site);
}

void TestHitCounter::countsEveryItemInOrder() {
    fillHot(2);
    // An Australian item: its counter request goes to the Australian counter address, and it is
    // still asked for in table order, third.
    hot_.appendDataRow({"7", "3003", "$2", "-", "-", "2h",
                        Link("http://www.ebay.com.au/itm/3003", "Australian lamp")});
    server_.addRoute(FixtureRoute::exact(Counter(SiteAU, "3003"), CounterPage("5")));
    QCOMPARE(run(), HitCountOutcome::Done);

    QCOMPARE(requested(), QStringList({Counter(SiteUS, "1001"), Counter(SiteUS, "1002"),
                                       Counter(SiteAU, "3003")}));
    QCOMPARE(hits_.row(0), CurrentHitCaptions());
    // HitCaptions derives the same captions from the hot table's header row.
    QCOMPARE(HitCaptions(hot_.row(0)), CurrentHitCaptions());
    QCOMPARE(hits_.rows(), 4);
    // Column 0 holds each counter value in the order of the hot rows.
    QCOMPARE(hits_.column(0).mid(1), QStringList({"10", "20", "5"}));
    // Items with a counter need no item page: their views stay "-".
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(hits_.row(r).mid(1), hot_.row(r) + QStringList{"-"});
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(busy_, QList<bool>({true, false}));
    // One text per counter page, then "Done". The count in "of 3" is the number of hot items.
    QCOMPARE(progressTexts_, QStringList({"Processing Page 1 of 3", "Processing Page 2 of 3",
                                          "Processing Page 3 of 3", "Done"}));
    QVERIFY(status_->text(HitPanelTime).startsWith("Processing Time: "));
    // The progress position ends at the number of pages read, and the bar is hidden once the run
    // ends.
    QCOMPARE(status_->progressPosition(), 3);
    QVERIFY(!status_->progressVisible());
}

// Today most listings show no counter: the run ends normally with "-" cells,
// and says why rather than a bare "Done".
void TestHitCounter::itemsWithoutCounterGiveDash() {
    fillHot(3);
    // Drops the counter routes from fillHot, so each item gets a page below that shows no counter.
    server_.clearRoutes();
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1001"), "<html>No counter</html>"));
    // A quoted count is not read here either, as in the ReadHitCount rows.
    server_.addRoute(
        FixtureRoute::exact(Counter(SiteUS, "1002"), "{\"vicount\":\"1234\",\"views\":1}"));
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1003"), "<html>Not found</html>"));
    // Their item pages show no interest either.
    for (const QString item : {"1001", "1002", "1003"})
        server_.addRoute(FixtureRoute::exact(ItemPageAddress(SiteUS, item), PlainItemPage));
    QCOMPARE(run(), HitCountOutcome::Done);
    QCOMPARE(hits_.column(0).mid(1), QStringList({"-", "-", "-"}));
    // The three requests after the three counter requests are the item pages.
    QCOMPARE(requested().mid(3).size(), 3);
    QCOMPARE(dialogs_.texts(),
             QStringList({"None of the 3 listings showed a visit counter, so their hit counts "
                          "are \"-\".\r\neBay shows visit counters on few listings today."}));
    QCOMPARE(dialogs_.messages.first().icon, ScriptedDialogs::Icon::Information);
    QCOMPARE(status_->text(HitPanelProgress), QString("Done: no visit counters shown"));
    QCOMPARE(busy_, QList<bool>({true, false}));
}

// Items without a counter get their item pages read: views of the last day,
// and watchers and sold in place of the card's where the page shows them.
// The hot items table gets the page's watchers and sold too.
void TestHitCounter::itemPagesGiveViewsWatchersAndSold() {
    fillHot(4);
    // Sets sold to r and watchers to 10+r, so any card value that survives the run can be told
    // apart from a page value.
    for (int r = 1; r <= 4; ++r) {
        hot_.setCell(ColSold, r, QString::number(r));
        hot_.setCell(ColWatchers, r, QString::number(10 + r));
    }
    server_.clearRoutes();
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1001"), CounterPage("10")));
    for (const QString item : {"1002", "1003", "1004"})
        server_.addRoute(FixtureRoute::exact(Counter(SiteUS, item), "<html>No counter</html>"));
    server_.addRoute(ItemPageRoute(SiteUS, "1002", "item_page_en.html"));
    server_.addRoute(ItemPageRoute(SiteUS, "1003", "item_page_de.html"));
    server_.addRoute(FixtureRoute::exact(ItemPageAddress(SiteUS, "1004"), PlainItemPage));
    const QList<QStringList> hotBefore = Rows(hot_);
    QCOMPARE(run(), HitCountOutcome::Done);

    QCOMPARE(requested().mid(0, 4),
             QStringList({Counter(SiteUS, "1001"), Counter(SiteUS, "1002"), Counter(SiteUS, "1003"),
                          Counter(SiteUS, "1004")}));
    // Item pages may arrive in any order, so their addresses are sorted before the comparison.
    QStringList pages = requested().mid(4);
    pages.sort();
    QCOMPARE(pages, QStringList({ItemPageAddress(SiteUS, "1002"), ItemPageAddress(SiteUS, "1003"),
                                 ItemPageAddress(SiteUS, "1004")}));
    QCOMPARE(hits_.row(0), CurrentHitCaptions());
    // +1 because "Hits" precedes the hot columns.
    const int sold = ColSold + 1;
    const int watchers = ColWatchers + 1;
    const int views = int(CurrentHitCaptions().size()) - 1;
    QCOMPARE(hits_.column(0).mid(1), QStringList({"10", "-", "-", "-"}));
    // Only items without a counter get views, and only from pages that show them: 1004's plain
    // page gives "-".
    QCOMPARE(hits_.column(views).mid(1), QStringList({"-", "164", "1057", "-"}));
    // 1001 keeps the card's 11 because its counter made an item page needless, and 1004 keeps 14
    // because its page shows nothing.
    QCOMPARE(hits_.column(watchers).mid(1), QStringList({"11", "139", "1", "14"}));
    QCOMPARE(hits_.column(sold).mid(1), QStringList({"1", "22", "3", "4"}));
    // The rest of each row is the hot item's.
    for (int r = 1; r <= 4; ++r)
        QCOMPARE(hits_.row(r).mid(1, ColSold), hotBefore[r].mid(0, ColSold));
    // The hot table takes the same watchers and sold values as the hits table.
    QCOMPARE(hot_.column(ColWatchers).mid(1), QStringList({"11", "139", "1", "14"}));
    QCOMPARE(hot_.column(ColSold).mid(1), QStringList({"1", "22", "3", "4"}));
    QVERIFY(dialogs_.messages.isEmpty());
    // The item page phase follows all counter pages, with its own count of 3 pages.
    QCOMPARE(
        progressTexts_,
        QStringList({"Processing Page 1 of 4", "Processing Page 2 of 4", "Processing Page 3 of 4",
                     "Processing Page 4 of 4", "Processing Item Page 1 of 3",
                     "Processing Item Page 2 of 3", "Processing Item Page 3 of 3", "Done"}));
    // The position ends at 3 because the last phase read three item pages.
    QCOMPARE(status_->progressPosition(), 3);
    QCOMPARE(busy_, QList<bool>({true, false}));
}

// A table of ended listings has no Sold or Watchers column: the hit counts
// table adds them for what the item pages show.
void TestHitCounter::itemPagesOfACompletedTable() {
    StatusPanels hotStatus(HotPanelCount);
    // Sets up hot_ as a table of ended listings, which has no Sold or Watchers column.
    SetHotGrid(hot_, hotStatus, ListingKind::Completed);
    hot_.appendDataRow(
        {"3", "2002", "$9", "-", "-", "Jul 4", Link("https://www.ebay.co.uk/itm/2002", "Fonte")});
    // An empty counter page sends the item on to its item page.
    server_.addRoute(FixtureRoute::exact(Counter(SiteUK, "2002"), "<html></html>"));
    server_.addRoute(ItemPageRoute(SiteUK, "2002", "item_page_fr.html"));
    const QList<QStringList> hotBefore = Rows(hot_);
    QCOMPARE(run(), HitCountOutcome::Done);
    QCOMPARE(hits_.row(0), QStringList{"Hits"} + HotHeaders(ListingKind::Completed) +
                               QStringList({"Sold", "Watchers", "Views (24 h)"}));
    // The page gives sold 5 and watchers 12 but no views, so the last cell is "-".
    QCOMPARE(hits_.row(1), QStringList{"-"} + hotBefore[1] + QStringList({"5", "12", "-"}));
    // The ended-listings table has no column for these values, so it stays as it was.
    QCOMPARE(hot_.row(1), hotBefore[1]);
    QVERIFY(dialogs_.messages.isEmpty());
}

// Several item pages are on their way at once: by the time the first has
// come (slowly), every later one has been asked for.
void TestHitCounter::itemPagesRunInFlight() {
    fillHot(3);
    server_.clearRoutes();
    QStringList asked;
    for (const QString item : {"1001", "1002", "1003"}) {
        server_.addRoute(FixtureRoute::exact(Counter(SiteUS, item), "<html></html>"));
        FixtureRoute page = ItemPageRoute(SiteUS, item, "item_page_en.html");
        // Serves each page in 1024-byte pieces, 250 ms apart, so a page takes long enough to
        // arrive that later requests can be seen before it ends.
        page.chunkSize = 1024;
        page.chunkDelayMs = 250;
        server_.addRoute(page);
        asked.append(ItemPageAddress(SiteUS, item));
    }
    QStringList seenAtSecond;
    // Captures seenAtSecond by reference. mid(3) skips the three counter requests and keeps the
    // item page requests made by the time the second item page is shown.
    connect(status_.get(), &StatusPanels::textChanged, this, [&](int panel) {
        if (panel == HitPanelProgress && status_->text(panel) == "Processing Item Page 2 of 3")
            seenAtSecond = requested().mid(3);
    });
    QCOMPARE(run(), HitCountOutcome::Done);
    seenAtSecond.sort();
    QCOMPARE(seenAtSecond, asked);
    QCOMPARE(hits_.column(int(CurrentHitCaptions().size()) - 1).mid(1),
             QStringList({"164", "164", "164"}));
}

void TestHitCounter::itemPageFailureLeavesHotTable_data() {
    QTest::addColumn<QString>("failure"); // "404", "check" or "abort"
    // The outcome is stored as int so the enum fits a test column, and it is cast back for the
    // comparison.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("404") << "404" << int(HitCountOutcome::ConnectionFailed)
                         << "Failed: error from eBay"
                         << QStringList("eBay answered 404 Not Found for www.ebay.com.");
    QTest::newRow("browser check")
        << "check" << int(HitCountOutcome::BrowserCheck) << "Stopped: eBay's browser check"
        << QStringList("eBay wants to check this browser before it shows the visit counters of "
                       "www.ebay.com, so the hit count stopped. Search once on the Hot Items page, "
                       "finish the check in the browser window that opens, then get the hits "
                       "again.");
    QTest::newRow("abort") << "abort" << int(HitCountOutcome::Aborted) << "Stopped"
                           << QStringList();
}

// A run that does not complete writes nothing into the hot items table.
void TestHitCounter::itemPageFailureLeavesHotTable() {
    QFETCH(QString, failure);
    QFETCH(int, outcome);
    QFETCH(QString, status);
    QFETCH(QStringList, messages);
    fillHot(2);
    server_.clearRoutes();
    for (const QString item : {"1001", "1002"})
        server_.addRoute(FixtureRoute::exact(Counter(SiteUS, item), "<html></html>"));
    server_.addRoute(ItemPageRoute(SiteUS, "1001", "item_page_en.html"));
    // The check fixture takes the place of the second item page, and the other cases start from a
    // normal page.
    FixtureRoute second = failure == "check" ? ItemPageRoute(SiteUS, "1002", "bot_check_page.html")
                                             : ItemPageRoute(SiteUS, "1002", "item_page_de.html");
    if (failure == "404") {
        second.status = 404;
        // With the file path cleared, the 404 answer carries the inline body.
        second.filePath.clear();
        second.body = "<html>Not found</html>";
    }
    server_.addRoute(second);
    if (failure == "abort") {
        connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
            // Requests the stop from a zero-delay timer, so it is handled the next time the run
            // processes events, while the second item page is under way.
            if (panel == HitPanelProgress && status_->text(panel) == "Processing Item Page 2 of 2")
                QTimer::singleShot(0, this, [this] { abort_.requestStop(); });
        });
    }
    const QList<QStringList> hotBefore = Rows(hot_);
    QCOMPARE(int(run()), outcome);
    // Both data rows of the hot table must be unchanged after a failed or stopped run, even though
    // the first page had been read.
    QCOMPARE(hot_.row(1), hotBefore[1]);
    QCOMPARE(hot_.row(2), hotBefore[2]);
    QCOMPARE(dialogs_.texts(), messages);
    QCOMPARE(status_->text(HitPanelProgress), status);
    // The first item page was read before the run stopped.
    QCOMPARE(hits_.cell(int(CurrentHitCaptions().size()) - 1, 1), QString("164"));
    QCOMPARE(busy_, QList<bool>({true, false}));
}

void TestHitCounter::unreachableCounterEndsRunWithPartialTable() {
    fillHot(4);
    server_.clearRoutes();
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1001"), CounterPage("10")));
    // Redirects the second counter request to a file: address, which the fetcher does not follow.
    server_.addRoute(FixtureRoute::redirect(Counter(SiteUS, "1002"), "file:///etc/hostname"));
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1003"), CounterPage("30")));
    QCOMPARE(run(), HitCountOutcome::ConnectionFailed);
    QCOMPARE(dialogs_.texts(),
             QStringList({"cgi.ebay.com sent Quillory on to an address it does not follow "
                          "(another site, plain http or a loop), so the page was not read."}));
    // The failing item still gets a row, with "-", and the run stops there.
    QCOMPARE(hits_.column(0).mid(1), QStringList({"10", "-"}));
    // Column 2 is the hot table's item number column, shifted right by "Hits".
    QCOMPARE(hits_.column(2).mid(1), QStringList({"1001", "1002"}));
    // No request is made after the failure.
    QVERIFY(!requested().contains(Counter(SiteUS, "1003")));
    QCOMPARE(status_->text(HitPanelProgress), QString("Failed: page not downloaded"));
    QCOMPARE(busy_, QList<bool>({true, false}));
    QVERIFY(!status_->progressVisible());
}

// eBay's check instead of a counter is no listing without a counter: the
// run stops there and says why, instead of counting every later item as "-".
void TestHitCounter::browserCheckEndsRunWithPartialTable() {
    fillHot(3);
    server_.clearRoutes();
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1001"), CounterPage("10")));
    // The counter page is the browser check page instead, in French, so the check is found by the
    // page's form and not by English text.
    server_.addRoute(FixtureRoute::exact(
        Counter(SiteUS, "1002"),
        "<html><head><title>Un instant</title></head><body><form id=\"destForm\" "
        "method=\"post\"><p>Nous v\xc3\xa9rifions votre navigateur.</p></form></body></html>"));
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1003"), CounterPage("30")));
    QCOMPARE(run(), HitCountOutcome::BrowserCheck);
    QCOMPARE(dialogs_.texts(),
             QStringList({"eBay wants to check this browser before it shows the visit counters "
                          "of cgi.ebay.com, so the hit count stopped. Search once on the Hot Items "
                          "page, finish the check in the browser window that opens, then get the "
                          "hits again."}));
    // Unlike an unreachable counter, the item that met the check gets no row.
    QCOMPARE(hits_.column(0).mid(1), QStringList({"10"}));
    QVERIFY(!requested().contains(Counter(SiteUS, "1003")));
    QCOMPARE(status_->text(HitPanelProgress), QString("Stopped: eBay's browser check"));
    QCOMPARE(busy_, QList<bool>({true, false}));
}

void TestHitCounter::abortAfterThreeItems() {
    fillHot(6);
    // Abort is clicked while the fourth item is shown; the click is handled
    // the next time the run processes window messages.
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == HitPanelProgress && status_->text(panel) == "Processing Page 4 of 6")
            QTimer::singleShot(0, this, [this] { abort_.requestStop(); });
    });
    QCOMPARE(run(), HitCountOutcome::Aborted);
    // Header row plus the three items read before the stop.
    QCOMPARE(hits_.rows(), 4);
    QCOMPARE(hits_.column(0).mid(1), QStringList({"10", "20", "30"}));
    // The fourth counter page is never requested.
    QCOMPARE(requested().size(), 3);
    QCOMPARE(status_->text(HitPanelProgress), QString("Stopped"));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(busy_, QList<bool>({true, false}));
}

void TestHitCounter::sortingPutsDashFirst() {
    fillHot(3);
    server_.clearRoutes();
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1001"), CounterPage("100")));
    // A body with no count gives "-" and sends the item on to its item page.
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1002"), "none"));
    server_.addRoute(FixtureRoute::exact(ItemPageAddress(SiteUS, "1002"), PlainItemPage));
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1003"), CounterPage("9")));
    QCOMPARE(run(), HitCountOutcome::Done);
    // The sort keys put "-" before numbers and compare numbers as values, so 9 comes before 100,
    // which text order would place first.
    hits_.setSortKeyMaker(HotGridSortKeys(hits_));
    hits_.sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(hits_.column(0).mid(1), QStringList({"-", "9", "100"}));
    // The title column sorts by its shown text.
    hits_.sortByColumn(ColTitle + 1, Qt::DescendingOrder); // after "Hits"
    // Titles "Lamp 1003" down to "Lamp 1001" in descending order, read from the item number
    // column.
    QCOMPARE(hits_.column(2).mid(1), QStringList({"1003", "1002", "1001"}));
}

void TestHitCounter::emptyHotTable() {
    // A hot table with only its header row ends the run before any request or busy change.
    QCOMPARE(run(), HitCountOutcome::NoItems);
    QCOMPARE(dialogs_.texts(),
             QStringList({"There are no items in the hot items data table.\r\n"}));
    QCOMPARE(dialogs_.messages.first().icon, ScriptedDialogs::Icon::Error);
    QVERIFY(requested().isEmpty());
    QVERIFY(busy_.isEmpty());
}

void TestHitCounter::declinedKeepsCounts() {
    // The first run leaves the hits table with its header and one row.
    fillHot(1);
    QCOMPARE(run(), HitCountOutcome::Done);
    // Appends items 1001 and 1002 again, so the second run would cover three items.
    fillHot(2);
    // Clears the log so that only requests of the second run are checked.
    server_.clearRequests();
    // The scripted answer refuses the question about discarding the existing hit counts.
    dialogs_.answers.enqueue(false);
    QCOMPARE(run(), HitCountOutcome::Declined);
    QCOMPARE(dialogs_.texts(), QStringList({DiscardDataQuestion("Hit Counts")}));
    // The hits table still holds the first run's header and single row.
    QCOMPARE(hits_.rows(), 2);
    QVERIFY(requested().isEmpty());
}

void TestHitCounter::itemCountText() {
    // An empty hits table leaves the progress panel text empty.
    HitGridDrawCell(hits_, *status_);
    QCOMPARE(status_->text(HitPanelProgress), QString());
    fillHot(2);
    QCOMPARE(run(), HitCountOutcome::Done);
    HitGridDrawCell(hits_, *status_);
    // Counts data rows only, leaving out the header row.
    QCOMPARE(status_->text(HitPanelProgress), QString("Items: 2"));
}

QTEST_GUILESS_MAIN(TestHitCounter)
#include "test_hit_counter.moc"
