/*
 * Drives keyword and category searches end to end through RunSearch and CheckCategorySearchStart,
 * using a real PageFetcher whose requests the local FixtureServer answers from registered routes.
 * Each test registers routes for the addresses its SearchPlan will request, builds a SearchContext
 * from the per-test fetcher, dialogs, abort flag, status panels and sign-in recorder, and runs the
 * search. It then checks the returned SearchOutcome, the Grid rows, the dialogs shown, the
 * requests the server saw and the status texts. initTestCase starts the server once. init clears
 * the shared state and builds a fresh fetcher and status panels before every test, and cleanup
 * destroys them afterwards.
 */
#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "parser_test_support.h"
#include "search/hot_table.h"
#include "search/page_loop.h"
#include "search/search_run.h"
#include "support/fixture_server.h"
#include "support/outcome_printing.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>

#include <memory>

// Searches from their plan to "Done", through the real fetcher and the
// fixture eBay server.
namespace {
// This is the exact dialog text expected when a search finds nothing.
const QString NoItemsText = "There were no items found for your search criteria.";
// This is the exact dialog text expected for a category number the site rejects.
const QString CategoryNotFound = "The category number you entered was not found, please try again";

// Serves a named fixture, encoded as UTF-8, as a response body.
QByteArray FixtureBytes(const QString &name) {
    return SearchFixture(name).toUtf8();
}

// A list-layout page claiming `total` results, holding two listings.
QByteArray GeneratedPage(int total, int page) {
    QString blocks;
    for (int i = 1; i <= 2; ++i) {
        // Item numbers are 770000000000 + page*10 + i, so page 3's second listing is 770000000032.
        // They stay unique across pages because each page has only two listings.
        const QString item = QString::number(770000000000LL + page * 10 + i);
        blocks += "<li id=\"item" + item + "\" listingId=\"" + item +
                  "\"><a href=\"http://www.ebay.com/itm/" + item + "\" title=\"Page " +
                  QString::number(page) + "\">x</a><span class=\"lvformat\">" + QString::number(i) +
                  " bids</span></li>";
    }
    // The count span claims `total` results. With two listings per page, a total of 20 means 10
    // pages.
    return ("<html><body><span class=\"listingscnt\">" + QString::number(total) +
            " listings</span><div id=\"Results\"><ul>" + blocks + "</ul></div></body></html>")
        .toUtf8();
}

// A page of today's layout as eBay serves it: the count heading of `total`
// results and `cards` listings numbered from `first`, with a link to the
// next page when one is given.
QByteArray TodaysPage(int total, int first, int cards, const QString &next = QString()) {
    QString items;
    for (int i = first; i < first + cards; ++i) {
        // Numbering continues across pages through `first`, so the last row's item number shows
        // how many listings were read in all.
        const QString item = QString::number(880000000000LL + i);
        items += "<div class=\"su-item-card s-item-card s-item-card--search-evo\" data-listingid=" +
                 item +
                 ">\n <a class=\"su-link su-item-card__title\" href=https://www.ebay.com/itm/" +
                 item + " target=_blank><span class=su-styled-text>Lamp " + QString::number(i) +
                 "</span></a>\n <span class=su-item-card__price>$" + QString::number(i) +
                 ".00</span>\n <div class=su-card-container__attributes__primary><span "
                 "class=su-styled-text>Buy It Now</span></div>\n</div>\n";
    }
    // Ampersands in the next address are escaped, as HTML carries them inside an attribute.
    const QString pagination = next.isEmpty()
                                   ? QString()
                                   : "<nav class=pagination><a class=pagination__next href=\"" +
                                         QString(next).replace("&", "&amp;") + "\">Next</a></nav>";
    return ("<!DOCTYPE html><html lang=en><head><meta charset=utf-8><title>lamp | eBay</title>"
            "</head><body><div class=srp-controls__row-2><h1 class=srp-controls__count-heading>"
            "<span class=BOLD>" +
            QString::number(total) +
            "</span> results for <span class=BOLD>lamp</span></h1></div>\n<div "
            "class=\"srp-river-main clearfix\">\n" +
            items + "</div>" + pagination + "</body></html>")
        .toUtf8();
}

// Port 0 lets the system pick a free port. Once the probe closes, nothing listens there, so a
// proxy pointed at it cannot be reached.
quint16 ClosedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// The defaults are the US site, no category ("-1"), no minimum bids and no page limit. All values
// are strings, as the search input takes them.
KeywordSearchInput Keyword(const QString &keyword) {
    KeywordSearchInput input;
    input.site = SiteUS;
    input.keyword = keyword;
    input.category = "-1";
    input.minimumBids = "0";
    input.pages = "All";
    return input;
}

// These are the category-search counterparts of Keyword's defaults, with `completed` choosing
// completed listings.
CategorySearchInput Category(const QString &number, bool completed) {
    CategorySearchInput input;
    input.site = SiteUS;
    input.categoryNumber = number;
    input.minimumBids = "0";
    input.pages = "All";
    input.completed = completed;
    return input;
}
} // namespace

