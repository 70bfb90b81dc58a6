/*
 * Runs the best-sellers and popular-searches tools end to end through a real PageFetcher, with a
 * local fixture server acting as its proxy and all files kept in a temporary folder. Each run gets
 * a ToolRunContext made of the fetcher, dialog record, abort flag, status panels and the number of
 * requests allowed in flight. A textChanged connection records every phase text in order. Tests
 * check the records returned, the .qdf files written, the addresses requested and the dialog
 * messages. Failed or stopped runs must leave earlier files byte for byte as they were. The table
 * tests turn stored records into ToolTable rows for each node.
 */
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "search/listing_cards.h"
#include "support/scripted_dialogs.h"
#include "support/tool_routes.h"
#include "tools/best_sellers.h"
#include "tools/buyer_searches.h"
#include "tools/popular_searches.h"
#include "tools/tool_files.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Best sellers and popular searches on today's pages: result pages of a
// category and eBay's search suggestions, through the real fetcher and the
// fixture server.
namespace {
// Written as the only record of the old files before a failing run, so any rewrite of them shows.
const QString OldRecord = "old^x^";

// Two lines of the category list file, both for the US site and ended by CRLF. A run for another
// site finds no line of its own in it.
QString ListText() {
    return "ebay.com|Antiques|20081{Antiquities|37903|https://www.ebay.com/sch/"
           "i.html?_sacat=37903^}"
           "\r\nebay.com|Books|267{Magazines|280|https://www.ebay.com/sch/i.html?_sacat=280^}\r\n";
}

// The result-page address of a category with no keyword, as expected inside popular-search
// records.
QString CategoryAddress(const QString &number) {
    return KeywordResultsAddress(SiteUS, QString(), number, "0", false, false);
}
} // namespace

class TestListToolRuns : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void bestSellersRun_data();
    void bestSellersRun();
    void bestSellersInOtherLanguages();
    void bestSellersStopsWithoutChange_data();
    void bestSellersStopsWithoutChange();
    void bestSellersNeedACategory();
    void bestSellersTables();

    void popularSearchesRun_data();
    void popularSearchesRun();
    void popularSearchesStopsWithoutChange_data();
    void popularSearchesStopsWithoutChange();
    void popularSearchesWithoutListFile();
    void popularSearchesTables_data();
    void popularSearchesTables();

private:
    ToolRunContext context(int inFlight = 4);
    QString path(const QString &name) const { return dir_.filePath(name); }
    QString folder() const { return dir_.path() + "/"; }
    QString listFile();
    QStringList requested() const;
    // Writes the old pair of files of the tool; their bytes.
    QList<QByteArray> writeOldFiles(bool bestSellers);
    QList<QByteArray> storedFiles(bool bestSellers) const;

    // Started once in initTestCase and kept; its routes and recorded requests are cleared before
    // every test.
    FixtureServer server_;
    QTemporaryDir dir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    // Every text shown in panel phasePanel_, in order of change; one panel number serves both
    // tools because initTestCase checks that their phase panels are equal.
    QStringList phaseTexts_;
    int phasePanel_ = 1;
};

void TestListToolRuns::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dir_.isValid());
    QCOMPARE(int(BestsellersPanelPhase), int(PopSearchesPanelPhase));
}

void TestListToolRuns::init() {
    // Set each time so that every address the fetcher asks for is answered by the fixture routes.
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    phaseTexts_.clear();
    // A fresh fetcher each test, with its cookie file inside the temporary folder.
    fetcher_ =
        std::make_unique<PageFetcher>(abort_, dialogs_, path("cookies.txt"), ProxyPolicy::System);
    status_ = std::make_unique<StatusPanels>(3);
    // The connection belongs to status_, so it ends when cleanup resets the panels; tests add
    // further handlers on the same signal.
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == phasePanel_)
            phaseTexts_.append(status_->text(panel));
    });
    // Removes stored tool data left by earlier tests; the list file and cookies are not .qdf files
    // and stay.
    for (const QString &name : QDir(dir_.path()).entryList({"*.qdf"}))
        QFile::remove(path(name));
}

