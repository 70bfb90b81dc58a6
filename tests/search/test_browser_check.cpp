#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "parser_test_support.h"
#include "search/bot_check.h"
#include "search/hot_items_page.h"
#include "search/hot_table.h"
#include "search/search_run.h"
#include "search/sign_in_prompt.h"
#include "support/fixture_server.h"
#include "support/outcome_printing.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "web/browser_window_form.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

// eBay's browser check and sign-in wall met by a search, and the way through
// them: the browser window's cookies and identity go with the next search.
namespace {
constexpr int WebEngineTimeoutMs = 60000;

// What a search says on each page: the window's Continue searches again.
const QString BrowserCheckText =
    "eBay wants to check this browser before it shows results. Quillory opens the page in its "
    "browser window: finish the check or sign in there, then press Continue in that window to "
    "search again.";
const QString VerifyYourselfText =
    "eBay asks you to verify yourself before it shows results. Quillory opens the page in its "
    "browser window: solve the check there, then press Continue in that window to search again.";
const QString SignInWallText =
    "eBay asks you to sign in before it shows these results. Quillory opens eBay's sign-in page "
    "in its browser window: sign in there, then press Continue in that window to search again.";
// Without a browser window (quillory-cli) the message says what to do at a terminal.
const QString TerminalBrowserCheckText =
    "eBay wants to check this browser before it shows results. quillory-cli has no browser "
    "window to show eBay's page. Open Quillory, run the same search or tool there, finish the "
    "check or sign in in its browser window, then run this command again; Quillory's cookies are "
    "used here too. Or wait a while: eBay often stops asking.";
const QString TerminalVerifyYourselfText =
    "eBay asks you to verify yourself before it shows results. quillory-cli has no browser window "
    "to show eBay's page. Open Quillory, run the same search or tool there, solve the check in its "
    "browser window, then run this command again; Quillory's cookies are used here too. Or wait a "
    "while: eBay often stops asking.";
const QString TerminalSignInWallText =
    "eBay asks you to sign in before it shows these results. quillory-cli has no browser window "
    "to show eBay's page. Open Quillory, run the same search or tool there, sign in in its browser "
    "window, then run this command again; Quillory's cookies are used here too.";

QByteArray FixtureBytes(const QString &name) {
    return SearchFixture(name).toUtf8();
}

KeywordSearchInput Keyword(const QString &keyword, bool completed) {
    KeywordSearchInput input;
    input.site = SiteUS;
    input.keyword = keyword;
    input.category = "-1";
    input.minimumBids = "0";
    input.pages = "All";
    input.completed = completed;
    return input;
}

CategorySearchInput CompletedCategory(const QString &number) {
    CategorySearchInput input;
    input.site = SiteUS;
    input.categoryNumber = number;
    input.minimumBids = "0";
    input.pages = "All";
    input.completed = true;
    return input;
}

// A list-layout page claiming `total` results, holding one listing.
QByteArray OldLayoutPage(int total, const QString &item) {
    return ("<html><body><span class=\"listingscnt\">" + QString::number(total) +
            " listings</span><div id=\"Results\"><ul><li id=\"item" + item + "\" listingId=\"" +
            item + "\"><a href=\"http://www.ebay.com/itm/" + item +
            "\" title=\"Lamp\">x</a><span class=\"lvformat\">2 bids</span></li></ul></div>"
            "</body></html>")
        .toUtf8();
}

QList<BrowserWindowForm *> OpenBrowserWindows() {
    QList<BrowserWindowForm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<BrowserWindowForm *>(widget))
            windows.append(window);
    }
    return windows;
}

// The sign-in step of the older pages, which today's pages must not reach.
class CountingSignIn : public SignInPrompt {
public:
    void ShowSignIn(const QString &) override { ++calls; }
    int calls = 0;
};

bool JarHolds(QNetworkCookieJar *jar, const QString &address, const QByteArray &name) {
    const QList<QNetworkCookie> cookies = jar->cookiesForUrl(QUrl(address));
    return std::any_of(cookies.begin(), cookies.end(),
                       [&](const QNetworkCookie &cookie) { return cookie.name() == name; });
}
} // namespace

class TestBrowserCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checkPageEndsTheSearch_data();
    void checkPageEndsTheSearch();
    void checkPageWithoutWindow_data();
    void checkPageWithoutWindow();
    void checkOnALaterPageKeepsTheRowsRead();
    void completedCategorySearchStart();
    void browserWindowClearsTheNextSearch();
    void continueRepeatsTheSearch();

