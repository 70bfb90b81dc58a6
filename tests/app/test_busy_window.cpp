/*
 * Drives the real main window against a local fixture server to check that a running search, hit
 * count or tool run holds the whole window, and that any change of the hot table's rows voids the
 * filter's Undo. Each test gets a fresh form from init, with scripted dialogs, file dialogs and
 * sign-in, and with the server set as proxy and its routes and requests cleared. Runs are made to
 * stall at a chosen request. Then duringRun, or a requestReceived handler, inspects the controls
 * and presses Abort. Checks made there are gathered in problems_ and compared to an empty list
 * once the run has returned.
 */
#include "analysis/filter_panel_view.h"
#include "analysis/hit_counts_page.h"
#include "analysis/word_counts_page.h"
#include "app/main_form.h"
#include "base/busy_state.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/hot_table.h"
#include "search/keyword_search_page.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_file_dialogs.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/table_file_menus_view.h"
#include "tables/table_files.h"
#include "tools/list_tool_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

// Busy is one state of the window: while a run goes on (stalled here at its
// first download until the test presses Abort) every command that changes a
// table or starts another run is disabled or refused, through the real
// controls. And the filter's Undo lives only as long as its result.
namespace {
// The exact address the lamp keyword search asks for first; the routes of search() and of the
// stalled search are built on it, so they answer only this address.
const QString KeywordLampAddress =
    "http://www.ebay.com/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&_sabdhi=100000&_ipg=240&"
    "_dmd=1&LH_NOB=1";
// The first page a completed-listings search of category 20081 asks for, which matches the
// category number typed in completedCategorySearchIsBusyFromItsFirstDownload.
const QString CompletedCategoryAddress =
    "http://www.ebay.com/sch/i.html?LH_Complete=1&_nkw=%20&_sacat=20081&_sabdlo=0&"
    "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1&_sop=1";
// Hit counts are asked for one item at a time by appending the item number, so CounterPrefix +
// "1001" is the address for the first row fillHot makes.
const QString CounterPrefix = "http://cgi.ebay.com/ws/eBayISAPI.dll?VICounter&item=";

// A route on every address starting with `address` that stops after zero bytes, so the request
// reaches the server and raises requestReceived, but the run waiting on it never gets its page
// until it is aborted.
FixtureRoute Stalled(const QString &address) {
    FixtureRoute route = FixtureRoute::prefix(address, "<html>never ends");
    route.stallAfterBytes = 0;
    return route;
}

// An exact route that answers with a saved page from the fixtures' search folder.
FixtureRoute SearchPageRoute(const QString &address, const QString &fixture) {
    FixtureRoute route = FixtureRoute::exact(address);
    route.filePath = FixturePath("search/" + fixture);
    return route;
}

// The title cell of a hot row, a link to the item's page; for example Link("1001") gives a link
// titled Lamp 1001.
QString Link(const QString &item) {
    return "<a href=\"http://www.ebay.com/itm/" + item + "\">Lamp " + item + "</a>";
}
} // namespace

class TestBusyWindow : public QObject {
    Q_OBJECT
private:
    // The folder of the test's own program: its settings and data, and the category list written
    // in initTestCase, all live here for every test.
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    ScriptedFileDialogs files_;
    RecordingSignIn signIn_;
    FixtureServer server_;
    // Recreated by every init and destroyed in cleanup, so no test sees another test's tables or
    // busy state.
    std::unique_ptr<TMainForm> form_;
    // Problems seen while a run was going on, reported after it.
    QStringList problems_;

    HotItemsPage *hot() { return form_->hotItemsPage; }
    HitCountsPage *hits() { return form_->hitCountsPage; }
    WordCountsPage *words() { return form_->wordCountsPage; }
    FilterPanelView *panel() { return form_->filterPanel; }
    // Finds a popup menu action by object name under the table view; a missing name stops the
    // whole test with qFatal instead of handing null to the caller.
    QAction *menuItem(QWidget *table, const char *name) {
        auto *item = table->findChild<QAction *>(name);
        if (item == nullptr)
            qFatal("no menu item %s", name);
        return item;
    }
    // Records a failure instead of using QVERIFY, which inside a server handler would only return
    // from the lambda and skip the Abort click, leaving the run stalled.
    void expect(bool condition, const QString &what) {
        if (!condition)
            problems_.append(what);
    }