void TestListToolRuns::cleanup() {
    fetcher_.reset();
    status_.reset();
}

ToolRunContext TestListToolRuns::context(int inFlight) {
    return ToolRunContext{*fetcher_, dialogs_, abort_, *status_, inFlight};
}

// Rewritten on every call, so each run reads the same two lines. On an open failure it returns an
// empty path.
QString TestListToolRuns::listFile() {
    const QString list = path("catanalysisdata.txt");
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    file.write(ListText().toUtf8());
    return list;
}

QStringList TestListToolRuns::requested() const {
    QStringList addresses;
    // Addresses in the order the server received them.
    for (const FixtureRequest &request : server_.requests())
        addresses.append(request.address);
    return addresses;
}

QList<QByteArray> TestListToolRuns::writeOldFiles(bool bestSellers) {
    const QString cats = bestSellers ? BestsellersCatsFileName : PopSearchesCatsFileName;
    const QString data = bestSellers ? BestsellersDataFileName : PopSearchesDataFileName;
    // SiteFileName turns the plain names into the US site's file names, the same ones the runs
    // write.
    WriteListToolFiles(SiteFileName(SiteUS, folder() + cats), SiteFileName(SiteUS, folder() + data),
                       bestSellers ? BestsellersHeaders : PopSearchesHeaders, {OldRecord});
    return storedFiles(bestSellers);
}

