/*
 * Runs each downloading workflow against each fault and checks four things: the outcome, the
 * single message, the final status text, and that the stored data on disk is unchanged. The data
 * function builds the workflow×fault rows, dropping pairs that cannot happen. Each row then
 * follows the same path: snapshot the data folder, add the routes for that fault to the fixture
 * server, run the workflow, and compare the result with what the Expected* helpers derive from the
 * same workflow and fault. init rebuilds the fetcher, abort flag and seeded data before every row,
 * and cleanup drops the abort hooks that abortOn connects.
 */
#include "analysis/hit_counter.h"
#include "analysis/word_analysis.h"
#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "cli/cli_runner.h"
#include "search/bot_check.h"
#include "search/hot_table.h"
#include "search/listing_cards.h"
#include "search/search_run.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/outcome_printing.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "support/tool_routes.h"
#include "tables/grid.h"
#include "tools/best_sellers.h"
#include "tools/category_analysis.h"
#include "tools/popular_searches.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// Every workflow that downloads against every fault: the outcome value, the
// one message, the status text it ends on, and the stored data, which only
// a complete run may change. Each run uses the real fetcher and the run
// functions the window's pages and quillory-cli call, against the fixture server.
namespace {
// The workflows under test; every one except WordCount downloads pages, and CliCollect runs the
// separately built quillory-cli process instead of calling a run function in-process.
enum class Workflow {
    KeywordSearch,
    CompletedCategorySearch,
    HitCount,
    WordCount,
    CategoryAnalysis,
    PopularSearches,
    BestSellers,
    CliCollect,
};
// The faults; each one is injected by addFaultRoutes, or by the source table that runWordCount or
// runWindowWorkflow builds.
enum class Fault {
    Status404,
    Status500,
    Cdn503,
    Refused,
    StallThenAbort,
    AbortMidRun,
    BotCheck,
    ChangedPage,
    EmptySource, // the table the run reads has no rows
    NoCounters,  // the hit counts table it reads holds "-" for every hit count
};

// Message expected when a page cannot be read; %1 is replaced by the native path of the one saved
// page that StoredFiles finds.
const QString Unreadable =
    "Quillory could not read eBay's page: eBay may have changed it. The page "
    "is saved as %1 for a fault report.";
// Well-formed HTML with none of the markup the readers look for, served with status 200 so that
// only the page's content is at fault.
const QByteArray ChangedPage = "<html><body><main class=\"brand-new\"><p>New eBay</p></main>"
                               "</body></html>";
// CDN error body served with status 503, so the runs must tell it apart from a plain 5xx answer.
const QByteArray AkamaiPage = "<HTML><HEAD><TITLE>Access Denied</TITLE></HEAD><BODY>"
                              "<H1>Access Denied</H1>Reference&#32;&#35;18&#46;1</BODY></HTML>";

// Row-name text for QTest::addRow; the empty return after the switch only satisfies the compiler.
const char *WorkflowName(Workflow workflow) {
    switch (workflow) {
    case Workflow::KeywordSearch:
        return "keyword search";
    case Workflow::CompletedCategorySearch:
        return "completed category search";
    case Workflow::HitCount:
        return "hit count";
    case Workflow::WordCount:
        return "word count";
    case Workflow::CategoryAnalysis:
        return "category analysis";
    case Workflow::PopularSearches:
        return "popular searches";
    case Workflow::BestSellers:
        return "best sellers";
    case Workflow::CliCollect:
        return "quillory-cli collect searches";
    }
    return "";
}

const char *FaultName(Fault fault) {
    switch (fault) {
    case Fault::Status404:
        return "404";
    case Fault::Status500:
        return "500";
    case Fault::Cdn503:
        return "503 with a CDN error page";
    case Fault::Refused:
        return "connection refused";
    case Fault::StallThenAbort:
        return "stall then Abort";
    case Fault::AbortMidRun:
        return "Abort mid-run";
    case Fault::BotCheck:
        return "bot-check page";
    case Fault::ChangedPage:
        return "changed page";
    case Fault::EmptySource:
        return "empty source table";
    case Fault::NoCounters:
        return "hits without counters";
    }
    return "";
}

// The host whose pages the workflow reads first, and the prefix of those pages.
QString FirstHost(Workflow workflow) {
    switch (workflow) {
    case Workflow::HitCount:
        return "cgi.ebay.com";
    case Workflow::PopularSearches:
    case Workflow::CliCollect:
        return "autosug.ebay.com";
    default:
        return "www.ebay.com";
    }
}

QString FaultPrefix(Workflow workflow) {
    switch (workflow) {
    case Workflow::HitCount:
        return "https://cgi.ebay.com/ws/";
    case Workflow::PopularSearches:
    case Workflow::CliCollect:
        return "https://autosug.ebay.com/";
    default:
        return "https://www.ebay.com/sch/";
    }
}

// Both search workflows share SearchOutcome names and are the only ones that report HttpError or
// ConnectionFailed by name.
bool IsSearch(Workflow workflow) {
    return workflow == Workflow::KeywordSearch || workflow == Workflow::CompletedCategorySearch;
}

// Runs that read a table rather than pages: no download fault applies.
bool ReadsPages(Workflow workflow) {
    return workflow != Workflow::WordCount;
}

// The three collection tools: their status gets "; stored data unchanged" appended and their
// outcome is a CollectionOutcome.
bool IsTool(Workflow workflow) {
    return workflow == Workflow::CategoryAnalysis || workflow == Workflow::PopularSearches ||
           workflow == Workflow::BestSellers;
}

// What the user reads: the message (%1 stands for the saved page's path) and
// the status the run ends on.
QString ExpectedMessage(Workflow workflow, Fault fault) {
    const QString host = FirstHost(workflow);
    // The hit count's bot check and changed page carry their own wording, so they are handled
    // before the generic switch.
    if (workflow == Workflow::HitCount && fault == Fault::BotCheck)
        return "eBay wants to check this browser before it shows the visit counters of "
               "cgi.ebay.com, so the hit count stopped. Search once on the Hot Items page, finish "
               "the check in the browser window that opens, then get the hits again.";
    // The 3 matches the three hot items runWindowWorkflow passes to FillHotItems for this
    // workflow.
    if (workflow == Workflow::HitCount && fault == Fault::ChangedPage)
        return "None of the 3 listings showed a visit counter, so their hit counts are \"-\".\r\n"
               "eBay shows visit counters on few listings today.";
    switch (fault) {
    case Fault::Status404:
        return "eBay answered 404 Not Found for " + host + ".";
    case Fault::Status500:
        return "eBay answered 500 Internal Server Error for " + host + ".";
    case Fault::Cdn503:
        return "The network in front of eBay answered 503 Service Unavailable with an error page "
               "for " +
               host + " instead of eBay's page. Please try again later.";
    case Fault::Refused:
        return "Quillory could not connect to " + host +
               ". Please check your internet connection and try again.";
    case Fault::StallThenAbort:
    case Fault::AbortMidRun:
        return QString();
    case Fault::BotCheck:
        // The category analysis and best sellers open the check window as a
        // search does, and its Continue runs them again.
        if (IsSearch(workflow) || workflow == Workflow::CategoryAnalysis ||
            workflow == Workflow::BestSellers)
            return "eBay wants to check this browser before it shows results. Quillory opens the "
                   "page in its browser window: finish the check or sign in there, then press "
                   "Continue in that window to " +
                   QString(IsSearch(workflow) ? "search again."
                           : workflow == Workflow::CategoryAnalysis
                               ? "run the category analysis again."
                               : "get the best sellers again.");
        return Unreadable;
    case Fault::ChangedPage:
        return Unreadable;
    // The two texts differ in the capitalisation of "hot items"; each must match its run exactly,
    // including the trailing CRLF.
    case Fault::EmptySource:
        return workflow == Workflow::HitCount
                   ? "There are no items in the hot items data table.\r\n"
                   : "There are no items in the Hot Items data table.\r\n";
    case Fault::NoCounters:
        return QString();
    }
    return QString();
}

// The outcome as its enumerator's name (quillory-cli: its exit code).
QString ExpectedOutcome(Workflow workflow, Fault fault) {
    // Both abort faults end as a stop, and the three HTTP-status faults count as answered; every
    // other fault is classified by workflow below.
    const bool stopped = fault == Fault::StallThenAbort || fault == Fault::AbortMidRun;
    const bool answered =
        fault == Fault::Status404 || fault == Fault::Status500 || fault == Fault::Cdn503;
    // All six CliCollect rows the data function keeps expect exit code 1.
    if (workflow == Workflow::CliCollect)
        return "exit 1";
    if (IsSearch(workflow)) {
        if (stopped)
            return "Aborted";
        if (answered)
            return "HttpError";
        if (fault == Fault::Refused)
            return "ConnectionFailed";
        // Remaining search faults: a bot check maps to BotCheck, and a changed page maps to
        // PageUnreadable.
        return fault == Fault::BotCheck ? "BotCheck" : "PageUnreadable";
    }
    // Only HitCount and WordCount get EmptySource rows, and both report NoItems.
    if (fault == Fault::EmptySource)
        return "NoItems";
    if (workflow == Workflow::WordCount)
        return stopped ? "Aborted" : "Done";
    // A changed counter page is not a failure for the hit count: the counters are read as absent,
    // so it ends Done, as ExpectedMessage's "-" text says.
    if (workflow == Workflow::HitCount) {
        if (fault == Fault::BotCheck)
            return "BrowserCheck";
        if (fault == Fault::ChangedPage)
            return "Done";
        return stopped ? "Aborted" : "ConnectionFailed";
    }
    // Tools: for example, CategoryAnalysis with Status404 gives "Failed" and with StallThenAbort
    // gives "Aborted".
    return stopped ? "Aborted" : "Failed";
}

QString ExpectedStatus(Workflow workflow, Fault fault) {
    // The word counts page shows how many words its table holds.
    if (workflow == Workflow::WordCount)
        return fault == Fault::NoCounters ? "Total Words: <font color=\"#FF0000\">2</font>"
                                          : "Total Words: 0";
    // An empty hot items table stops the hit count before it writes any status, so the expected
    // status is empty.
    if (workflow == Workflow::HitCount) {
        if (fault == Fault::EmptySource)
            return QString(); // nothing ran
        if (fault == Fault::BotCheck)
            return "Stopped: eBay's browser check";
        if (fault == Fault::ChangedPage)
            return "Done: no visit counters shown";
    }
    QString end;
    switch (fault) {
    case Fault::Status404:
    case Fault::Status500:
    case Fault::Cdn503:
        end = "Failed: error from eBay";
        break;
    case Fault::Refused:
        end = "Failed: page not downloaded";
        break;
    case Fault::StallThenAbort:
        end = "Stopped";
        break;
    case Fault::AbortMidRun:
        end = "Stopped";
        break;
    case Fault::BotCheck:
        end = IsSearch(workflow) || workflow == Workflow::CategoryAnalysis ||
                      workflow == Workflow::BestSellers
                  ? "Stopped: eBay's browser check"
                  : "Failed: page not readable";
        break;
    case Fault::ChangedPage:
        end = "Failed: page not readable";
        break;
    case Fault::EmptySource:
    case Fault::NoCounters:
        break;
    }
    // The category analysis counts its four categories. A stall on the first request leaves 0
    // read, and the mid-run abort fires on SubAddress(3), leaving categories 1 and 2 read.
    if (workflow == Workflow::CategoryAnalysis) {
        if (fault == Fault::StallThenAbort)
            end = "Stopped: 0 of 4 categories read";
        if (fault == Fault::AbortMidRun)
            end = "Stopped: 2 of 4 categories read";
    }
    // For example, PopularSearches with Refused gives "Failed: page not downloaded; stored data
    // unchanged", which must equal the status panel's text exactly.
    if (IsTool(workflow) || workflow == Workflow::CliCollect)
        end += "; stored data unchanged";
    return end;
}

// The three OutcomeName overloads turn each outcome enumerator into the name ExpectedOutcome uses,
// and return "?" for any value outside the switch.
QString OutcomeName(HitCountOutcome outcome) {
    switch (outcome) {
    case HitCountOutcome::Done:
        return "Done";
    case HitCountOutcome::Declined:
        return "Declined";
    case HitCountOutcome::NoItems:
        return "NoItems";
    case HitCountOutcome::Aborted:
        return "Aborted";
    case HitCountOutcome::ConnectionFailed:
        return "ConnectionFailed";
    case HitCountOutcome::BrowserCheck:
        return "BrowserCheck";
    }
    return "?";
}

QString OutcomeName(WordCountOutcome outcome) {
    switch (outcome) {
    case WordCountOutcome::Done:
        return "Done";
    case WordCountOutcome::Declined:
        return "Declined";
    case WordCountOutcome::NoItems:
        return "NoItems";
    case WordCountOutcome::NoWords:
        return "NoWords";
    case WordCountOutcome::Aborted:
        return "Aborted";
    case WordCountOutcome::NoSoldColumn:
        return "NoSoldColumn";
    case WordCountOutcome::NoViewsColumn:
        return "NoViewsColumn";
    }
    return "?";
}

// The word table a run leaves, one line of cells per word; the hits columns
// of titles without counters are "-", not "0.00".
QStringList ExpectedWordRows(Fault fault) {
    // The hits-mode source titles are "Lamp", "Red lamp" and "lamp". Counted without case, "lamp"
    // appears in 3 titles and "red" in 1, and the hits columns stay "-" because every hit count is
    // "-".
    if (fault == Fault::NoCounters)
        return {"lamp|3|3|1.00|-|-", "red|1|1|1.00|-|-"};
    // Aborted and empty runs both leave the table as SetWordGrid started it.
    return {"|||"}; // the empty table's one row of empty cells
}

// Starts at row 1, so row 0 (the header) is never compared.
QStringList RowLines(const Grid &table) {
    QStringList lines;
    for (int row = 1; row < table.rows(); ++row)
        lines.append(table.row(row).join('|'));
    return lines;
}

// The hot items table the hit count and the word count read.
void FillHotItems(Grid &hot, int items) {
    // Items are numbered from 1001. With items = 3 the rows are 1001 to 1003, which are exactly
    // the counter routes addGoodRoutes serves for the hit count.
    hot.resetToEmpty(HotColumnCount);
    for (int item = 1001; item < 1001 + items; ++item)
        hot.appendDataRow(
            {"1", QString::number(item), "$1", "-", "-", "-",
             "<a href=\"http://www.ebay.com/itm/" + QString::number(item) + "\">Lamp</a>"});
}

QString OutcomeName(CollectionOutcome outcome) {
    switch (outcome) {
    case CollectionOutcome::Done:
        return "Done";
    case CollectionOutcome::Aborted:
        return "Aborted";
    case CollectionOutcome::Failed:
        return "Failed";
    case CollectionOutcome::NoListFile:
        return "NoListFile";
    case CollectionOutcome::FileError:
        return "FileError";
    }
    return "?";
}

// Every file under a folder with its bytes; unreadable pages saved for a
// fault report are new files, listed apart.
QMap<QString, QByteArray> StoredFiles(const QString &folder, QStringList *savedPages = nullptr) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Saved fault-report pages are kept out of the snapshot, so creating one does not count as
        // changing the stored data; the test checks them separately.
        if (QFileInfo(path).fileName().startsWith("unreadable-page-")) {
            if (savedPages)
                savedPages->append(QDir::toNativeSeparators(path));
            continue;
        }
        QFile file(path);
        // A file that cannot be opened is recorded as "?", so it still compares equal before and
        // after the run.
        files.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

// True only when the file opened and every byte was written.
bool WriteAll(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Binds an ephemeral localhost port and then closes it, so the returned port has no listener and
// connections to it are refused.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Serves a file from the search fixtures folder for one exact address.
FixtureRoute SearchFixture(const QString &address, const QString &fixture) {
    FixtureRoute route = FixtureRoute::exact(address);
    route.filePath = FixturePath("search/" + fixture);
    return route;
}

// Pages "All" makes the search follow every result page, which is why addGoodRoutes serves pages 2
// and 3 and the mid-run abort can target page 2.
KeywordSearchInput LampSearch() {
    KeywordSearchInput input;
    input.site = SiteUS;
    input.keyword = "lamp";
    input.category = "-1";
    input.minimumBids = "0";
    input.pages = "All";
    return input;
}

// A completed-listings search of category 20081. Its ChangedPage row is dropped because a changed
// page looks the same as a page for an unknown category.
CategorySearchInput CompletedCategory() {
    CategorySearchInput input;
    input.site = SiteUS;
    input.categoryNumber = "20081";
    input.minimumBids = "0";
    input.pages = "All";
    input.completed = true;
    return input;
}
} // namespace

// QFETCH and QTest::addColumn need these enums registered as metatypes.
Q_DECLARE_METATYPE(Workflow)
Q_DECLARE_METATYPE(Fault)

class TestFaultMatrix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void faultLeavesStoredDataAndSaysWhat_data();
    void faultLeavesStoredDataAndSaysWhat();

private:
    // Outcome holds an enumerator name, or "exit N" for the CLI; status holds one panel's text;
    // words is filled only by runWordCount.
    struct Result {
        QString outcome;
        QString status;
        QStringList words = {}; // the word count's table
    };

