/*
 * Drives the main window's hot items, hit counts, word counts and filter panel tools, with every
 * HTTP request answered by a FixtureServer acting as proxy. The server starts once, in
 * initTestCase. init clears the server's routes and requests and the scripted dialog queues, then
 * builds a fresh TMainForm, and cleanup destroys it, so no table, route or message carries from
 * one test to the next. Most tests first call search(), which routes the keyword address to a
 * fixture page and fills the hot items table. Shown messages are read back from dialogs_, and
 * queued answers reply to its questions in order.
 */
#include "analysis/filter_panel_view.h"
#include "analysis/hit_counts_page.h"
#include "analysis/word_counts_page.h"
#include "app/main_form.h"
#include "base/dialogs.h"
#include "base/status_panels.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "tables/grid_view.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The three tools from the window, on a table filled by a real search against
// the fixture eBay server.
namespace {
// The exact address the lamp keyword search requests; the route uses FixtureRoute::exact, so any
// change to the query the search builds makes the route miss.
const QString KeywordLampAddress =
    "http://www.ebay.com/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&_sabdhi=100000&_ipg=240&"
    "_dmd=1&LH_NOB=1";
// Every item's counter request begins with this text; prefix routes on it answer whatever item
// number follows.
const QString CounterPrefix = "http://cgi.ebay.com/ws/eBayISAPI.dll?VICounter&item=";
} // namespace

class TestAnalysisWindow : public QObject {
    Q_OBJECT
private:
    // Only lends its path to SharedValues::forExecutable, so what the form stores lands under a
    // throwaway folder.
    QTemporaryDir dir_;
    // Records each message the form shows and answers its questions from the answers queue, front
    // first.
    ScriptedDialogs dialogs_;
    FixtureServer server_;
    // Recreated in init and destroyed in cleanup, so each test gets a form with empty tables.
    std::unique_ptr<TMainForm> form_;

    HotItemsPage *hot() { return form_->hotItemsPage; }
    HitCountsPage *hits() { return form_->hitCountsPage; }
    WordCountsPage *words() { return form_->wordCountsPage; }
    FilterPanelView *panel() { return form_->filterPanel; }

