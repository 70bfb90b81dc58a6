/*
 * Widget tests for the column chooser. A ColumnChoosers, given the Market captions, registers a
 * GridView under a kind name, may read a stored choice from an IniFile, and decides which columns
 * show each time the grid is filled. The cases drive it as a user would, through the header's
 * right-click menu, the table's keyboard context menu, or menuFor, and check what ShownCaptions
 * reports. The choice is written through a SettingsStore and read into fresh objects, as after a
 * restart. The last case round-trips awkward captions through ColumnChoice and an IniFile alone.
 */
#include "base/ini_file.h"
#include "base/settings_store.h"
#include "support/scripted_dialogs.h"
#include "tables/column_choice.h"
#include "tables/column_chooser_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/table_files.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// These are the captions a new user does not see: with no stored choice only the base captions
// show, and a table that lacks these columns shows all of its own.
const QStringList Market = {"Condition",      "Seller",   "Feedback",
                            "Feedback Count", "Location", "Offer"};
const QStringList CurrentBase = {"Bids", "Item #",     "Price", "BIN Price", "Shipping",
                                 "Time", "Item Title", "Sold",  "Watchers"};
const QStringList CompletedBase = {"Bids",     "Item #", "Price",     "BIN",
                                   "Shipping", "Ended",  "Item Title"};

// Row 0 holds the captions, which ShownCaptions reads back, and the single data row holds "1" to
// "n".
void FillTable(Grid &grid, const QStringList &captions) {
    grid.resetToEmpty(int(captions.size()));
    grid.setCaptions(captions);
    QStringList row;
    for (int c = 0; c < captions.size(); ++c)
        row.append(QString::number(c + 1));
    grid.setDataRows({row});
}

QStringList ShownCaptions(const GridView &view) {
    QStringList shown;
    for (int c = 0; c < view.grid()->cols(); ++c) {
        if (!view.table()->isColumnHidden(c))
            shown.append(view.grid()->cell(c, 0));
    }
    return shown;
}

// A right-click on the header over column `column`, as a user gives it.
QMenu *RightClickHeader(GridView &view, int column) {
    QHeaderView *header = view.table()->horizontalHeader();
    // A point 4 px inside the section's left edge, at half the header's height, lands on that
    // column. The event carries both the local and the global position, as a real click does.
    const QPoint pos(header->sectionViewportPosition(column) + 4, header->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, header->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(header->viewport(), &event);
    // The menu is found by its object name among the view's children, and nullptr means the click
    // opened none.
    return view.findChild<QMenu *>("ColumnMenu");
}

QAction *Item(QMenu *menu, const QString &caption) {
    for (QAction *action : menu->actions()) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}
} // namespace

class TestColumnChooser : public QObject {
    Q_OBJECT
private slots:
    void newUserSeesBaseColumns_data();
    void newUserSeesBaseColumns();
    void headerMenuChoiceKeptAcrossRestart();
    void lastShownColumnStays();
    void choiceNeverHidesEveryColumn();
    void keyboardShowsAndHidesColumns();
    void captionsWithSeparatorsKept();
};

void TestColumnChooser::newUserSeesBaseColumns_data() {
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("current listings") << CurrentBase + Market << CurrentBase;
    QTest::newRow("completed listings") << CompletedBase + Market << CompletedBase;
    QTest::newRow("a table saved before the market columns") << CurrentBase << CurrentBase;
}

void TestColumnChooser::newUserSeesBaseColumns() {
    QFETCH(QStringList, captions);
    QFETCH(QStringList, shown);
    Grid grid;
    GridView view(&grid);
    ColumnChoosers choosers(Market, nullptr);
    choosers.addTable("HotGrid", &view);
    // An empty IniFile stands for a new user, so the defaults decide what shows.
    choosers.read(IniFile());
    FillTable(grid, captions);
    QCOMPARE(ShownCaptions(view), shown);
}