    void seedStoredData(const QString &dataDir);
    void addGoodRoutes(Workflow workflow);
    void addFaultRoutes(Workflow workflow, Fault fault);
    void abortOn(const QString &address, int delayMs);
    QString abortAddress(Workflow workflow) const;
    Result runWindowWorkflow(Workflow workflow, Fault fault);
    Result runWordCount(Fault fault);
    Result runCli();

    // dir_ holds the window runs' data folder and the cli folder; the CLI reads its list, ini and
    // qdata relative to its own copied binary.
    QTemporaryDir dir_;
    FixtureServer server_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    RecordingSignIn signIn_;
    std::unique_ptr<PageFetcher> fetcher_;
    QString cliDir_;
    QString listFile_;
};

void TestFaultMatrix::initTestCase() {
    QVERIFY(dir_.isValid());
    QVERIFY(server_.start());
    cliDir_ = dir_.filePath("cli");
    QVERIFY(QDir().mkpath(cliDir_));
    // The CLI runs from a copy inside the temporary folder, so its ini file and list file sit
    // beside it.
    QVERIFY(QFile::copy(BuiltCliPath(), cliDir_ + "/quillory-cli"));
    QVERIFY(WriteAll(cliDir_ + "/quillory.ini", "[SETTINGS]\r\nToolDownloads=1\r\n"));
    listFile_ = dir_.filePath("catanalysisdata.txt");
    // Four top categories, each counted by its own page (SubAddress); popular
    // searches ask for their names.
    QVERIFY(WriteAll(listFile_, "ebay.com|Art|1{}\r\nebay.com|Two|2{}\r\nebay.com|Three|3{}\r\n"
                                "ebay.com|Four|4{}\r\n"));
    // quillory-cli reads the list beside it.
    QVERIFY(QFile::copy(listFile_, cliDir_ + "/catanalysisdata.txt"));
}

