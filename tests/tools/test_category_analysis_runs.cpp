/*
 * Runs the category analysis end to end against a local fixture server. Each test registers routes
 * that serve saved or built result pages for category count addresses and writes a list file. It
 * then calls RunCategoryAnalysis through a shared ToolRunContext and checks the requests the
 * server saw, the saved tree file, the dialog texts and the status panels. init rebuilds the
 * fetcher and status panels and clears routes, requests, messages and tree files before every
 * test. The browser window opener only records its calls, so check pages show up in opened_,
 * purposes_ and runs_. Many tests run both one page at a time and four in flight, and expect the
 * same tree.
 */
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "support/scripted_dialogs.h"
#include "support/tool_routes.h"
#include "tools/category_analysis.h"
#include "tools/tool_files.h"
#include "web/check_pages.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

// The category analysis through the real fetcher and the fixture server:
// the tree grown from the top categories through each page's category
// panel, one page at a time and with several in flight.
namespace {
// The message of a page that redirects off the web.
const QString RedirectedText = "www.ebay.com sent Quillory on to an address it does not follow "
                               "(another site, plain http or a loop), so the page was not read.";

// What the run says on each of eBay's check pages: the window's Continue runs
// the analysis again, not a search.
const QString BrowserCheckForAnalysisText =
    "eBay wants to check this browser before it shows results. Quillory opens the page in its "
    "browser window: finish the check or sign in there, then press Continue in that window to run "
    "the category analysis again.";
// Expected dialog text for the Security Measure pages, in English and German alike; the
// browser-check rows expect the text above.
const QString VerifyForAnalysisText =
    "eBay asks you to verify yourself before it shows results. Quillory opens the page in its "
    "browser window: solve the check there, then press Continue in that window to run the "
    "category analysis again.";
// Expected dialog text for a sign-in wall, both in checkPageEndsTheRun and when sold counts meet
// the sign-in page.
const QString SignInForAnalysisText =
    "eBay asks you to sign in before it shows these results. Quillory opens eBay's sign-in page "
    "in its browser window: sign in there, then press Continue in that window to run the category "
    "analysis again.";

// The page a run counts category `number` by on ebay.com.
QString CountAddress(const QString &number, const QString &keyword = QString(), bool sold = false) {
    return CategoryCountAddress(SiteUS, number, keyword, sold);
}

// Today's count heading of a category page, without a category panel.
QByteArray HeadingPage(const QByteArray &total) {
    // The total goes in as raw text, so "1,040" keeps its comma, and keywordNarrowsEveryCount
    // shows the run reads it as 1040. There is no panel, so a category served this page gets no
    // subcategories and ends its branch.
    return "<html><body><div class=srp-controls__row-2><h1 class=srp-controls__count-heading>"
           "<span class=BOLD>" +
           total + "</span> results</h1></div></body></html>";
}

// Reads a saved page from the tools fixtures. A file that cannot be opened gives an empty array,
// which categoryPanel rejects before parsing.
QByteArray FixtureBytes(const QString &fixture) {
    QFile file(FixturePath("tools/" + fixture));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A route that keeps its answer back for `ms` in the middle of the page.
FixtureRoute SlowRoute(const QString &address, const QByteArray &body, int ms) {
    FixtureRoute route = FixtureRoute::exact(address, body);
    // Half the size plus one splits any body of two bytes or more into exactly two chunks. For
    // example, 1000 bytes gives 501 then 499, so the delay falls once, between the halves.
    route.chunkSize = int(body.size() / 2) + 1;
    route.chunkDelayMs = ms;
    return route;
}

QByteArray FileBytes(const QString &path) {
    QFile file(path);
    // An unreadable file reads as the text (missing) rather than as nothing. Tests compare these
    // bytes before and after a run to show the stored tree kept every byte.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The Antiques tree of the fixtures: Antiques, its three subcategories, and
// two under Antiquities.
const QString AntiquesList = "ebay.com|Antiques|20081{Antiquities|37903|"
                             "https://listings.ebay.com/Antiquities-/37903^}\r\n";
} // namespace

// Each private slot is a QtTest case. A slot ending in _data fills the rows that the slot of the
// same name without that suffix runs once per row.
class TestCategoryAnalysisRuns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void countAddresses_data();
    void countAddresses();
    void otherSitesCountTheirOwnCategories_data();
    void otherSitesCountTheirOwnCategories();
    void categoryPanel_data();
    void categoryPanel();
    void countsTreeInListOrder_data();
    void countsTreeInListOrder();
    void depthLimit_data();
    void depthLimit();
    void keywordNarrowsEveryCount();
    void keywordWithoutCategories();
    void soldCountBehindSignIn_data();
    void soldCountBehindSignIn();
    void checkPageEndsTheRun_data();
    void checkPageEndsTheRun();
    void withoutListFile();
    void abortPartWay_data();
    void abortPartWay();
    void abortEndsAStalledWaitQuickly();
    void failedCategoryPageKeepsOldTree_data();
    void failedCategoryPageKeepsOldTree();

private:
    // Bundles the per-test fetcher, dialogs, abort flag and status panels with the number of pages
    // read at once. It dereferences fetcher_ and status_, so it is valid only between init and
    // cleanup.
    ToolRunContext context(int inFlight);
    // Writes the list file the run reads and returns its path, or an empty string if it cannot be
    // written.
    QString listFile(const QString &text);
    // Addresses the fixture server was asked for, in the order it recorded them.
    QStringList requested() const;
    // Serves the whole Antiques branch down to its third level.
    void addAntiquesRoutes();
    // The United States tree file, under the name SiteFileName derives for that site inside the
    // temporary directory.
    QString treePath() const { return SiteFileName(SiteUS, dir_.filePath("cats.qdf")); }

    // Started once for the whole case. Routes and recorded requests are cleared before each test,
    // so requested() holds only the current test's addresses.
    FixtureServer server_;
    // Holds the cookie file, the list file and every site's tree file for the whole case.
    QTemporaryDir dir_;
    // Shared with the fetcher and the run context. Tests call requestStop on it, so init resets it
    // before the next test.
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    // Every text shown on panel panelWatched_ since init, in order. -1 watches no panel until init
    // sets the progress panel.
    QStringList panelTexts_;
    int panelWatched_ = -1;
    // Recorded browser window calls, one entry per call, kept in step with purposes_ and runs_.
    QStringList opened_;
    QList<BrowserWindowPurpose> purposes_;
    QList<CheckedRun> runs_;
};

void TestCategoryAnalysisRuns::initTestCase() {
    // Runs once; if the server cannot start or the temporary directory is invalid, no test can run
    // meaningfully, so both fail here.
    QVERIFY(server_.start());
    QVERIFY(dir_.isValid());
}

void TestCategoryAnalysisRuns::init() {
    // Clearing routes and requests each time stops one test's routes from answering another's and
    // keeps earlier addresses out of requested().
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    panelTexts_.clear();
    // Each test watches the progress panel unless it changes this.
    panelWatched_ = CatAnPanelProgress;
    opened_.clear();
    purposes_.clear();
    runs_.clear();
    // A fresh fetcher per test, wired to this test's abort flag and scripted dialogs, keeps its
    // cookies in the temporary directory.
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    fetcher_->setBrowserWindowOpener(
        [this](const QString &address, BrowserWindowPurpose purpose, CheckedRun run) {
            opened_.append(address);
            purposes_.append(purpose);
            runs_.append(run);
        });
    // One panel for each of the CatAnPanelCount slots the analysis writes: progress, phase, time
    // and so on.
    status_ = std::make_unique<StatusPanels>(CatAnPanelCount);
    // The lambda reads panelWatched_ when the signal fires, so a test may change the watched panel
    // after init.
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == panelWatched_)
            panelTexts_.append(status_->text(panel));
    });
    // Removes every site's tree file left by earlier tests, so checks that no tree file exists,
    // and byte comparisons against a seeded file, start clean.
    for (const QString &name : QDir(dir_.path()).entryList({"*.qdf"}))
        QFile::remove(dir_.filePath(name));
}

