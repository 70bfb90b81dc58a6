#include "analysis/hit_counter.h"
#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "support/fixture_server.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
QString Link(const QString &address, const QString &title) {
    return "<a href=\"" + address + "\">" + title + "</a>";
}

QString Counter(const QString &site, const QString &item) {
    return FixtureServer::normalizedAddress("https://cgi." + site +
                                            "/ws/eBayISAPI.dll?VICounter&item=" + item);
}

QByteArray CounterPage(const QString &count) {
    return "<html><script>var vicount: " + count.toUtf8() + ", x=1;</script></html>";
}
} // namespace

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

void TestHitCounter::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dataDir_.isValid());
}

void TestHitCounter::init() {
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    dialogs_.answers.clear();
    busy_.clear();
    progressTexts_.clear();
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dataDir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    status_ = std::make_unique<StatusPanels>(HitPanelCount);
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == HitPanelProgress)
            progressTexts_.append(status_->text(panel));
    });
    SetHitGrid(hits_, *status_);
    StatusPanels hotStatus(HotPanelCount);
    SetHotGrid(hot_, hotStatus, ListingKind::Current);
}

void TestHitCounter::cleanup() {
    fetcher_.reset();
    status_.reset();
}

HitCountOutcome TestHitCounter::run() {
    HitCountContext ctx{*fetcher_, dialogs_, abort_, *status_,
                        [this](bool busy) { busy_.append(busy); }};
    return RunHitCount(hot_, hits_, ctx);
}

// Items 1001, 1002, ... on the US site with a counter page showing 10, 20, ...
void TestHitCounter::fillHot(int items) {
    for (int i = 1; i <= items; ++i) {
        const QString item = QString::number(1000 + i);
        hot_.appendDataRow({QString::number(i), item, "$1", "-", "-", "1h",
                            Link("http://www.ebay.com/itm/" + item, "Lamp " + item)});
        server_.addRoute(
            FixtureRoute::exact(Counter(SiteUS, item), CounterPage(QString::number(10 * i))));
    }
}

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
    QTest::newRow("quoted number") << "{\"vicount\":\"1234\",\"a\":1}"
                                   << "-";
    QTest::newRow("no comma after") << "vicount: 5"
                                    << "5";
    QTest::newRow("no vicount number") << "a: 12, b"
                                       << "12";
    QTest::newRow("no vicount text") << "<html>a:b, c</html>"
                                     << "-";
    QTest::newRow("not whole") << "vicount: 1.5, x"
                               << "-";
    QTest::newRow("empty page") << ""
                                << "-";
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
    QTest::newRow("au before us") << Link("http://www.ebay.com.au/itm/1", "x") << SiteAU;
    QTest::newRow("uk") << Link("http://www.EBAY.co.uk/itm/1", "x") << SiteUK;
    QTest::newRow("ca") << Link("http://www.ebay.ca/itm/1", "x") << SiteCA;
    QTest::newRow("us") << Link("http://www.ebay.com/itm/1", "x") << SiteUS;
    QTest::newRow("no site") << Link("http://example.org/1", "x") << SiteUS;
    QTest::newRow("title names a site")
        << Link("http://www.ebay.com/itm/1", "Bought on ebay.co.uk") << SiteUS;
    QTest::newRow("site in the path")
        << Link("http://www.ebay.com/itm/ebay.ca-lamp", "x") << SiteUS;
    QTest::newRow("no link") << "Lamp from ebay.com.au" << SiteUS;
}

void TestHitCounter::itemSite() {
    QFETCH(QString, cell);
    QFETCH(QString, site);
    QCOMPARE(ItemSite(cell), site);
}

void TestHitCounter::countsEveryItemInOrder() {
    fillHot(2);
    hot_.appendDataRow({"7", "3003", "$2", "-", "-", "2h",
                        Link("http://www.ebay.com.au/itm/3003", "Australian lamp")});
    server_.addRoute(FixtureRoute::exact(Counter(SiteAU, "3003"), CounterPage("5")));
    QCOMPARE(run(), HitCountOutcome::Done);

    QCOMPARE(requested(), QStringList({Counter(SiteUS, "1001"), Counter(SiteUS, "1002"),
                                       Counter(SiteAU, "3003")}));
    QCOMPARE(hits_.row(0), QStringList{"Hits"} + HotHeaders(ListingKind::Current));
    QCOMPARE(hits_.rows(), 4);
    QCOMPARE(hits_.column(0).mid(1), QStringList({"10", "20", "5"}));
    for (int r = 1; r <= 3; ++r)
        QCOMPARE(hits_.row(r).mid(1), hot_.row(r));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(busy_, QList<bool>({true, false}));
    QCOMPARE(progressTexts_, QStringList({"Processing Page 1 of 3", "Processing Page 2 of 3",
                                          "Processing Page 3 of 3", "Done"}));
    QVERIFY(status_->text(HitPanelTime).startsWith("Processing Time: "));
    QCOMPARE(status_->progressPosition(), 3);
    QVERIFY(!status_->progressVisible());
}