void TestFaultMatrix::init() {
    // Every row starts with fresh routes, an empty request log, a reset abort flag and no recorded
    // messages, so nothing carries over from an earlier row.
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    signIn_.addresses.clear();
    // A new fetcher per row binds it to this row's abort flag and dialogs. The opener does
    // nothing, so a bot check takes the path of a run with a browser window without opening one.
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, QString(), ProxyPolicy::System);
    // The window's runs, which have a browser window for eBay's checks.
    fetcher_->setBrowserWindowOpener([](const QString &, BrowserWindowPurpose, CheckedRun) {});
    // Both data folders are wiped and reseeded, so the before snapshot always starts from the same
    // complete collection.
    QDir(dir_.filePath("data")).removeRecursively();
    QDir(cliDir_ + "/qdata").removeRecursively();
    QVERIFY(QDir().mkpath(dir_.filePath("data")));
    QVERIFY(QDir().mkpath(cliDir_ + "/qdata"));
    seedStoredData(dir_.filePath("data/"));
    seedStoredData(cliDir_ + "/qdata/");
}

void TestFaultMatrix::cleanup() {
    // Removes every requestReceived connection to this, including the abortOn lambdas, so an abort
    // hook from one row cannot stop the next.
    disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);
    fetcher_.reset();
}