class TestPageLoop : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keywordSearchReadsEveryPage();
    void pageLimitStopsEarly();
    void pagesFollowTheListingsAPageHolds_data();
    void pagesFollowTheListingsAPageHolds();
    void countGrowsPastThePlannedPages();
    void categorySearchesInEveryLanguage_data();
    void categorySearchesInEveryLanguage();
    void pagesWithoutCountFollowTheirNextLink_data();
    void pagesWithoutCountFollowTheirNextLink();
    void noResults_data();
    void noResults();
    void pageOfResultsIsNeverEmpty_data();
    void pageOfResultsIsNeverEmpty();
    void connectingTextOnlyWhileConnecting();
    void noConnection_data();
    void noConnection();
    void laterPageFailureEndsTheLoop();
    void abortDuringStalledFirstPage_data();
    void abortDuringStalledFirstPage();
    void pageLimitOfNoPagesIsRefused_data();
    void pageLimitOfNoPagesIsRefused();
    void abortOnPageThreeOfTen();
    void completedSoldOnly();
    void completedSignInPage();
    void signInStaysOnTheSitesSignInHost_data();
    void signInStaysOnTheSitesSignInHost();
    void categoryStartChecks_data();
    void categoryStartChecks();
    void currentCategorySearchFetchesNothingFirst();
    void unknownCategory();

private:
    SearchContext context();
    QStringList requested() const;
    void addPage(const QString &address, const QByteArray &body);

    // One server serves all tests. Its routes and recorded requests are cleared in init.
    FixtureServer server_;
    QTemporaryDir dataDir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    Grid table_;
    // Records each sign-in address the search hands over, instead of opening it.
    RecordingSignIn signIn_;
    // Holds every text the page panel shows, in order, including the blank that clears the
    // connecting text.
    QStringList pageTexts_;
};

void TestPageLoop::initTestCase() {
    // If the server or the temporary directory fails, the whole test case stops here.
    QVERIFY(server_.start());
    QVERIFY(dataDir_.isValid());
}

void TestPageLoop::init() {
    // This runs before each test, because noConnection points the proxy environment variables,
    // which the System proxy policy reads, at a closed port.
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    signIn_.addresses.clear();
    pageTexts_.clear();
    // Each test gets a fresh fetcher bound to its abort flag and dialogs. The cookie file lives in
    // the temporary directory shared by all tests.
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dataDir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    status_ = std::make_unique<StatusPanels>(HotPanelCount);
    // This connection, like those tests add to status_, ends when cleanup destroys the panels.
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == HotPanelPage)
            pageTexts_.append(status_->text(panel));
    });
}

void TestPageLoop::cleanup() {
    // Destroying both objects here lets the next init start with no fetcher state and no
    // connections left from this test.
    fetcher_.reset();
    status_.reset();
}

SearchContext TestPageLoop::context() {
    // The context holds references to the members, so it is valid only while this test runs. Tests
    // can still set fields such as faultReportDir on it.
    return SearchContext{*fetcher_, dialogs_, abort_, *status_, "help@example.org", signIn_};
}

QStringList TestPageLoop::requested() const {
    // Addresses come back in the order the server received them, in its normalized form, so
    // expected lists pass through FixtureServer::normalizedAddress.
    QStringList addresses;
    for (const FixtureRequest &request : server_.requests())
        addresses.append(request.address);
    return addresses;
}

void TestPageLoop::addPage(const QString &address, const QByteArray &body) {
    // The route answers only this exact address.
    server_.addRoute(FixtureRoute::exact(address, body));
}

void TestPageLoop::keywordSearchReadsEveryPage() {
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp"));
    // The fixture pages claim 450 results over 3 pages. Pages 2 and 3 are addressed by appending
    // &_pgn=N to the plan's address.
    addPage(plan.address, FixtureBytes("multipage_450_page1.html"));
    addPage(plan.address + "&_pgn=2", FixtureBytes("multipage_450_page2.html"));
    addPage(plan.address + "&_pgn=3", FixtureBytes("multipage_450_page3.html"));
    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::Done);

    QCOMPARE(requested(),
             QStringList({FixtureServer::normalizedAddress(plan.address),
                          FixtureServer::normalizedAddress(plan.address + "&_pgn=2"),
                          FixtureServer::normalizedAddress(plan.address + "&_pgn=3")}));
    // The listing repeated on page 2 keeps its row from page 1.
    QCOMPARE(table_.column(ColItem).mid(1),
             QStringList(
                 {"660000000101", "660000000102", "660000000201", "660000000301", "660000000302"}));
    QCOMPARE(table_.cell(ColBids, 1), QString("1"));
    // Row 0 holds headings, and a current search labels this column "BIN Price".
    QCOMPARE(table_.cell(ColBIN, 0), QString("BIN Price"));
    QVERIFY(dialogs_.messages.isEmpty());
    // The connecting text goes as soon as the first page has come.
    QCOMPARE(pageTexts_, QStringList({"Connecting to eBay...", "", "Processing Page 1 of 3",
                                      "Processing Page 2 of 3", "Processing Page 3 of 3", "Done"}));
    QCOMPARE(status_->text(HotPanelPage), QString("Done"));
    QVERIFY(status_->text(HotPanelTime).startsWith("Processing Time: "));
    // The status reports the pages found on the site, and the progress bar ends full and hidden.
    QCOMPARE(status_->text(HotPanelPages), QString("Total Pages Found: 3"));
    QCOMPARE(status_->progressMaximum(), 3);
    QCOMPARE(status_->progressPosition(), 3);
    QVERIFY(!status_->progressVisible());
}

