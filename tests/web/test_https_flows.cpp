/*
 * Drives three flows of the application (a keyword search, a hit count and a category-analysis
 * tool run) through a page fetcher whose traffic reaches a local fixture server set up as proxy,
 * then inspects what that server recorded. initTestCase starts the server once for the run. init
 * clears its routes and recorded requests, resets the abort flag and builds a new fetcher holding
 * one sid cookie for .ebay.com. runFlow installs the route a flow reads, or a redirect in its
 * place, and runs the flow. The test slot then checks the outcome, every recorded request's
 * address and Cookie header, and every tunnel's host and port.
 */
#include "analysis/hit_counter.h"
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/page_loop.h"
#include "search/search_run.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "support/tool_routes.h"
#include "tables/grid.h"
#include "tools/category_analysis.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"
#include "web/web_address.h"

#include <QNetworkCookie>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// A search, a hit count and a research-tool run, each over https through the
// fixture server's tunnels with the test authority: what every request
// carries, and where a redirect may lead.
namespace {
// Picks the branch of runFlow that a data row drives.
enum class Flow { Search, HitCount, ToolRun };

// Where every redirect route points; the test slot also answers this host, so a followed redirect
// would be served and recorded, and the address check would catch it.
const QString Elsewhere = QStringLiteral("https://evil.example/steal");
} // namespace

// Lets QTest::addColumn<Flow> and QFETCH carry the enum in data rows.
Q_DECLARE_METATYPE(Flow)

class TestHttpsFlows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void eachFlowReadsEbayOverHttpsWithItsCookie_data();
    void eachFlowReadsEbayOverHttpsWithItsCookie();

private:
    // Adds the flow's route (answering, or redirecting elsewhere), runs the
    // flow and tells whether it completed.
    bool runFlow(Flow flow, bool redirected);

    // Started once for the run and shared by all rows; its routes and recorded requests are
    // cleared in init.
    FixtureServer server_;
    // Holds the tool run's list and output files for the whole run; the list file is rewritten
    // with Truncate in each tool-run row.
    QTemporaryDir dir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    RecordingSignIn signIn_;
    // Built in init and released in cleanup, so each row gets a new fetcher, with the sid cookie
    // inserted after it is made.
    std::unique_ptr<PageFetcher> fetcher_;
};

void TestHttpsFlows::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dir_.isValid());
}

void TestHttpsFlows::init() {
    // Done before the fetcher below is created with ProxyPolicy::System.
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, QString(), ProxyPolicy::System);
    QNetworkCookie cookie("sid", "signed-in");
    cookie.setDomain(QStringLiteral(".ebay.com"));
    cookie.setPath(QStringLiteral("/"));
    fetcher_->cookieJar()->insertCookie(cookie);
}

void TestHttpsFlows::cleanup() {
    fetcher_.reset();
}

