#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "support/scripted_dialogs.h"
#include "support/tool_routes.h"
#include "support/write_faults.h"
#include "tools/best_sellers.h"
#include "tools/category_analysis.h"
#include "tools/popular_searches.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

Q_DECLARE_METATYPE(WriteFault)

// The list tools' collection runs, and the writing of every tool's files,
// through the real fetcher and the fixture server, one page at a time and
// with several in flight (the category analysis' runs: test_category_analysis_runs).
namespace {
// The message of a page that redirects off the web.
const QString RedirectedText = "www.ebay.com sent Quillory on to an address it does not follow "
                               "(another site, plain http or a loop), so the page was not read.";

// A route that keeps its answer back for `ms` in the middle of the page.
FixtureRoute SlowRoute(const QString &address, const QByteArray &body, int ms) {
    FixtureRoute route = FixtureRoute::exact(address, body);
    route.chunkSize = int(body.size() / 2) + 1;
    route.chunkDelayMs = ms;
    return route;
}
} // namespace

class TestToolRuns : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void popularSearchesRun_data();
    void popularSearchesRun();
    void popularSearchesFailedPageKeepsOldFiles_data();
    void popularSearchesFailedPageKeepsOldFiles();
    void popularSearchesTables();

    void bestSellersRun_data();
    void bestSellersRun();
    void bestSellersAbortKeepsOldFiles();
    void listToolFileErrorEndsWithoutProcessingTime_data();
    void listToolFileErrorEndsWithoutProcessingTime();
    void bestSellersTablesAndSorting();
    void toolRunWriteFailureKeepsOldFiles_data();
    void toolRunWriteFailureKeepsOldFiles();
    void bestSellersAllCategoriesRowsKeepTheirColumns_data();
    void bestSellersAllCategoriesRowsKeepTheirColumns();

private:
    ToolRunContext context(int inFlight);
    QString listFile(const QString &text);
    QStringList requested() const;
    void addCountPages(int first, int count, int delayMs = 0);
    void addListToolRoutes();

    FixtureServer server_;
    QTemporaryDir dir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    QStringList panelTexts_;
    int panelWatched_ = -1;
};

void TestToolRuns::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dir_.isValid());
}

void TestToolRuns::init() {
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    panelTexts_.clear();
    panelWatched_ = -1;
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    status_ = std::make_unique<StatusPanels>(3);
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == panelWatched_)
            panelTexts_.append(status_->text(panel));
    });
    for (const QString &name : QDir(dir_.path()).entryList({"*.qdf"}))
        QFile::remove(dir_.filePath(name));
}

void TestToolRuns::cleanup() {
    fetcher_.reset();
    status_.reset();
}

ToolRunContext TestToolRuns::context(int inFlight) {
    return ToolRunContext{*fetcher_, dialogs_, abort_, *status_, inFlight};
}