void TestPageLoop::pagesWithoutCountFollowTheirNextLink_data() {
    QTest::addColumn<QString>("pages");
    QTest::addColumn<QStringList>("items");
    // With no limit, both pages are read. With a limit of 1, only the first is read.
    QTest::newRow("all") << "All" << QStringList{"227500000001", "227439674930"};
    QTest::newRow("limit 1") << "1" << QStringList{"227500000001"};
}

// A page with listings but no readable count is read, and its next-page
// link followed within the page limit, rather than ending in an error.
void TestPageLoop::pagesWithoutCountFollowTheirNextLink() {
    QFETCH(QString, pages);
    QFETCH(QStringList, items);
    KeywordSearchInput input = Keyword("lamp");
    input.pages = pages;
    const SearchPlan plan = PlanKeywordSearch(input);
    addPage(plan.address, FixtureBytes("scard_no_heading.html"));
    // The second page has a count heading and no next link.
    addPage("http://www.ebay.com/sch/i.html?_nkw=lamp&_pgn=2", FixtureBytes("scard_current.html"));
    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::Done);
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(table_.column(ColItem).mid(1, items.size()), items);
    // One request per page read: 2 without a limit, 1 with a limit of 1.
    QCOMPARE(requested().size(), items.size());
}

void TestPageLoop::pageLimitStopsEarly() {
    KeywordSearchInput input = Keyword("lamp");
    input.pages = "1";
    const SearchPlan plan = PlanKeywordSearch(input);
    addPage(plan.address, FixtureBytes("multipage_450_page1.html"));
    SearchContext ctx = context();
    // No BeginSearch here; only requests, rows and status are checked.
    RunSearch(table_, plan, ctx);
    QCOMPARE(requested().size(), 1);
    // One heading row plus the two listings of page 1.
    QCOMPARE(table_.rows(), 3);
    // The pages found still name all 3 pages on the site, while progress stops at the limit of 1.
    QCOMPARE(status_->text(HotPanelPages), QString("Total Pages Found: 3"));
    QCOMPARE(status_->progressMaximum(), 1);
}

void TestPageLoop::pagesFollowTheListingsAPageHolds_data() {
    // Each entry is one page's listing count. The last entry also answers every higher page
    // number.
    QTest::addColumn<QList<int>>("cards"); // the listings on each page eBay has
    QTest::addColumn<bool>("lastHasNext"); // whether eBay's last page links on
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("lastProgress");
    QTest::addColumn<int>("pagesRead");
    const QList<int> full = {60, 60, 60, 60, 60, 60, 60, 60};
    // 500 results, 60 a page though 240 were asked: nine pages, not three.
    QTest::newRow("60 a page") << full + QList<int>{20} << false << 9 << "Processing Page 9 of 9"
                               << 9;
    // A page holds fewer than the first: after the pages planned, the last
    // one's next-page link is followed to the listings still missing.
    QTest::newRow("a short page") << QList<int>{60, 60, 60, 40, 60, 60, 60, 60, 20, 20} << false
                                  << 10 << "Processing Page 10 of 10" << 10;
    // The total promises more than eBay has: past its last page eBay serves
    // that page again, which adds nothing and ends the run.
    QTest::newRow("last page again")
        << QList<int>{60, 60, 60} << true << 4 << "Processing Page 4 of 9" << 3;
    // 490 listings over 9 pages, with page 9 linking on. The tenth request returns page 9 again,
    // so there are 10 requests but only 9 pages read.
    QTest::newRow("last page again through its link")
        << full + QList<int>{10} << true << 10 << "Processing Page 10 of 10" << 9;
}

