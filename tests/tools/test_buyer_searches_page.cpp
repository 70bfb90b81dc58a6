/*
 * Drives a BuyerSearchesPage against a local fixture server set up as the proxy, so every request
 * the page's PageFetcher sends is answered from routes that each test adds. Before each test a
 * fresh fetcher and page are built on a shared abort flag and scripted dialogs. The dialogs log
 * each message shown and answer questions from a queue. Tests click or key the page's controls,
 * then check the requests the server saw, the grid rows, the phase status panel and the logged
 * messages. Browser windows opened by a check page are found among top-level widgets and deleted
 * after each test.
 */
#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "search/result_totals.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "tools/buyer_searches_page.h"
#include "web/browser_window_form.h"
#include "web/check_pages.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QApplication>
#include <QLabel>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The Buyer Searches page against the fixture server: its controls, runs,
// the Listings column, Clear and the busy state.
namespace {
// Returns one grid row as its cells in column order, so a whole row can be compared at once; row 0
// holds the headers.
QStringList Row(const Grid &grid, int row) {
    QStringList cells;
    for (int c = 0; c < grid.cols(); ++c)
        cells.append(grid.cell(c, row));
    return cells;
}

// Only visible BrowserWindowForm top-level widgets count, so a window that has closed no longer
// shows up in the count.
QList<BrowserWindowForm *> OpenBrowserWindows() {
    QList<BrowserWindowForm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<BrowserWindowForm *>(widget); window && window->isVisible())
            windows.append(window);
    }
    return windows;
}

// The check page for the next request of the address, then `answer` for every later one.
void CheckThenAnswer(FixtureServer &server, const QString &address, const QByteArray &answer) {
    // The check route is added first and limited to one use, so the first request gets the check
    // page; once it is spent, the second route answers every later request.
    FixtureRoute check = FixtureRoute::exact(address);
    check.filePath = FixturePath("search/bot_check_page.html");
    check.times = 1;
    server.addRoute(check);
    FixtureRoute answered = FixtureRoute::exact(address, answer);
    // An empty answer means the stored listings search page is served instead of a literal body,
    // as the count run needs.
    if (answer.isEmpty())
        answered.filePath = FixturePath("search/scard_current.html");
    server.addRoute(answered);
}
} // namespace

class TestBuyerSearchesPage : public QObject {
    Q_OBJECT
private slots:
    // Server and temporary directory last for the whole test case; if either fails here, no test
    // runs.
    void initTestCase() {
        QVERIFY(server_.start());
        QVERIFY(dir_.isValid());
    }