void TestCategoryAnalysisRuns::cleanup() {
    // Destroying status_ also drops the extra textChanged connections that tests add. That
    // includes lambdas capturing locals by reference, which must not fire after their test
    // returns.
    fetcher_.reset();
    status_.reset();
}

ToolRunContext TestCategoryAnalysisRuns::context(int inFlight) {
    // inFlight is the number of category pages the run may read at once; the rows use 1 and 4.
    return ToolRunContext{*fetcher_, dialogs_, abort_, *status_, inFlight};
}

QString TestCategoryAnalysisRuns::listFile(const QString &text) {
    // Every call writes the same path and truncates it, so the latest list replaces any earlier
    // one.
    const QString path = dir_.filePath("catanalysisdata.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text.toUtf8());
    return path;
}

QStringList TestCategoryAnalysisRuns::requested() const {
    // With several pages in flight this order can vary, which is why countsTreeInListOrder sorts
    // before comparing while depthLimit, reading one at a time, compares it directly.
    QStringList addresses;
    for (const FixtureRequest &request : server_.requests())
        addresses.append(request.address);
    return addresses;
}

// Antiques (20081) and everything below it, to the third level.
void TestCategoryAnalysisRuns::addAntiquesRoutes() {
    // The top page's panel names 37903, 4707 and 20082. Antiquities' panel names Antiques, then
    // 37905 and 37906. The French page for 4707 names only Antiques above it, so 4707 is a leaf.
    // The rest carry counts and no panel; 20082 reads as 12.
    server_.addRoute(FileRoute(CountAddress("20081"), "catan_top_antiques.html"));
    server_.addRoute(FileRoute(CountAddress("37903"), "catan_sub_antiquities.html"));
    server_.addRoute(FileRoute(CountAddress("4707"), "catan_leaf_fr.html"));
    server_.addRoute(FixtureRoute::exact(CountAddress("20082"), CountPage(12)));
    server_.addRoute(FixtureRoute::exact(CountAddress("37905"), HeadingPage("3")));
    server_.addRoute(FixtureRoute::exact(CountAddress("37906"), HeadingPage("4")));
}

void TestCategoryAnalysisRuns::countAddresses_data() {
    // Each row gives the site, category number, keyword and sold flag, and the exact address
    // CategoryCountAddress must build from them.
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("sold");
    QTest::addColumn<QString>("address");
    QTest::newRow("category") << SiteUK << "20081"
                              << "" << false << "https://www.ebay.co.uk/sch/20081/i.html";
    // " tea & pot " is trimmed to "tea & pot", then spaces become %20 and the ampersand %26 in
    // _nkw.
    QTest::newRow("keyword, trimmed and encoded")
        << SiteUS << "870"
        << " tea & pot " << false << "https://www.ebay.com/sch/870/i.html?_nkw=tea%20%26%20pot";
    // The sold flag appends LH_Sold=1&LH_Complete=1; with a keyword these follow _nkw, as the next
    // row shows.
    QTest::newRow("sold") << SiteAU << "1"
                          << "" << true
                          << "https://www.ebay.com.au/sch/1/i.html?LH_Sold=1&LH_Complete=1";
    QTest::newRow("keyword and sold")
        << SiteCA << "267"
        << "lamp" << true << "https://www.ebay.ca/sch/267/i.html?_nkw=lamp&LH_Sold=1&LH_Complete=1";
    // An empty category number drops the number segment and searches every category: /sch/i.html.
    QTest::newRow("keyword over all categories")
        << SiteUS << ""
        << "teapot" << false << "https://www.ebay.com/sch/i.html?_nkw=teapot";
    // A keyword of only spaces trims to nothing and adds no query at all.
    QTest::newRow("blank keyword") << SiteUS << "5"
                                   << "   " << false << "https://www.ebay.com/sch/5/i.html";
}

void TestCategoryAnalysisRuns::countAddresses() {
    QFETCH(QString, site);
    QFETCH(QString, number);
    QFETCH(QString, keyword);
    QFETCH(bool, sold);
    QFETCH(QString, address);
    QCOMPARE(CategoryCountAddress(site, number, keyword, sold), address);
}

void TestCategoryAnalysisRuns::otherSitesCountTheirOwnCategories_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("heading");
    // Each heading is in the site's own language; the second category's page swaps 512 for 40 in
    // the same heading.
    QTest::newRow("Germany") << "ebay.de"
                             << "<span class=BOLD>512</span> Ergebnisse";
    QTest::newRow("Belgium in Dutch") << "benl.ebay.be"
                                      << "<span class=BOLD>512</span> resultaten";
    QTest::newRow("Poland") << "ebay.pl"
                            << "<span class=BOLD>512</span> wyników";
}