// Every page of a search is read however many listings eBay puts on a page,
// and the status names the pages really read.
void TestPageLoop::pagesFollowTheListingsAPageHolds() {
    QFETCH(QList<int>, cards);
    QFETCH(bool, lastHasNext);
    QFETCH(int, requests);
    QFETCH(QString, lastProgress);
    QFETCH(int, pagesRead);
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp"));
    const auto pageAddress = [&](int page) {
        // Page 1 is the plan's address itself, with no _pgn parameter.
        return page == 1 ? plan.address : plan.address + "&_pgn=" + QString::number(page);
    };
    // `first` is the number of each page's first listing. After the loop, first - 1 is the count
    // of listings served.
    int first = 1;
    for (int page = 1; page <= cards.size(); ++page) {
        const bool last = page == cards.size();
        // Every page but the last links to the next. The last links on too when lastHasNext is
        // set.
        const QString next = last && !lastHasNext ? QString() : pageAddress(page + 1);
        const QByteArray body = TodaysPage(500, first, cards[page - 1], next);
        // eBay's last page answers for every page number past it.
        server_.addRoute(last ? FixtureRoute::prefix(plan.address + "&_pgn=", body)
                              : FixtureRoute::exact(pageAddress(page), body));
        first += cards[page - 1];
    }
    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::Done);
    QVERIFY2(dialogs_.messages.isEmpty(), qPrintable(dialogs_.texts().join('\n')));
    QCOMPARE(requested().size(), requests);
    // Rows less the heading equal the listings served, so a repeated last page added no rows.
    QCOMPARE(table_.rows() - 1, first - 1);
    QCOMPARE(table_.cell(ColItem, table_.rows() - 1), QString::number(880000000000LL + first - 1));
    // The second-to-last page text is the final progress text, because "Done" comes last.
    QCOMPARE(pageTexts_.value(pageTexts_.size() - 2), lastProgress);
    QCOMPARE(status_->text(HotPanelPage), QString("Done"));
    QCOMPARE(status_->text(HotPanelPages), QString("Total Pages Found: %1").arg(pagesRead));
}

// eBay's pages hold fewer listings than the first, so the pages the total
// fills at the first page's count are not enough: past them the count is
// the pages the missing listings still fill, and the page in work never
// passes the count shown.
void TestPageLoop::countGrowsPastThePlannedPages() {
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp"));
    const auto pageAddress = [&](int page) {
        return page == 1 ? plan.address : plan.address + "&_pgn=" + QString::number(page);
    };
    // 60 listings, then fifteen pages of 30: 510 listings on 16 pages for a
    // total of 500, where 60 a page plans 9.
    int first = 1;
    // Page 1 holds 60 listings and pages 2 to 16 hold 30 each: 60 + 15 × 30 = 510.
    for (int page = 1; page <= 16; ++page) {
        const int cards = page == 1 ? 60 : 30;
        const QString next = page == 16 ? QString() : pageAddress(page + 1);
        server_.addRoute(
            FixtureRoute::exact(pageAddress(page), TodaysPage(500, first, cards, next)));
        first += cards;
    }
    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::Done);
    QCOMPARE(requested().size(), 16);
    const QRegularExpression progress("^Processing Page (\\d+) of (\\d+)$");
    int lastCount = 0;
    int pages = 0;
    // Progress texts must number pages 1, 2, 3… with no gap. No page may exceed its shown count,
    // and the count may never shrink.
    for (const QString &text : std::as_const(pageTexts_)) {
        const QRegularExpressionMatch match = progress.match(text);
        if (!match.hasMatch())
            continue;
        ++pages;
        const int page = match.captured(1).toInt();
        const int count = match.captured(2).toInt();
        QVERIFY2(page == pages && page <= count && count >= lastCount, qPrintable(text));
        lastCount = count;
    }
    QCOMPARE(pages, 16);
    // Page 10 is the first past the plan: 300 of 500 read, 200 to come at 60
    // a page make four more pages.
    QVERIFY2(pageTexts_.contains("Processing Page 10 of 13"), qPrintable(pageTexts_.join('\n')));
    // By the last page the count has grown to the 16 pages actually read, and the progress maximum
    // follows it.
    QCOMPARE(pageTexts_.value(pageTexts_.size() - 2), QString("Processing Page 16 of 16"));
    QCOMPARE(status_->progressMaximum(), 16);
    QCOMPARE(status_->text(HotPanelPages), QString("Total Pages Found: 16"));
}

void TestPageLoop::categorySearchesInEveryLanguage_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("Japanese") << "category_lang_ja.html"
                              << QStringList{"227100000001", "227100000002"};
    QTest::newRow("Spanish") << "category_lang_es.html"
                             << QStringList{"196100000001", "196100000002"};
    QTest::newRow("German") << "category_lang_de.html"
                            << QStringList{"176200000001", "176200000002"};
    QTest::newRow("French") << "category_lang_fr.html"
                            << QStringList{"176300000001", "176300000002"};
    QTest::newRow("category-only heading")
        << "category_only_heading.html"
        << QStringList{"227200000001", "227200000002", "227200000003", "227200000004"};
}