QList<QByteArray> TestListToolRuns::storedFiles(bool bestSellers) const {
    QList<QByteArray> bytes;
    for (const QString &name :
         bestSellers ? QStringList{BestsellersCatsFileName, BestsellersDataFileName}
                     : QStringList{PopSearchesCatsFileName, PopSearchesDataFileName}) {
        QFile file(SiteFileName(SiteUS, folder() + name));
        // A missing file reads as an empty array, so a run that creates a file where none existed
        // also breaks the comparison.
        bytes.append(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return bytes;
}

// One request at a time and four at once must give the same records and the same progress texts in
// page order.
void TestListToolRuns::bestSellersRun_data() {
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

// Four pages of Antiques, the last two eBay's second page again: the most
// sold first, each item once, listings without "N sold" left out.
void TestListToolRuns::bestSellersRun() {
    QFETCH(int, inFlight);
    AddBestsellersRoutes(server_);
    // Starts with a stale entry to show that a run replaces the list rather than adding to it.
    QStringList records = {"stale"};
    ToolRunContext ctx = context(inFlight);
    QCOMPARE(RunBestsellers(ctx, AntiquesBestsellers(), folder(), records, ReadListingCards),
             CollectionOutcome::Done);
    QCOMPARE(records, QStringList{AntiquesBestsellersRecord()});
    QStringList stored;
    QVERIFY(LoadDataList(path("ebaycom_bsdata.qdf"), stored));
    QCOMPARE(stored, records);
    QVERIFY(LoadDataList(path("ebaycom_bscats.qdf"), stored));
    QCOMPARE(stored, QStringList({"All Best Sellers", "Antiques"}));
    // One progress text per page, in page order, even with four requests in flight.
    QCOMPARE(phaseTexts_,
             QStringList({"Collecting Data...", "Processing page 1 of 4", "Processing page 2 of 4",
                          "Processing page 3 of 4", "Processing page 4 of 4", "Done"}));
    QVERIFY(dialogs_.messages.isEmpty());
    // Four requests in all, every one for the Antiques category number.
    QCOMPARE(requested().size(), 4);
    for (const QString &address : requested())
        QVERIFY2(address.contains("_sacat=20081"), qPrintable(address));
}

// German and French cards, a keyword in the search and in the label.
void TestListToolRuns::bestSellersInOtherLanguages() {
    // The keyword's outer spaces are trimmed: " tea pot " appears as "tea pot" in the addresses
    // and in the label. Its two pages are routed to a German and a French fixture.
    const BestsellersRequest request{SiteUK, "20081", "Antiques", " tea pot ", 2};
    server_.addRoute(
        FileRoute(BestSellersAddress(SiteUK, "20081", "tea pot", 1), "bs_scard_de.html"));
    server_.addRoute(
        FileRoute(BestSellersAddress(SiteUK, "20081", "tea pot", 2), "bs_evo_fr.html"));
    QStringList records;
    ToolRunContext ctx = context();
    QCOMPARE(RunBestsellers(ctx, request, folder(), records, ReadListingCards),
             CollectionOutcome::Done);
    QCOMPARE(records.size(), 1);
    // A record is its label, the first page's address, then six fields per product.
    const QStringList fields = RecordFields(records.first());
    QCOMPARE(fields.mid(0, 2),
             QStringList({"Antiques: tea pot", BestSellersAddress(SiteUK, "20081", "tea pot", 1)}));
    // sold, watchers and title of each product, most sold first
    QStringList shown;
    // Steps six fields at a time: sold at i, watchers at i + 1, title at i + 5; a product with no
    // watchers shows "-".
    for (int i = 2; i + 5 < fields.size(); i += 6)
        shown << fields.at(i) + " " + fields.at(i + 1) + " " + fields.at(i + 5);
    QCOMPARE(shown,
             QStringList({"130 - Théière ancienne", "25 - Tasse", "8 1040 Teekanne Messing"}));
    // The space in the keyword is sent as %20.
    QVERIFY(requested().first().contains("_nkw=tea%20pot"));
}

void TestListToolRuns::bestSellersStopsWithoutChange_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("status");
    QTest::newRow("abort on page 2") << "abort"
                                     << "Stopped; stored data unchanged";
    QTest::newRow("404 on page 3") << "404"
                                   << "Failed: error from eBay; stored data unchanged";
    QTest::newRow("unreadable page 2") << "unreadable"
                                       << "Failed: page not readable; stored data unchanged";
    QTest::newRow("browser check on page 1")
        << "check"
        << "Stopped: eBay's browser check; stored data unchanged";
    QTest::newRow("sign-in page on page 1")
        << "sign-in"
        << "Stopped: eBay asks to sign in; stored data unchanged";
}

// A run that does not end complete changes no file and never says "Done".
void TestListToolRuns::bestSellersStopsWithoutChange() {
    QFETCH(QString, how);
    QFETCH(QString, status);
    const QList<QByteArray> old = writeOldFiles(true);
    const BestsellersRequest request = AntiquesBestsellers();
    // The address of page n of this request, the same one the run will ask for.
    const auto page = [&](int n) {
        return BestSellersAddress(request.site, request.category, request.keyword, n);
    };
    // Each case fails at one place: a 404 on page 3, a page with a result count but a card that
    // can't be read, the browser-check or sign-in page as page 1, or else an abort.
    if (how == "404") {
        FixtureRoute missing = FixtureRoute::exact(page(3), "<html>gone</html>");
        missing.status = 404;
        server_.addRoute(missing);
    } else if (how == "unreadable") {
        server_.addRoute(FixtureRoute::exact(
            page(2), "<html><h1 class=srp-controls__count-heading><span>5</span> results</h1>"
                     "<div data-listingid=123456789012>unknown cards</div></html>"));
    } else if (how == "check") {
        server_.addRoute(FileRoute(page(1), "../search/bot_check_page.html"));
    } else if (how == "sign-in") {
        server_.addRoute(FileRoute(page(1), "../search/sign_in_wall_page.html"));
    } else {
        // The stop is asked for from inside the status update, so it lands while the run is
        // working on page 2.
        connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
            if (panel == BestsellersPanelPhase && status_->text(panel) == "Processing page 2 of 4")
                abort_.requestStop();
        });
    }
    AddBestsellersRoutes(server_);
    QStringList records;
    ToolRunContext ctx = context(how == "404" ? 1 : 4);
    const CollectionOutcome outcome =
        RunBestsellers(ctx, request, folder(), records, ReadListingCards);
    // Only the abort ends as Aborted; every other case is Failed.
    QCOMPARE(outcome, how == "abort" ? CollectionOutcome::Aborted : CollectionOutcome::Failed);
    QCOMPARE(storedFiles(true), old);
    QCOMPARE(status_->text(BestsellersPanelPhase), status);
    QVERIFY2(!phaseTexts_.contains("Done"), qPrintable(phaseTexts_.join(" | ")));
    // No partial records are handed back.
    QVERIFY(records.isEmpty());
    if (how == "404") {
        // The 404 case shows exactly one message, and it names the status code.
        QCOMPARE(dialogs_.texts().size(), 1);
        QVERIFY2(dialogs_.texts().first().contains("404"), qPrintable(dialogs_.texts().first()));
    }
    // An abort raises no dialog; each failure raises exactly one.
    if (how == "abort")
        QVERIFY(dialogs_.messages.isEmpty());
    else
        QCOMPARE(dialogs_.messages.size(), 1);
}

