/*
 * Tests keyword comparison: splitting typed or pasted text into keywords, working out one
 * keyword's figures from its current-listings page and its sold page, and full runs of
 * RunKeywordCompare through a real PageFetcher whose requests the fixture server answers. Before
 * each test, init clears the server's routes and requests, the abort flag, the scripted dialogs,
 * the sign-in recorder and the cookie file, then builds a fresh fetcher and status panels. Each
 * test registers exact routes per keyword with routeKeyword and bundles the shared fixtures with
 * context(). It then checks the outcome, the collected rows, the status panel texts, the dialogs
 * shown and any browser window or sign-in requested.
 */
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "history/history_store.h"
#include "history/keyword_compare.h"
#include "search/page_loop.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "web/check_pages.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Compare keywords: the figures of a keyword's two first pages, and runs
// through the real fetcher against the fixture server.
namespace {
// A fixture that cannot be opened yields an empty byte array, so a wrong path shows up as an empty
// page rather than an error here.
QByteArray FixtureBytes(const QString &relativePath) {
    QFile file(FixturePath(relativePath));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
QString FixtureText(const QString &relativePath) {
    return QString::fromUtf8(FixtureBytes(relativePath));
}
const QString Teapot = "teapot";
const QString Kettle = "copper kettle";
} // namespace

class TestKeywordCompare : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class, so the server and the temporary directory are shared by every
    // test.
    void initTestCase() {
        QVERIFY(server_.start());
        QVERIFY(dir_.isValid());
    }
    // The cookie file is removed before the fetcher is built, so each test starts with no cookies.
    // The proxy is set before the fetcher with the system proxy policy is created, so that
    // fetcher's requests reach the fixture server.
    void init() {
        server_.useAsProxy();
        server_.clearRoutes();
        server_.clearRequests();
        abort_.reset();
        dialogs_.messages.clear();
        signIn_.addresses.clear();
        opened_.clear();
        QFile::remove(dir_.filePath("cookies.txt"));
        fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dir_.filePath("cookies.txt"),
                                                 ProxyPolicy::System);
        // Instead of opening a window, the opener records the address in opened_, which
        // checkPagesEndTheRun reads.
        fetcher_->setBrowserWindowOpener(
            [this](const QString &address, BrowserWindowPurpose, CheckedRun run) {
                opened_.append(address);
                // Continue in the window must run the comparison again, not a search.
                QCOMPARE(run, CheckedRun::KeywordComparison);
            });
        // The panel count covers the indices read later, ComparePanelPhase and ComparePanelRows.
        status_ = std::make_unique<StatusPanels>(ComparePanelCount);
    }
    // Destroying the panels here also drops any textChanged connection a test made to them.
    void cleanup() {
        fetcher_.reset();
        status_.reset();
    }

    void keywordsFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keywords");
        QTest::newRow("typed") << "teapot\ncopper kettle"
                               << QStringList({"teapot", "copper kettle"});
        QTest::newRow("pasted rows of a table: the first cell")
            << "teapot\t12\t1\r\nkettle\t3\t2\r\n"
            << QStringList({"teapot", "kettle"});
        // Lines are trimmed, and repeats are dropped without regard to case, keeping the first
        // spelling: "  Teapot " becomes "Teapot", " teapot" is dropped, "KETTLE" is kept and
        // "kettle" is dropped.
        QTest::newRow("blanks and repeats left out")
            << "  Teapot \n\n teapot\n\t\nKETTLE\nkettle" << QStringList({"Teapot", "KETTLE"});
        // Text of only whitespace and line breaks gives an empty list, not a list of empty
        // keywords.
        QTest::newRow("nothing") << " \n \n" << QStringList();
    }
    void keywordsFromText() {
        QFETCH(QString, text);
        QFETCH(QStringList, keywords);
        QCOMPARE(KeywordsFromText(text), keywords);
    }

    // The hand-made pages hold 4 current listings (3, 0, 9 and 0 bids; 12, 4
    // and no watchers; two with free delivery) and 3 sold ones ($20, $30, $100).
    void figuresOfTheTwoPages() {
        // The expected cells fit these readings: 0.40 is 500 sold over 1250 listings now, and
        // $30.00 is the median of $20, $30 and $100. 3.0 is the mean of the bids (3+0+9+0)/4, 4.0
        // is the watchers (12+4+0)/4 with the unwatched listing counted as zero, and 50 is the
        // free-delivery share, 2 of 4, as a percent.
        const KeywordFigures f =
            FiguresOfPages(Teapot, FixtureText("history/compare_current_teapot.html"),
                           FixtureText("history/compare_sold_teapot.html"));
        QCOMPARE(KeywordCompareCells({f}), QList<QStringList>({{"teapot", "1250", "500", "0.40",
                                                                "$30.00", "3.0", "4.0", "50"}}));
    }

    // German cards: "Kostenloser Versand" is free delivery, "1.040 Beobachter" watchers.
    void figuresInAnotherLanguage() {
        const KeywordFigures f = FiguresOfPages("LEGO", FixtureText("search/scard_lang_de.html"),
                                                FixtureText("search/scard_zero_results.html"));
        // 1300 here exercises the German number format on the current page.
        QCOMPARE(f.listingsNow, 1300);
        QCOMPARE(f.sold, 0);
        QCOMPARE(f.soldPerListing, 0.0);
        // With a zero-results sold page there is no median, and -1.0 marks that, where sold and
        // sold-per-listing read 0.
        QCOMPARE(f.medianSoldPrice, -1.0);
        QVERIFY(f.freeDeliveryShare > 0 && f.freeDeliveryShare < 100);
        // This bound holds only if "1.040" is read as one thousand and forty, not as 1.04.
        QVERIFY(f.watchersPerListing >= 1040.0 / 3);
    }

    void comparesEveryKeywordInOrder() {
        routeKeyword(Teapot, "history/compare_current_teapot.html",
                     "history/compare_sold_teapot.html");
        routeKeyword(Kettle, "search/scard_zero_results.html", "search/scard_zero_results.html");
        // The same routes and fetcher serve both passes. The rows must come out in keyword order
        // whether one request or four are in flight.
        for (int inFlight : {1, 4}) {
            SearchContext ctx = context();
            QList<KeywordFigures> rows;
            QCOMPARE(RunKeywordCompare(ctx, inFlight, SiteUS, {Teapot, Kettle}, rows),
                     SearchOutcome::Done);
            // A keyword without results is a row of zeros, with nothing to average.
            QCOMPARE(
                KeywordCompareCells(rows),
                QList<QStringList>({{"teapot", "1250", "500", "0.40", "$30.00", "3.0", "4.0", "50"},
                                    {"copper kettle", "0", "0", "", "", "", "", ""}}));
            QCOMPARE(status_->text(ComparePanelPhase), QString("Done"));
            QVERIFY(dialogs_.messages.isEmpty());
        }
    }

    // The sold page for the second keyword answers 503, while its current page is served normally.
    void failingPageEndsTheRunWithItsMessage() {
        routeKeyword(Teapot, "history/compare_current_teapot.html",
                     "history/compare_sold_teapot.html");
        FixtureRoute failing = FixtureRoute::exact(SoldListingsAddress(SiteUS, Kettle), "busy");
        failing.status = 503;
        server_.addRoute(failing);
        server_.addRoute(FixtureRoute::exact(CurrentListingsAddress(SiteUS, Kettle),
                                             FixtureBytes("history/compare_current_teapot.html")));
        SearchContext ctx = context();
        QList<KeywordFigures> rows;
        QCOMPARE(RunKeywordCompare(ctx, 4, SiteUS, {Teapot, Kettle}, rows),
                 SearchOutcome::HttpError);
        // The first keyword's row is kept, and the error is shown exactly once.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(status_->text(ComparePanelPhase).startsWith("Failed"));
    }

    void abortStopsTheRun() {
        routeKeyword(Teapot, "history/compare_current_teapot.html",
                     "history/compare_sold_teapot.html");
        // Three bytes are sent and the answer then stalls, so the run is held on the second
        // keyword until it is stopped.
        FixtureRoute stalled = FixtureRoute::exact(CurrentListingsAddress(SiteUS, Kettle),
                                                   FixtureBytes("search/scard_zero_results.html"));
        stalled.stallAfterBytes = 3;
        server_.addRoute(stalled);
        // Once the rows panel reports one finished keyword, a stop is requested 100 ms later,
        // while the stalled request is still open.
        connect(status_.get(), &StatusPanels::textChanged, this, [this](int panel) {
            if (panel == ComparePanelRows && status_->text(panel) == "Keywords: 1")
                QTimer::singleShot(100, this, [this] { abort_.requestStop(); });
        });
        SearchContext ctx = context();
        QList<KeywordFigures> rows;
        QCOMPARE(RunKeywordCompare(ctx, 4, SiteUS, {Teapot, Kettle}, rows), SearchOutcome::Aborted);
        // A stop keeps finished rows and ends in the "Stopped" phase without any dialog.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(status_->text(ComparePanelPhase), QString("Stopped"));
        QVERIFY(dialogs_.messages.isEmpty());
        disconnect(status_.get(), nullptr, this, nullptr);
    }

    void checkPagesEndTheRun_data() {
        QTest::addColumn<QString>("soldFixture");
        QTest::addColumn<SearchOutcome>("outcome");
        QTest::addColumn<bool>("browserOpened");
        // The data rows split check pages two ways: the first two should open a browser window and
        // call no sign-in, and the older form should make one sign-in call and open no window.
        QTest::newRow("browser check")
            << "search/bot_check_page.html" << SearchOutcome::BotCheck << true;
        QTest::newRow("today's sign-in page")
            << "search/sign_in_wall_page.html" << SearchOutcome::SignInNeeded << true;
        QTest::newRow("older sign-in form")
            << "search/sign_in_page.html" << SearchOutcome::SignInNeeded << false;
    }
    void checkPagesEndTheRun() {
        QFETCH(QString, soldFixture);
        QFETCH(SearchOutcome, outcome);
        QFETCH(bool, browserOpened);
        routeKeyword(Teapot, "history/compare_current_teapot.html", soldFixture);
        SearchContext ctx = context();
        QList<KeywordFigures> rows;
        QCOMPARE(RunKeywordCompare(ctx, 2, SiteUS, {Teapot}, rows), outcome);
        // The keyword's sold page is a check page, so no row is made for it, even though its
        // current page is ordinary.
        QVERIFY(rows.isEmpty());
        QCOMPARE(!opened_.isEmpty(), browserOpened);
        QCOMPARE(signIn_.addresses.size(), browserOpened ? 0 : 1);
    }

    void noKeywordsAsksNothing() {
        SearchContext ctx = context();
        QList<KeywordFigures> rows;
        // With an empty list the run stops before fetching: exactly one dialog with
        // NoKeywordsText, and the server sees no request.
        QCOMPARE(RunKeywordCompare(ctx, 4, SiteUS, {}, rows), SearchOutcome::BadInput);
        QCOMPARE(dialogs_.texts(), QStringList({NoKeywordsText}));
        QVERIFY(server_.requests().isEmpty());
    }

    // The keyword is kept raw in the search terms but HTML-escaped in the row cells, and the
    // listing and sold counts carry over into the run's figures.
    void comparisonIsARunOfTheHistory() {
        KeywordFigures f;
        f.keyword = "<b>cup</b>";
        f.listingsNow = 10;
        f.sold = 4;
        const RunRecord run = ComparisonRun(SiteUS, {f});
        QCOMPARE(run.search.kind, QString("comparison"));
        QCOMPARE(run.search.terms, QString("<b>cup</b>"));
        QCOMPARE(run.captions, KeywordCompareCaptions());
        QCOMPARE(run.rows.at(0).at(0), QString("&lt;b&gt;cup&lt;/b&gt;"));
        QCOMPARE(run.figures.listings, 10);
        QCOMPARE(run.figures.sold, 4);
    }

private:
    SearchContext context() {
        return SearchContext{*fetcher_, dialogs_, abort_,     *status_,
                             QString(), signIn_,  dir_.path()};
    }
    // Exact routes are registered for both addresses built for the keyword on SiteUS. A keyword
    // without routes is never used by these tests.
    void routeKeyword(const QString &keyword, const QString &current, const QString &sold) {
        server_.addRoute(
            FixtureRoute::exact(CurrentListingsAddress(SiteUS, keyword), FixtureBytes(current)));
        server_.addRoute(
            FixtureRoute::exact(SoldListingsAddress(SiteUS, keyword), FixtureBytes(sold)));
    }

    FixtureServer server_;
    QTemporaryDir dir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    RecordingSignIn signIn_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<StatusPanels> status_;
    // Addresses passed to the browser window opener during the current test.
    QStringList opened_;
};

QTEST_MAIN(TestKeywordCompare)
#include "test_keyword_compare.moc"