// The header's menu shows and hides columns; the choice is the kind's, and
// it is there again after a restart, read from the settings file.
void TestColumnChooser::headerMenuChoiceKeptAcrossRestart() {
    QTemporaryDir dir;
    const QString settings = dir.filePath("settings.ini");
    {
        Grid grid;
        GridView view(&grid);
        ColumnChoosers choosers(Market, nullptr);
        choosers.addTable("HotGrid", &view);
        choosers.read(IniFile());
        FillTable(grid, CurrentBase + Market);
        view.resize(800, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // The menu has one checkable item per column: the Market ones start unchecked and the
        // shown ones checked. Triggering Seller shows it at once.
        QMenu *menu = RightClickHeader(view, 1);
        QVERIFY(menu != nullptr);
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), CurrentBase.size() + Market.size());
        QVERIFY(Item(menu, "Seller")->isCheckable());
        QVERIFY(!Item(menu, "Seller")->isChecked());
        QVERIFY(Item(menu, "Watchers")->isChecked());
        Item(menu, "Seller")->trigger();
        QVERIFY(ShownCaptions(view).contains("Seller"));
        menu->close();

        // A second right-click, on another column, reflects the new state, with Seller now
        // checked.
        menu = RightClickHeader(view, 2);
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(Item(menu, "Seller")->isChecked());
        Item(menu, "Watchers")->trigger();
        menu->close();
        QCOMPARE(ShownCaptions(view),
                 QStringList({"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time",
                              "Item Title", "Sold", "Seller"}));

        // Hidden columns are still saved in files.
        ScriptedDialogs dialogs;
        // SaveTable takes the grid rather than the view, so the CSV header keeps Watchers and the
        // other hidden columns in their places.
        const QString csv = dir.filePath("hot.csv");
        QCOMPARE(SaveTable(grid, csv, TableFileType::Csv, TableFileAction::Save, dialogs),
                 TableFileOutcome::Done);
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readLine().contains("Sold,Watchers,Condition,Seller,Feedback"));

        // A completed table keeps its own choice: the default.
        FillTable(grid, CompletedBase + Market);
        // Refilling with the completed captions applies that layout's own choice, which is still
        // the default, while the current-listings choice is kept.
        QCOMPARE(ShownCaptions(view), CompletedBase);

        // Closing writes the settings file through its one owner.
        SettingsStore store(settings);
        // choosers.write fills the IniFile that the store read, and the test requires store.write
        // to return an empty result.
        choosers.write(store.read());
        QVERIFY(store.write().isEmpty());
    }
    // Outside the block every earlier object is gone. Fresh ones read the file as after a restart,
    // and the current-listings choice is found under COLUMNS / HotGridCurrent.
    SettingsStore store(settings);
    const IniFile &ini = store.read();
    QVERIFY(store.existed());
    QVERIFY(ini.hasKey("COLUMNS", "HotGridCurrent"));
    Grid grid;
    GridView view(&grid);
    ColumnChoosers choosers(Market, nullptr);
    choosers.addTable("HotGrid", &view);
    choosers.read(ini);
    FillTable(grid, CurrentBase + Market);
    QCOMPARE(ShownCaptions(view), QStringList({"Bids", "Item #", "Price", "BIN Price", "Shipping",
                                               "Time", "Item Title", "Sold", "Seller"}));
    FillTable(grid, CompletedBase + Market);
    QCOMPARE(ShownCaptions(view), CompletedBase);
}

void TestColumnChooser::lastShownColumnStays() {
    Grid grid;
    GridView view(&grid);
    // With no Market captions every column starts shown, and the menu comes from menuFor without a
    // click.
    ColumnChoosers choosers({}, nullptr);
    choosers.addTable("WordGrid", &view);
    FillTable(grid, {"Word", "Count"});
    QMenu *menu = choosers.menuFor(&view);
    Item(menu, "Word")->trigger();
    QCOMPARE(ShownCaptions(view), QStringList{"Count"});
    menu = choosers.menuFor(&view);
    // With Count the only column shown, its item is disabled so it can't be hidden, while Word
    // stays enabled so it can be shown again.
    QVERIFY(!Item(menu, "Count")->isEnabled());
    QVERIFY(Item(menu, "Word")->isEnabled());
}

