/*
 * Qt test that runs the popular searches and best sellers tools, and the category analysis,
 * through a real PageFetcher against a local fixture server. It then checks each run's outcome,
 * its dialog messages, its status panel texts and the bytes of its data files. initTestCase starts
 * the server and the temporary folder once. Before each data row, init clears the routes,
 * requests, abort flag, messages and recorded panel texts, then rebuilds the fetcher and a
 * three-panel StatusPanels object. The write-failure test runs a tool under a scoped WriteFailure,
 * then repeats the same run without it.
 */
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "search/listing_cards.h"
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

// Registers WriteFault as a metatype so a QTest data column can hold it and QFETCH can read it
// back.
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
    // Answers the exact address with the given body, split below into two chunks.
    FixtureRoute route = FixtureRoute::exact(address, body);
    // Half the size plus one gives at most two chunks: a 100-byte body goes out as 51 bytes, then
    // 49 after the delay.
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

    void listToolFileErrorEndsWithoutProcessingTime_data();
    void listToolFileErrorEndsWithoutProcessingTime();
    void toolRunWriteFailureKeepsOldFiles_data();
    void toolRunWriteFailureKeepsOldFiles();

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
    // A value of -1 matches no panel, so nothing is recorded until a test chooses a panel.
    int panelWatched_ = -1;
};

void TestToolRuns::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dir_.isValid());
}

void TestToolRuns::init() {
    // Done before the fetcher is built below with ProxyPolicy::System, and repeated for every row.
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    panelTexts_.clear();
    panelWatched_ = -1;
    // A new fetcher for each row, sharing this test's abort flag and scripted dialogs, with its
    // cookies kept in the temporary folder.
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    status_ = std::make_unique<StatusPanels>(3);
    // Keeps every text the watched panel takes, not only its last one, so a test can prove that
    // "Done" never appeared even briefly.
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == panelWatched_)
            panelTexts_.append(status_->text(panel));
    });
    // Removes .qdf files left by earlier rows, so each row starts from the same folder contents.
    for (const QString &name : QDir(dir_.path()).entryList({"*.qdf"}))
        QFile::remove(dir_.filePath(name));
}

void TestToolRuns::cleanup() {
    fetcher_.reset();
    status_.reset();
}

ToolRunContext TestToolRuns::context(int inFlight) {
    // inFlight is the number of pages the run may fetch at once.
    return ToolRunContext{*fetcher_, dialogs_, abort_, *status_, inFlight};
}