void TestListToolRuns::bestSellersNeedACategory() {
    AddBestsellersRoutes(server_);
    // An empty category, a category with extra query text and a blank name are each refused before
    // any page is asked for.
    for (const BestsellersRequest &request :
         {BestsellersRequest{SiteUS, "", "Antiques", "", 4},
          BestsellersRequest{SiteUS, "20081&x=1", "Antiques", "", 4},
          BestsellersRequest{SiteUS, "20081", " ", "", 4}}) {
        dialogs_.messages.clear();
        QStringList records;
        ToolRunContext ctx = context();
        QCOMPARE(RunBestsellers(ctx, request, folder(), records, ReadListingCards),
                 CollectionOutcome::Failed);
        QCOMPARE(dialogs_.texts(), QStringList{NoBestsellerCategoryText});
        QCOMPARE(status_->text(BestsellersPanelPhase),
                 QString("Stopped: check the input; stored data unchanged"));
    }
    // None of the three runs sent a request or wrote a data file.
    QVERIFY(requested().isEmpty());
    QVERIFY(!QFile::exists(path("ebaycom_bsdata.qdf")));
}

void TestListToolRuns::bestSellersTables() {
    const QStringList records = {AntiquesBestsellersRecord(), "\tsub^b^"};
    ToolTable table;
    QString panel;
    // Node 0 is the overview of all best sellers and has a Category column; a category's own node
    // drops it.
    QVERIFY(BestsellersNodeTable(records, 0, table, panel));
    QCOMPARE(panel, QString("All Best Sellers"));
    QCOMPARE(table.captions, QStringList({"Category", "Sold", "Watchers", "Price", "Title"}));
    QCOMPARE(table.widths, QList<int>({100, 60, 70, 70}));
    QCOMPARE(table.rows.size(), 3);
    QCOMPARE(
        table.rows.at(1),
        QStringList({"Antiques", "340", "-", "$15.00",
                     "<a href=\"https://www.ebay.com/itm/227600000004\">Teapot &amp; cups</a>"}));
    QVERIFY(BestsellersNodeTable(records, 1, table, panel));
    QCOMPARE(panel, QString("Antiques"));
    QCOMPARE(table.captions, QStringList({"Sold", "Watchers", "Price", "Title"}));
    QCOMPARE(table.rows.first().mid(0, 3), QStringList({"1234", "56", "$24.99"}));
    QVERIFY(BestsellersNodeTable(records, 2, table, panel));
    // A record holding no products gives its own name as panel text and no rows.
    QCOMPARE(panel, QString("\tsub"));
    QVERIFY(table.rows.isEmpty());
    // Node 3 lies beyond the two records, and an empty list has no node 0; both return false.
    QVERIFY(!BestsellersNodeTable(records, 3, table, panel));
    QVERIFY(!BestsellersNodeTable({}, 0, table, panel));
}

void TestListToolRuns::popularSearchesRun_data() {
    QTest::addColumn<int>("inFlight");
    QTest::newRow("one at a time") << 1;
    QTest::newRow("four in flight") << 4;
}