// A choice made on a wider table of the kind may name every column of a
// narrower one (word counts without hits): its first column still shows, and
// the choice is kept for the wider table.
void TestColumnChooser::choiceNeverHidesEveryColumn() {
    Grid grid;
    GridView view(&grid);
    ColumnChoosers choosers({}, nullptr);
    choosers.addTable("WordGrid", &view);
    const QStringList bids = {"Word", "Occurrences in Title", "Bids Per Word", "Bids/Occurrences"};
    const QStringList hits = bids + QStringList{"Hits Per Word", "Hits/Occurrences"};
    FillTable(grid, hits);
    // Hides five of the six columns, each through a freshly fetched menu, which leaves Hits Per
    // Word.
    for (const QString &caption : bids + QStringList{"Hits/Occurrences"}) {
        QMenu *menu = choosers.menuFor(&view);
        Item(menu, caption)->trigger();
    }
    QCOMPARE(ShownCaptions(view), QStringList{"Hits Per Word"});
    // All four captions of the narrower layout are in the choice, so its first column, Word,
    // shows. Refilling the wider layout brings the choice back unchanged.
    FillTable(grid, bids);
    QCOMPARE(ShownCaptions(view), QStringList{"Word"});
    FillTable(grid, hits);
    QCOMPARE(ShownCaptions(view), QStringList{"Hits Per Word"});
}

// The header takes no focus: the keyboard reaches the columns through the
// table's context menu, as the Menu key opens it.
void TestColumnChooser::keyboardShowsAndHidesColumns() {
    Grid grid;
    GridView view(&grid);
    ColumnChoosers choosers(Market, nullptr);
    choosers.addTable("HotGrid", &view);
    FillTable(grid, CurrentBase + Market);
    view.resize(800, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTableView *table = view.table();
    table->setFocus();
    QVERIFY(!ShownCaptions(view).contains("Seller"));

    // The item's letter opens the columns; Down to "Seller" and Return show
    // it, as a user types them.
    QStringList listed;
    // The menu opened by the sendEvent below holds the test until it closes, so the keys are typed
    // from a zero-delay timer that runs while the menu is up. Key C opens the columns submenu, and
    // QTRY waits until it replaces the first popup as the active one.
    QTimer::singleShot(0, this, [&] {
        QWidget *menu = QApplication::activePopupWidget();
        QVERIFY(menu != nullptr);
        QTest::keyClick(menu, Qt::Key_C);
        QTRY_VERIFY(QApplication::activePopupWidget() != menu);
        auto *columns = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(columns != nullptr);
        for (QAction *item : columns->actions())
            listed.append(item->text());
        // Presses Down at most once per item and stops when Seller is active, so the walk always
        // ends, and Return then triggers the active item.
        for (int i = 0; i < listed.size(); ++i) {
            if (columns->activeAction() != nullptr && columns->activeAction()->text() == "Seller")
                break;
            QTest::keyClick(columns, Qt::Key_Down);
        }
        QTest::keyClick(columns, Qt::Key_Return);
    });
    // Whatever happens above, no menu is left open to block the test.
    QTimer::singleShot(10000, this, [] {
        // A failed QVERIFY inside the lambda above only leaves that lambda, so any popup it left
        // open is closed here instead of keeping the test waiting.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(4, 4),
                            table->mapToGlobal(QPoint(4, 4)));
    // A Keyboard context-menu event, as the Menu key sends it, goes to the table itself.
    // Afterwards no popup may remain, listed must hold every caption in column order, and Seller
    // must show.
    QApplication::sendEvent(table, &event);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(listed, CurrentBase + Market);
    QCOMPARE(ShownCaptions(view), CurrentBase + QStringList{"Seller"});
}

// Captions of an opened file may hold the separator of the stored choice or
// its escape: each comes back whole.
void TestColumnChooser::captionsWithSeparatorsKept() {
    // The captions use '|' and '\' inside a caption, at its end, alone and together, plus an empty
    // one, and each must come back exactly.
    const QStringList captions = {"Seller", "Price|Shipping", "C:\\tables\\", "|", "", "\\|"};
    ColumnChoice choice;
    choice.setHidden("HotGridCurrent", captions);
    IniFile ini;
    choice.write(ini);
    ColumnChoice read;
    // Reading with the kind HotGrid is enough to bring back the HotGridCurrent entry written
    // above.
    read.read(ini, {"HotGrid"});
    QCOMPARE(read.hidden("HotGridCurrent"), captions);
}

// QTEST_MAIN runs the cases under an application object that can show the views and menus these
// tests open.
QTEST_MAIN(TestColumnChooser)
#include "test_column_chooser.moc"