// The data of an earlier, complete collection of every tool.
void TestFaultMatrix::seedStoredData(const QString &dataDir) {
    // Each writer returns an error text, and an empty text means success. The seeded files give a
    // failed run something on disk it could wrongly overwrite.
    QVERIFY(SaveTreeFile(SiteFileName(SiteUS, dataDir + CatsFileName),
                         {{0, CatRootText(1044)},
                          {1, CatTopText(1, "Art", "550", "1044")},
                          {2, CatSubText(1, "One", "1", "1044")}})
                .isEmpty());
    QVERIFY(WriteListToolFiles(SiteFileName(SiteUS, dataDir + PopSearchesCatsFileName),
                               SiteFileName(SiteUS, dataDir + PopSearchesDataFileName),
                               PopSearchesHeaders, {"old^http://www.ebay.com/sch/1^term^x^"})
                .isEmpty());
    QVERIFY(WriteListToolFiles(SiteFileName(SiteUS, dataDir + BestsellersCatsFileName),
                               SiteFileName(SiteUS, dataDir + BestsellersDataFileName),
                               BestsellersHeaders, {"old^http://www.ebay.com/ctg/1^-^-^-^-^p^T^"})
                .isEmpty());
}

void TestFaultMatrix::addGoodRoutes(Workflow workflow) {
    switch (workflow) {
    case Workflow::KeywordSearch: {
        // The addresses come from the same planning functions the runs use, so the routes match
        // the requests exactly.
        const QString address = PlanKeywordSearch(LampSearch()).address;
        server_.addRoute(SearchFixture(address, "multipage_450_page1.html"));
        server_.addRoute(SearchFixture(address + "&_pgn=2", "multipage_450_page2.html"));
        server_.addRoute(SearchFixture(address + "&_pgn=3", "multipage_450_page3.html"));
        break;
    }
    case Workflow::CompletedCategorySearch: {
        const QString address = PlanCategorySearch(CompletedCategory()).address;
        server_.addRoute(SearchFixture(address, "scard_completed.html"));
        server_.addRoute(SearchFixture(address + "&_pgn=2", "scard_completed.html"));
        break;
    }
    case Workflow::HitCount:
        // Each counter reply carries its own item number, so counts from different listings cannot
        // be confused.
        for (int item = 1001; item <= 1003; ++item)
            server_.addRoute(FixtureRoute::exact(CounterAddress(SiteUS, QString::number(item)),
                                                 "{\"vicount\":\"" + QByteArray::number(item) +
                                                     "\",\"views\":1}"));
        break;
    case Workflow::CategoryAnalysis:
        // One count page per category from the list file, with counts 10, 20, 30 and 40.
        for (int i = 1; i <= 4; ++i)
            server_.addRoute(FixtureRoute::exact(SubAddress(i), CountPage(i * 10)));
        break;
    case Workflow::PopularSearches:
    case Workflow::CliCollect:
        AddPopularSearchesRoutes(server_);
        break;
    case Workflow::BestSellers:
        AddBestsellersRoutes(server_);
        break;
    case Workflow::WordCount:
        break;
    }
}