    // Runs `start` (which starts a run that stalls at its first download);
    // `during` runs at that first request, then Abort ends the run.
    void duringRun(const std::function<void()> &start, const std::function<void()> &during,
                   QPushButton *abort) {
        // Makes `during` and the Abort click happen once, since the aborting run, or a later
        // request, can raise requestReceived again.
        bool seen = false;
        const auto connection =
            connect(&server_, &FixtureServer::requestReceived, this, [&, abort] {
                if (seen)
                    return;
                seen = true;
                during();
                abort->click();
            });
        // The click is expected to return only after the aborted run has ended, so the handler
        // runs inside it while the window is busy.
        start();
        // Disconnected before `seen` goes out of scope, because the handler holds it by reference.
        disconnect(connection);
        QVERIFY2(seen, "the run never asked for a page");
    }

    // Appends `rows` seven-column hot rows numbered from 1: fillHot(3) gives bids 1, 2 and 3 on
    // items 1001, 1002 and 1003, each priced $1 with 1h left.
    void fillHot(int rows) {
        for (int i = 1; i <= rows; ++i) {
            const QString item = QString::number(1000 + i);
            hot()->HotGrid->appendDataRow(
                {QString::number(i), item, "$1", "-", "-", "1h", Link(item)});
        }
    }

    // Runs a real keyword search answered from a saved page, which gives the filter tests their
    // rows; the route stays added, so a later click on Search is answered again.
    void search() {
        server_.addRoute(SearchPageRoute(KeywordLampAddress, "current_list_layout.html"));
        form_->keywordPage->KeyKeywordCB->setEditText("lamp");
        form_->keywordPage->KeywordSearchBtn->click();
        QVERIFY(hot()->HotGrid->hasData());
    }