// Today most listings show no counter: the run ends normally with "-" cells,
// and says why rather than a bare "Done".
void TestHitCounter::itemsWithoutCounterGiveDash() {
    fillHot(3);
    server_.clearRoutes();
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1001"), "<html>No counter</html>"));
    server_.addRoute(
        FixtureRoute::exact(Counter(SiteUS, "1002"), "{\"vicount\":\"1234\",\"views\":1}"));
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1003"), "<html>Not found</html>"));
    QCOMPARE(run(), HitCountOutcome::Done);
    QCOMPARE(hits_.column(0).mid(1), QStringList({"-", "-", "-"}));
    QCOMPARE(dialogs_.texts(),
             QStringList({"None of the 3 listings showed a visit counter, so their hit counts "
                          "are \"-\".\r\neBay shows visit counters on few listings today."}));
    QCOMPARE(dialogs_.messages.first().icon, ScriptedDialogs::Icon::Information);
    QCOMPARE(status_->text(HitPanelProgress), QString("Done: no visit counters shown"));
    QCOMPARE(busy_, QList<bool>({true, false}));
}

void TestHitCounter::unreachableCounterEndsRunWithPartialTable() {
    fillHot(4);
    server_.clearRoutes();
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1001"), CounterPage("10")));
    server_.addRoute(FixtureRoute::redirect(Counter(SiteUS, "1002"), "file:///etc/hostname"));
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1003"), CounterPage("30")));
    QCOMPARE(run(), HitCountOutcome::ConnectionFailed);
    QCOMPARE(dialogs_.texts(),
             QStringList({"cgi.ebay.com sent Quillory on to an address it does not follow "
                          "(another site, plain http or a loop), so the page was not read."}));
    QCOMPARE(hits_.column(0).mid(1), QStringList({"10", "-"}));
    QCOMPARE(hits_.column(2).mid(1), QStringList({"1001", "1002"}));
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
    QCOMPARE(hits_.rows(), 4);
    QCOMPARE(hits_.column(0).mid(1), QStringList({"10", "20", "30"}));
    QCOMPARE(requested().size(), 3);
    QCOMPARE(status_->text(HitPanelProgress), QString("Stopped"));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(busy_, QList<bool>({true, false}));
}

void TestHitCounter::sortingPutsDashFirst() {
    fillHot(3);
    server_.clearRoutes();
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1001"), CounterPage("100")));
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1002"), "none"));
    server_.addRoute(FixtureRoute::exact(Counter(SiteUS, "1003"), CounterPage("9")));
    QCOMPARE(run(), HitCountOutcome::Done);
    hits_.setSortKeyMaker(HotGridSortKeys(hits_));
    hits_.sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(hits_.column(0).mid(1), QStringList({"-", "9", "100"}));
    // The title column sorts by its shown text.
    hits_.sortByColumn(ColTitle + 1, Qt::DescendingOrder); // after "Hits"
    QCOMPARE(hits_.column(2).mid(1), QStringList({"1003", "1002", "1001"}));
}

void TestHitCounter::emptyHotTable() {
    QCOMPARE(run(), HitCountOutcome::NoItems);
    QCOMPARE(dialogs_.texts(),
             QStringList({"There are no items in the hot items data table.\r\n"}));
    QCOMPARE(dialogs_.messages.first().icon, ScriptedDialogs::Icon::Error);
    QVERIFY(requested().isEmpty());
    QVERIFY(busy_.isEmpty());
}

void TestHitCounter::declinedKeepsCounts() {
    fillHot(1);
    QCOMPARE(run(), HitCountOutcome::Done);
    fillHot(2);
    server_.clearRequests();
    dialogs_.answers.enqueue(false);
    QCOMPARE(run(), HitCountOutcome::Declined);
    QCOMPARE(dialogs_.texts(), QStringList({DiscardDataQuestion("Hit Counts")}));
    QCOMPARE(hits_.rows(), 2);
    QVERIFY(requested().isEmpty());
}

void TestHitCounter::itemCountText() {
    HitGridDrawCell(hits_, *status_);
    QCOMPARE(status_->text(HitPanelProgress), QString());
    fillHot(2);
    QCOMPARE(run(), HitCountOutcome::Done);
    HitGridDrawCell(hits_, *status_);
    QCOMPARE(status_->text(HitPanelProgress), QString("Items: 2"));
}

QTEST_GUILESS_MAIN(TestHitCounter)
#include "test_hit_counter.moc"