// The page whose request a mid-run Abort answers: the second one the run reads.
QString TestFaultMatrix::abortAddress(Workflow workflow) const {
    switch (workflow) {
    case Workflow::KeywordSearch:
        return PlanKeywordSearch(LampSearch()).address + "&_pgn=2";
    case Workflow::CompletedCategorySearch:
        return PlanCategorySearch(CompletedCategory()).address + "&_pgn=2";
    case Workflow::HitCount:
        return CounterAddress(SiteUS, "1002");
    case Workflow::WordCount:
        return QString();
    case Workflow::CategoryAnalysis:
        return SubAddress(3);
    case Workflow::PopularSearches:
    case Workflow::CliCollect:
        return SuggestAddress(SiteUS, "Art a");
    case Workflow::BestSellers:
        return BestSellersAddress(SiteUS, "20081", QString(), 2);
    }
    return QString();
}

// Abort, as its button does, once the address is asked for (and `delayMs` later).
void TestFaultMatrix::abortOn(const QString &address, int delayMs) {
    connect(&server_, &FixtureServer::requestReceived, this,
            [this, address, delayMs](const FixtureRequest &request) {
                // Matches an exact normalised address, or, when the address ends in '/' as
                // FaultPrefix's results do, any request under that prefix.
                if (request.address != FixtureServer::normalizedAddress(address) &&
                    !(address.endsWith('/') && request.address.startsWith(address)))
                    return;
                // The stop is queued on this object's event loop; with delayMs 0 it still arrives
                // only after the current request has been taken.
                QTimer::singleShot(delayMs, this, [this] { abort_.requestStop(); });
            });
}