    // A click on the box's mark: a row's box may reach far past its text.
    static void tick(QCheckBox *box) {
        // Clicks 4 pixels in from the left at mid-height, on the box's mark, since a click far
        // right on a wide row might land past the box.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    }

    // Adds the lamp route, types the keyword and clicks search. A failed QVERIFY here returns only
    // from this helper, so the calling test goes on.
    void search(const QString &page = "search/current_list_layout.html") {
        FixtureRoute route = FixtureRoute::exact(KeywordLampAddress);
        route.filePath = FixturePath(page);
        server_.addRoute(route);
        form_->keywordPage->KeyKeywordCB->setEditText("lamp");
        form_->keywordPage->KeywordSearchBtn->click();
        QVERIFY(hot()->HotGrid->hasData());
    }

private slots:
    void initTestCase() {
        // Puts the standard locations in test mode, so settings do not touch the user's own files.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(server_.start());
    }

    void init() {
        // Routes and recorded requests are cleared here, not in cleanup, so each test starts with
        // only the routes it adds itself.
        server_.useAsProxy();
        server_.clearRoutes();
        server_.clearRequests();
        dialogs_.messages.clear();
        dialogs_.answers.clear();
        TMainForm::Options options;
        options.showSplash = false;
        // The executable path sits in dir_, which lives for the whole run, so every test's form
        // shares that folder.
        form_ = std::make_unique<TMainForm>(SharedValues::forExecutable(dir_.filePath("quillory")),
                                            dialogs_, options);
        // Every test starts with the office pager on its second page.
        form_->MainOfficePager->setCurrentIndex(1);
    }

    void cleanup() { form_.reset(); }

    void hitsThenWordsFromTheWindow() {
        search();
        // Row 0 holds the captions, so the item count is one less than the rows.
        const int items = hot()->HotGrid->rows() - 1;
        // Every counter page answers 42, the number each hit cell is then expected to show.
        server_.addRoute(FixtureRoute::prefix(CounterPrefix, "<p>vicount: 42, today</p>"));
        bool busySeen = false;
        // Catches the form's state while the run is busy: only when panel 0 first reads
        // "Processing Page 1 of" must Get Hits be off, Abort on, Clear off and the hits page
        // shown. The connection lasts until the form is destroyed in cleanup.
        connect(hits()->HitStatusBar, &StatusPanels::textChanged, this, [&](int panel) {
            if (panel == 0 && hits()->HitStatusBar->text(0).startsWith("Processing Page 1 of"))
                busySeen = !hits()->GetHitsBtn->isEnabled() && hits()->HitAbortBtn->isEnabled() &&
                           !hits()->HitClearBtn->isEnabled() &&
                           form_->DataPager->currentWidget() == hits();
        });
        // The checks that follow expect the whole run to have finished by the time click()
        // returns.
        hits()->GetHitsBtn->click();
        QVERIFY(busySeen);
        QCOMPARE(dialogs_.texts(), QStringList());
        QCOMPARE(hits()->HitGrid->rows() - 1, items);
        QCOMPARE(hits()->HitGrid->cell(0, 0), QString("Hits"));
        const int hotColumns = hot()->HotGrid->cols();
        // A hits row is the hit count in column 0 followed by a copy of the hot items row, so
        // columns 1 to hotColumns equal the hot row.
        QCOMPARE(hits()->HitGrid->row(1).mid(1, hotColumns), hot()->HotGrid->row(1));
        // Every item had a counter: no item page was read, no views shown.
        QCOMPARE(hits()->HitGrid->cell(hotColumns + 1, 0), QString("Views (24 h)"));
        // Every counter gave a number, so the views column just past the copied columns stays "-"
        // for each item.
        QCOMPARE(hits()->HitGrid->column(hotColumns + 1).mid(1), QStringList(items, "-"));
        QCOMPARE(hits()->HitGrid->column(0).mid(1), QStringList(items, "42"));
        QCOMPARE(hits()->HitStatusBar->text(0), QString("Done"));
        QVERIFY(hits()->GetHitsBtn->isEnabled());
        QVERIFY(!hits()->HitAbortBtn->isEnabled());
        // The hits column is 60 pixels wide, and the copied title column takes the width of the
        // hot table's column 1.
        QCOMPARE(hits()->hitGridView->table()->columnWidth(0), 60);
        QCOMPARE(hits()->hitGridView->table()->columnWidth(2),
                 hot()->hotGridView->table()->columnWidth(1));

        words()->UseHitDataCB->setChecked(true);
        words()->GetWordsBtn->click();
        QCOMPARE(form_->DataPager->currentWidget(), words());
        // Bids, hits, the current listings' Sold column and the views.
        QCOMPARE(words()->WordGrid->cols(), 10);
        QCOMPARE(words()->WordGrid->row(0).mid(8),
                 QStringList({"Views Per Word", "Views/Occurrences"}));
        const int lamp = words()->WordGrid->column(0).indexOf("lamp");
        QVERIFY(lamp > 0);
        // Each item had 42 hits, so a word's hit total in column 4 is 42 times its count in column
        // 1; a word counted 3 times reads 126.
        QCOMPARE(words()->WordGrid->cell(4, lamp),
                 QString::number(42 * words()->WordGrid->cell(1, lamp).toInt()));
        QVERIFY(words()->WordStatusBar->text(0).startsWith("Total Words: <font"));
        QVERIFY(words()->GetWordsBtn->isEnabled());
        QVERIFY(words()->UseHitDataCB->isEnabled());

        // Normal mode asks before replacing the table, then reads the hot items.
        words()->UseHitDataCB->setChecked(false);
        // Answers yes to the question about discarding the Word Counts table.
        dialogs_.answers.enqueue(true);
        words()->GetWordsBtn->click();
        QCOMPARE(dialogs_.texts(), QStringList({DiscardDataQuestion("Word Counts")}));
        // Without hit data only six columns remain.
        QCOMPARE(words()->WordGrid->cols(), 6);
    }

    // Without counters the item pages give views, watchers and sold; the
    // complete run writes the watchers and sold into the hot items table too.
    void itemPagesFromTheWindow() {
        search();
        const int items = hot()->HotGrid->rows() - 1;
        // The counter page holds no count, which makes the run read each item page instead.
        server_.addRoute(FixtureRoute::prefix(CounterPrefix, "<p>no counter</p>"));
        FixtureRoute pages = FixtureRoute::prefix("http://www.ebay.com/itm/");
        // Every item page gets the same fixture, so each row receives the same views, watchers and
        // sold.
        pages.filePath = FixturePath("search/item_page_en.html");
        server_.addRoute(pages);
        hits()->GetHitsBtn->click();
        QCOMPARE(dialogs_.texts(), QStringList());
        QCOMPARE(hits()->HitStatusBar->text(0), QString("Done"));
        const int hotColumns = hot()->HotGrid->cols();
        // No counter was read, so every hit cell is "-", while the views column holds the
        // fixture's 164.
        QCOMPARE(hits()->HitGrid->column(0).mid(1), QStringList(items, "-"));
        QCOMPARE(hits()->HitGrid->column(hotColumns + 1).mid(1), QStringList(items, "164"));
        // The run also wrote the item page's watchers (139) and sold (22) into the hot items
        // table, columns found by their captions.
        QCOMPARE(hot()->HotGrid->column(hot()->HotGrid->row(0).indexOf("Watchers")).mid(1),
                 QStringList(items, "139"));
        QCOMPARE(hot()->HotGrid->column(hot()->HotGrid->row(0).indexOf("Sold")).mid(1),
                 QStringList(items, "22"));
    }

    // "Use hits data" follows the hits table: unticked while no hits were
    // counted, so the first Get Words counts the hot items without a
    // message; ticked once hits exist, unticked again when they are cleared.
    void useHitsFollowsTheHitsTable() {
        QVERIFY(!words()->UseHitDataCB->isChecked());
        search();
        // A search alone does not tick the box, so the first Get Words below reads the hot items
        // without asking anything.
        QVERIFY(!words()->UseHitDataCB->isChecked());
        words()->GetWordsBtn->click();
        QCOMPARE(dialogs_.texts(), QStringList());
        QVERIFY(words()->WordGrid->column(0).contains("lamp"));
        QCOMPARE(words()->WordGrid->cell(0, 0), QString("Word"));

        server_.addRoute(FixtureRoute::prefix(CounterPrefix, "<p>vicount: 42, today</p>"));
        hits()->GetHitsBtn->click();
        QVERIFY(hits()->HitGrid->hasData());
        // The hits run ticks the box once hits exist.
        QVERIFY(words()->UseHitDataCB->isChecked());
        // The user's own choice holds while the hits stay.
        words()->UseHitDataCB->setChecked(false);
        // Cutting the hits table down to one row keeps hits present, so the box stays as the user
        // left it.
        hits()->HitGrid->setDataRows({hits()->HitGrid->row(1)});
        QVERIFY(!words()->UseHitDataCB->isChecked());
        // The box is still unticked after SetHitGrid runs.
        hits()->SetHitGrid();
        QVERIFY(!words()->UseHitDataCB->isChecked());
    }

    void emptyTablesGiveTheirMessages() {
        // Both tables are empty: each click gives its own message, hot items first, then hit
        // counts, and neither sends any request.
        hits()->GetHitsBtn->click();
        words()->UseHitDataCB->setChecked(true);
        words()->GetWordsBtn->click();
        QCOMPARE(dialogs_.texts(),
                 QStringList({"There are no items in the hot items data table.\r\n",
                              "There are no items in the Hit Counts data table.\r\n"}));
        QVERIFY(hits()->GetHitsBtn->isEnabled());
        QVERIFY(server_.requests().isEmpty());
    }

    void panelToggledByButtonAndMenuItem() {
        // The panel's visibility is only meaningful once the window is shown and exposed.
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // The menu item is found by its object name among the hot table's children.
        auto *item = hot()->hotGridView->table()->findChild<QAction *>("HotFilterMI");
        QVERIFY(item != nullptr);
        QCOMPARE(item->text(), QString("Filter Results"));
        QVERIFY(!panel()->isVisible());
        hot()->HotFilterBtn->click();
        QVERIFY(panel()->isVisible());
        // The button and the menu item stay in step both ways: the button ticks the item, and the
        // item ticks the button.
        QVERIFY(item->isChecked());
        item->trigger();
        QVERIFY(!panel()->isVisible());
        QVERIFY(!hot()->HotFilterBtn->isChecked());
        item->trigger();
        QVERIFY(panel()->isVisible());
        QVERIFY(hot()->HotFilterBtn->isChecked());
        QCOMPARE(panel()->title(), QString("Filter Options"));
        // Bold may come from the font or from a style sheet; either passes.
        QVERIFY(panel()->font().bold() || panel()->styleSheet().contains("bold"));
    }

    // A page's tab tells how many of its rows are ticked, so that a row
    // ticked on the page not shown is still seen: by mouse, by keyboard and
    // by a typed value alike.
    void tabsShowTheirTickedRows() {
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        hot()->HotFilterBtn->click();
        QTabWidget *pages = panel()->pages();
        QCOMPARE(pages->tabText(0), QString("Listing"));
        QCOMPARE(pages->tabText(1), QString("Condition, seller, delivery"));

        pages->setCurrentIndex(1);
        // The second page's rows only become visible after the tab switch, hence the wait.
        QTRY_VERIFY(panel()->ConditionCB->isVisible());
        tick(panel()->ConditionCB);
        tick(panel()->FreeDeliveryCB);
        // Typing a seller ticks SellerCB by itself, making three ticked rows on that page.
        QTest::keyClicks(panel()->SellerLB->lineEdit(), "acme");
        QVERIFY(panel()->SellerCB->isChecked());
        QCOMPARE(pages->tabText(1), QString("Condition, seller, delivery (3)"));
        QCOMPARE(pages->tabText(0), QString("Listing"));
        panel()->OfferAcceptedCB->setFocus();
        // The space key ticks the focused box like a click does, bringing the count to four.
        QTest::keyClick(panel()->OfferAcceptedCB, Qt::Key_Space);
        QCOMPARE(pages->tabText(1), QString("Condition, seller, delivery (4)"));
        // A second click unticks delivery, so the count drops back to three.
        tick(panel()->FreeDeliveryCB);
        QCOMPARE(pages->tabText(1), QString("Condition, seller, delivery (3)"));

        pages->setCurrentIndex(0);
        QTRY_VERIFY(panel()->BidsCB->isVisible());
        // "Case Sensitive" only qualifies the title row: no row of its own.
        tick(panel()->CaseLB);
        QCOMPARE(pages->tabText(0), QString("Listing"));
        tick(panel()->BidsCB);
        QCOMPARE(pages->tabText(0), QString("Listing (1)"));
        QCOMPARE(pages->tabText(1), QString("Condition, seller, delivery (3)"));
        QCOMPARE(pages->tabToolTip(1), QString("Ticked rows on this page: 3"));

        // Ticks set from code change the count as well; at zero, the suffix and the tooltip both
        // go.
        for (QCheckBox *row : {panel()->ConditionCB, panel()->SellerCB, panel()->OfferAcceptedCB})
            row->setChecked(false);
        QCOMPARE(pages->tabText(1), QString("Condition, seller, delivery"));
        QCOMPARE(pages->tabToolTip(1), QString());
        tick(panel()->BidsCB);
        QCOMPARE(pages->tabText(0), QString("Listing"));
    }

    // Each row gives a child's object name, its caption (with & before a shortcut letter) and its
    // tooltip.
    void panelControls_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("TitleCB") << "TitleCB"
                                 << "Tit&le:"
                                 << "Filter by item title";
        QTest::newRow("CaseLB") << "CaseLB"
                                << "Case Sensitive"
                                << "Allow case sensitive keyword matching";
        QTest::newRow("BidsCB") << "BidsCB"
                                << "&Bids:"
                                << "Filter by number of bids";
        QTest::newRow("PriceCB") << "PriceCB"
                                 << "&Price:"
                                 << "Filter by item price";
        QTest::newRow("BINCB") << "BINCB"
                               << "BIN:"
                               << "Filter by buy it now price";
        QTest::newRow("ShipCB") << "ShipCB"
                                << "&Ship:"
                                << "Filter by shipping cost";
        QTest::newRow("TimeCB") << "TimeCB"
                                << "Time:"
                                << "Filter by time";
        QTest::newRow("ExecuteFilterBtn") << "ExecuteFilterBtn"
                                          << "&Execute"
                                          << "Click here to filter your hot item list";
        QTest::newRow("FilterUndoBtn") << "FilterUndoBtn"
                                       << "&Undo"
                                       << "Under the last filter execution";
        QTest::newRow("TitleLB") << "TitleLB"
                                 << ""
                                 << "Enter keyword or phrase";
        QTest::newRow("BidsSearchLB") << "BidsSearchLB"
                                      << ""
                                      << "Enter number of bids";
        QTest::newRow("PriceSearchLB") << "PriceSearchLB"
                                       << ""
                                       << "Enter item price";
        QTest::newRow("BINSearchLB") << "BINSearchLB"
                                     << ""
                                     << "Enter buy it now price";
        QTest::newRow("ShipSearchLB") << "ShipSearchLB"
                                      << ""
                                      << "Enter shipping cost";
        QTest::newRow("TimeSearchLB") << "TimeSearchLB"
                                      << ""
                                      << "Select time limit";
        QTest::newRow("SoldCB") << "SoldCB"
                                << "Sol&d:"
                                << "Filter by quantity sold";
        QTest::newRow("SoldSearchLB") << "SoldSearchLB"
                                      << ""
                                      << "Enter quantity sold";
        QTest::newRow("WatchersCB") << "WatchersCB"
                                    << "Watche&rs:"
                                    << "Filter by number of watchers";
        QTest::newRow("WatchersSearchLB") << "WatchersSearchLB"
                                          << ""
                                          << "Enter number of watchers";
    }