// A category search answered by a result page in any language is found; its
// pages past the end are eBay's last page again.
void TestPageLoop::categorySearchesInEveryLanguage() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, items);
    const SearchPlan plan = PlanCategorySearch(Category("176984", false));
    // A prefix route answers every address starting with the plan's, so page 2 and beyond are the
    // same page again.
    server_.addRoute(FixtureRoute::prefix(plan.address, FixtureBytes(fixture)));
    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::Done);
    QVERIFY2(dialogs_.messages.isEmpty(), qPrintable(dialogs_.texts().join('\n')));
    QCOMPARE(table_.column(ColItem).mid(1), items);
    QCOMPARE(status_->text(HotPanelPage), QString("Done"));
    // Only one page counts as found, because its repeats add nothing.
    QCOMPARE(status_->text(HotPanelPages), QString("Total Pages Found: 1"));
}

void TestPageLoop::noResults_data() {
    QTest::addColumn<QString>("fixture");
    // Three page layouts, each of which should end in NoItems.
    QTest::newRow("older page, 0 listings") << "no_results_page.html";
    // eBay's suggestions stand on the page, under "0 results".
    QTest::newRow("evo, 0 results") << "evo_zero_results.html";
    QTest::newRow("s-card, 0 results") << "scard_zero_results.html";
}

void TestPageLoop::noResults() {
    QFETCH(QString, fixture);
    const SearchPlan plan = PlanKeywordSearch(Keyword("zzqq"));
    addPage(plan.address, FixtureBytes(fixture));
    SearchContext ctx = context();
    // No BeginSearch is called here; the outcome and its single message are what is checked.
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::NoItems);
    QCOMPARE(dialogs_.texts(), QStringList(NoItemsText));
    // Nothing went wrong: an empty result is information.
    QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Information);
    // An empty result leaves no data rows, and the status says so instead of "Done".
    QVERIFY(!table_.hasData());
    QCOMPARE(status_->text(HotPanelPage), QString("No items found"));
    QVERIFY(!status_->progressVisible());
}

void TestPageLoop::pageOfResultsIsNeverEmpty_data() {
    QTest::addColumn<QString>("firstPage");
    QTest::addColumn<QString>("secondPage");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("items");

    // An empty secondPage means no route for page 2. The unreadable page is then the first one.
    QTest::newRow("first page, current")
        << "evo_unknown_cards.html" << QString() << false << QStringList();
    QTest::newRow("first page, completed")
        << "evo_unknown_cards.html" << QString() << true << QStringList();
    // The rows of the pages read before it stay; the run is not "Done".
    QTest::newRow("second page") << "evo_current.html"
                                 << "evo_unknown_cards.html" << false
                                 << QStringList{"287100000001", "287100000002", "287100000003",
                                                "287100000004"};
}

// A page that says it holds results, or carries listing ids, but from which
// no listing is read, is a page eBay has changed: never "no items found".
void TestPageLoop::pageOfResultsIsNeverEmpty() {
    QFETCH(QString, firstPage);
    QFETCH(QString, secondPage);
    QFETCH(bool, completed);
    QFETCH(QStringList, items);
    KeywordSearchInput input = Keyword("super mario 64 n64");
    input.completed = completed;
    // A limit of 2 keeps the third row to the two routes it registers.
    input.pages = "2";
    const SearchPlan plan = PlanKeywordSearch(input);
    addPage(plan.address, FixtureBytes(firstPage));
    if (!secondPage.isEmpty())
        addPage(plan.address + "&_pgn=2", FixtureBytes(secondPage));
    // The unreadable page is saved into this directory, which lies inside the temporary directory
    // shared by all tests.
    const QString faults = dataDir_.filePath("faults");
    SearchContext ctx = context();
    ctx.faultReportDir = faults;
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::PageUnreadable);

    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Error);
    // Exactly one saved page is expected, named by this pattern.
    const QStringList saved = QDir(faults).entryList({"unreadable-page-*.html"}, QDir::Files);
    QCOMPARE(saved.size(), 1);
    const QString path = QDir(faults).filePath(saved[0]);
    QVERIFY2(dialogs_.texts()[0].startsWith("Quillory could not read eBay's page"),
             qPrintable(dialogs_.texts()[0]));
    // The message must name the saved file by its native path.
    QVERIFY(dialogs_.texts()[0].contains(QDir::toNativeSeparators(path)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The saved file holds the page that could not be read, whichever page number it came in as.
    QCOMPARE(QString::fromUtf8(file.readAll()), SearchFixture("evo_unknown_cards.html"));
    // Removing the file keeps the count of exactly one true for the next row, which saves into the
    // same directory.
    QVERIFY(QFile::remove(path));
    QCOMPARE(table_.column(ColItem).mid(1, items.size()), items);
    // Rows exist only when an earlier page was read before the unreadable one.
    QCOMPARE(table_.hasData(), !items.isEmpty());
    QVERIFY(status_->text(HotPanelPage) != "Done");
    QVERIFY(!pageTexts_.contains("No items found"));
}

// "Connecting to eBay..." goes once the first page has come, before any
// message about it.
void TestPageLoop::connectingTextOnlyWhileConnecting() {
    const SearchPlan plan = PlanKeywordSearch(Keyword("zzqq"));
    addPage(plan.address, FixtureBytes("no_results_page.html"));
    // Each page text is paired with the number of dialogs shown at that moment.
    struct Shown {
        QString text;
        qsizetype messages;
    };
    QList<Shown> shown;
    connect(status_.get(), &StatusPanels::textChanged, this, [&](int panel) {
        if (panel == HotPanelPage)
            shown.append({status_->text(panel), dialogs_.messages.size()});
    });
    SearchContext ctx = context();
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::NoItems);
    QCOMPARE(dialogs_.messages.size(), 1);
    const auto connecting = std::find_if(shown.begin(), shown.end(),
                                         [](const Shown &s) { return s.text == ConnectingText; });
    QVERIFY(connecting != shown.end());
    QVERIFY(connecting + 1 != shown.end());
    // The text that replaces the connecting text appears while no dialog has been shown yet.
    QCOMPARE((connecting + 1)->messages, 0);
    QVERIFY((connecting + 1)->text != ConnectingText);
}