bool TestHttpsFlows::runFlow(Flow flow, bool redirected) {
    // With redirected set, the flow's address answers with a redirect to Elsewhere instead of its
    // body, so the flow is expected to fail.
    const auto answer = [&](const QString &address, const QByteArray &body) {
        server_.addRoute(redirected ? FixtureRoute::redirect(address, Elsewhere)
                                    : FixtureRoute::exact(address, body));
    };
    switch (flow) {
    case Flow::Search: {
        KeywordSearchInput input;
        input.site = SiteUS;
        input.keyword = QStringLiteral("lamp");
        input.category = QStringLiteral("-1");
        input.minimumBids = QStringLiteral("0");
        input.pages = QStringLiteral("1");
        const SearchPlan plan = PlanKeywordSearch(input);
        QFile page(FixturePath("search/current_list_layout.html"));
        if (!page.open(QIODevice::ReadOnly))
            return false;
        answer(plan.address, page.readAll());
        StatusPanels status(HotPanelCount);
        SearchContext ctx{*fetcher_, dialogs_, abort_, status, "help@example.org", signIn_};
        Grid table;
        return RunSearch(table, plan, ctx) == SearchOutcome::Done;
    }
    case Flow::HitCount: {
        answer(CounterAddress(SiteUS, "1001"), "<html><script>var vicount: 7, x;</script></html>");
        StatusPanels hotStatus(HotPanelCount);
        StatusPanels status(HitPanelCount);
        Grid hot;
        Grid hits;
        // The grids are set up before the row is appended; the row's "1001" is the item whose
        // counter address was answered above.
        SetHotGrid(hot, hotStatus, ListingKind::Current);
        SetHitGrid(hits, status);
        hot.appendDataRow({"1", "1001", "$1", "-", "-", "1h",
                           "<a href=\"https://www.ebay.com/itm/1001\">Lamp</a>"});
        HitCountContext ctx{*fetcher_, dialogs_, abort_, status, {}};
        return RunHitCount(hot, hits, ctx) == HitCountOutcome::Done;
    }
    case Flow::ToolRun: {
        // An older list file names the page with http: it is read over https.
        const QString older = QStringLiteral("http://www.ebay.com/sch/1/i.html");
        // The route sits on the https form of the address that the list file gives with http, so
        // the run completes only if it reads over https.
        answer(WithHttps(older), CountPage(12));
        const QString list = dir_.filePath(QStringLiteral("catanalysisdata.txt"));
        QFile file(list);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write("ebay.com|A|1{a|1|" + older.toUtf8() + "^}\r\n");
        file.close();
        StatusPanels status(3);
        ToolRunContext ctx{*fetcher_, dialogs_, abort_, status, 1};
        return RunCategoryAnalysis(ctx, SiteUS, list, dir_.filePath("ebaycom_cats.qdf")) ==
               CollectionOutcome::Done;
    }
    }
    // Reached only for a value outside the enum, which counts as a failed flow.
    return false;
}

void TestHttpsFlows::eachFlowReadsEbayOverHttpsWithItsCookie_data() {
    QTest::addColumn<Flow>("flow");
    QTest::addColumn<bool>("redirected");
    QTest::newRow("search") << Flow::Search << false;
    QTest::newRow("search redirected elsewhere") << Flow::Search << true;
    QTest::newRow("hit count") << Flow::HitCount << false;
    QTest::newRow("hit count redirected elsewhere") << Flow::HitCount << true;
    QTest::newRow("tool run") << Flow::ToolRun << false;
    QTest::newRow("tool run redirected elsewhere") << Flow::ToolRun << true;
}

// Every request goes through a tunnel to an eBay host and carries the cookie
// set for .ebay.com; a redirect to another host fails the flow and that host
// never sees a request, let alone the cookie.
void TestHttpsFlows::eachFlowReadsEbayOverHttpsWithItsCookie() {
    QFETCH(Flow, flow);
    QFETCH(bool, redirected);
    // Added before runFlow adds the flow's own route.
    server_.addRoute(FixtureRoute::prefix(QStringLiteral("https://evil.example/"), "<html>"));

    // Completion is expected exactly when no redirect was set up.
    QCOMPARE(runFlow(flow, redirected), !redirected);
    const QList<FixtureRequest> requests = server_.requests();
    // Keeps the loop below from passing with nothing recorded.
    QVERIFY(!requests.isEmpty());
    for (const FixtureRequest &request : requests) {
        QVERIFY2(request.address.startsWith(QStringLiteral("https://www.ebay.com/")) ||
                     request.address.startsWith(QStringLiteral("https://cgi.ebay.com/")),
                 qPrintable(request.address));
        QCOMPARE(request.header("Cookie"), QByteArray("sid=signed-in"));
    }
    // The same check for tunnels; each one must name an .ebay.com host on port 443.
    QVERIFY(!server_.tunnels().isEmpty());
    for (const QString &tunnel : server_.tunnels())
        QVERIFY2(tunnel.contains(QStringLiteral(".ebay.com:443")), qPrintable(tunnel));
}

QTEST_GUILESS_MAIN(TestHttpsFlows)
#include "test_https_flows.moc"