private:
    SearchContext context();
    QList<FixtureRequest> requestsFor(const QString &address) const;

    FixtureServer server_;
    QTemporaryDir dataDir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    Grid table_;
    QStringList opened_;
    QList<BrowserWindowPurpose> purposes_;
    QList<CheckedRun> runs_;
    CountingSignIn oldSignIn_;
};

void TestBrowserCheck::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dataDir_.isValid());
    // The browser window reads the proxy once, when it starts.
    server_.useAsProxy();
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

void TestBrowserCheck::init() {
    server_.useAsProxy();
    server_.clearRoutes();
    server_.clearRequests();
    abort_.reset();
    dialogs_.messages.clear();
    opened_.clear();
    purposes_.clear();
    runs_.clear();
    QFile::remove(dataDir_.filePath("cookies.txt"));
    oldSignIn_.calls = 0;
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dataDir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
    fetcher_->setBrowserWindowOpener(
        [this](const QString &address, BrowserWindowPurpose purpose, CheckedRun run) {
            opened_.append(address);
            purposes_.append(purpose);
            runs_.append(run);
        });
    status_ = std::make_unique<StatusPanels>(HotPanelCount);
}

void TestBrowserCheck::cleanup() {
    QCOMPARE(oldSignIn_.calls, 0);
    qDeleteAll(OpenBrowserWindows());
    fetcher_.reset();
    status_.reset();
}

SearchContext TestBrowserCheck::context() {
    return SearchContext{*fetcher_, dialogs_, abort_, *status_, "help@example.org", oldSignIn_};
}

QList<FixtureRequest> TestBrowserCheck::requestsFor(const QString &address) const {
    QList<FixtureRequest> found;
    for (const FixtureRequest &request : server_.requests()) {
        if (request.address == FixtureServer::normalizedAddress(address))
            found.append(request);
    }
    return found;
}

void TestBrowserCheck::checkPageEndsTheSearch_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<SearchOutcome>("outcome");
    QTest::addColumn<QString>("message");

    QTest::newRow("bot check, current")
        << "bot_check_page.html" << false << SearchOutcome::BotCheck << BrowserCheckText;
    QTest::newRow("bot check, completed")
        << "bot_check_page.html" << true << SearchOutcome::BotCheck << BrowserCheckText;
    QTest::newRow("bot check in French")
        << "bot_check_fr.html" << false << SearchOutcome::BotCheck << BrowserCheckText;
    QTest::newRow("bot check in German")
        << "bot_check_de.html" << true << SearchOutcome::BotCheck << BrowserCheckText;
    QTest::newRow("sign-in page, completed")
        << "sign_in_wall_page.html" << true << SearchOutcome::SignInNeeded << SignInWallText;
    QTest::newRow("Security Measure, current")
        << "security_measure_page.html" << false << SearchOutcome::BotCheck << VerifyYourselfText;
    QTest::newRow("Security Measure in German, completed")
        << "security_measure_de.html" << true << SearchOutcome::BotCheck << VerifyYourselfText;
}

void TestBrowserCheck::checkPageEndsTheSearch() {
    QFETCH(QString, fixture);
    QFETCH(bool, completed);
    QFETCH(SearchOutcome, outcome);
    QFETCH(QString, message);
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp", completed));
    server_.addRoute(FixtureRoute::exact(plan.address, FixtureBytes(fixture)));

    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), outcome);
    // One clear message, the page in the browser window, nothing added, and a
    // status that says the search stopped there: never "Done".
    QCOMPARE(dialogs_.texts(), QStringList{message});
    QCOMPARE(dialogs_.messages.first().icon, ScriptedDialogs::Icon::Warning);
    QCOMPARE(opened_, QStringList{plan.address});
    // The window says what to do: the sign-in page its own message.
    QCOMPARE(purposes_, QList<BrowserWindowPurpose>{outcome == SearchOutcome::SignInNeeded
                                                        ? BrowserWindowPurpose::SignIn
                                                        : BrowserWindowPurpose::BrowserCheck});
    // Its Continue runs the search, and nothing else.
    QCOMPARE(runs_, QList<CheckedRun>{CheckedRun::Search});
    QVERIFY(!table_.hasData());
    QCOMPARE(server_.requests().size(), 1);
    QCOMPARE(status_->text(HotPanelPage), EndStatusText(outcome));
}