void TestPageLoop::noConnection_data() {
    QTest::addColumn<bool>("category");
    QTest::addColumn<bool>("completed");
    QTest::newRow("keyword") << false << false;
    QTest::newRow("keyword, completed") << false << true;
    QTest::newRow("category") << true << false;
    QTest::newRow("category, completed") << true << true;
}

// The connection message once, and nothing that blames the user's input or
// the page: no category message, no GetNumItems error, no "aborted".
void TestPageLoop::noConnection() {
    QFETCH(bool, category);
    QFETCH(bool, completed);
    // Every proxy variable names the closed port, so no connection can be made.
    const QByteArray proxy = "http://127.0.0.1:" + QByteArray::number(ClosedPort());
    // Both lower- and upper-case variable names are set.
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        qputenv(name, proxy);
    KeywordSearchInput keyword = Keyword("lamp");
    keyword.completed = completed;
    const SearchPlan plan =
        category ? PlanCategorySearch(Category("20081", completed)) : PlanKeywordSearch(keyword);
    SearchContext ctx = context();
    BeginSearch(ctx);
    // As in a real run, the category start check comes first. A completed category search fails
    // here, while the others fail in RunSearch.
    SearchOutcome outcome = CheckCategorySearchStart(plan, ctx);
    if (outcome == SearchOutcome::Done)
        outcome = RunSearch(table_, plan, ctx);
    QCOMPARE(outcome, SearchOutcome::ConnectionFailed);
    QCOMPARE(dialogs_.texts(), QStringList("Quillory could not connect to www.ebay.com. Please "
                                           "check your internet connection and try again."));
    QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Warning);
    // A connection failure also raises the stop flag.
    QVERIFY(abort_.isStopRequested());
    QVERIFY(!table_.hasData());
    // Also where the completed category search ends at its first check.
    QCOMPARE(status_->text(HotPanelPage), QString("Failed: page not downloaded"));
    QVERIFY(!status_->progressVisible());
}

void TestPageLoop::laterPageFailureEndsTheLoop() {
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp"));
    addPage(plan.address, FixtureBytes("multipage_450_page1.html"));
    // Page 2 redirects to a file: address, which the fetcher does not follow.
    server_.addRoute(FixtureRoute::redirect(plan.address + "&_pgn=2", "file:///etc/hostname"));
    addPage(plan.address + "&_pgn=3", FixtureBytes("multipage_450_page3.html"));
    SearchContext ctx = context();
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::ConnectionFailed);
    QCOMPARE(dialogs_.texts(),
             QStringList("www.ebay.com sent Quillory on to an address it does not follow "
                         "(another site, plain http or a loop), so the page was not read."));
    // Only page 1's rows remain, and page 3 is never requested.
    QCOMPARE(table_.column(ColItem).mid(1), QStringList({"660000000101", "660000000102"}));
    QVERIFY(!requested().contains(FixtureServer::normalizedAddress(plan.address + "&_pgn=3")));
    QCOMPARE(status_->text(HotPanelPage), QString("Failed: page not downloaded"));
}

void TestPageLoop::abortDuringStalledFirstPage_data() {
    QTest::addColumn<int>("bytesSent");
    QTest::newRow("headers only") << 0;
    QTest::newRow("part of the page") << 100;
}