QString TestToolRuns::listFile(const QString &text) {
    const QString path = dir_.filePath("catanalysisdata.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text.toUtf8());
    return path;
}

QStringList TestToolRuns::requested() const {
    QStringList addresses;
    for (const FixtureRequest &request : server_.requests())
        addresses.append(request.address);
    return addresses;
}

void TestToolRuns::addCountPages(int first, int count, int delayMs) {
    for (int i = first; i < first + count; ++i)
        server_.addRoute(SlowRoute(SubAddress(i), CountPage(i), delayMs));
}

// The pages of both list tools' runs.
void TestToolRuns::addListToolRoutes() {
    AddBestsellersRoutes(server_);
    server_.addRoute(FileRoute("http://hub.shop.ebay.com", "hub.html"));
    server_.addRoute(
        FileRoute("http://www.ebay.com/sch/antiques-/20081/i.html", "ps_category_keywords.html"));
    server_.addRoute(
        FileRoute("http://www.ebay.com/sch/home-garden-/11700/i.html", "ps_category_related.html"));
    server_.addRoute(FixtureRoute::exact("http://hub.shop.ebay.com/sch/stamps-/260/i.html", "z"));
}

void TestToolRuns::popularSearchesRun_data() {
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

void TestToolRuns::popularSearchesRun() {
    QFETCH(int, inFlight);
    server_.addRoute(FileRoute("http://hub.shop.ebay.com", "hub.html"));
    FixtureRoute antiques =
        FileRoute("http://www.ebay.com/sch/antiques-/20081/i.html", "ps_category_keywords.html");
    antiques.chunkSize = 200;
    antiques.chunkDelayMs = 100;
    server_.addRoute(antiques);
    server_.addRoute(
        FileRoute("http://www.ebay.com/sch/home-garden-/11700/i.html", "ps_category_related.html"));
    server_.addRoute(FixtureRoute::exact("http://hub.shop.ebay.com/sch/stamps-/260/i.html",
                                         "<html><div>no terms</div></html>"));
    panelWatched_ = PopSearchesPanelPhase;
    QStringList records = {"stale"};
    ToolRunContext ctx = context(inFlight);
    QCOMPARE(RunPopularSearches(ctx, SiteUS, dir_.path() + "/", records), CollectionOutcome::Done);
    const QStringList expected = {
        "antiques^http://www.ebay.com/sch/antiques-/20081/i.html"
        "^vase^http://www.ebay.com/sch/i.html?_nkw=vase"
        "^oak^http://www.ebay.com/sch/i.html?_nkw=oak+chair"
        "^clock &amp; watch^http://www.ebay.com/sch/i.html?_nkw=clock^",
        "home and garden^http://www.ebay.com/sch/home-garden-/11700/i.html"
        "^rake^http://www.ebay.com/sch/i.html?_nkw=rake"
        "^garden hose^http://www.ebay.com/sch/i.html?_nkw=hose^",
        "stamps^https://hub.shop.ebay.com/sch/stamps-/260/i.html^"};
    QCOMPARE(records, expected);
    QStringList stored;
    QVERIFY(LoadDataList(dir_.filePath("ebaycom_psdata.qdf"), stored));
    QCOMPARE(stored, expected);
    QVERIFY(LoadDataList(dir_.filePath("ebaycom_pscats.qdf"), stored));
    QCOMPARE(stored, QStringList({"All Search Terms", "Top Search Terms", "antiques",
                                  "home and garden", "stamps"}));
    QCOMPARE(panelTexts_,
             QStringList({"Collecting Data...", "Processing page 1 of 3", "Processing page 2 of 3",
                          "Processing page 3 of 3", "Done"}));
    QVERIFY(status_->text(PopSearchesPanelCount).startsWith("Processing Time: "));
    QVERIFY(dialogs_.messages.isEmpty());
    // Links outside the hub's area, "more" links, non-search and foreign links are no categories.
    for (const QString &address : requested())
        QVERIFY2(!address.contains("outside") && !address.contains("art-") &&
                     !address.contains("evil") && !address.contains("help"),
                 qPrintable(address));
}

void TestToolRuns::popularSearchesFailedPageKeepsOldFiles_data() {
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

void TestToolRuns::popularSearchesFailedPageKeepsOldFiles() {
    QFETCH(int, inFlight);
    const QString cats = dir_.filePath("ebaycom_pscats.qdf");
    const QString data = dir_.filePath("ebaycom_psdata.qdf");
    QVERIFY(WriteListToolFiles(cats, data, PopSearchesHeaders, {"old^x^"}).isEmpty());
    server_.addRoute(FileRoute("http://hub.shop.ebay.com", "hub.html"));
    server_.addRoute(
        FileRoute("http://www.ebay.com/sch/antiques-/20081/i.html", "ps_category_keywords.html"));
    // The second category page cannot be read: it redirects off the web.
    server_.addRoute(FixtureRoute::redirect("http://www.ebay.com/sch/home-garden-/11700/i.html",
                                            "file:///etc/hostname"));
    server_.addRoute(FixtureRoute::exact("http://hub.shop.ebay.com/sch/stamps-/260/i.html", "y"));
    QStringList records;
    ToolRunContext ctx = context(inFlight);
    const CollectionOutcome outcome = RunPopularSearches(ctx, SiteUS, dir_.path() + "/", records);
    QStringList stored;
    QVERIFY(LoadDataList(data, stored));
    QCOMPARE(stored, QStringList({"old^x^"}));
    QVERIFY(LoadDataList(cats, stored));
    QCOMPARE(stored.last(), QString("old"));
    QCOMPARE(outcome, CollectionOutcome::Failed);
    QCOMPARE(dialogs_.texts(), QStringList({RedirectedText}));
    QCOMPARE(records.size(), 1); // what was collected before the failure
    QCOMPARE(status_->text(PopSearchesPanelPhase),
             QString("Failed: page not downloaded; stored data unchanged"));
}

void TestToolRuns::popularSearchesTables() {
    const QStringList records = {"antiques^a^vase^http://v^chair^http://c^", "\tsub^b^",
                                 "coins^c^penny^http://p^"};
    ToolTable table;
    QString panel;
    QVERIFY(PopSearchesNodeTable(records, 0, table, panel));
    QCOMPARE(panel, QString("All Search Terms"));
    QCOMPARE(table.captions, QStringList({"Index", "Category", "Popular Search Terms"}));
    QCOMPARE(table.rows, QList<QStringList>({{"1", "antiques", "<a href=\"http://v\">vase</a>"},
                                             {"2", "antiques", "<a href=\"http://c\">chair</a>"},
                                             {"3", "coins", "<a href=\"http://p\">penny</a>"}}));
    QVERIFY(PopSearchesNodeTable(records, 1, table, panel));
    QCOMPARE(panel, QString("Top Search Terms"));
    QCOMPARE(table.rows, QList<QStringList>({{"1", "antiques", "<a href=\"http://v\">vase</a>"},
                                             {"2", "==>\tsub", "<a href=\"\"></a>"},
                                             {"3", "coins", "<a href=\"http://p\">penny</a>"}}));
    QVERIFY(PopSearchesNodeTable(records, 2, table, panel));
    QCOMPARE(panel, QString("antiques"));
    QCOMPARE(table.captions, QStringList({"Rank", "Popular Search Terms"}));
    QCOMPARE(table.widths, QList<int>({60}));
    QCOMPARE(table.rows, QList<QStringList>({{"1", "<a href=\"http://v\">vase</a>"},
                                             {"2", "<a href=\"http://c\">chair</a>"}}));
    QVERIFY(PopSearchesNodeTable(records, 3, table, panel));
    QVERIFY(table.rows.isEmpty());
    QVERIFY(!PopSearchesNodeTable(records, 5, table, panel)); // beyond the records
    QVERIFY(!PopSearchesNodeTable({}, 0, table, panel));
}

void TestToolRuns::bestSellersRun_data() {
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

void TestToolRuns::bestSellersRun() {
    QFETCH(int, inFlight);
    AddBestsellersRoutes(server_);
    panelWatched_ = BestsellersPanelPhase;
    QStringList records;
    ToolRunContext ctx = context(inFlight);
    QCOMPARE(RunBestsellers(ctx, SiteUS, dir_.path() + "/", records), CollectionOutcome::Done);
    const QStringList expected = {
        "cameras and photo: digital cameras^http://www.ebay.com/ctg/digital-cameras"
        "^4^1,234^$199.99^$150.00^https://www.ebay.com/p/111^Canon and Co"
        "^-^-^-^-^https://www.ebay.com/p/222^Nikon D1^",
        "cameras and photo: lenses^http://www.ebay.com/ctg/lenses"
        "^-^7^$20^-^https://www.ebay.com/p/333^Lens"
        "^-^-^-^-^https://www.ebay.com/p/444^Secure lens^"};
    QCOMPARE(records, expected);
    QStringList stored;
    QVERIFY(LoadDataList(dir_.filePath("ebaycom_bsdata.qdf"), stored));
    QCOMPARE(stored, expected);
    QVERIFY(LoadDataList(dir_.filePath("ebaycom_bscats.qdf"), stored));
    QCOMPARE(stored, QStringList({"All Best Sellers", "cameras and photo: digital cameras",
                                  "cameras and photo: lenses"}));
    QCOMPARE(panelTexts_,
             QStringList({"Collecting Data...", "Processing page 1 of 3", "Processing page 2 of 3",
                          "Processing page 3 of 3", "Done"}));
    QVERIFY(!requested().contains("http://other.example/ctg/away"));
    QVERIFY(!requested().contains("http://www.ebay.com/ctg/nope"));
}

void TestToolRuns::listToolFileErrorEndsWithoutProcessingTime_data() {
    QTest::addColumn<bool>("bestSellers");
    QTest::newRow("popular searches") << false;
    QTest::newRow("best sellers") << true;
}

// The files cannot be written (the data folder is gone): the error is shown
// once, the page is restored with "Done" and no processing time.
void TestToolRuns::listToolFileErrorEndsWithoutProcessingTime() {
    QFETCH(bool, bestSellers);
    addListToolRoutes();
    const QString missingFolder = dir_.filePath("gone") + "/";
    QStringList records;
    ToolRunContext ctx = context(4);
    const CollectionOutcome outcome = bestSellers
                                          ? RunBestsellers(ctx, SiteUS, missingFolder, records)
                                          : RunPopularSearches(ctx, SiteUS, missingFolder, records);
    QCOMPARE(outcome, CollectionOutcome::FileError);
    QCOMPARE(dialogs_.messages.size(), 1);
    const int count = bestSellers ? BestsellersPanelCount : PopSearchesPanelCount;
    const int phase = bestSellers ? BestsellersPanelPhase : PopSearchesPanelPhase;
    QVERIFY2(!status_->text(count).startsWith("Processing Time"), qPrintable(status_->text(count)));
    QCOMPARE(status_->text(phase), QString("Failed: files not written; stored data unchanged"));
    QVERIFY(!status_->progressVisible());
}

void TestToolRuns::toolRunWriteFailureKeepsOldFiles_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<int>("commitsBefore");
    for (const char *tool : {"category analysis", "popular searches", "best sellers"}) {
        for (const auto &[name, fault] : WriteFaults)
            QTest::addRow("%s, %s", tool, name) << QString(tool) << fault << 0;
    }
    // The category file is replaced, then the record file fails.
    QTest::newRow("popular searches, second commit fails")
        << "popular searches" << WriteFault::CommitFails << 1;
    QTest::newRow("best sellers, second commit fails")
        << "best sellers" << WriteFault::CommitFails << 1;
}

// A complete run whose data files cannot be written: every file stays as it
// was, one message names the file and the reason, and the run never says
// "Done". With the disk back, the same run writes them.
void TestToolRuns::toolRunWriteFailureKeepsOldFiles() {
    QFETCH(QString, tool);
    QFETCH(WriteFault, fault);
    QFETCH(int, commitsBefore);
    const QString folder = dir_.path() + "/";
    QStringList paths;
    QString list;
    int phasePanel = CatAnPanelPhase;
    if (tool == "category analysis") {
        addCountPages(1, 3);
        list = listFile("ebay.com|A|1{a|1|" + SubAddress(1) + "^b|2|" + SubAddress(2) +
                        "^}\r\nebay.com|B|2{c|3|" + SubAddress(3) + "^}\r\n");
        paths = {SiteFileName(SiteUS, dir_.filePath(CatsFileName))};
        QVERIFY(SaveTreeFile(paths[0], {{0, CatRootText(5)}}).isEmpty());
    } else {
        addListToolRoutes();
        const bool best = tool == "best sellers";
        paths = {SiteFileName(SiteUS,
                              folder + (best ? BestsellersCatsFileName : PopSearchesCatsFileName)),
                 SiteFileName(SiteUS,
                              folder + (best ? BestsellersDataFileName : PopSearchesDataFileName))};
        QVERIFY(WriteListToolFiles(paths[0], paths[1],
                                   best ? BestsellersHeaders : PopSearchesHeaders, {"old^x^"})
                    .isEmpty());
        phasePanel = best ? int(BestsellersPanelPhase) : int(PopSearchesPanelPhase);
    }
    QList<QByteArray> old;
    for (const QString &path : paths)
        old.append(FileBytes(path));
    const QStringList before = FilesIn(dir_.path());
    auto run = [&] {
        ToolRunContext ctx = context(4);
        QStringList records;
        if (tool == "category analysis")
            return RunCategoryAnalysis(ctx, SiteUS, list, paths[0]);
        if (tool == "best sellers")
            return RunBestsellers(ctx, SiteUS, folder, records);
        return RunPopularSearches(ctx, SiteUS, folder, records);
    };
    // "Done" is in the category analysis' progress panel, the list tools' phase panel.
    panelWatched_ = tool == "category analysis" ? int(CatAnPanelProgress) : phasePanel;
    CollectionOutcome outcome;
    {
        const WriteFailure failure(fault, 64, commitsBefore);
        outcome = run();
    }
    QCOMPARE(outcome, CollectionOutcome::FileError);
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(FileBytes(paths[i]), old[i]);
    QCOMPARE(FilesIn(dir_.path()), before);
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Error);
    const QString failed = paths[qMin(commitsBefore, int(paths.size()) - 1)];
    const QString named = "Cannot create file \"" + failed + "\". ";
    QVERIFY2(dialogs_.texts()[0].startsWith(named) && dialogs_.texts()[0].size() > named.size(),
             qPrintable(dialogs_.texts()[0]));
    QVERIFY2(!panelTexts_.contains("Done"), qPrintable(panelTexts_.join(" | ")));
    QVERIFY(status_->text(phasePanel).endsWith("not written; stored data unchanged"));

    dialogs_.messages.clear();
    QCOMPARE(run(), CollectionOutcome::Done);
    QVERIFY(dialogs_.messages.isEmpty());
    for (int i = 0; i < paths.size(); ++i)
        QVERIFY(FileBytes(paths[i]) != old[i]);
}

void TestToolRuns::bestSellersAbortKeepsOldFiles() {
    const QString cats = dir_.filePath("ebaycom_bscats.qdf");
    const QString data = dir_.filePath("ebaycom_bsdata.qdf");
    QVERIFY(WriteListToolFiles(cats, data, BestsellersHeaders, {"old^x^"}).isEmpty());
    AddBestsellersRoutes(server_);
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == BestsellersPanelPhase && status_->text(panel) == "Processing page 1 of 3")
            abort_.requestStop();
    });
    QStringList records;
    ToolRunContext ctx = context(4);
    QCOMPARE(RunBestsellers(ctx, SiteUS, dir_.path() + "/", records), CollectionOutcome::Aborted);
    QCOMPARE(records.size(), 1);
    QStringList stored;
    QVERIFY(LoadDataList(data, stored));
    QCOMPARE(stored, QStringList({"old^x^"}));
    QCOMPARE(status_->text(BestsellersPanelPhase), QString("Stopped; stored data unchanged"));
}