// A site's run reads its own lines of the list and counts each category on
// the site's own host; another site's lines are not its own.
void TestCategoryAnalysisRuns::otherSitesCountTheirOwnCategories() {
    QFETCH(QString, site);
    QFETCH(QString, heading);
    // Builds a count heading with no category panel, so both categories stay leaves.
    const auto page = [](const QString &count) {
        return ("<html><body><div class=srp-controls__row-2><h1 "
                "class=srp-controls__count-heading>" +
                count + "</h1></div></body></html>")
            .toUtf8();
    };
    server_.addRoute(
        FixtureRoute::exact(CategoryCountAddress(site, "353", QString(), false), page(heading)));
    server_.addRoute(FixtureRoute::exact(CategoryCountAddress(site, "2984", QString(), false),
                                         page(QString(heading).replace("512", "40"))));
    // The ebay.com line belongs to another site and must be skipped. The two lines for the site
    // under test carry non-ASCII names, hence fromUtf8.
    const QString list =
        listFile(QString::fromUtf8("ebay.com|Antiques|20081{}\r\n") + site +
                 QString::fromUtf8("|Antiquitäten & Kunst|353{}\r\n") + site + "|Baby|2984{}\r\n");
    const QString tree = SiteFileName(site, dir_.filePath("cats.qdf"));
    ToolRunContext ctx = context(1);
    // One page at a time; a successful run shows no dialog, and any text it did show is printed on
    // failure.
    QCOMPARE(RunCategoryAnalysis(ctx, site, list, tree), CollectionOutcome::Done);
    QVERIFY2(dialogs_.messages.isEmpty(), qPrintable(dialogs_.texts().join('\n')));
    QStringList hosts;
    for (const QString &address : requested())
        hosts.append(QUrl(address).host());
    QCOMPARE(hosts, QStringList({"www." + site, "www." + site}));
    TreeLines nodes;
    QVERIFY(LoadTreeFile(tree, nodes));
    QCOMPARE(nodes.size(), 3);
    // The root holds the sum of the two top counts, 512 + 40 = 552, followed by the two category
    // lines.
    QCOMPARE(nodes.at(0), (TreeLine{0, CatRootText(552)}));
    QVERIFY(nodes.at(1).text.contains(QString::fromUtf8("Antiquitäten")));
    QCOMPARE(status_->text(CatAnPanelPhase), QString("Total: 552"));
    // The United States' file is untouched by another site's run.
    QVERIFY(!QFile::exists(SiteFileName(SiteUS, dir_.filePath("cats.qdf"))));
}

void TestCategoryAnalysisRuns::categoryPanel_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("entries"); // "number name"
    QTest::newRow("top category: its subcategories")
        << "catan_top_antiques.html"
        << QStringList(
               {"37903 Antiquities", "4707 Architectural & Garden", "20082 Asian Antiques"});
    // The category above comes first; the caller leaves it out.
    QTest::newRow("subcategory: the one above and its own")
        << "catan_sub_antiquities.html"
        << QStringList({"20081 Antiques", "37905 Egyptian", "37906 Greek"});
    QTest::newRow("keyword over all categories")
        << "catan_keyword_teapot.html" << QStringList({"870 Pottery & Glass", "20081 Antiques"});
    QTest::newRow("German UI") << "catan_top_art_de.html" << QStringList({"551 Gemälde"});
    QTest::newRow("French UI, no subcategory")
        << "catan_leaf_fr.html" << QStringList({"20081 Antiquités"});
    QTest::newRow("result page without a panel") << "count_rcnt.html" << QStringList();
}