    // Every command that changes a table or starts a run, as the user reaches it.
    void expectAllLocked(const QString &when) {
        // Each control must be disabled; a failure names it by objectName, after `when`, the phase
        // of the run.
        const QList<QWidget *> locked = {form_->keywordPage->KeywordSearchBtn,
                                         form_->categoryPage->KeywordSearchBtn2,
                                         form_->keywordPage->KeyEbaySiteCB,
                                         form_->categoryPage->CatEbaySiteCB,
                                         hot()->HotLoadBtn,
                                         hot()->HotDelRowBtn,
                                         hot()->HotClearBtn,
                                         hits()->GetHitsBtn,
                                         hits()->HitLoadBtn,
                                         hits()->HitClearBtn,
                                         hits()->HitDelRowBtn,
                                         words()->GetWordsBtn,
                                         words()->WordLoadBtn,
                                         words()->WordClearBtn,
                                         panel()->ExecuteFilterBtn,
                                         panel()->FilterUndoBtn,
                                         form_->bestsellersPage->GetDataBtn,
                                         form_->bestsellersPage->SiteCB,
                                         form_->bestsellersPage->CategoryCB,
                                         form_->bestsellersPage->KeywordEdit,
                                         form_->bestsellersPage->PagesSE,
                                         form_->popularSearchesPage->GetDataBtn,
                                         form_->popularSearchesPage->SiteCB};
        for (QWidget *control : locked)
            expect(!control->isEnabled(), when + ": " + control->objectName() + " enabled");
        // The popup menu items are looked up by name on each table view, and they must be disabled
        // too, not just the buttons beside them.
        for (const char *name : {"HotDelRowMI", "HotClearAllMI"})
            expect(!menuItem(hot()->hotGridView->table(), name)->isEnabled(),
                   when + ": " + name + " enabled");
        for (const char *name : {"HitDelRowMI", "HitClearAllMI"})
            expect(!menuItem(hits()->hitGridView->table(), name)->isEnabled(),
                   when + ": " + name + " enabled");
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(server_.start());
        // Best sellers read a category of the list beside the program.
        QFile list(dir_.filePath("catanalysisdata.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("ebay.com|Antiques|20081{Antiquities|37903|"
                   "https://www.ebay.com/sch/i.html?_sacat=37903^}\r\n");
    }

    void init() {
        // The proxy is set before each form is built. The last test's routes and recorded requests
        // are dropped, and the scripted messages and answers start empty, so counts such as
        // requests().size() are this test's alone.
        server_.useAsProxy();
        server_.clearRoutes();
        server_.clearRequests();
        dialogs_.messages.clear();
        dialogs_.answers.clear();
        problems_.clear();
        TMainForm::Options options;
        options.showSplash = false;
        // The recording sign-in lets a test see whether any sign-in page was asked for.
        options.signIn = &signIn_;
        form_ = std::make_unique<TMainForm>(SharedValues::forExecutable(dir_.filePath("quillory")),
                                            dialogs_, options);
        // The table menus' file prompts take their names from files_.names.
        form_->tableMenus->setFileDialogs(&files_);
        form_->MainOfficePager->setCurrentIndex(1);
    }

    void cleanup() { form_.reset(); }

    // The search holds the window: the other tables' popup menus, the filter
    // panel and the other runs wait; a run asked to start is refused and
    // leaves the search's abort flag as it was.
    void searchLocksEveryOtherCommand() {
        // A two-column hit table with one data row; it is checked after the run to show that Clear
        // All Data left it whole.
        hits()->HitGrid->setTable(2, {{"Hits", "Bids"}, {"7", "5"}});
        // The search's first page stalls, so all of the checks below run inside its first
        // download.
        server_.addRoute(Stalled(KeywordLampAddress));
        form_->keywordPage->KeyKeywordCB->setEditText("lamp");
        duringRun([this] { form_->keywordPage->KeywordSearchBtn->click(); },
                  [this] {
                      expect(form_->busyState().isBusy(), "not busy");
                      expect(hot()->HotAbortBtn->isEnabled(), "Abort disabled");
                      expectAllLocked("search");
                      // Read-only commands of the other tables stay.
                      expect(hits()->HitSaveBtn->isEnabled(), "hit Save disabled");
                      // The confirmation is answered yes in advance, so Clear All Data would not
                      // stop at its prompt; data still there afterwards therefore shows that the
                      // busy lock refused it.
                      dialogs_.answers.enqueue(true);
                      menuItem(hits()->hitGridView->table(), "HitClearAllMI")->trigger();
                      expect(hits()->HitGrid->hasData(), "Clear All Data ran");
                      hot()->HotAbortBtn->click();
                      // Asked to start anyway: refused, the stop request stays.
                      hits()->HitCountBtnClick();
                      form_->categoryPage->CategorySearchBtnClick();
                      expect(form_->abortFlag().isStopRequested(), "abort flag reset");
                  },
                  hot()->HotAbortBtn);
        QCOMPARE(problems_, QStringList());
        const QString refused = BusyRefusedText("the hot items search");
        QCOMPARE(dialogs_.texts(), QStringList({refused, refused}));
        // Only the stalled search page was asked for: neither refused run sent a request.
        QCOMPARE(server_.requests().size(), 1);
        QCOMPARE(hits()->HitGrid->row(1), QStringList({"7", "5"}));
        // Idle again: everything is back.
        QVERIFY(!form_->busyState().isBusy());
        QVERIFY(form_->keywordPage->KeywordSearchBtn->isEnabled());
        QVERIFY(form_->keywordPage->KeyEbaySiteCB->isEnabled());
        QVERIFY(hits()->GetHitsBtn->isEnabled());
        QVERIFY(menuItem(hits()->hitGridView->table(), "HitClearAllMI")->isEnabled());
        QVERIFY(panel()->ExecuteFilterBtn->isEnabled());
        QVERIFY(form_->bestsellersPage->SiteCB->isEnabled());
        // Abort goes back to disabled once nothing runs.
        QVERIFY(!hot()->HotAbortBtn->isEnabled());
    }

    // A completed-listings category search checks its first page before the
    // run proper: it is busy already then, so Abort works and a double click
    // on Get Hot Items starts nothing more.
    void completedCategorySearchIsBusyFromItsFirstDownload() {
        server_.addRoute(Stalled(CompletedCategoryAddress));
        form_->HotItemsSearchOfficePager->setCurrentIndex(1);
        form_->categoryPage->CatCompletedRB->click();
        form_->categoryPage->CatCategoryNumberCB->setEditText("20081");
        duringRun([this] { form_->categoryPage->KeywordSearchBtn2->click(); },
                  [this] {
                      expect(hot()->HotAbortBtn->isEnabled(), "Abort disabled");
                      expectAllLocked("category check");
                      // The double click reaches the button while the check is pending; the single
                      // request counted after the run shows that it started nothing.
                      QTest::mouseDClick(form_->categoryPage->KeywordSearchBtn2, Qt::LeftButton);
                  },
                  hot()->HotAbortBtn);
        QCOMPARE(problems_, QStringList());
        QCOMPARE(server_.requests().size(), 1);
        // No sign-in address was recorded, because the abort ended the run before anything asked
        // for sign-in.
        QCOMPARE(signIn_.addresses, QStringList());
        QVERIFY(form_->categoryPage->KeywordSearchBtn2->isEnabled());
    }

    // Clear All Data on the hit table during Get Hits is refused: the rows
    // the run adds after it keep every column.
    void hitCountHoldsItsTable() {
        // Three hot rows, items 1001 to 1003, give the hit count three addresses to ask for.
        fillHot(3);
        // The first item's counter answers 4, which becomes the Hits cell of the first hit row.
        server_.addRoute(FixtureRoute::exact(CounterPrefix + "1001", "vicount: 4, x"));
        server_.addRoute(Stalled(CounterPrefix + "1002"));
        bool seen = false;
        const auto connection = connect(
            &server_, &FixtureServer::requestReceived, this, [&](const FixtureRequest &request) {
                // The first item's request raises requestReceived too, so only the stalled 1002
                // request starts the checks, and only once.
                if (seen || !request.address.endsWith("1002"))
                    return;
                seen = true;
                expectAllLocked("hit count");
                expect(hits()->HitAbortBtn->isEnabled(), "hit Abort disabled");
                // Both Clear All Data commands are tried with the confirmation answered yes in
                // advance; each must be refused for the comparisons after the run to hold.
                dialogs_.answers.enqueue(true);
                menuItem(hits()->hitGridView->table(), "HitClearAllMI")->trigger();
                menuItem(hot()->hotGridView->table(), "HotClearAllMI")->trigger();
                hits()->HitAbortBtn->click();
            });
        hits()->GetHitsBtn->click();
        disconnect(connection);
        QVERIFY(seen);
        QCOMPARE(problems_, QStringList());
        // "Hits", the current-listings columns and "Views (24 h)"
        QCOMPARE(hits()->HitGrid->cols(), CurrentHotColumnCount + 2);
        // Row 1 is the first data row: 4, then the hot row unchanged, then "-" for views, which
        // shows that neither table was cleared while the run went on.
        QCOMPARE(hits()->HitGrid->row(1),
                 QStringList{"4"} + hot()->HotGrid->row(1) + QStringList{"-"});
        // Three data rows plus the header give 4, so the hot table kept all its rows.
        QCOMPARE(hot()->HotGrid->rows(), 4);
        // No message was shown during or after the run.
        QCOMPARE(dialogs_.texts(), QStringList());
    }

    // A tool run holds the whole window too, the site boxes included.
    void toolRunLocksTheWindow() {
        // A prefix route on every search page stalls the best sellers run at its first download.
        server_.addRoute(Stalled("http://www.ebay.com/sch/"));
        form_->MainOfficePager->setCurrentIndex(2);
        ListToolPage *page = form_->bestsellersPage;
        // The site is remembered to show afterwards that the run left the locked box as it was.
        const int site = page->SiteCB->currentIndex();
        duringRun([page] { page->GetDataBtn->click(); },
                  [this, page] {
                      expectAllLocked("best sellers");
                      expect(page->AbortBtn->isEnabled(), "tool Abort disabled");
                      // A tool run has its own Abort; the hot items Abort stays disabled.
                      expect(!hot()->HotAbortBtn->isEnabled(), "hot Abort enabled");
                      page->AbortBtn->click();
                      // A keyword search asked for directly is refused with the tool's busy text,
                      // and it leaves the stop request set.
                      form_->keywordPage->KeywordSearchBtnClick();
                      expect(form_->abortFlag().isStopRequested(), "abort flag reset");
                  },
                  page->AbortBtn);
        QCOMPARE(problems_, QStringList());
        QVERIFY(dialogs_.texts().contains(BusyRefusedText("the best sellers collection")));
        QCOMPARE(page->SiteCB->currentIndex(), site);
        QVERIFY(page->SiteCB->isEnabled());
        QVERIFY(form_->keywordPage->KeywordSearchBtn->isEnabled());
    }

    // After a run the focus is where the user left it, not on Exit.
    void focusStaysAfterARun() {
        // Only a widget in an active window holds focus, so the form is shown and waited on first.
        form_->show();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        fillHot(1);
        // Every counter address answers 4, so the single hot row gets its count without a stall.
        server_.addRoute(FixtureRoute::prefix(CounterPrefix, "vicount: 4, x"));
        form_->DataPager->setCurrentWidget(hits());
        hits()->GetHitsBtn->setFocus();
        // Focus changes arrive through the event loop, hence the retrying check both before and
        // after the run.
        QTRY_VERIFY(hits()->GetHitsBtn->hasFocus());
        hits()->GetHitsBtn->click();
        QCOMPARE(hits()->HitGrid->cell(0, 1), QString("4"));
        QTRY_VERIFY(hits()->GetHitsBtn->hasFocus());
    }

    // Typing or picking a value in a condition row ticks that row.
    void typingAValueTicksItsRow() {
        QVERIFY(!panel()->BidsCB->isChecked());
        // Typing into the combo box's line edit counts as the user's input, so it ticks the Bids
        // row.
        QTest::keyClicks(panel()->BidsSearchLB->lineEdit(), "5");
        QVERIFY(panel()->BidsCB->isChecked());
        QTest::keyClicks(panel()->TitleLB->lineEdit(), "lamp");
        QVERIFY(panel()->TitleCB->isChecked());
        QVERIFY(!panel()->PriceCB->isChecked());
        // Emitting activated stands for the user picking the list's third entry.
        emit panel()->TimeSearchLB->activated(2);
        QVERIFY(panel()->TimeCB->isChecked());
        // Only the user's input does: a text set by the program does not.
        panel()->ShipSearchLB->setEditText("3");
        QVERIFY(!panel()->ShipCB->isChecked());
    }

    // Each change made to the filtered hot table, with whether Undo should survive it; only a sort
    // keeps the rows themselves.
    void undoAfterATableChange_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("undoStays");
        QTest::newRow("sort") << "sort" << true;
        QTest::newRow("search") << "search" << false;
        QTest::newRow("open") << "open" << false;
        QTest::newRow("clear") << "clear" << false;
        QTest::newRow("delete") << "delete" << false;
        QTest::newRow("another writer") << "write" << false;
    }

    // Undo puts back the table only while it still holds the filter's result;
    // any change of its rows voids it (a sort keeps the rows).
    void undoAfterATableChange() {
        QFETCH(QString, change);
        QFETCH(bool, undoStays);
        // A real search fills the hot table, and a filter on bids 0 then drops rows, so `before`
        // is the row count Undo would bring back.
        search();
        const int before = hot()->HotGrid->rows();
        panel()->BidsCB->setChecked(true);
        panel()->BidsSearchLB->setEditText("0");
        panel()->ExecuteFilterBtn->click();
        QVERIFY(hot()->HotGrid->rows() < before);
        QVERIFY(panel()->FilterUndoBtn->isEnabled());

        QTableView *table = hot()->hotGridView->table();
        // Answered yes in advance for any change that asks for confirmation; a change that asks
        // nothing leaves it unused.
        dialogs_.answers.enqueue(true);
        if (change == "sort") {
            table->sortByColumn(0, Qt::DescendingOrder);
        } else if (change == "search") {
            // The route from search() still answers, so the search runs again and replaces the
            // filtered rows.
            form_->keywordPage->KeywordSearchBtn->click();
        } else if (change == "open") {
            // A one-row CSV of the seven hot columns is saved first, then loaded into the hot
            // table through the Load popup, with its name taken from the scripted file dialog.
            const QString file = dir_.filePath("saved.csv");
            const QList<QStringList> rows = {
                {"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time", "Item Title"},
                {"1", "11", "$1", "-", "-", "1h", "x"}};
            QVERIFY(WriteTableFile(file, TableContent{7, rows, {}}, TableFileType::Csv,
                                   TableFileAction::Save)
                        .isEmpty());
            files_.names.enqueue(file);
            form_->tableMenus->LoadBtnClick("HotGrid");
            // The popup is hidden, and its last action is handed to DataGridLoadAs directly, as
            // choosing it would.
            form_->tableMenus->LoadPopup->hide();
            form_->tableMenus->DataGridLoadAs(form_->tableMenus->LoadPopup->actions().last());
        } else if (change == "clear") {
            hot()->HotClearBtn->click();
        } else if (change == "delete") {
            // The first row is selected so that Delete Row has a row to remove.
            table->selectionModel()->select(table->model()->index(0, 0),
                                            QItemSelectionModel::Select);
            menuItem(table, "HotDelRowMI")->trigger();
        } else {
            // A row written straight into the grid, through no command, must void Undo too.
            hot()->HotGrid->appendDataRow({"9", "999", "$1", "-", "-", "1h", Link("999")});
        }
        // The rows after the change are kept to show that a voided Undo leaves them untouched.
        const QList<QStringList> changed = hot()->HotGrid->allRows();
        QCOMPARE(panel()->FilterUndoBtn->isEnabled(), undoStays);
        // Undo is called through its slot even when disabled, to show that a voided Undo does
        // nothing.
        panel()->FilterUndoBtnClick();
        if (undoStays) {
            QCOMPARE(hot()->HotGrid->rows(), before);
        } else {
            QCOMPARE(hot()->HotGrid->allRows(), changed);
        }
        // In every case Undo is spent afterwards: it was either used or already voided.
        QVERIFY(!panel()->FilterUndoBtn->isEnabled());
    }
};

// Gives the test program a main that runs every private slot of TestBusyWindow.
QTEST_MAIN(TestBusyWindow)
#include "test_busy_window.moc"