    void panelControls() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        QWidget *control = panel()->findChild<QWidget *>(name);
        QVERIFY(control != nullptr);
        QCOMPARE(control->toolTip(), hint);
        // Only buttons have their caption compared; rows with an empty caption are checked by
        // tooltip alone.
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(button->text(), caption);
    }

    void filterAndUndoFromTheWindow() {
        search();
        const int before = hot()->HotGrid->rows();
        QVERIFY(!panel()->FilterUndoBtn->isEnabled());
        // Invalid input: its message and nothing else happens.
        panel()->BidsCB->setChecked(true);
        // "5,5" is not a whole number, so Execute must only show the Bids message.
        panel()->BidsSearchLB->setEditText("5,5");
        panel()->ExecuteFilterBtn->click();
        QCOMPARE(dialogs_.texts(),
                 QStringList({"Oops, you entered an invalid entry for Bids.\r\nPlease enter a "
                              "whole number of bids, for example: 5."}));
        QVERIFY(!panel()->FilterUndoBtn->isEnabled());
        QCOMPARE(hot()->HotGrid->rows(), before);

        dialogs_.messages.clear();
        // With type index 0 and the value 0, every row left must have more than 0 bids in column
        // 0, which the loop below checks.
        panel()->BidsTypeLB->setCurrentIndex(0);
        panel()->BidsSearchLB->setEditText("0");
        panel()->ExecuteFilterBtn->click();
        QCOMPARE(dialogs_.texts(), QStringList());
        QVERIFY(panel()->FilterUndoBtn->isEnabled());
        QVERIFY(hot()->HotGrid->rows() < before);
        for (int r = 1; r < hot()->HotGrid->rows(); ++r)
            QVERIFY(hot()->HotGrid->cell(0, r).toInt() > 0);

        // Undo brings back every row and then turns itself off.
        panel()->FilterUndoBtn->click();
        QCOMPARE(hot()->HotGrid->rows(), before);
        QVERIFY(!panel()->FilterUndoBtn->isEnabled());
    }

    // The Sold and Watchers rows filter the columns a search of today's
    // cards fills; a table of an older file has none and says so.
    void demandRowsFromTheWindow() {
        // This fixture fills the Sold and Watchers columns, 7 and 8, with "-" where a card shows
        // no count.
        search("search/scard_sold_watchers.html");
        Grid *table = hot()->HotGrid;
        QCOMPARE(table->row(0).mid(7, 2), QStringList({"Sold", "Watchers"}));
        QCOMPARE(table->column(7).mid(1), QStringList({"1234", "1", "-", "8", "-"}));
        const int before = table->rows();

        // Typing a value ticks the row; a value that is no whole number is refused.
        QTest::keyClicks(panel()->WatchersSearchLB->lineEdit(), "1.5");
        QVERIFY(panel()->WatchersCB->isChecked());
        panel()->ExecuteFilterBtn->click();
        QCOMPARE(dialogs_.texts(),
                 QStringList({"Oops, you entered an invalid entry for Watchers.\r\nPlease enter "
                              "a whole number of watchers, for example: 5."}));
        QCOMPARE(table->rows(), before);
        dialogs_.messages.clear();
        // Unticked so that only the Sold row takes part in the next filter.
        panel()->WatchersCB->setChecked(false);

        QTest::keyClicks(panel()->SoldSearchLB->lineEdit(), "5");
        QVERIFY(panel()->SoldCB->isChecked());
        panel()->SoldTypeLB->setCurrentIndex(0);
        panel()->ExecuteFilterBtn->click();
        QCOMPARE(dialogs_.texts(), QStringList());
        // With "5" and type index 0, only the sold values 1234 and 8 pass; "1" and the two dashes
        // do not, leaving the first and fourth items.
        QCOMPARE(table->column(1).mid(1), QStringList({"227500000001", "227500000004"}));
        panel()->FilterUndoBtn->click();
        QCOMPARE(table->rows(), before);

        // Word counts of a table with a Sold column weigh the words by it too.
        words()->UseHitDataCB->setChecked(false);
        words()->GetWordsBtn->click();
        QCOMPARE(words()->WordGrid->row(0).mid(4),
                 QStringList({"Sold Per Word", "Sold/Occurrences"}));
        const int lamp = int(words()->WordGrid->column(0).indexOf("lamp"));
        QVERIFY(lamp > 0);
        // 1243 is 1234 + 1 + 8, the dashes adding nothing, and 248.60 is 1243 over 5 occurrences,
        // which fits lamp appearing in all five rows.
        QCOMPARE(words()->WordGrid->row(lamp).mid(4), QStringList({"1243", "248.60"}));
        QCOMPARE(dialogs_.texts(), QStringList());

        // A seven-column table, as an older file loads.
        Grid old;
        // Seven columns, the first seven captions and one data row, so the table ends with 2 rows,
        // captions included.
        old.resetToEmpty(7);
        old.setCaptions(table->row(0).mid(0, 7));
        old.appendDataRow(table->row(1).mid(0, 7));
        table->copyFrom(old);
        // The Sold row is still ticked from before, so Execute must report the missing column and
        // leave the table as it is.
        panel()->ExecuteFilterBtn->click();
        QCOMPARE(dialogs_.texts(), QStringList({"This table has no Sold column: tables saved "
                                                "before it was added do not hold it."}));
        QCOMPARE(table->cols(), 7);
        QCOMPARE(table->rows(), 2);
        // Its word counts have no sold columns, and need no message.
        dialogs_.messages.clear();
        // The yes answers the discard question that replacing the word table asks.
        dialogs_.answers.enqueue(true);
        words()->GetWordsBtn->click();
        // With no Sold column there are no sold columns either, leaving four.
        QCOMPARE(words()->WordGrid->cols(), 4);
        QCOMPARE(dialogs_.texts(), QStringList({DiscardDataQuestion("Word Counts")}));
    }
};

QTEST_MAIN(TestAnalysisWindow)
#include "test_analysis_window.moc"
