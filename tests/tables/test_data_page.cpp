/*
 * Builds DataPage from a Parts description and checks the result. A page holds a button row, a
 * grid view with optional side widgets, status panels and a progress bar. The tests check that
 * widgets are found by their given names, the top-to-bottom layout order, and which widgets the
 * busy state enables. Width tests install a rule that maps the table's width to column widths.
 * They check that applyColumnWidths without an argument waits for the table's real size on screen,
 * while a width passed in is applied at once. Status tests drive the StatusPanels model and check
 * that the progress bar and panel labels follow it.
 */
#include "base/status_panels.h"
#include "tables/column_widths.h"
#include "tables/data_page.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/status_bar_view.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QtTest>

namespace {
// Object names for the grid, status bar and progress bar, then one given width per status panel.
// The three widths make the three panels counted in partsCarryTheirNames, and the 120 and 80 are
// the widths checked in panelsSizeToTheirText.
DataPage::Parts TestParts() {
    return {"TestGrid", "TestStatusBar", "TestProgress", {120, 80, 60}};
}
} // namespace

class TestDataPage : public QObject {
    Q_OBJECT
private slots:
    void partsCarryTheirNames();
    void widthsWaitForTheTableSize();
    void widthsFromAGivenWidth();
    void noRuleLeavesWidthsAlone();
    void hiddenColumnsLeaveTheirRoom();
    void busyStateSwapsAbortAndTheRest();
    void extraWidgetsTakeTheirPlaces();
    void progressAndPanelsFollowTheStatus();
    void panelsSizeToTheirText();
};

// Each widget found under its Parts name must be the same object that the page's accessor returns.
// addButton must put the given name, caption and tooltip on the new button.
void TestDataPage::partsCarryTheirNames() {
    DataPage page(TestParts());
    QCOMPARE(page.findChild<Grid *>("TestGrid"), page.grid());
    QCOMPARE(page.findChild<StatusPanels *>("TestStatusBar"), page.status());
    QVERIFY(page.findChild<QWidget *>("TestProgress") != nullptr);
    QCOMPARE(page.status()->count(), 3);
    QCOMPARE(page.statusBarView()->panelCount(), 3);
    QPushButton *open = page.addButton("TestOpenBtn", "Open", "Open a saved table");
    QCOMPARE(page.findChild<QPushButton *>("TestOpenBtn"), open);
    QCOMPARE(open->text(), QString("Open"));
    QCOMPARE(open->toolTip(), QString("Open a saved table"));
}