void TestCategoryAnalysisRuns::categoryPanel() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, entries);
    // Decoded as UTF-8 so the German and French category names compare equal to the expected rows.
    const QString page = QString::fromUtf8(FixtureBytes(fixture));
    QVERIFY(!page.isEmpty());
    QStringList read;
    // Entries come back in page order, each joined as "number name" to match the rows.
    for (const PanelCategory &category : ReadCategoryPanel(page))
        read.append(category.number + " " + category.name);
    QCOMPARE(read, entries);
}

void TestCategoryAnalysisRuns::countsTreeInListOrder_data() {
    QTest::addColumn<int>("inFlight");
    // Both rows expect the same tree, progress texts and requests, so the number in flight may
    // change speed but not results.
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

void TestCategoryAnalysisRuns::countsTreeInListOrder() {
    QFETCH(int, inFlight);
    // The first page answers last, so only the order of the list can order them.
    server_.addRoute(
        SlowRoute(CountAddress("20081"), FixtureBytes("catan_top_antiques.html"), 600));
    // Art's German-language page names one subcategory, 551.
    server_.addRoute(FileRoute(CountAddress("550"), "catan_top_art_de.html"));
    server_.addRoute(FileRoute(CountAddress("37903"), "catan_sub_antiquities.html"));
    server_.addRoute(FileRoute(CountAddress("4707"), "catan_leaf_fr.html"));
    server_.addRoute(FixtureRoute::exact(CountAddress("20082"), CountPage(12)));
    // 551 is asked for but gives no count, so Art keeps its own count and gets no child line.
    server_.addRoute(FixtureRoute::exact(CountAddress("551"), "<html><p>no count here</p></html>"));
    // The subcategory addresses of the list file name retired pages: never read.
    const QString list =
        listFile(AntiquesList + "ebay.co.uk|Elsewhere|9{X|9|https://www.ebay.co.uk/sch/9/i.html^}"
                                "\r\nebay.com|Art|550{Paintings|551|"
                                "https://listings.ebay.com/Paintings-/551^}\r\n"
                                "ebay.com|Broken line without brace\r\n");
    // Only the two ebay.com lines with braces give top categories. The ebay.co.uk line belongs to
    // another site, and the line without a brace is skipped without a message.
    ToolRunContext ctx = context(inFlight);
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, list, treePath()), CollectionOutcome::Done);

    TreeLines nodes;
    QVERIFY(LoadTreeFile(treePath(), nodes));
    // Depth-first in list and panel order: the root sums the top counts, 52318 + 3456 = 55774, and
    // each top category is followed by its subcategories.
    const TreeLines expected = {
        {0, CatRootText(52318 + 3456)},
        {1, CatTopText(1, "Antiques", "20081", "52318")},
        {2, CatSubText(1, "Antiquities", "37903", "1204")},
        {2, CatSubText(2, "Architectural & Garden", "4707", "5000")},
        {2, CatSubText(3, "Asian Antiques", "20082", "12")}, // the older count element
        {1, CatTopText(2, "Art", "550", "3456")},            // a page without a count is left out
    };
    QCOMPARE(nodes, expected);
    // The first two texts count the two top categories. Their panels then add three and one
    // subcategories, raising the total to 6, and pages three to six follow. Done comes last, with
    // four in flight as well.
    QCOMPARE(panelTexts_,
             QStringList({"Processing 1 of 2", "Processing 2 of 2", "Processing 3 of 6",
                          "Processing 4 of 6", "Processing 5 of 6", "Processing 6 of 6", "Done"}));
    // The phase panel shows the same total as the root, 55774.
    QCOMPARE(status_->text(CatAnPanelPhase), QString("Total: 55774"));
    QVERIFY(status_->text(CatAnPanelTime).startsWith("Processing Time: "));
    // The progress bar is hidden once the run has finished.
    QVERIFY(!status_->progressVisible());
    QVERIFY(dialogs_.messages.isEmpty());
    // Each category page is read exactly once. Sorting both lists removes the order in which four
    // pages in flight reach the server.
    QStringList expectedRequests = {CountAddress("20081"), CountAddress("550"),
                                    CountAddress("37903"), CountAddress("4707"),
                                    CountAddress("20082"), CountAddress("551")};
    QStringList requests = requested();
    requests.sort();
    expectedRequests.sort();
    QCOMPARE(requests, expectedRequests);
    // The chart reads the counts as before.
    CategoryStats stats;
    // Called with 1, the statistics show three bars, the first being Antiquities' 1204, read from
    // the same saved tree.
    QCOMPARE(CategoryStatistics(nodes, 1, false, stats), StatsResult::Shown);
    QCOMPARE(stats.bars.size(), 3);
    QCOMPARE(stats.bars.at(0).value, 1204.0);
}

void TestCategoryAnalysisRuns::depthLimit_data() {
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("read"); // the category numbers read, in order
    QTest::addColumn<int>("nodes");
    // The pages a depth of 2 reads: the top category, then its three subcategories.
    const QStringList second = {"20081", "37903", "4707", "20082"};
    // Depth 1 stops after the top page, giving two nodes, the root and Antiques.
    QTest::newRow("1: the top category alone") << 1 << QStringList({"20081"}) << 2;
    // Depth 2 gives the root, Antiques and its three subcategories: five nodes.
    QTest::newRow("2: the default") << DefaultCategoryDepth << second << 5;
    // The panels name the categories above them: none is read again.
    QTest::newRow("3") << 3 << second + QStringList({"37905", "37906"}) << 7;
    QTest::newRow("4: no deeper panel")
        << MaxCategoryDepth << second + QStringList({"37905", "37906"}) << 7;
    // A depth above the most is taken as the most, and one below the least as 1, as the read lists
    // of these two rows show.
    QTest::newRow("beyond the most: 4") << 9 << second + QStringList({"37905", "37906"}) << 7;
    QTest::newRow("below the least: 1") << 0 << QStringList({"20081"}) << 2;
}