// eBay's server goes quiet in the middle of the first page. Abort is pressed
// a moment after the request arrives; the run must end at once, not after the
// client's time-outs and a second try.
void TestPageLoop::abortDuringStalledFirstPage() {
    QFETCH(int, bytesSent);
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp"));
    // The route sends `bytesSent` bytes of the page and then goes silent.
    FixtureRoute route = FixtureRoute::exact(plan.address, GeneratedPage(450, 1));
    route.stallAfterBytes = bytesSent;
    server_.addRoute(route);
    QElapsedTimer sinceAbort;
    // Each received request schedules Abort 200 ms later, and the timer starts at the moment of
    // the abort.
    connect(&server_, &FixtureServer::requestReceived, this, [&] {
        QTimer::singleShot(200, this, [&] {
            sinceAbort.start();
            abort_.requestStop();
        });
    });
    SearchContext ctx = context();
    const SearchOutcome outcome = RunSearch(table_, plan, ctx);
    // The time is taken as soon as RunSearch returns, so it measures how quickly the abort was
    // answered.
    const qint64 answeredMs = sinceAbort.elapsed();
    // Disconnecting is required because the handler captures locals by reference, and a later
    // test's request would otherwise reach them after they are gone.
    disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);

    QCOMPARE(outcome, SearchOutcome::Aborted);
    // A valid timer proves the abort actually fired, so the timing check means something.
    QVERIFY(sinceAbort.isValid());
    // The client's read time-out alone is 4 s; the stop is polled every 0.1 s.
    QVERIFY2(answeredMs < 3000, qPrintable(QString::number(answeredMs)));
    QCOMPARE(requested().size(), 1); // no second try through FetchPage
    QVERIFY(dialogs_.messages.isEmpty());
    QVERIFY(!table_.hasData());
    QCOMPARE(status_->text(HotPanelPage), QString("Stopped"));
}

void TestPageLoop::pageLimitOfNoPagesIsRefused_data() {
    QTest::addColumn<QString>("limit");
    QTest::newRow("0") << "0";
    QTest::newRow("-2") << "-2";
}

void TestPageLoop::pageLimitOfNoPagesIsRefused() {
    QFETCH(QString, limit);
    SearchPlan plan = PlanKeywordSearch(Keyword("lamp"));
    // The limit is set on the plan directly, bypassing Keyword's "All". Zero and negative values
    // must both be refused with the pages message.
    plan.pageLimit = limit;
    addPage(plan.address, FixtureBytes("multipage_450_page1.html"));
    SearchContext ctx = context();
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::BadInput);
    QCOMPARE(dialogs_.texts(), QStringList(PagesInvalidText()));
}

void TestPageLoop::abortOnPageThreeOfTen() {
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp"));
    // A total of 20 at two listings per page gives 10 pages.
    addPage(plan.address, GeneratedPage(20, 1));
    for (int page = 2; page <= 10; ++page)
        addPage(plan.address + "&_pgn=" + QString::number(page), GeneratedPage(20, page));
    // The Abort button is pressed while page 3 is shown; its click is
    // handled the next time the loop processes window messages.
    connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
        if (panel == HotPanelPage && status_->text(panel) == "Processing Page 3 of 10")
            QTimer::singleShot(0, this, [this] { abort_.requestStop(); });
    });
    SearchContext ctx = context();
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::Aborted);
    // Heading plus three pages of two rows. Row 6 is page 3's second listing: 770000000000 + 3 ×
    // 10 + 2.
    QCOMPARE(table_.rows(), 1 + 3 * 2);
    QCOMPARE(table_.cell(ColItem, 6), QString("770000000032"));
    // Four requests were made, but page 4 added no rows once the stop took effect.
    QCOMPARE(requested().size(), 4);
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(status_->text(HotPanelPage), QString("Stopped"));
    QVERIFY(status_->text(HotPanelTime).startsWith("Processing Time: "));
    QVERIFY(!status_->progressVisible());
}

void TestPageLoop::completedSoldOnly() {
    KeywordSearchInput input = Keyword("lamp");
    input.completed = true;
    input.soldOnly = true;
    const SearchPlan plan = PlanKeywordSearch(input);
    // The completed flag must appear in the planned address.
    QVERIFY(plan.address.contains("LH_Complete=1&"));
    addPage(plan.address, FixtureBytes("completed_list_layout.html"));
    SearchContext ctx = context();
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::Done);
    // Completed searches use their own headings: "BIN" rather than "BIN Price", and "Ended" for
    // the time column.
    QCOMPARE(table_.cell(ColBIN, 0), QString("BIN"));
    QCOMPARE(table_.cell(ColTime, 0), QString("Ended"));
    QCOMPARE(table_.column(ColItem).mid(1),
             QStringList({"440000000001", "440000000003", "440000000004", "440000000005"}));
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestPageLoop::completedSignInPage() {
    // The table starts with seven columns and one data row, so clearing it is visible.
    table_.resetToEmpty(7);
    table_.appendDataRow({"1", "2", "3", "4", "5", "6", "7"});
    KeywordSearchInput input = Keyword("lamp");
    input.completed = true;
    const SearchPlan plan = PlanKeywordSearch(input);
    addPage(plan.address, FixtureBytes("sign_in_page.html"));
    SearchContext ctx = context();
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::SignInNeeded);
    // The handover address is built from the site's sign-in host.
    QCOMPARE(signIn_.addresses, QStringList("https://signin.ebay.com/ws/eBayISAPI.dll?"
                                            "SignIn&UsingSSL=1&co_partnerId=2"));
    QVERIFY(dialogs_.messages.isEmpty());
    QCOMPARE(requested().size(), 1);
    QVERIFY(!table_.hasData());
    // Even though sign-in is needed, the table is cleared and given the completed headings.
    QCOMPARE(table_.cell(ColTime, 0), QString("Ended"));
}