// Every top category's name and its a-z expansion asked; the suggestions
// merged per category, weighed by the answers they came in.
void TestListToolRuns::popularSearchesRun() {
    QFETCH(int, inFlight);
    AddPopularSearchesRoutes(server_);
    QStringList records = {"stale"};
    ToolRunContext ctx = context(inFlight);
    QCOMPARE(RunPopularSearches(ctx, SiteUS, listFile(), folder(), records),
             CollectionOutcome::Done);
    // A record is the name, the category address and then, per term, the escaped term, its search
    // address with the raw term, and its weight. "books <new>" came in all 27 answers for Books
    // (the name alone and a to z), so it weighs 27.
    const QStringList expected = {"Antiques^" + CategoryAddress("20081") + AntiquesSearchTerms() +
                                      "^",
                                  "Books^" + CategoryAddress("267") + "^books &lt;new&gt;^" +
                                      ListingsSearchAddress(SiteUS, "books <new>") + "^27^"};
    QCOMPARE(records, expected);
    QStringList stored;
    QVERIFY(LoadDataList(path("ebaycom_psdata.qdf"), stored));
    QCOMPARE(stored, expected);
    QVERIFY(LoadDataList(path("ebaycom_pscats.qdf"), stored));
    QCOMPARE(stored, QStringList({"All Search Terms", "Top Search Terms", "Antiques", "Books"}));
    // Only suggestion requests contain "autosug": 2 categories × 27 queries = 54, which is also
    // the page count of the last progress text.
    const QStringList asked = requested().filter("autosug");
    QCOMPARE(asked.size(), 2 * 27);
    QVERIFY(asked.contains(SuggestAddress(SiteUS, "Books z")));
    QCOMPARE(phaseTexts_.last(), QString("Done"));
    QCOMPARE(phaseTexts_.at(phaseTexts_.size() - 2), QString("Processing page 54 of 54"));
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestListToolRuns::popularSearchesStopsWithoutChange_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("abort in the second category") << "abort"
                                                  << "Stopped; stored data unchanged" << QString();
    QTest::newRow("404 for one keyword") << "404"
                                         << "Failed: error from eBay; stored data unchanged"
                                         << "404";
    QTest::newRow("an answer that is no suggestion list")
        << "unreadable"
        << "Failed: page not readable; stored data unchanged"
        << "unreadable-page-";
}

void TestListToolRuns::popularSearchesStopsWithoutChange() {
    QFETCH(QString, how);
    QFETCH(QString, status);
    QFETCH(QString, message);
    const QList<QByteArray> old = writeOldFiles(false);
    // "Books m" belongs to the second category, so Antiques is already complete when the run
    // fails.
    const QString failing = SuggestAddress(SiteUS, "Books m");
    if (how == "404") {
        FixtureRoute missing = FixtureRoute::exact(failing, "<html>gone</html>");
        missing.status = 404;
        server_.addRoute(missing);
    } else if (how == "unreadable") {
        // The browser-check page stands in for an answer that holds no suggestion list.
        server_.addRoute(FileRoute(failing, "../search/bot_check_page.html"));
    } else {
        connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
            // Antiques takes pages 1 to 27 and Books 28 to 54, so page 30 stops the run inside
            // Books.
            if (panel == PopSearchesPanelPhase &&
                status_->text(panel) == "Processing page 30 of 54")
                abort_.requestStop();
        });
    }
    AddPopularSearchesRoutes(server_);
    QStringList records;
    ToolRunContext ctx = context();
    const CollectionOutcome outcome =
        RunPopularSearches(ctx, SiteUS, listFile(), folder(), records);
    QCOMPARE(outcome, how == "abort" ? CollectionOutcome::Aborted : CollectionOutcome::Failed);
    QCOMPARE(storedFiles(false), old);
    QCOMPARE(status_->text(PopSearchesPanelPhase), status);
    QVERIFY2(!phaseTexts_.contains("Done"), qPrintable(phaseTexts_.join(" | ")));
    // What came before the stop: the first category.
    QCOMPARE(records.size(), 1);
    if (message.isEmpty()) {
        QVERIFY(dialogs_.messages.isEmpty());
    } else {
        QCOMPARE(dialogs_.texts().size(), 1);
        QVERIFY2(dialogs_.texts().first().contains(message), qPrintable(dialogs_.texts().first()));
    }
}