void TestCategoryAnalysisRuns::depthLimit() {
    QFETCH(int, depth);
    QFETCH(QStringList, read);
    QFETCH(int, nodes);
    addAntiquesRoutes();
    // Deeper pages that a run within its depth never asks for.
    server_.addRoute(FixtureRoute::prefix("http://www.ebay.com/sch/", HeadingPage("99")));
    CategoryAnalysisOptions options;
    options.depth = depth;
    ToolRunContext ctx = context(1);
    // nullptr is passed because these tests do not need the tree the run collects.
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, listFile(AntiquesList), treePath(), nullptr, options),
             CollectionOutcome::Done);
    QStringList addresses;
    for (const QString &number : read)
        addresses.append(CountAddress(number));
    // One page at a time, so the read order is fixed: depth-first through the panels.
    QCOMPARE(requested(), addresses);
    TreeLines tree;
    QVERIFY(LoadTreeFile(treePath(), tree));
    QCOMPARE(tree.size(), nodes);
    // At depth 3 or more, Egyptian and Greek come under Antiquities before the run moves on to
    // Architectural & Garden.
    if (nodes == 7) {
        QCOMPARE(tree.at(3), TreeLine({3, CatSubText(1, "Egyptian", "37905", "3")}));
        QCOMPARE(tree.at(4), TreeLine({3, CatSubText(2, "Greek", "37906", "4")}));
        QCOMPARE(tree.at(5),
                 TreeLine({2, CatSubText(2, "Architectural & Garden", "4707", "5000")}));
    }
}

void TestCategoryAnalysisRuns::keywordNarrowsEveryCount() {
    // An empty category number with the keyword is the all-categories page, whose panel names 870
    // and 20081 as top categories.
    server_.addRoute(FileRoute(CountAddress(QString(), "teapot"), "catan_keyword_teapot.html"));
    // A count written with a thousands comma.
    server_.addRoute(FixtureRoute::exact(CountAddress("870", "teapot"), HeadingPage("1,040")));
    server_.addRoute(FileRoute(CountAddress("20081", "teapot"), "catan_top_antiques.html"));
    server_.addRoute(FixtureRoute::exact(CountAddress("37903", "teapot"), HeadingPage("2")));
    server_.addRoute(FixtureRoute::exact(CountAddress("4707", "teapot"), HeadingPage("0")));
    server_.addRoute(FixtureRoute::exact(CountAddress("20082", "teapot"), HeadingPage("31")));
    CategoryAnalysisOptions options;
    // Leading and trailing spaces are trimmed before the keyword enters any address.
    options.keyword = "  teapot ";
    ToolRunContext ctx = context(4);
    // The top categories come from the keyword's page: no list file is needed.
    QCOMPARE(
        RunCategoryAnalysis(ctx, SiteUS, dir_.filePath("none.txt"), treePath(), nullptr, options),
        CollectionOutcome::Done);
    QCOMPARE(CountAddress("870", "teapot"),
             QString("https://www.ebay.com/sch/870/i.html?_nkw=teapot"));
    // Every request, including subcategory pages, carries the same keyword.
    for (const QString &address : requested())
        QVERIFY2(address.contains("_nkw=teapot"), qPrintable(address));
    // Six requests: the keyword page, the two tops, and the three Antiques subcategories. 870's
    // page has no panel and adds none.
    QCOMPARE(requested().size(), 6);
    TreeLines tree;
    QVERIFY(LoadTreeFile(treePath(), tree));
    // The root sums only the top counts, 1040 + 52318 = 53358, and takes nothing from the keyword
    // page's own heading.
    QCOMPARE(tree, TreeLines({{0, CatRootText(1040 + 52318)},
                              {1, CatTopText(1, "Pottery & Glass", "870", "1040")},
                              {1, CatTopText(2, "Antiques", "20081", "52318")},
                              {2, CatSubText(1, "Antiquities", "37903", "2")},
                              {2, CatSubText(2, "Architectural & Garden", "4707", "0")},
                              {2, CatSubText(3, "Asian Antiques", "20082", "31")}}));
}

void TestCategoryAnalysisRuns::keywordWithoutCategories() {
    // A zero count and no panel, so the keyword yields no top categories.
    server_.addRoute(
        FixtureRoute::exact(CountAddress(QString(), "qwzx"), HeadingPage("0") + "<p>none</p>"));
    // An empty result from SaveTreeFile is taken as success. The seeded root of 7 lets the byte
    // comparison below show the file was not touched.
    QVERIFY(SaveTreeFile(treePath(), {{0, CatRootText(7)}}).isEmpty());
    const QByteArray before = FileBytes(treePath());
    CategoryAnalysisOptions options;
    options.keyword = "qwzx";
    ToolRunContext ctx = context(4);
    QCOMPARE(
        RunCategoryAnalysis(ctx, SiteUS, dir_.filePath("none.txt"), treePath(), nullptr, options),
        CollectionOutcome::NoListFile);
    QCOMPARE(dialogs_.texts(), QStringList({NoKeywordCategoriesText("qwzx")}));
    QCOMPARE(FileBytes(treePath()), before);
    // The progress panel never reaches Done when the run stops early.
    QVERIFY(!panelTexts_.contains("Done"));
    QCOMPARE(status_->text(CatAnPanelPhase), QString("Stopped; stored data unchanged"));
}