QString TestToolRuns::listFile(const QString &text) {
    // Always the same path, truncated on open, so each call replaces the previous list; an empty
    // string is returned if the file cannot be opened.
    const QString path = dir_.filePath("catanalysisdata.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(text.toUtf8());
    return path;
}

QStringList TestToolRuns::requested() const {
    QStringList addresses;
    // Addresses in the order the server recorded the requests.
    for (const FixtureRequest &request : server_.requests())
        addresses.append(request.address);
    return addresses;
}

void TestToolRuns::addCountPages(int first, int count, int delayMs) {
    // For example, first 1 and count 3 add slow routes for SubAddress(1), SubAddress(2) and
    // SubAddress(3).
    for (int i = first; i < first + count; ++i)
        server_.addRoute(SlowRoute(SubAddress(i), CountPage(i), delayMs));
}

// The pages of both list tools' runs.
void TestToolRuns::addListToolRoutes() {
    AddBestsellersRoutes(server_);
    AddPopularSearchesRoutes(server_);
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
    // The "gone" subfolder is never created, so every file the tool writes there fails.
    const QString missingFolder = dir_.filePath("gone") + "/";
    QStringList records;
    ToolRunContext ctx = context(4);
    // One category holding one subcategory. Only the popular searches run reads this list; best
    // sellers takes its request from AntiquesBestsellers.
    const QString list = listFile("ebay.com|Antiques|20081{a|1|" + SubAddress(1) + "^}\r\n");
    const CollectionOutcome outcome =
        bestSellers
            ? RunBestsellers(ctx, AntiquesBestsellers(), missingFolder, records, ReadListingCards)
            : RunPopularSearches(ctx, SiteUS, list, missingFolder, records);
    QCOMPARE(outcome, CollectionOutcome::FileError);
    QCOMPARE(dialogs_.messages.size(), 1);
    const int count = bestSellers ? BestsellersPanelCount : PopSearchesPanelCount;
    const int phase = bestSellers ? BestsellersPanelPhase : PopSearchesPanelPhase;
    // A failed write must not report a processing time in the count panel.
    QVERIFY2(!status_->text(count).startsWith("Processing Time"), qPrintable(status_->text(count)));
    QCOMPARE(status_->text(phase), QString("Failed: files not written; stored data unchanged"));
    QVERIFY(!status_->progressVisible());
}

void TestToolRuns::toolRunWriteFailureKeepsOldFiles_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<int>("commitsBefore");
    // Each tool is crossed with each fault from WriteFaults, with 0 commits allowed first, so the
    // first file's commit fails.
    for (const char *tool : {"category analysis", "popular searches", "best sellers"}) {
        for (const auto &[name, fault] : WriteFaults)
            QTest::addRow("%s, %s", tool, name) << QString(tool) << fault << 0;
    }
    // The category file is replaced, then the record file fails.
    QTest::newRow("popular searches, second commit fails")
        << "popular searches" << WriteFault::CommitFails << 1;
    // For the list tools, one commit succeeds first, so the failure falls on their second file,
    // the record file.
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
        // Seeds an existing tree file, so there are old bytes to compare against after the failed
        // run.
        QVERIFY(SaveTreeFile(paths[0], {{0, CatRootText(5)}}).isEmpty());
    } else {
        addListToolRoutes();
        // Category files longer than the 64 bytes a full disk lets through.
        list = listFile("ebay.com|Antiques|20081{a|1|" + SubAddress(1) +
                        "^}\r\nebay.com|Collectibles|1{b|2|" + SubAddress(2) +
                        "^}\r\nebay.com|Home and Garden|11700{c|3|" + SubAddress(3) + "^}\r\n");
        const bool best = tool == "best sellers";
        paths = {SiteFileName(SiteUS,
                              folder + (best ? BestsellersCatsFileName : PopSearchesCatsFileName)),
                 SiteFileName(SiteUS,
                              folder + (best ? BestsellersDataFileName : PopSearchesDataFileName))};
        // Writes both existing list files with one old record, which must survive the failed run.
        QVERIFY(WriteListToolFiles(paths[0], paths[1],
                                   best ? BestsellersHeaders : PopSearchesHeaders, {"old^x^"})
                    .isEmpty());
        phasePanel = best ? int(BestsellersPanelPhase) : int(PopSearchesPanelPhase);
    }
    QList<QByteArray> old;
    for (const QString &path : paths)
        old.append(FileBytes(path));
    // A snapshot of the folder listing; after the failure it must match, so no partial or
    // temporary file may be left behind.
    const QStringList before = FilesIn(dir_.path());
    // Shared by the failing and the repeated run; each call gets a fresh context and an empty
    // record list.
    auto run = [&] {
        ToolRunContext ctx = context(4);
        QStringList records;
        if (tool == "category analysis")
            return RunCategoryAnalysis(ctx, SiteUS, list, paths[0]);
        if (tool == "best sellers") {
            BestsellersRequest request = AntiquesBestsellers();
            request.categoryName = "Antiques, Collectibles and Architectural Salvage";
            return RunBestsellers(ctx, request, folder, records, ReadListingCards);
        }
        return RunPopularSearches(ctx, SiteUS, list, folder, records);
    };
    // "Done" is in the category analysis' progress panel, the list tools' phase panel.
    panelWatched_ = tool == "category analysis" ? int(CatAnPanelProgress) : phasePanel;
    // Filled inside the scope below, so the WriteFailure is undone before any checks run.
    CollectionOutcome outcome;
    {
        // The fault is active only in this block, after commitsBefore successful commits, with 64
        // bytes let through.
        const WriteFailure failure(fault, 64, commitsBefore);
        outcome = run();
    }
    QCOMPARE(outcome, CollectionOutcome::FileError);
    for (int i = 0; i < paths.size(); ++i)
        QCOMPARE(FileBytes(paths[i]), old[i]);
    QCOMPARE(FilesIn(dir_.path()), before);
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Error);
    // commitsBefore 0 names paths[0] and 1 names paths[1]; qMin keeps the index valid for the
    // category analysis, which has a single path.
    const QString failed = paths[qMin(commitsBefore, int(paths.size()) - 1)];
    const QString named = "Cannot create file \"" + failed + "\". ";
    // The message must go on past the file name, so a reason follows it.
    QVERIFY2(dialogs_.texts()[0].startsWith(named) && dialogs_.texts()[0].size() > named.size(),
             qPrintable(dialogs_.texts()[0]));
    QVERIFY2(!panelTexts_.contains("Done"), qPrintable(panelTexts_.join(" | ")));
    QVERIFY(status_->text(phasePanel).endsWith("not written; stored data unchanged"));

    // Cleared so that the repeated run can be shown to raise no message at all.
    dialogs_.messages.clear();
    // The same run with the fault gone must succeed and replace every file's old bytes.
    QCOMPARE(run(), CollectionOutcome::Done);
    QVERIFY(dialogs_.messages.isEmpty());
    for (int i = 0; i < paths.size(); ++i)
        QVERIFY(FileBytes(paths[i]) != old[i]);
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestToolRuns)
#include "test_tool_runs.moc"