void TestBrowserCheck::checkPageWithoutWindow_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<SearchOutcome>("outcome");
    QTest::addColumn<QString>("message");

    QTest::newRow("bot check") << "bot_check_page.html" << false << SearchOutcome::BotCheck
                               << TerminalBrowserCheckText;
    QTest::newRow("bot check in French")
        << "bot_check_fr.html" << true << SearchOutcome::BotCheck << TerminalBrowserCheckText;
    QTest::newRow("sign-in page") << "sign_in_wall_page.html" << true << SearchOutcome::SignInNeeded
                                  << TerminalSignInWallText;
    QTest::newRow("Security Measure in German")
        << "security_measure_de.html" << false << SearchOutcome::BotCheck
        << TerminalVerifyYourselfText;
}

// Where no browser window can open (quillory-cli), the message speaks of none
// and of no Continue.
void TestBrowserCheck::checkPageWithoutWindow() {
    QFETCH(QString, fixture);
    QFETCH(bool, completed);
    QFETCH(SearchOutcome, outcome);
    QFETCH(QString, message);
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp", completed));
    server_.addRoute(FixtureRoute::exact(plan.address, FixtureBytes(fixture)));
    PageFetcher terminalFetcher(abort_, dialogs_, dataDir_.filePath("cookies.txt"),
                                ProxyPolicy::System);
    QVERIFY(!terminalFetcher.hasBrowserWindow());

    SearchContext ctx{terminalFetcher, dialogs_, abort_, *status_, "help@example.org", oldSignIn_};
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), outcome);
    QCOMPARE(dialogs_.texts(), QStringList{message});
    QVERIFY(!table_.hasData());
    QCOMPARE(status_->text(HotPanelPage), EndStatusText(outcome));
}

void TestBrowserCheck::checkOnALaterPageKeepsTheRowsRead() {
    const SearchPlan plan = PlanKeywordSearch(Keyword("lamp", false));
    server_.addRoute(FixtureRoute::exact(plan.address, OldLayoutPage(450, "770000000001")));
    const QString second = plan.address + "&_pgn=2";
    server_.addRoute(FixtureRoute::exact(second, FixtureBytes("bot_check_page.html")));

    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(RunSearch(table_, plan, ctx), SearchOutcome::BotCheck);
    QCOMPARE(table_.rows(), 2);
    QCOMPARE(table_.cell(ColItem, 1), "770000000001");
    QCOMPARE(dialogs_.texts(), QStringList{BrowserCheckText});
    QCOMPARE(opened_, QStringList{second});
    QCOMPARE(server_.requests().size(), 2); // no third page
}

void TestBrowserCheck::completedCategorySearchStart() {
    const SearchPlan plan = PlanCategorySearch(CompletedCategory("20081"));
    server_.addRoute(FixtureRoute::exact(plan.address, FixtureBytes("bot_check_page.html")));

    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(CheckCategorySearchStart(plan, ctx), SearchOutcome::BotCheck);
    QCOMPARE(dialogs_.texts(), QStringList{BrowserCheckText});
    QCOMPARE(opened_, QStringList{plan.address});
    QCOMPARE(status_->text(HotPanelPage), QString("Stopped: eBay's browser check"));
}

// The check is passed in the browser window (here the fixture page sets the
// clearance cookie); the next search sends that cookie with the browser's own
// user agent, and so does a later run of the program.
void TestBrowserCheck::browserWindowClearsTheNextSearch() {
    // eBay's own host over https: the only place its cookies go.
    const QString address = "https://www.ebay.com/sch/i.html?_nkw=lamp&_ipg=240";
    FixtureRoute check = FixtureRoute::exact(address, FixtureBytes("bot_check_page.html"));
    check.times = 1;
    server_.addRoute(check);
    FixtureRoute passed = FixtureRoute::exact(address, FixtureBytes("bot_check_page.html"));
    passed.times = 1;
    passed.headers.append(
        qMakePair(QByteArray("Set-Cookie"), QByteArray("clearance=passed; Max-Age=3600; Path=/")));
    server_.addRoute(passed);
    server_.addRoute(FixtureRoute::exact(address, FixtureBytes("scard_current.html")));
    InstallBrowserWindowOpener(*fetcher_);

    SearchContext ctx = context();
    BeginSearch(ctx);
    QCOMPARE(ParseCurrentListings(table_, address, "all", SearchKind::Keyword, "0", ctx),
             SearchOutcome::BotCheck);
    QCOMPARE(requestsFor(address).size(), 1);
    const QByteArray partAgent = requestsFor(address).first().header("User-Agent");
    QCOMPARE(partAgent, HttpClientUserAgent.toLatin1());

    QCOMPARE(OpenBrowserWindows().size(), 1);
    BrowserWindowForm *window = OpenBrowserWindows().first();
    const QByteArray browserAgent =
        window->WebBrowser()->page()->profile()->httpUserAgent().toLatin1();
    QVERIFY(browserAgent != partAgent);
    QTRY_VERIFY_WITH_TIMEOUT(JarHolds(fetcher_->cookieJar(), address, "clearance"),
                             WebEngineTimeoutMs);
    window->close();

    dialogs_.messages.clear();
    BeginSearch(ctx);
    // One page: the fixture serves no second one, and a missing page is a failure.
    QCOMPARE(ParseCurrentListings(table_, address, "1", SearchKind::Keyword, "0", ctx),
             SearchOutcome::Done);
    QCOMPARE(table_.rows(), 5);
    QVERIFY(dialogs_.messages.isEmpty());
    const FixtureRequest next = requestsFor(address).last();
    QVERIFY2(next.header("Cookie").contains("clearance=passed"), next.header("Cookie"));
    QCOMPARE(next.header("User-Agent"), browserAgent);

    // The cookie keeps its expiry and the identity goes with it across a restart.
    fetcher_.reset();
    PageFetcher restarted(abort_, dialogs_, dataDir_.filePath("cookies.txt"), ProxyPolicy::System);
    QVERIFY(!restarted.HttpGetPage(address).isEmpty());
    const FixtureRequest afterRestart = requestsFor(address).last();
    QVERIFY(afterRestart.header("Cookie").contains("clearance=passed"));
    QCOMPARE(afterRestart.header("User-Agent"), browserAgent);
}