void TestCategoryAnalysisRuns::soldCountBehindSignIn_data() {
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

// eBay shows sold listings only to a signed-in user: the run meets the
// sign-in page, opens the sign-in window on it and changes nothing; once
// signed in, the same run counts them.
void TestCategoryAnalysisRuns::soldCountBehindSignIn() {
    QFETCH(int, inFlight);
    // Two top categories: Antiques and Art.
    const QString list = listFile(AntiquesList + "ebay.com|Art|550{}\r\n");
    server_.addRoute(FileRoute(CountAddress("20081"), "catan_top_antiques.html"));
    server_.addRoute(FileRoute(CountAddress("550"), "catan_top_art_de.html"));
    // The exact routes above serve the two listing pages. This prefix route answers the remaining
    // search addresses, the sold ones, with the sign-in page.
    FixtureRoute signIn = FixtureRoute::prefix("http://www.ebay.com/sch/");
    signIn.filePath = FixturePath("search/sign_in_wall_page.html");
    server_.addRoute(signIn);
    QVERIFY(SaveTreeFile(treePath(), {{0, CatRootText(7)}}).isEmpty());
    const QByteArray before = FileBytes(treePath());
    CategoryAnalysisOptions options;
    // Depth 1 keeps the run to the two top categories and their sold pages.
    options.depth = 1;
    options.soldCounts = true;
    ToolRunContext ctx = context(inFlight);
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, list, treePath(), nullptr, options),
             CollectionOutcome::Failed);
    const QString soldAddress = CountAddress("20081", QString(), true);
    QCOMPARE(soldAddress, QString("https://www.ebay.com/sch/20081/i.html?LH_Sold=1&LH_Complete=1"));
    // The sign-in's own message; Continue in the window runs the analysis again.
    QCOMPARE(dialogs_.texts(), QStringList({SignInForAnalysisText}));
    // One dialog and one window even with four in flight, opened on the first sold address with
    // the SignIn purpose.
    QCOMPARE(opened_, QStringList({soldAddress}));
    QCOMPARE(purposes_, QList<BrowserWindowPurpose>({BrowserWindowPurpose::SignIn}));
    QCOMPARE(runs_, QList<CheckedRun>({CheckedRun::CategoryAnalysis}));
    QCOMPARE(FileBytes(treePath()), before);
    QVERIFY2(!panelTexts_.contains("Done"), qPrintable(panelTexts_.join(" | ")));
    // The phase panel names the sign-in and says the stored tree was kept.
    QCOMPARE(status_->text(CatAnPanelPhase),
             QString("Stopped: eBay asks to sign in; stored data unchanged"));

    // Signed in: the sold pages answer.
    server_.clearRoutes();
    // The same context is used again, so this second run shares the fetcher and abort flag of the
    // first.
    dialogs_.messages.clear();
    server_.addRoute(FileRoute(CountAddress("20081"), "catan_top_antiques.html"));
    server_.addRoute(FileRoute(CountAddress("550"), "catan_top_art_de.html"));
    server_.addRoute(FixtureRoute::exact(soldAddress, HeadingPage("26,159")));
    server_.addRoute(FixtureRoute::exact(CountAddress("550", QString(), true), HeadingPage("0")));
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, list, treePath(), nullptr, options),
             CollectionOutcome::Done);
    QVERIFY(dialogs_.messages.isEmpty());
    TreeLines tree;
    QVERIFY(LoadTreeFile(treePath(), tree));
    // Each top line gains the sold count and its ratio to listings: 26159 / 52318 = 0.50 and 0 /
    // 3456 = 0.00. The root still sums listings only.
    QCOMPARE(tree, TreeLines({{0, CatRootText(52318 + 3456)},
                              {1, CatTopText(1, "Antiques", "20081", "52318") +
                                      " <font color=\"clGreen\">(sold 26159: 0.50)</font>"},
                              {1, CatTopText(2, "Art", "550", "3456") +
                                      " <font color=\"clGreen\">(sold 0: 0.00)</font>"}}));
    // With zero listings there is no ratio to show, and a dash stands in its place: the first
    // argument here is the listings, the second the sold count.
    QCOMPARE(SoldRatioText(0, 5), QString(" <font color=\"clGreen\">(sold 5: -)</font>"));
    // The chart and Quick Stats read the listings, not the sold column.
    CategoryStats stats;
    // Called with 0, the statistics chart the two top categories' listing counts, 52318 and 3456,
    // not the sold counts.
    QCOMPARE(CategoryStatistics(tree, 0, false, stats), StatsResult::Shown);
    QCOMPARE(stats.bars.size(), 2);
    QCOMPARE(stats.bars.at(0).value, 52318.0);
    QCOMPARE(stats.bars.at(1).value, 3456.0);
}