    // Routes and logged requests from the last test are dropped and the abort flag is reset, so
    // one test's answers and counts never leak into the next.
    void init() {
        server_.useAsProxy();
        server_.clearRoutes();
        server_.clearRequests();
        dialogs_.messages.clear();
        abort_.reset();
        // The page takes the fetcher by reference, so the fetcher is made first and must outlive
        // the page.
        fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dir_.filePath("cookies.txt"),
                                                 ProxyPolicy::System);
        page_ = std::make_unique<BuyerSearchesPage>(abort_, dialogs_, *fetcher_, ReadItemTotal);
        page_->resize(800, 500);
        // The page is shown so that focus, visibility and enabled checks on its controls behave as
        // they do for a user.
        page_->show();
    }

    void cleanup() {
        // Browser windows go first, then the page before the fetcher it refers to, the reverse of
        // how they were built.
        qDeleteAll(OpenBrowserWindows());
        page_.reset();
        fetcher_.reset();
    }

    // The keyword has spaces around it, and the single request shows it was trimmed to "mug".
    // Suggestions come back HTML-escaped, best rank is the position in the list, and the one
    // category pair [7,"Mugs"] shows as "Mugs: 7" on both rows.
    void getDataFillsTheTableEscaped() {
        server_.addRoute(FixtureRoute::exact(
            SuggestAddress(SiteUK, "mug"),
            R"(/**/vjo.darwin.domain.finding.autofill.AutoFill._do({"res":{"sug":["mug <b>tree</b>","mug & saucer"],"categories":[[7,"Mugs"]]}}))"));
        page_->SuggestSeedCB->setEditText("  mug ");
        page_->SuggestSiteCB->setCurrentText(SiteUK);
        QTest::keyClick(page_->SuggestSeedCB->lineEdit(), Qt::Key_Return);
        QCOMPARE(server_.requests().size(), 1);
        const Grid &grid = *page_->grid();
        QCOMPARE(Row(grid, 0), QStringList({"Suggestion", "Appearances", "Best rank", "Category"}));
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(Row(grid, 1), QStringList({"mug &lt;b&gt;tree&lt;/b&gt;", "1", "1", "Mugs: 7"}));
        QCOMPARE(Row(grid, 2), QStringList({"mug &amp; saucer", "1", "2", "Mugs: 7"}));
        QCOMPARE(page_->status()->text(BuyerSearchesPanelPhase), "Done");
        QVERIFY(dialogs_.messages.isEmpty());
        // Once the run ends the buttons go back to idle: Get data is on and Abort is off.
        QVERIFY(page_->SuggestGetDataBtn->isEnabled());
        QVERIFY(!page_->SuggestAbortBtn->isEnabled());
    }

    // Enter typed in the keyword box starts one run: the key reaches the box
    // (its line edit's focus proxy), which hands it on to its line edit.
    void enterInTheKeywordBoxGetsData_data() {
        QTest::addColumn<bool>("toLineEdit");
        QTest::newRow("typed into the box") << false;
        QTest::newRow("sent to its line edit") << true;
    }
    void enterInTheKeywordBoxGetsData() {
        QFETCH(bool, toLineEdit);
        server_.addRoute(FixtureRoute::exact(
            SuggestAddress(SiteUS, "kettle"),
            R"(/**/vjo.darwin.domain.finding.autofill.AutoFill._do({"res":{"sug":["kettle black"]}}))"));
        page_->SuggestSeedCB->setEditText("kettle");
        page_->activateWindow();
        page_->SuggestSeedCB->setFocus();
        // Focus can arrive only after the event loop runs, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(page_->SuggestSeedCB->hasFocus());
        // The cast gives both arms of the conditional a common QWidget type.
        QWidget *target = toLineEdit ? static_cast<QWidget *>(page_->SuggestSeedCB->lineEdit())
                                     : page_->SuggestSeedCB;
        QTest::keyClick(target, Qt::Key_Return);
        QCOMPARE(server_.requests().size(), 1);
        QCOMPARE(Row(*page_->grid(), 1).first(), "kettle black");
        QVERIFY(dialogs_.messages.isEmpty());
    }

    // A seed of blanks counts as none, even with expanding on: the message is shown, nothing is
    // requested and the grid stays empty.
    void blankSeedShowsTheMessage() {
        page_->SuggestSeedCB->setEditText("   ");
        page_->SuggestExpandChk->setChecked(true);
        page_->SuggestGetDataBtn->click();
        QCOMPARE(dialogs_.texts(), QStringList{NoSeedText});
        QVERIFY(server_.requests().isEmpty());
        QVERIFY(!page_->grid()->hasData());
    }

    // Counting before any suggestions only shows a message. After Get data, the count adds a
    // Listings column filled from the stored search page, here 1800 for "lamp shade"; the empty
    // fourth cell is the category, which this answer lacks.
    void countListingsAddsTheColumn() {
        server_.addRoute(FixtureRoute::exact(
            SuggestAddress(SiteUS, "lamp"),
            R"(/**/vjo.darwin.domain.finding.autofill.AutoFill._do({"res":{"sug":["lamp shade"]}}))"));
        FixtureRoute search = FixtureRoute::exact(ListingsSearchAddress(SiteUS, "lamp shade"));
        search.filePath = FixturePath("search/scard_current.html");
        server_.addRoute(search);
        page_->SuggestCountBtn->click();
        QCOMPARE(dialogs_.texts(), QStringList{NoSuggestionsText});
        dialogs_.messages.clear();
        page_->SuggestSeedCB->setEditText("lamp");
        page_->SuggestGetDataBtn->click();
        page_->SuggestCountBtn->click();
        const Grid &grid = *page_->grid();
        QCOMPARE(Row(grid, 0).last(), "Listings");
        QCOMPARE(Row(grid, 1), QStringList({"lamp shade", "1", "1", "", "1800"}));
        QVERIFY(dialogs_.messages.isEmpty());

        // A new run asks before it replaces the rows; No keeps them.
        dialogs_.answers.enqueue(false);
        page_->SuggestGetDataBtn->click();
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages.first().icon, ScriptedDialogs::Icon::Question);
        QCOMPARE(Row(grid, 1).last(), "1800");

        // Clear empties the rows and drops the Listings column, leaving the four base columns.
        page_->SuggestClearBtn->click();
        QVERIFY(!grid.hasData());
        QCOMPARE(grid.cols(), 4);
    }

    void busyWhileRunningAndAbortKeepsRows() {
        server_.addRoute(FixtureRoute::exact(
            SuggestAddress(SiteUS, "cup"),
            R"(/**/vjo.darwin.domain.finding.autofill.AutoFill._do({"res":{"sug":["cup holder"]}}))"));
        // The exact route answers "cup" itself; the other suggest requests that expansion sends
        // fall to this prefix route, which stalls after 2 bytes so the run stays busy.
        FixtureRoute stalled = FixtureRoute::prefix(
            "http://autosug.ebay.com/",
            "/**/vjo.darwin.domain.finding.autofill.AutoFill._do({\"res\":null})");
        stalled.stallAfterBytes = 2;
        server_.addRoute(stalled);
        page_->SuggestSeedCB->setEditText("cup");
        page_->SuggestExpandChk->setChecked(true);
        bool busySeen = false;
        // When the phase panel first reports reading suggestions, the controls are sampled for the
        // busy state. Abort is clicked 100 ms later from the event loop, since the stalled request
        // would otherwise hold the run open.
        connect(page_->status(), &StatusPanels::textChanged, this, [&](int panel) {
            if (panel != BuyerSearchesPanelPhase ||
                !page_->status()->text(panel).startsWith("Reading suggestions 1 of"))
                return;
            busySeen = page_->SuggestAbortBtn->isEnabled() &&
                       !page_->SuggestGetDataBtn->isEnabled() && !page_->SuggestSeedCB->isEnabled();
            QTimer::singleShot(100, page_->SuggestAbortBtn, &QPushButton::click);
        });
        // The checks right after the click show it returns only once the run has ended; the row
        // from the first answer survives the abort.
        page_->SuggestGetDataBtn->click();
        QVERIFY(busySeen);
        QCOMPARE(Row(*page_->grid(), 1), QStringList({"cup holder", "1", "1", ""}));
        QVERIFY(page_->SuggestGetDataBtn->isEnabled());
        QVERIFY(dialogs_.messages.isEmpty());
    }

    // A check page met by Buyer Searches opens the browser window with its
    // own message; Continue there runs the run that met it again (with the
    // keyword it had, not one typed since), never the hot items search.
    void continueRepeatsTheRunThatMetTheCheck_data() {
        QTest::addColumn<bool>("counting");
        QTest::newRow("get data") << false;
        QTest::newRow("count listings") << true;
    }
    void continueRepeatsTheRunThatMetTheCheck() {
        QFETCH(bool, counting);
        const QString suggest = SuggestAddress(SiteUS, "lamp");
        const QByteArray answer =
            R"(/**/vjo.darwin.domain.finding.autofill.AutoFill._do({"res":{"sug":["lamp shade"]}}))";
        const QString search = ListingsSearchAddress(SiteUS, "lamp shade");
        // For counting, the check page meets the listings search after suggestions arrived; for
        // Get data it meets the suggest request itself.
        if (counting) {
            server_.addRoute(FixtureRoute::exact(suggest, answer));
            CheckThenAnswer(server_, search, QByteArray());
        } else {
            CheckThenAnswer(server_, suggest, answer);
        }
        bool searchRepeated = false;
        // Continue reports which run met the check: a Buyer Searches run is repeated on the page,
        // and any other sets the flag the test requires to stay false.
        InstallBrowserWindowOpener(*fetcher_, [this, &searchRepeated](CheckedRun run) {
            if (run == CheckedRun::BuyerSearches)
                page_->repeatLastRun();
            else
                searchRepeated = true;
        });
        page_->SuggestSeedCB->setEditText("lamp");
        page_->SuggestGetDataBtn->click();
        if (counting)
            page_->SuggestCountBtn->click();
        QCOMPARE(dialogs_.texts(),
                 QStringList{"eBay wants to check this browser before it shows results. Quillory "
                             "opens the page in its browser window: finish the check or sign in "
                             "there, then press Continue in that window to get the buyer "
                             "searches again."});
        QCOMPARE(OpenBrowserWindows().size(), 1);
        BrowserWindowForm *window = OpenBrowserWindows().first();
        QCOMPARE(window->findChild<QLabel *>("MessageLabel")->text(),
                 QString("Finish the check (or sign in) here, then press Continue to get the "
                         "buyer searches again"));
        auto *continueBtn = window->findChild<QPushButton *>("ContinueBtn");
        QVERIFY(continueBtn->isVisible());

        // The keyword is changed before Continue to prove the repeat uses the stored one; a
        // repeated Get data writes "lamp" back into the box, while counting leaves the typed text.
        page_->SuggestSeedCB->setEditText("typed since");
        dialogs_.messages.clear();
        continueBtn->click();
        const Grid &grid = *page_->grid();
        // The repeated run finishes after the click has returned, so the row is polled until it
        // matches.
        QTRY_COMPARE(Row(grid, 1), counting ? QStringList({"lamp shade", "1", "1", "", "1800"})
                                            : QStringList({"lamp shade", "1", "1", ""}));
        QVERIFY(OpenBrowserWindows().isEmpty());
        QCOMPARE(page_->SuggestSeedCB->currentText(), counting ? "typed since" : "lamp");
        QCOMPARE(page_->status()->text(BuyerSearchesPanelPhase), "Done");
        QVERIFY(!searchRepeated);
        QVERIFY2(dialogs_.messages.isEmpty(), qPrintable(dialogs_.texts().join('|')));
    }

private:
    // The server and temporary directory persist across tests, while the fetcher and page are
    // rebuilt in init.
    FixtureServer server_;
    QTemporaryDir dir_;
    AbortFlag abort_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<PageFetcher> fetcher_;
    std::unique_ptr<BuyerSearchesPage> page_;
};

int main(int argc, char *argv[]) {
    // The browser window a check opens is a web view.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The OpenGL attribute only takes effect if it is set before the QApplication is constructed.
    QApplication app(argc, argv);
    TestBuyerSearchesPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_buyer_searches_page.moc"