void TestToolRuns::bestSellersAllCategoriesRowsKeepTheirColumns_data() {
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("category");
    QTest::newRow("named category") << "cams^a^4^12^$5^-^/p/1^Cam^"
                                    << "cams";
    QTest::newRow("subcategory") << "cams\tlenses^a^4^12^$5^-^/p/1^Cam^"
                                 << "==>cams\tlenses";
    // A record without a name still fills the category column, with nothing.
    QTest::newRow("category without a name") << "^a^4^12^$5^-^/p/1^Cam^"
                                             << "";
}

void TestToolRuns::bestSellersAllCategoriesRowsKeepTheirColumns() {
    QFETCH(QString, record);
    QFETCH(QString, category);
    ToolTable table;
    QString panel;
    QVERIFY(BestsellersNodeTable({record}, 0, SiteUS, table, panel));
    QCOMPARE(table.rows.size(), 1);
    QCOMPARE(table.rows.first(), QStringList({category, "4", "12", "$5", "-",
                                              "<a href=\"https://www.ebay.com/p/1\">Cam</a>"}));
}

void TestToolRuns::bestSellersTablesAndSorting() {
    const QStringList records = {"cams^a^4^12^$5^-^/p/1^Cam^-^-^-^-^http://www.ebay.com/p/2^B^",
                                 "books^b^"};
    ToolTable table;
    QString panel;
    QVERIFY(BestsellersNodeTable(records, 0, SiteUS, table, panel));
    QCOMPARE(panel, QString("All Best Sellers"));
    QCOMPARE(table.captions.size(), 6);
    QCOMPARE(table.widths, QList<int>({100, 60, 70, 70, 70}));
    QCOMPARE(table.rows.size(), 2);
    QCOMPARE(table.rows.at(0), QStringList({"cams", "4", "12", "$5", "-",
                                            "<a href=\"https://www.ebay.com/p/1\">Cam</a>"}));
    QVERIFY(BestsellersNodeTable(records, 1, SiteUS, table, panel));
    QCOMPARE(panel, QString("cams"));
    QCOMPARE(table.captions.size(), 5);
    QVERIFY(BestsellersNodeTable(records, 2, SiteUS, table, panel));
    QVERIFY(table.rows.isEmpty());
    QVERIFY(!BestsellersNodeTable(records, 3, SiteUS, table, panel));

    QCOMPARE(NormalizeProductLink("http://www.ebay.com/p/1", SiteUS),
             QString("https://www.ebay.com/p/1"));
    QCOMPARE(NormalizeProductLink("/p/1", SiteUS), QString("https://www.ebay.com/p/1"));
    QCOMPARE(NormalizeProductLink("ebay.com/p/1", SiteUS), QString("https://www.ebay.com/p/1"));
    QCOMPARE(NormalizeProductLink("https://www.ebay.com/p/1", SiteUS),
             QString("https://www.ebay.com/p/1"));
}

QTEST_GUILESS_MAIN(TestToolRuns)
#include "test_tool_runs.moc"