void TestCategoryAnalysisRuns::checkPageEndsTheRun_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<BrowserWindowPurpose>("purpose");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("status");

    // Both kinds of browser check, in either language, share this status; only the sign-in row has
    // its own.
    const QString checked = "Stopped: eBay's browser check; stored data unchanged";
    QTest::newRow("browser check") << "bot_check_page.html" << BrowserWindowPurpose::BrowserCheck
                                   << BrowserCheckForAnalysisText << checked;
    QTest::newRow("browser check in German")
        << "bot_check_de.html" << BrowserWindowPurpose::BrowserCheck << BrowserCheckForAnalysisText
        << checked;
    QTest::newRow("Security Measure")
        << "security_measure_page.html" << BrowserWindowPurpose::BrowserCheck
        << VerifyForAnalysisText << checked;
    QTest::newRow("Security Measure in German")
        << "security_measure_de.html" << BrowserWindowPurpose::BrowserCheck << VerifyForAnalysisText
        << checked;
    QTest::newRow("sign-in page") << "sign_in_wall_page.html" << BrowserWindowPurpose::SignIn
                                  << SignInForAnalysisText
                                  << "Stopped: eBay asks to sign in; stored data unchanged";
}

// A check page instead of a count ends the run with the page's own message
// and opens it in the browser window for the analysis, whose Continue runs
// the analysis again; the stored tree stays.
void TestCategoryAnalysisRuns::checkPageEndsTheRun() {
    QFETCH(QString, fixture);
    QFETCH(BrowserWindowPurpose, purpose);
    QFETCH(QString, message);
    QFETCH(QString, status);
    const QString list = listFile(AntiquesList);
    // Every search address answers with the row's check page, so the first page read meets it.
    FixtureRoute check = FixtureRoute::prefix("http://www.ebay.com/sch/");
    check.filePath = FixturePath("search/" + fixture);
    server_.addRoute(check);
    QVERIFY(SaveTreeFile(treePath(), {{0, CatRootText(7)}}).isEmpty());
    const QByteArray before = FileBytes(treePath());
    CategoryAnalysisOptions options;
    options.depth = 1;
    ToolRunContext ctx = context(1);
    // Depth 1 and one page at a time: the run fails on the first page without reading further.
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, list, treePath(), nullptr, options),
             CollectionOutcome::Failed);
    QCOMPARE(dialogs_.texts(), QStringList{message});
    // The window opens on that first page, Antiques' count address, with the row's purpose, and
    // records the category analysis as the run to repeat.
    QCOMPARE(opened_, QStringList{CountAddress("20081")});
    QCOMPARE(purposes_, QList<BrowserWindowPurpose>{purpose});
    QCOMPARE(runs_, QList<CheckedRun>{CheckedRun::CategoryAnalysis});
    QCOMPARE(FileBytes(treePath()), before);
    QCOMPARE(status_->text(CatAnPanelPhase), status);
}

void TestCategoryAnalysisRuns::withoutListFile() {
    ToolRunContext ctx = context(4);
    // The list path does not exist: a single message and no tree file, since init removed any
    // earlier one.
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, dir_.filePath("none.txt"), treePath()),
             CollectionOutcome::NoListFile);
    QCOMPARE(dialogs_.texts(), QStringList({"No category data file found"}));
    QVERIFY(!QFile::exists(treePath()));
    // A list without the site's lines reads no page: no tree of zeros, a
    // message, and the stored tree as it was.
    dialogs_.messages.clear();
    // A seeded Canada tree, so the run below can be shown to leave it as it was.
    const QString caTree = SiteFileName(SiteCA, dir_.filePath("cats.qdf"));
    QVERIFY(SaveTreeFile(caTree, {{0, CatRootText(7)}}).isEmpty());
    // The list holds only an ebay.com line, so the Canada run finds no categories of its own.
    QCOMPARE(RunCategoryAnalysis(ctx, SiteCA, listFile("ebay.com|A|1{}\r\n"), caTree),
             CollectionOutcome::NoListFile);
    QCOMPARE(dialogs_.texts(), QStringList({NoSiteCategoriesText(SiteCA)}));
    TreeLines nodes;
    QVERIFY(LoadTreeFile(caTree, nodes));
    QCOMPARE(nodes, TreeLines({{0, CatRootText(7)}}));
    QCOMPARE(status_->text(CatAnPanelPhase), QString("Stopped; stored data unchanged"));
    // Neither run asked the server for anything.
    QVERIFY(requested().isEmpty());
}