void TestPageLoop::signInStaysOnTheSitesSignInHost_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("shown");
    const QString suffix = "SignIn&UsingSSL=1&co_partnerId=2";
    // In every row, the address shown is the site's own sign-in host followed by this suffix,
    // whatever the form offered.
    QTest::newRow("the site's sign-in host")
        << SiteUS << "https://signin.ebay.com/ws/eBayISAPI.dll?co_partnerId=2"
        << "https://signin.ebay.com/ws/eBayISAPI.dll?" + suffix;
    QTest::newRow("a look-alike elsewhere")
        << SiteUS << "https://signin.ebay-account.example/ws/eBayISAPI.dll?co_partnerId=2"
        << "https://signin.ebay.com/ws/eBayISAPI.dll?" + suffix;
    QTest::newRow("another site's sign-in host")
        << SiteUK << "https://signin.ebay.com/ws/eBayISAPI.dll?co_partnerId=2"
        << "https://signin.ebay.co.uk/ws/eBayISAPI.dll?" + suffix;
    QTest::newRow("none offered") << SiteCA << "/ws/eBayISAPI.dll?co_partnerId=2"
                                  << "https://signin.ebay.ca/ws/eBayISAPI.dll?" + suffix;
}

// A sign-in page cannot send the user to a sign-in form of its choosing.
void TestPageLoop::signInStaysOnTheSitesSignInHost() {
    QFETCH(QString, site);
    QFETCH(QString, offered);
    QFETCH(QString, shown);
    KeywordSearchInput input = Keyword("lamp");
    input.site = site;
    input.completed = true;
    const SearchPlan plan = PlanKeywordSearch(input);
    // A minimal sign-in form whose action is the offered address.
    addPage(plan.address, "<html><form name=\"SignInForm\" method=\"post\" action=\"" +
                              offered.toUtf8() + "\"><input name=\"userid\"></form></html>");
    SearchContext ctx = context();
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::SignInNeeded);
    QCOMPARE(signIn_.addresses, QStringList(shown));
}

void TestPageLoop::categoryStartChecks_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<SearchOutcome>("outcome");
    QTest::addColumn<int>("signIns");
    QTest::addColumn<QString>("warning");
    QTest::newRow("results") << "completed_list_layout.html" << SearchOutcome::Done << 0 << "";
    QTest::newRow("sign-in page") << "sign_in_page.html" << SearchOutcome::SignInNeeded << 1 << "";
    QTest::newRow("top-level category")
        << "categories_within_page.html" << SearchOutcome::TopLevelCategory << 0
        << "Sorry, but ebay.com only allows sub-main categories.\r\n"
           "Please go back and enter a sub-main category number.";
}

void TestPageLoop::categoryStartChecks() {
    QFETCH(QString, fixture);
    QFETCH(SearchOutcome, outcome);
    QFETCH(int, signIns);
    QFETCH(QString, warning);
    // Completed category searches fetch one page at the start check, unlike current ones.
    const SearchPlan plan = PlanCategorySearch(Category("20081", true));
    addPage(plan.address, FixtureBytes(fixture));
    SearchContext ctx = context();
    QCOMPARE(CheckCategorySearchStart(plan, ctx), outcome);
    QCOMPARE(signIn_.addresses.size(), signIns);
    // The warning text uses \r\n between its two sentences, and only the top-level category row
    // shows it.
    QCOMPARE(dialogs_.texts(), warning.isEmpty() ? QStringList() : QStringList(warning));
    if (!warning.isEmpty())
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Warning);
    // Each row makes exactly one request.
    QCOMPARE(requested().size(), 1);
}

void TestPageLoop::currentCategorySearchFetchesNothingFirst() {
    const SearchPlan plan = PlanCategorySearch(Category("20081", false));
    SearchContext ctx = context();
    // A current category search passes the start check without any request.
    QCOMPARE(CheckCategorySearchStart(plan, ctx), SearchOutcome::Done);
    QVERIFY(requested().isEmpty());
}

void TestPageLoop::unknownCategory() {
    const SearchPlan plan = PlanCategorySearch(Category("99999999", false));
    addPage(plan.address, FixtureBytes("category_not_found_page.html"));
    SearchContext ctx = context();
    // The unknown category ends the search after one request, with its message and no rows.
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::CategoryNotFound);
    QCOMPARE(dialogs_.texts(), QStringList(CategoryNotFound));
    QVERIFY(!table_.hasData());
    QCOMPARE(requested().size(), 1);
}

QTEST_GUILESS_MAIN(TestPageLoop)
#include "test_page_loop.moc"