void TestListToolRuns::popularSearchesWithoutListFile() {
    AddPopularSearchesRoutes(server_);
    // A missing list file must send no request and leave the earlier files as they were.
    const QList<QByteArray> old = writeOldFiles(false);
    QStringList records;
    ToolRunContext ctx = context();
    QCOMPARE(RunPopularSearches(ctx, SiteUS, path("missing.txt"), folder(), records),
             CollectionOutcome::NoListFile);
    QCOMPARE(dialogs_.texts(), QStringList{"No category data file found"});
    QVERIFY(requested().isEmpty());
    QCOMPARE(storedFiles(false), old);
    // A list without a line of the site asks nothing either.
    dialogs_.messages.clear();
    ToolRunContext other = context();
    // The list holds only US lines, so a run for the Canadian site also ends as NoListFile with
    // one message and no request.
    QCOMPARE(RunPopularSearches(other, SiteCA, listFile(), folder(), records),
             CollectionOutcome::NoListFile);
    QCOMPARE(dialogs_.messages.size(), 1);
    QVERIFY(requested().isEmpty());
}

void TestListToolRuns::popularSearchesTables_data() {
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("firstWeight");
    // In each category record the name and address are followed by triples of term, address and
    // weight; "\tsub^b^" is a record with no terms.
    QTest::newRow("weighed terms") << QStringList{"antiques^a^vase^http://v^27^chair^http://c^3^",
                                                  "\tsub^b^", "coins^c^penny^http://p^1^"}
                                   << "27";
    // Files written before the weights: pairs of term and address.
    QTest::newRow("terms of an earlier file")
        << QStringList{"antiques^a^vase^http://v^chair^http://c^", "\tsub^b^",
                       "coins^c^penny^http://p^"}
        << "";
}

void TestListToolRuns::popularSearchesTables() {
    QFETCH(QStringList, records);
    QFETCH(QString, firstWeight);
    const QString vase = "<a href=\"http://v\">vase</a>";
    const QString chair = "<a href=\"http://c\">chair</a>";
    const QString penny = "<a href=\"http://p\">penny</a>";
    // Records from earlier files hold no weights, so every weight column is empty.
    const QString second = firstWeight.isEmpty() ? "" : "3";
    const QString third = firstWeight.isEmpty() ? "" : "1";
    ToolTable table;
    QString panel;
    QVERIFY(PopSearchesNodeTable(records, 0, table, panel));
    QCOMPARE(panel, QString("All Search Terms"));
    QCOMPARE(table.captions, QStringList({"Index", "Category", "Weight", "Popular Search Terms"}));
    QCOMPARE(table.rows, QList<QStringList>({{"1", "antiques", firstWeight, vase},
                                             {"2", "antiques", second, chair},
                                             {"3", "coins", third, penny}}));
    // Top Search Terms lists only the first term of each record; a record without terms shows
    // "==>" before its name and an empty link.
    QVERIFY(PopSearchesNodeTable(records, 1, table, panel));
    QCOMPARE(panel, QString("Top Search Terms"));
    QCOMPARE(table.rows, QList<QStringList>({{"1", "antiques", firstWeight, vase},
                                             {"2", "==>\tsub", "", "<a href=\"\"></a>"},
                                             {"3", "coins", third, penny}}));
    QVERIFY(PopSearchesNodeTable(records, 2, table, panel));
    QCOMPARE(panel, QString("antiques"));
    // A category node ranks its own terms and drops the Category column.
    QCOMPARE(table.captions, QStringList({"Rank", "Weight", "Popular Search Terms"}));
    QCOMPARE(table.widths, QList<int>({60, 60}));
    QCOMPARE(table.rows, QList<QStringList>({{"1", firstWeight, vase}, {"2", second, chair}}));
    QVERIFY(PopSearchesNodeTable(records, 3, table, panel));
    QVERIFY(table.rows.isEmpty());
    QVERIFY(!PopSearchesNodeTable(records, 5, table, panel)); // beyond the records
    QVERIFY(!PopSearchesNodeTable({}, 0, table, panel));
}

// No widget is shown, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestListToolRuns)
#include "test_list_tool_runs.moc"