void TestCategoryAnalysisRuns::abortPartWay_data() {
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

void TestCategoryAnalysisRuns::abortPartWay() {
    QFETCH(int, inFlight);
    // The full Antiques branch plus Art, whose one subcategory 551 reads as 8: six categories in
    // all at the default depth.
    addAntiquesRoutes();
    server_.addRoute(FileRoute(CountAddress("550"), "catan_top_art_de.html"));
    server_.addRoute(FixtureRoute::exact(CountAddress("551"), HeadingPage("8")));
    const QString list = listFile(AntiquesList + "ebay.com|Art|550{}\r\n");
    // A tree file with a placeholder root line, to prove the aborted run writes nothing over it.
    QVERIFY(SaveTreeFile(treePath(), {{0, "old tree"}}).isEmpty());
    const QByteArray before = FileBytes(treePath());
    // Abort while the second level's second page is being read.
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == CatAnPanelProgress && status_->text(panel) == "Processing 4 of 6")
            abort_.requestStop();
    });
    ToolRunContext ctx = context(inFlight);
    TreeLines collected;
    // The collected tree comes back through the pointer even though nothing is saved.
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, list, treePath(), &collected),
             CollectionOutcome::Aborted);
    // The stored tree stays byte for byte; the counts read come back, unsaved.
    QCOMPARE(FileBytes(treePath()), before);
    // Only the counts read by the stop: the root sums the two tops, 55774, and Antiquities is the
    // one subcategory present.
    QCOMPARE(collected, TreeLines({{0, CatRootText(52318 + 3456)},
                                   {1, CatTopText(1, "Antiques", "20081", "52318")},
                                   {2, CatSubText(1, "Antiquities", "37903", "1204")},
                                   {1, CatTopText(2, "Art", "550", "3456")}}));
    // Three of the six categories known at the stop were read.
    QCOMPARE(status_->text(CatAnPanelPhase),
             QString("Stopped: 3 of 6 categories read; stored data unchanged"));
    QCOMPARE(status_->text(CatAnPanelProgress), QString("Stopped"));
    QVERIFY(!panelTexts_.contains("Done"));
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestCategoryAnalysisRuns::abortEndsAStalledWaitQuickly() {
    // SubAddress and CountPage give the addresses and pages used here; the second route sends five
    // bytes and then stalls.
    server_.addRoute(FixtureRoute::exact(SubAddress(1), CountPage(1)));
    FixtureRoute stalled = FixtureRoute::exact(SubAddress(2), CountPage(2));
    stalled.stallAfterBytes = 5;
    server_.addRoute(stalled);
    QString text;
    // Routes for addresses 3 to 8, and list lines naming categories 1 to 6.
    for (int i = 1; i <= 6; ++i) {
        server_.addRoute(FixtureRoute::exact(SubAddress(i + 2), CountPage(i + 2)));
        text += "ebay.com|C" + QString::number(i) + "|" + QString::number(i) + "{}\r\n";
    }
    QElapsedTimer clock;
    // The lambda captures clock by reference; the connection ends when cleanup destroys status_,
    // before clock goes out of scope.
    connect(status_.get(), &StatusPanels::textChanged, this, [&](int panel) {
        if (panel == CatAnPanelProgress && status_->text(panel) == "Processing 2 of 6") {
            clock.start();
            // Stop is requested 300 ms after the second page's progress text. The clock runs from
            // that text until the run returns.
            QTimer::singleShot(300, this, [this] { abort_.requestStop(); });
        }
    });
    ToolRunContext ctx = context(4);
    TreeLines collected;
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, listFile(text), treePath(), &collected),
             CollectionOutcome::Aborted);
    // The stalled page would hold the run for a minute; Abort ends it at once.
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    // An aborted run saves no tree, and init removed any earlier one, so no file exists.
    QVERIFY(!QFile::exists(treePath()));
    // The root of the collected tree holds the total of 1.
    QCOMPARE(collected.first(), TreeLine({0, CatRootText(1)}));
}

void TestCategoryAnalysisRuns::failedCategoryPageKeepsOldTree_data() {
    QTest::addColumn<int>("inFlight");
    QTest::addColumn<bool>("redirected"); // else eBay answers 404
    QTest::newRow("404, one at a time") << 1 << false;
    QTest::newRow("404, four in flight") << 4 << false;
    // The redirect case runs only with four pages in flight.
    QTest::newRow("redirect off the web") << 4 << true;
}

// One category page cannot be read: the last good counts stay, the user
// hears why, and the run never says "Done".
void TestCategoryAnalysisRuns::failedCategoryPageKeepsOldTree() {
    QFETCH(int, inFlight);
    QFETCH(bool, redirected);
    server_.addRoute(FileRoute(CountAddress("20081"), "catan_top_antiques.html"));
    server_.addRoute(FileRoute(CountAddress("37903"), "catan_sub_antiquities.html"));
    server_.addRoute(FixtureRoute::exact(CountAddress("20082"), HeadingPage("12")));
    if (redirected) {
        // The redirect leaves the web for a file address, which the fetcher does not follow.
        server_.addRoute(FixtureRoute::redirect(CountAddress("4707"), "file:///etc/hostname"));
    } else {
        FixtureRoute missing = FixtureRoute::exact(CountAddress("4707"), "<html>gone</html>");
        // A 404 answer with a body; the status alone marks the page as failed.
        missing.status = 404;
        server_.addRoute(missing);
    }
    // A small stored tree, root 5 and one category, that the failed run must leave byte for byte.
    const TreeLines old = {{0, CatRootText(5)}, {1, CatTopText(1, "A", "1", "5")}};
    QVERIFY(SaveTreeFile(treePath(), old).isEmpty());
    const QByteArray before = FileBytes(treePath());
    ToolRunContext ctx = context(inFlight);
    QCOMPARE(RunCategoryAnalysis(ctx, SiteUS, listFile(AntiquesList), treePath()),
             CollectionOutcome::Failed);
    QCOMPARE(FileBytes(treePath()), before);
    // One dialog per run, whose text depends on how the page failed.
    QCOMPARE(dialogs_.texts(),
             QStringList({redirected ? RedirectedText
                                     : QString("eBay answered 404 Not Found for www.ebay.com.")}));
    // A redirect reports the page as not downloaded; a 404 reports an error from eBay.
    QCOMPARE(status_->text(CatAnPanelPhase),
             redirected ? QString("Failed: page not downloaded; stored data unchanged")
                        : QString("Failed: error from eBay; stored data unchanged"));
    QCOMPARE(status_->text(CatAnPanelProgress), QString("Failed"));
    QVERIFY(!panelTexts_.contains("Done"));
}

// QTEST_GUILESS_MAIN runs the case without a GUI application, and the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCategoryAnalysisRuns)
#include "test_category_analysis_runs.moc"
