#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/page_loop.h"
#include "search/search_address.h"
#include "search/search_run.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/outcome_printing.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

// Keyword searches on the German, French, Italian and Spanish sites through
// the real fetcher and the fixture eBay server: the addresses on the site's
// own host, the rows of both pages, the pages found, and the price column
// sorted by amount in the site's own number form.
namespace {
QByteArray SiteFixture(const QString &name) {
    QFile file(FixturePath("sites/" + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

class TestSiteSearches : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void searchOnTheSite_data();
    void searchOnTheSite();

private:
    SearchContext context() {
        return SearchContext{*fetcher_, dialogs_, abort_, *status_, "help@example.org", signIn_};
    }

    FixtureServer server_;
    QTemporaryDir dataDir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    Grid table_;
    RecordingSignIn signIn_;
};

void TestSiteSearches::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dataDir_.isValid());
}

void TestSiteSearches::init() {
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dataDir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    status_ = std::make_unique<StatusPanels>(HotPanelCount);
}

void TestSiteSearches::cleanup() {
    fetcher_.reset();
    status_.reset();
}

void TestSiteSearches::searchOnTheSite_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("keyword");
    QTest::newRow("Germany") << "ebay.de"
                             << "de" << QString::fromUtf8("fahrrad");
    QTest::newRow("France") << "ebay.fr"
                            << "fr" << QString::fromUtf8("vélo");
    QTest::newRow("Italy") << "ebay.it"
                           << "it" << QString::fromUtf8("bicicletta");
    QTest::newRow("Spain") << "ebay.es"
                           << "es" << QString::fromUtf8("bicicleta");
}

void TestSiteSearches::searchOnTheSite() {
    QFETCH(QString, site);
    QFETCH(QString, language);
    QFETCH(QString, keyword);
    KeywordSearchInput input;
    input.site = site;
    input.keyword = keyword;
    input.category = "-1";
    input.minimumBids = "0";
    input.pages = "All";
    const SearchPlan plan = PlanKeywordSearch(input);
    QCOMPARE(QUrl(plan.address).host(), "www." + site);
    server_.addRoute(
        FixtureRoute::exact(plan.address, SiteFixture("search_" + language + "_page1.html")));
    server_.addRoute(FixtureRoute::exact(plan.address + "&_pgn=2",
                                         SiteFixture("search_" + language + "_page2.html")));

    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::Done);
    QVERIFY2(dialogs_.messages.isEmpty(), qPrintable(dialogs_.texts().join('\n')));

    // Every page asked of the site's own host, the second by its number.
    QStringList hosts;
    for (const FixtureRequest &request : server_.requests())
        hosts.append(QUrl(request.address).host());
    QCOMPARE(hosts, QStringList({"www." + site, "www." + site}));
    QCOMPARE(status_->text(HotPanelPages), QString("Total Pages Found: 2"));
    QCOMPARE(status_->text(HotPanelPage), QString("Done"));

    // The five listings of both pages, in page order.
    const qint64 base = QHash<QString, qint64>{
        {"de", 770100000000},
        {"fr", 770200000000},
        {"it", 770300000000},
        {"es",
         770400000000}}.value(language);
    QStringList items;
    for (int i = 1; i <= 5; ++i)
        items.append(QString::number(base + i));
    QCOMPARE(table_.column(ColItem).mid(1), items);
    // The auctions. bids; the Buy It Now listings have none.
    QCOMPARE(table_.column(ColBids).mid(1), QStringList({"7", "2", "0", "3", "0"}));

    // Sorting the price column goes by amount: 5,50 < 20,00 (a range's low
    // end) < 99,00 < 150,00 < 1.234,56, which their texts would not give.
    table_.setSortKeyMaker(HotGridSortKeys(table_));
    table_.sort(ColPrice, Qt::AscendingOrder);
    QCOMPARE(table_.column(ColItem).mid(1),
             QStringList({items[2], items[3], items[1], items[4], items[0]}));
    table_.sort(ColPrice, Qt::DescendingOrder);
    QCOMPARE(table_.column(ColItem).mid(1),
             QStringList({items[0], items[4], items[1], items[3], items[2]}));
}

QTEST_GUILESS_MAIN(TestSiteSearches)
#include "test_site_searches.moc"