void TestFaultMatrix::addFaultRoutes(Workflow workflow, Fault fault) {
    // Word count reads no pages, and an empty hot items table ends the hit count before any
    // request, so these rows need no route.
    if (!ReadsPages(workflow) || fault == Fault::EmptySource)
        return;
    // Items without a counter have their item pages read; these show no interest.
    if (workflow == Workflow::HitCount)
        server_.addRoute(
            FixtureRoute::prefix("https://www.ebay.com/itm/", "<html><body>Lamp</body></html>"));
    // A prefix route catches every page the workflow reads first on its host; each fault case
    // below sets its status and body.
    FixtureRoute route = FixtureRoute::prefix(FaultPrefix(workflow));
    switch (fault) {
    case Fault::Status404:
        route.status = 404;
        route.body = "<html><body>Not here</body></html>";
        break;
    case Fault::Status500:
        route.status = 500;
        route.body = "<html><body>Oops</body></html>";
        break;
    case Fault::Cdn503:
        route.status = 503;
        route.body = AkamaiPage;
        break;
    case Fault::Refused:
        // Every connection is refused: the proxy the environment names is gone.
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
            qputenv(name, "http://127.0.0.1:" + QByteArray::number(ClosedPort()));
        return;
    case Fault::StallThenAbort:
        // Only 5 of 20000 bytes are sent before the stall, so the run is blocked mid-download when
        // the Abort comes 300 ms after the request.
        route.body = QByteArray(20000, 'x');
        route.stallAfterBytes = 5;
        abortOn(FaultPrefix(workflow), 300);
        break;
    case Fault::AbortMidRun:
        // The run first gets normal pages; the Abort fires when abortAddress's page, the second
        // read, is requested.
        addGoodRoutes(workflow);
        abortOn(abortAddress(workflow), 0);
        return;
    case Fault::BotCheck: {
        QFile file(FixturePath("search/bot_check_page.html"));
        // A failing QVERIFY here returns from this helper before the route is added, and the row
        // is reported as failed.
        QVERIFY(file.open(QIODevice::ReadOnly));
        route.body = file.readAll();
        break;
    }
    case Fault::ChangedPage:
        route.body = ChangedPage;
        break;
    case Fault::EmptySource:
    case Fault::NoCounters:
        return;
    }
    server_.addRoute(route);
}