// Widths applied before showing must not stick. After exposure the columns settle at what the rule
// gives for the real table width, which the 700-pixel page makes wider than 400. QTRY allows up to
// ten seconds because the widths may be reapplied only after the page is shown. The fourth column
// is not compared because the table stretches its last section.
void TestDataPage::widthsWaitForTheTableSize() {
    DataPage page(TestParts());
    page.grid()->resetToEmpty(4);
    page.setColumnWidthRule(
        [&page](int width) { return ColumnWidths(width, page.grid()->cols()); });
    // Not on screen yet: the table's width is a guess that the first showing replaces.
    page.applyColumnWidths();
    page.resize(700, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableView *table = page.gridView()->table();
    QVERIFY(page.tableWidth() > 400);
    const QList<int> expected = ColumnWidths(page.tableWidth(), 4);
    QTRY_COMPARE_WITH_TIMEOUT(table->columnWidth(0), expected[0], 10000);
    QCOMPARE(table->columnWidth(1), expected[1]);
    QCOMPARE(table->columnWidth(2), expected[2]);
}

// From a width of 300 the test expects 105 for the first column. Comparing again after 50 ms
// checks that no delayed reapplication from the showing overwrites the width that was passed in.
void TestDataPage::widthsFromAGivenWidth() {
    DataPage page(TestParts());
    page.grid()->resetToEmpty(3);
    page.setColumnWidthRule([](int width) { return ColumnWidths(width, 3); });
    page.resize(700, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // On screen, a given width is used as it is and not replaced later.
    page.applyColumnWidths(300);
    QCOMPARE(page.gridView()->table()->columnWidth(0), 105);
    QTest::qWait(50);
    QCOMPARE(page.gridView()->table()->columnWidth(0), 105);
}

// Hiding a column gives its room to the column that stretches, and showing
// it takes the room back.
void TestDataPage::hiddenColumnsLeaveTheirRoom() {
    DataPage page(TestParts());
    page.grid()->resetToEmpty(4);
    page.grid()->setCaptions({"Bids", "Item Title", "Seller", "Offer"});
    page.setColumnWidthRule([](int width) { return FitColumnWidths(width, {50, 100, 60, 40}, 1); });
    page.resize(700, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QTableView *table = page.gridView()->table();
    const int width = page.tableWidth();
    page.applyColumnWidths();
    // FitColumnWidths gives the fixed widths 50, 100, 60 and 40 and lets column 1 fill the rest.
    // With all four columns shown, column 1 gets width - 50 - 60 - 40 = width - 150. Hiding Seller
    // (60) and Offer (40) gives width - 50, and showing Seller again takes back 60, giving width -
    // 110. Columns are hidden by caption, so setCaptions must come first.
    QCOMPARE(table->columnWidth(1), width - 150);
    page.gridView()->setHiddenColumns({"Seller", "Offer"});
    QVERIFY(table->isColumnHidden(2) && table->isColumnHidden(3));
    QCOMPARE(table->columnWidth(1), width - 50);
    page.gridView()->setHiddenColumns({"Offer"});
    QVERIFY(!table->isColumnHidden(2));
    QCOMPARE(table->columnWidth(1), width - 110);
}

// With no rule installed, applyColumnWidths(900) changes nothing, so widths set directly on the
// view survive.
void TestDataPage::noRuleLeavesWidthsAlone() {
    DataPage page(TestParts());
    page.grid()->resetToEmpty(3);
    page.gridView()->setColumnWidths({40, 50});
    page.applyColumnWidths(900);
    QCOMPARE(page.gridView()->table()->columnWidth(0), 40);
    QCOMPARE(page.gridView()->table()->columnWidth(1), 50);
}

// lockWhileBusy is called before site has a parent, so the registration does not depend on the
// widget already being in the page. The checkbox goes in through addToButtonRow, which keeps it
// out of buttons().
void TestDataPage::busyStateSwapsAbortAndTheRest() {
    DataPage page(TestParts());
    QPushButton *get = page.addButton("GetBtn", "Get", "");
    QPushButton *abort = page.addAbortButton("AbortBtn", "Abort process");
    QPushButton *clear = page.addButton("ClearBtn", "Clear", "");
    auto *check = new QCheckBox("Use hits data");
    page.addToButtonRow(check);
    auto *site = new QWidget;
    page.lockWhileBusy(site);
    site->setParent(&page);

    QCOMPARE(abort->text(), QString("Abort"));
    QVERIFY(!abort->isEnabled());
    QVERIFY(get->isEnabled() && clear->isEnabled());
    // buttons() lists the push buttons in the order they were added, the abort button included.
    QCOMPARE(page.buttons(), (QList<QPushButton *>{get, abort, clear}));

    // Busy: only the abort button is enabled, and every other row button and every locked widget
    // is disabled.
    page.setBusy(true);
    QVERIFY(abort->isEnabled());
    QVERIFY(!get->isEnabled());
    QVERIFY(!clear->isEnabled());
    QVERIFY(!site->isEnabled());
    QVERIFY(check->isEnabled()); // not a button of the row: the page leaves it alone

    page.setBusy(false);
    QVERIFY(!abort->isEnabled());
    QVERIFY(get->isEnabled() && clear->isEnabled() && site->isEnabled());
}

// insertAboveGrid parents the widget to the page itself, while side widgets go into the body
// splitter. Without a second argument a side widget goes before the grid view; with false it goes
// after it.
void TestDataPage::extraWidgetsTakeTheirPlaces() {
    DataPage page(TestParts());
    QPushButton *open = page.addButton("OpenBtn", "Open", "");
    auto *filter = new QLabel("filter panel");
    page.insertAboveGrid(filter);
    auto *tree = new QLabel("tree");
    auto *chart = new QLabel("chart");
    page.addSideWidget(tree);
    page.addSideWidget(chart, false);
    QCOMPARE(filter->parentWidget(), &page);
    QCOMPARE(page.body()->widget(0), tree);
    QCOMPARE(page.body()->widget(1), page.gridView());
    QCOMPARE(page.body()->widget(2), chart);

    page.resize(700, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Top to bottom: buttons, the panel, the table, the status panels.
    QVERIFY(open->geometry().bottom() <= filter->geometry().top());
    QVERIFY(filter->geometry().bottom() <= page.body()->geometry().top());
    QVERIFY(page.body()->geometry().bottom() <= page.statusBarView()->geometry().top());
}

// The progress widget stays hidden until startProgress, stepProgress moves it on by one, and
// hideProgress hides it again. Text set on the model reaches the bar's label for the same panel.
void TestDataPage::progressAndPanelsFollowTheStatus() {
    DataPage page(TestParts());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    auto *progress = page.findChild<QProgressBar *>("TestProgress");
    QVERIFY(!progress->isVisible());
    page.status()->startProgress(5);
    page.status()->stepProgress();
    QVERIFY(progress->isVisible());
    QCOMPARE(progress->value(), 1);
    QCOMPARE(progress->maximum(), 5);
    page.status()->hideProgress();
    QVERIFY(!progress->isVisible());
    page.status()->setText(1, "Done");
    QCOMPARE(page.statusBarView()->panelLabel(1)->text(), QString("Done"));
}

void TestDataPage::panelsSizeToTheirText() {
    DataPage page(TestParts());
    page.resize(900, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QLabel *first = page.statusBarView()->panelLabel(0);
    QLabel *second = page.statusBarView()->panelLabel(1);
    // At rest, with room to spare, the panels keep their given widths.
    QTRY_COMPARE(first->width(), 120);
    QCOMPARE(second->width(), 80);
    // A text wider than its panel widens the panel; markup counts as what it shows.
    const QString text = "Estimated Time Left: <font color=\"#FF0000\">00:12:34</font>";
    page.status()->setText(1, text);
    const int shown = second->fontMetrics().horizontalAdvance("Estimated Time Left: 00:12:34");
    QTRY_VERIFY(second->width() >= shown);
    // The tooltip gets the shown text with the font tag stripped.
    QCOMPARE(second->toolTip(), QString("Estimated Time Left: 00:12:34"));
    // Widening panel 1 leaves panel 0 at its given width.
    QCOMPARE(first->width(), 120);
    // Short of room the panels give way instead of widening the page.
    page.status()->setText(0, QString(300, QLatin1Char('x')));
    // Although panel 0 now holds 300 characters, the bar's minimum size hint stays under 300, so
    // long text never forces the page wider.
    QVERIFY(page.statusBarView()->minimumSizeHint().width() < 300);
}

QTEST_MAIN(TestDataPage)
#include "test_data_page.moc"