// The window met by a search shows where it is and what to do; Continue
// closes it and runs the same search again, with the cookies the window got.
void TestBrowserCheck::continueRepeatsTheSearch() {
    // eBay's own host over https: the only place its cookies go.
    const QString address = "https://www.ebay.com/sch/i.html?_nkw=lamp&_ipg=240";
    FixtureRoute check = FixtureRoute::exact(address, FixtureBytes("bot_check_fr.html"));
    check.times = 1;
    server_.addRoute(check);
    FixtureRoute passed = FixtureRoute::exact(address, FixtureBytes("bot_check_fr.html"));
    passed.times = 1;
    passed.headers.append(
        qMakePair(QByteArray("Set-Cookie"), QByteArray("clearance=passed; Max-Age=3600; Path=/")));
    server_.addRoute(passed);
    server_.addRoute(FixtureRoute::exact(address, FixtureBytes("scard_carousel.html")));

    SharedValues values;
    values.SupportAddress = "help@example.org";
    HotItemsPage page(abort_, dialogs_, *fetcher_, oldSignIn_, values);
    QList<CheckedRun> continued;
    InstallBrowserWindowOpener(*fetcher_, [&page, &continued](CheckedRun run) {
        continued.append(run);
        page.repeatLastSearch();
    });
    SearchPlan plan = PlanKeywordSearch(Keyword("lamp", false));
    plan.address = address;
    page.prepareSearch();
    page.runSearch(plan);
    QVERIFY(!page.HotGrid->hasData());
    QCOMPARE(dialogs_.texts(), QStringList{BrowserCheckText});

    QCOMPARE(OpenBrowserWindows().size(), 1);
    BrowserWindowForm *window = OpenBrowserWindows().first();
    auto *addressEdit = window->findChild<QLineEdit *>("AddressEdit");
    QVERIFY(addressEdit != nullptr);
    QVERIFY(addressEdit->isReadOnly());
    QCOMPARE(addressEdit->text(), address);
    QVERIFY(window->findChild<QPushButton *>("BackBtn") != nullptr);
    QVERIFY(window->findChild<QPushButton *>("ReloadBtn") != nullptr);
    QCOMPARE(window->findChild<QLabel *>("MessageLabel")->text(),
             QString("Finish the check (or sign in) here, then press Continue to search again"));
    auto *continueBtn = window->findChild<QPushButton *>("ContinueBtn");
    QVERIFY(continueBtn->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(JarHolds(fetcher_->cookieJar(), address, "clearance"),
                             WebEngineTimeoutMs);

    continueBtn->click();
    QTRY_COMPARE(page.HotGrid->rows(), 4);
    QCOMPARE(continued, QList<CheckedRun>{CheckedRun::Search});
    QCOMPARE(page.HotGrid->cell(ColItem, 1), "227400000001");
    QTRY_VERIFY(OpenBrowserWindows().isEmpty());
    const FixtureRequest again = requestsFor(address).last();
    QVERIFY2(again.header("Cookie").contains("clearance=passed"), again.header("Cookie"));
}

int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    UseUtcAndGermanTimes();
    TestBrowserCheck test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_browser_check.moc"