TestFaultMatrix::Result TestFaultMatrix::runWindowWorkflow(Workflow workflow, Fault fault) {
    const QString dataDir = dir_.filePath("data/");
    switch (workflow) {
    case Workflow::KeywordSearch:
    case Workflow::CompletedCategorySearch: {
        StatusPanels status(HotPanelCount);
        SearchContext ctx{*fetcher_, dialogs_, abort_, status, QString(), signIn_, dataDir};
        Grid table;
        const SearchPlan plan = workflow == Workflow::KeywordSearch
                                    ? PlanKeywordSearch(LampSearch())
                                    : PlanCategorySearch(CompletedCategory());
        // The category start check runs first and can already end the search, for example on a bot
        // check; only Done goes on to RunSearch.
        BeginSearch(ctx);
        SearchOutcome outcome = CheckCategorySearchStart(plan, ctx);
        if (outcome == SearchOutcome::Done)
            outcome = RunSearch(table, plan, ctx);
        return {SearchOutcomeName(outcome), status.text(HotPanelPage)};
    }
    case Workflow::HitCount: {
        Grid hot;
        // An empty table gives the NoItems path; otherwise there are three items, numbered 1001 to
        // 1003.
        FillHotItems(hot, fault == Fault::EmptySource ? 0 : 3);
        Grid hits;
        StatusPanels status(HitPanelCount);
        // The hits table is a fresh Grid; only status and outcome are compared, while files on
        // disk are checked by the caller.
        HitCountContext ctx{*fetcher_, dialogs_, abort_, status, {}};
        const HitCountOutcome outcome = RunHitCount(hot, hits, ctx);
        return {OutcomeName(outcome), status.text(HitPanelProgress)};
    }
    case Workflow::CategoryAnalysis: {
        StatusPanels status(CatAnPanelCount);
        ToolRunContext ctx{*fetcher_, dialogs_, abort_, status, 1};
        const CollectionOutcome outcome = RunCategoryAnalysis(
            ctx, SiteUS, listFile_, SiteFileName(SiteUS, dataDir + CatsFileName));
        return {OutcomeName(outcome), status.text(CatAnPanelPhase)};
    }
    case Workflow::PopularSearches: {
        StatusPanels status(PopSearchesPanelTotal);
        ToolRunContext ctx{*fetcher_, dialogs_, abort_, status, 1};
        QStringList records;
        const CollectionOutcome outcome =
            RunPopularSearches(ctx, SiteUS, listFile_, dataDir, records);
        return {OutcomeName(outcome), status.text(PopSearchesPanelPhase)};
    }
    case Workflow::BestSellers: {
        StatusPanels status(BestsellersPanelTotal);
        ToolRunContext ctx{*fetcher_, dialogs_, abort_, status, 1};
        QStringList records;
        const CollectionOutcome outcome =
            RunBestsellers(ctx, AntiquesBestsellers(), dataDir, records, ReadListingCards);
        return {OutcomeName(outcome), status.text(BestsellersPanelPhase)};
    }
    case Workflow::WordCount:
        return runWordCount(fault);
    case Workflow::CliCollect:
        // CliCollect is run by runCli instead, so this returns an empty Result.
        break;
    }
    return {};
}

// Get Words over the hot items table, or over a hit counts table whose
// listings showed no counter; Abort comes while the titles are read.
TestFaultMatrix::Result TestFaultMatrix::runWordCount(Fault fault) {
    // NoCounters uses hits mode over a hit counts table; the other word count faults use the hot
    // items table.
    const bool hitsMode = fault == Fault::NoCounters;
    Grid source;
    if (hitsMode) {
        // The hits table has one more column than the hot items table: a leading hit count that is
        // "-" in every row.
        source.resetToEmpty(HotColumnCount + 1);
        for (const QString title : {"Lamp", "Red lamp", "lamp"})
            source.appendDataRow({"-", "1", "1001", "$1", "-", "-", "-",
                                  "<a href=\"http://www.ebay.com/itm/1001\">" + title + "</a>"});
    } else {
        // A thousand items give the run enough progress steps for the abort at position 400 to
        // land mid-run.
        FillHotItems(source, fault == Fault::EmptySource ? 0 : 1000);
    }
    const WordMode mode = hitsMode ? WordMode::Hits : WordMode::Normal;
    // The page's table in its empty state, as the window starts it.
    Grid words;
    StatusPanels status(WordPanelCount);
    // The word table starts in the same empty state as on the window's page, and that state is
    // what an aborted or empty run must leave.
    SetWordGrid(words, status, mode);
    WordCountContext ctx{dialogs_, abort_, status, {}};
    QObject stopper;
    if (fault == Fault::AbortMidRun) {
        // The button's click arrives with the next events the run lets through.
        connect(&status, &StatusPanels::progressChanged, &stopper, [&] {
            // At progress 400 the stop is queued rather than set at once, so it arrives the way a
            // button click would, between processed events.
            if (status.progressPosition() == 400)
                QTimer::singleShot(0, &stopper, [this] { abort_.requestStop(); });
        });
    }
    const WordCountOutcome outcome = RunWordCount(source, mode, words, ctx);
    // Drawing the cells produces the Total Words text that the status check compares.
    WordGridDrawCell(words, status);
    return {OutcomeName(outcome), status.text(WordPanelTotal), RowLines(words)};
}

// quillory-cli collect searches: its messages and final status line on
// standard error, one per line, recorded as the window's messages are.
TestFaultMatrix::Result TestFaultMatrix::runCli() {
    CliRunner cli;
    cli.program = cliDir_ + "/quillory-cli";
    // The CLI gets the same http_proxy value the Refused case overwrites, so it meets the same
    // refused connections.
    cli.proxy = qEnvironmentVariable("http_proxy");
    cli.dataHome = dir_.filePath("xdg");
    const CliResult result = cli.run({"collect", "searches", "--site", SiteUS});
    QStringList lines = result.err.split('\n', Qt::SkipEmptyParts);
    // The last stderr line is the status line; every line before it counts as a message shown to
    // the user.
    const QString status = lines.isEmpty() ? QString() : lines.takeLast();
    for (const QString &line : lines)
        dialogs_.messages.append({ScriptedDialogs::Icon::Warning, line.trimmed()});
    // The status line names all three panels; the phase is the one that says how it ended.
    const QStringList panels = status.split("   ");
    // Panels are separated by three spaces. For example, "A   Failed: error from eBay; stored data
    // unchanged   C" yields the middle panel; a line without separators yields the whole line.
    return {"exit " + QString::number(result.exitCode), panels.value(panels.size() > 1 ? 1 : 0)};
}

// Builds 57 rows in total: 8 keyword search, 7 completed search, 9 hit count, 3 word count, 8 for
// each of the three tools, and 6 CLI.
void TestFaultMatrix::faultLeavesStoredDataAndSaysWhat_data() {
    QTest::addColumn<Workflow>("workflow");
    QTest::addColumn<Fault>("fault");
    const QList<Workflow> workflows = {
        Workflow::KeywordSearch,    Workflow::CompletedCategorySearch,
        Workflow::HitCount,         Workflow::WordCount,
        Workflow::CategoryAnalysis, Workflow::PopularSearches,
        Workflow::BestSellers,      Workflow::CliCollect};
    const QList<Fault> faults = {Fault::Status404, Fault::Status500,      Fault::Cdn503,
                                 Fault::Refused,   Fault::StallThenAbort, Fault::AbortMidRun,
                                 Fault::BotCheck,  Fault::ChangedPage,    Fault::EmptySource,
                                 Fault::NoCounters};
    for (Workflow workflow : workflows) {
        for (Fault fault : faults) {
            // quillory-cli has no Abort; eBay's page for a category it does
            // not know cannot be told from a changed page. The word count
            // reads no page; only the runs that read a table can find it
            // empty, and only the word count reads hit counts.
            const bool abort = fault == Fault::StallThenAbort || fault == Fault::AbortMidRun;
            // Every fault except the mid-run abort and the two table faults needs a downloaded
            // page, so a workflow that reads none skips them.
            const bool pageFault = fault != Fault::AbortMidRun && fault != Fault::EmptySource &&
                                   fault != Fault::NoCounters;
            if ((workflow == Workflow::CliCollect && abort) ||
                (workflow == Workflow::CompletedCategorySearch && fault == Fault::ChangedPage) ||
                (!ReadsPages(workflow) && pageFault) ||
                (fault == Fault::EmptySource && workflow != Workflow::HitCount &&
                 workflow != Workflow::WordCount) ||
                (fault == Fault::NoCounters && workflow != Workflow::WordCount))
                continue;
            // Row names read "workflow / fault", for example "hit count / 404".
            QTest::addRow("%s / %s", WorkflowName(workflow), FaultName(fault)) << workflow << fault;
        }
    }
}

void TestFaultMatrix::faultLeavesStoredDataAndSaysWhat() {
    QFETCH(Workflow, workflow);
    QFETCH(Fault, fault);
    // The CLI writes beside its binary in qdata; the window runs write under data.
    const QString dataDir =
        workflow == Workflow::CliCollect ? cliDir_ + "/qdata" : dir_.filePath("data");
    // The snapshot is taken before any route or proxy change, so it shows only the seeded data.
    const QMap<QString, QByteArray> before = StoredFiles(dataDir);
    addFaultRoutes(workflow, fault);
    const Result result =
        workflow == Workflow::CliCollect ? runCli() : runWindowWorkflow(workflow, fault);
    // Calls useAsProxy again, as init does, after the Refused case has changed the proxy
    // variables.
    server_.useAsProxy();

    QCOMPARE(result.outcome, ExpectedOutcome(workflow, fault));
    QCOMPARE(result.status, ExpectedStatus(workflow, fault));
    if (workflow == Workflow::WordCount)
        QCOMPARE(result.words, ExpectedWordRows(fault));
    QStringList savedPages;
    // Besides the equality check, this collects the saved fault-report pages, whose count is
    // checked next.
    QCOMPARE(StoredFiles(dataDir, &savedPages), before);
    QString message = ExpectedMessage(workflow, fault);
    // Only the unreadable-page message comes with a saved page, and exactly one; every other
    // message must leave none.
    if (message == Unreadable) {
        QCOMPARE(savedPages.size(), 1);
        message = message.arg(savedPages.first());
    } else {
        QVERIFY(savedPages.isEmpty());
    }
    // Aborts and the no-counters word count expect no message at all; every other row expects
    // exactly one.
    QCOMPARE(dialogs_.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    for (const QString &text : dialogs_.texts()) {
        // No message may mention these two texts.
        QVERIFY(!text.contains("GetNumItems"));
        QVERIFY(!text.contains("README"));
    }
}

QTEST_GUILESS_MAIN(TestFaultMatrix)
#include "test_fault_matrix.moc"
