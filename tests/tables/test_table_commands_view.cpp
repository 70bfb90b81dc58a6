/*
 * Widget tests for the table file menus (TableFileMenus) and the row commands view
 * (RowCommandsView), driven the way the window uses them. Page builds a widget with five buttons
 * above a GridView over a Grid filled with HotRows. Each test attaches menus or commands to those
 * buttons and that view, then acts through clicks, keys and triggered menu actions.
 * ScriptedDialogs and ScriptedFileDialogs supply queued answers and file names and record the
 * requests. A file name has to be queued before the action that asks for it is triggered. Results
 * are checked in the grid, in column widths, on the clipboard and in files under a QTemporaryDir;
 * popups are awaited with QTRY_VERIFY, which keeps processing events until they show.
 */
#include "base/dialogs.h"
#include "support/scripted_dialogs.h"
#include "support/scripted_file_dialogs.h"
#include "tables/find_bar_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/row_commands_view.h"
#include "tables/table_file_menus_view.h"
#include "tables/table_files.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// Separators become "-", so a whole menu layout, separators included, compares as one QStringList.
QStringList Captions(const QList<QAction *> &actions) {
    QStringList captions;
    for (QAction *action : actions)
        captions.append(action->isSeparator() ? QString("-") : action->text());
    return captions;
}

// Header plus three data rows with linked titles A, B and C; save and load round trips compare the
// grid with these rows, and the copy tests expect their texts and links.
QList<QStringList> HotRows() {
    return {{"Bids", "Item #", "Item Title"},
            {"1", "11", "<a href=\"http://x/1\">A</a>"},
            {"2", "22", "<a href=\"http://x/2\">B</a>"},
            {"3", "33", "<a href=\"http://x/3\">C</a>"}};
}

// Returns the first action with this exact text, or nullptr; callers call trigger on the result
// unchecked, so every caption they pass must exist in the menu.
QAction *Item(QMenu *menu, const QString &caption) {
    for (QAction *action : menu->actions()) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

// A page as the window builds it: buttons over a table.
struct Page {
    // Grid and view are children of widget and are deleted with it; the loop creates the buttons
    // in the order save, load, find, delRow, clear, so the layout shows them left to right in that
    // order.
    Page() : grid(new Grid(&widget)), view(new GridView(grid, &widget)) {
        auto *layout = new QVBoxLayout(&widget);
        auto *row = new QHBoxLayout;
        for (QPushButton **button : {&save, &load, &find, &delRow, &clear}) {
            *button = new QPushButton("b", &widget);
            row->addWidget(*button);
        }
        layout->addLayout(row);
        layout->addWidget(view);
        grid->setTable(3, HotRows());
        widget.resize(600, 400);
    }
    // widget has to stay declared before grid and view: members are initialised in declaration
    // order, and the initialiser list passes &widget to both.
    QWidget widget;
    Grid *grid;
    GridView *view;
    // Filled by the constructor loop through pointers to these members, not by the initialiser
    // list.
    QPushButton *save, *load, *find, *delRow, *clear;
};
} // namespace

class TestTableCommandsView : public QObject {
    Q_OBJECT
private slots:
    void menusInOrder();
    void saveOfEmptyTableWarns();
    void saveAndLoadThroughTheMenus();
    void grdOpensWithItsColumnWidths_data();
    void grdOpensWithItsColumnWidths();
    void grdKeepsAWidthForHiddenColumns();
    void appendAsksNoOverwriteAndRenamedTargetIsAsked();
    void toolTableSaves();
    void saveAndOpenKeys();
    void contextMenuInOrder();
    void findTogglesBarButtonAndItem();
    void deleteKeyAndRowsButton();
    void clearAnsweredNoAndYes();
    void copyKeysAndItems();
    void openRefusesAnotherKindOfTable();
};

// The tools menu has no GRD entries but has Append to TXT, which the main save menu lacks;
// separators are part of the expected order.
void TestTableCommandsView::menusInOrder() {
    ScriptedDialogs dialogs;
    QString folder;
    QWidget parent;
    // folder is passed by reference: saveAndLoadThroughTheMenus shows the menus writing the last
    // used directory back into it.
    TableFileMenus menus(dialogs, folder, &parent);
    QCOMPARE(Captions(menus.SavePopup->actions()),
             QStringList({"Save as GRD", "-", "Save as HTML", "Save as TXT", "Save as CSV", "-",
                          "Append to HTML", "Append to CSV"}));
    QCOMPARE(Captions(menus.LoadPopup->actions()),
             QStringList({"Load From GRD", "-", "Load From CSV"}));
    QCOMPARE(Captions(menus.ToolsSavePopup->actions()),
             QStringList({"Save as HTML", "Save as TXT", "Save as CSV", "-", "Append to HTML",
                          "Append to TXT", "Append to CSV"}));
    QCOMPARE(menus.SavePopup->objectName(), QString("SavePopup"));
}

// With an empty table the save button shows only "Table is empty." and no popup, yet target()
// still names the table whose button was pressed.
void TestTableCommandsView::saveOfEmptyTableWarns() {
    ScriptedDialogs dialogs;
    QString folder;
    Page page;
    TableFileMenus menus(dialogs, folder, &page.widget);
    // The last argument is the text used in the button tooltips, as in "Save hit counts to file".
    menus.addTable("HitGrid", page.view, page.save, page.load, "hit counts");
    QCOMPARE(page.save->toolTip(), QString("Save hit counts to file"));
    QCOMPARE(page.load->toolTip(), QString("Load hit counts from file"));
    page.grid->resetToEmpty(3);
    page.widget.show();
    page.save->click();
    QCOMPARE(dialogs.texts(), QStringList({"Table is empty."}));
    QVERIFY(!menus.SavePopup->isVisible());
    QCOMPARE(menus.target(), QString("HitGrid"));
    // Open needs no data.
    page.load->click();
    QTRY_VERIFY(menus.LoadPopup->isVisible());
    menus.LoadPopup->hide();
    // Still one message: opening the load popup asked nothing, even with an empty table.
    QCOMPARE(dialogs.messages.size(), 1);
}

void TestTableCommandsView::saveAndLoadThroughTheMenus() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs files;
    // The first file request starts in "/start/"; after the save the folder holds the saved file's
    // directory with a trailing slash.
    QString folder = "/start/";
    Page page;
    TableFileMenus menus(dialogs, folder, &page.widget);
    menus.setFileDialogs(&files);
    menus.addTable("HotGrid", page.view, page.save, page.load, "hot items");
    page.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));

    page.save->click();
    QTRY_VERIFY(menus.SavePopup->isVisible());
    // Under the button.
    QCOMPARE(menus.SavePopup->pos().y(),
             page.save->mapToGlobal(QPoint(0, page.save->height())).y());
    // Queued without an extension; the CSV action adds ".csv", which is why results.csv is
    // expected on disk.
    files.names.enqueue(dir.filePath("results"));
    Item(menus.SavePopup, "Save as CSV")->trigger();
    // Triggering the action does not close the popup, so each test hides it before going on.
    menus.SavePopup->hide();
    QCOMPARE(files.requests.size(), 1);
    QCOMPARE(files.requests[0].title, QString("Save file..."));
    QCOMPARE(files.requests[0].folder, QString("/start/"));
    QCOMPARE(files.requests[0].proposedName, QString("untitled.csv"));
    QCOMPARE(files.requests[0].filter, QString("CSV files (*.csv *.CSV)"));
    // Save asks about overwriting; appendAsksNoOverwriteAndRenamedTargetIsAsked shows that append
    // does not.
    QVERIFY(files.requests[0].askOverwrite);
    QVERIFY(QFile::exists(dir.filePath("results.csv")));
    QCOMPARE(folder, dir.path() + "/");

    // Loading it back into a filled table asks first; columns get equal widths.
    page.grid->setTable(2, {{"X", "Y"}, {"9", "9"}});
    page.view->setColumnWidths({300, 20});
    page.load->click();
    files.names.enqueue(dir.filePath("results.csv"));
    Item(menus.LoadPopup, "Load From CSV")->trigger();
    menus.LoadPopup->hide();
    QCOMPARE(files.requests[1].title, QString("Open file..."));
    QCOMPARE(files.requests[1].proposedName, QString("untitled.csv"));
    // The only text is the discard question, answered yes because nothing is queued.
    QCOMPARE(dialogs.texts(), QStringList({DiscardDataQuestion()}));
    QCOMPARE(page.grid->allRows(), HotRows());
    // CSV holds no widths, so the columns get equal shares of the viewport, rounded down: a
    // viewport 571 wide would give 190 each.
    const int width = page.view->table()->viewport()->width();
    QCOMPARE(page.view->table()->columnWidth(0), width / 3);
    QCOMPARE(page.view->table()->columnWidth(1), width / 3);

    // Cancel does nothing.
    page.load->click();
    Item(menus.LoadPopup, "Load From GRD")->trigger();
    menus.LoadPopup->hide();
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(page.grid->allRows(), HotRows());
}

// Width lines have the form "cw column,width"; only columns 0 and 1 are checked because the last
// column stretches; without lines both get 64, and 0 and 99999 come back as 16 and 2000.
void TestTableCommandsView::grdOpensWithItsColumnWidths_data() {
    QTest::addColumn<QByteArray>("widthLines");
    QTest::addColumn<QList<int>>("widths");
    QTest::newRow("as saved") << QByteArray("cw 0,120\r\ncw 1,45\r\ncw 2,90\r\n")
                              << QList<int>({120, 45});
    QTest::newRow("none saved") << QByteArray() << QList<int>({64, 64});
    QTest::newRow("beyond a screen")
        << QByteArray("cw 0,0\r\ncw 1,99999\r\n") << QList<int>({16, 2000});
}

// The widths a GRD file holds come back with it (the last column stretches).
void TestTableCommandsView::grdOpensWithItsColumnWidths() {
    // The file starts "3,2" for three columns and two rows, then the width lines, then cells
    // written as "column,row,text".
    QFETCH(QByteArray, widthLines);
    QFETCH(QList<int>, widths);
    QTemporaryDir dir;
    QFile file(dir.filePath("table.grd"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("3,2\r\n" + widthLines + "0,0,Bids\r\n1,0,Item #\r\n2,0,Item Title\r\n" +
               "0,1,4\r\n1,1,44\r\n2,1,D\r\n");
    file.close();
    ScriptedDialogs dialogs;
    ScriptedFileDialogs files;
    QString folder = dir.path() + "/";
    Page page;
    TableFileMenus menus(dialogs, folder, &page.widget);
    menus.setFileDialogs(&files);
    menus.addTable("HotGrid", page.view, page.save, page.load, "hot items");
    page.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));
    // All widths are set to 200 first, so a column the file did not change would stand out.
    page.view->setColumnWidths({200, 200, 200});

    page.load->click();
    files.names.enqueue(file.fileName());
    Item(menus.LoadPopup, "Load From GRD")->trigger();
    menus.LoadPopup->hide();
    QCOMPARE(page.grid->row(1), QStringList({"4", "44", "D"}));
    // The header keeps its own smallest section size.
    const int smallest = page.view->table()->horizontalHeader()->minimumSectionSize();
    QCOMPARE(page.view->table()->columnWidth(0), qMax(widths[0], smallest));
    QCOMPARE(page.view->table()->columnWidth(1), widths[1]);
}

// A column the user hid is saved with its cells and a width it can be shown
// with: opened where it shows, it is no sliver.
void TestTableCommandsView::grdKeepsAWidthForHiddenColumns() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs files;
    QString folder = dir.path() + "/";
    Page page;
    TableFileMenus menus(dialogs, folder, &page.widget);
    menus.setFileDialogs(&files);
    menus.addTable("HotGrid", page.view, page.save, page.load, "hot items");
    page.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));
    page.view->setColumnWidths({120, 45, 90});
    // Column 1 is hidden after being given 45; the saved file is expected to hold
    // DefaultColumnWidth for it instead.
    page.view->table()->setColumnHidden(1, true);

    page.save->click();
    files.names.enqueue(dir.filePath("results"));
    Item(menus.SavePopup, "Save as GRD")->trigger();
    menus.SavePopup->hide();
    // The saved file is read back directly, so its rows and widths are checked apart from the
    // view.
    const TableFileRead read = ReadTableFile(dir.filePath("results.grd"), TableFileType::Grd);
    QCOMPARE(read.status, ReadStatus::Ok);
    QCOMPARE(read.content.rows, HotRows());
    QCOMPARE(read.content.widths.value(0), 120);
    QCOMPARE(read.content.widths.value(1), DefaultColumnWidth);

    // Shown again before the load, so the loaded width of column 1 can be measured.
    page.view->table()->setColumnHidden(1, false);
    page.load->click();
    files.names.enqueue(dir.filePath("results.grd"));
    // An explicit yes for the discard question, since HotRows is still in the grid.
    dialogs.answers.enqueue(true);
    Item(menus.LoadPopup, "Load From GRD")->trigger();
    menus.LoadPopup->hide();
    QCOMPARE(page.view->table()->columnWidth(1), DefaultColumnWidth);
    QCOMPARE(dialogs.texts(), QStringList({DiscardDataQuestion()}));
}

// An existing report.html gets the table appended after its old text, with no overwrite prompt; a
// later save whose file ends up as report.html asks first, and a no leaves the file as it was.
void TestTableCommandsView::appendAsksNoOverwriteAndRenamedTargetIsAsked() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs files;
    QString folder;
    Page page;
    TableFileMenus menus(dialogs, folder, &page.widget);
    menus.setFileDialogs(&files);
    menus.addTable("WordGrid", page.view, page.save, page.load, "word counts");
    page.widget.show();
    QFile old(dir.filePath("report.html"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("<p>old</p>");
    old.close();

    page.save->click();
    files.names.enqueue(dir.filePath("report.html"));
    Item(menus.SavePopup, "Append to HTML")->trigger();
    // Append asks the file dialog not to prompt about overwriting.
    QVERIFY(!files.requests[0].askOverwrite);
    QFile appended(dir.filePath("report.html"));
    QVERIFY(appended.open(QIODevice::ReadOnly));
    const QString text = DecodeText(appended.readAll()).text;
    QVERIFY(text.startsWith("<p>old</p>"));
    // Row 2 of HotRows shows up as a table cell after the old text.
    QVERIFY(text.contains("<td>22</td>"));

    // "report.old.txt" would be written as the existing "report.html".
    dialogs.answers.enqueue(false);
    files.names.enqueue(dir.filePath("report.old.txt"));
    Item(menus.SavePopup, "Save as HTML")->trigger();
    menus.SavePopup->hide();
    // Exactly one question, naming report.html; the queued no keeps the appended text unchanged.
    QCOMPARE(dialogs.messages.size(), 1);
    QVERIFY(dialogs.texts()[0].contains("report.html"));
    QFile kept(dir.filePath("report.html"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(DecodeText(kept.readAll()).text, text);
}

// A tool table has only a save button, a fixed tooltip and the tools popup; toolTarget names its
// grid.
void TestTableCommandsView::toolTableSaves() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs files;
    QString folder;
    Page page;
    TableFileMenus menus(dialogs, folder, &page.widget);
    menus.setFileDialogs(&files);
    menus.addToolTable("PopSearchesGrid", page.view, page.save);
    QCOMPARE(page.save->toolTip(), QString("Save search terms to file"));
    page.widget.show();
    page.save->click();
    QTRY_VERIFY(menus.ToolsSavePopup->isVisible());
    QCOMPARE(menus.toolTarget(), QString("PopSearchesGrid"));
    files.names.enqueue(dir.filePath("terms"));
    Item(menus.ToolsSavePopup, "Save as TXT")->trigger();
    menus.ToolsSavePopup->hide();
    QFile file(dir.filePath("terms.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The TXT file holds only the title texts of the three data rows, each ending CR LF, with no
    // header and no other columns.
    QCOMPARE(file.readAll(), QByteArray("A\r\nB\r\nC\r\n"));
}

void TestTableCommandsView::saveAndOpenKeys() {
    ScriptedDialogs dialogs;
    QString folder;
    Page page;
    TableFileMenus menus(dialogs, folder, &page.widget);
    menus.addTable("HotGrid", page.view, page.save, page.load, "hot items");
    page.widget.show();
    // Waiting for the window to be exposed lets the key clicks reach a shown window.
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));
    page.widget.activateWindow();
    page.view->table()->setFocus();
    // Focus is set on the table before each key, since the shortcuts are sent to the table.
    QTest::keyClick(page.view->table(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(menus.SavePopup->isVisible());
    menus.SavePopup->hide();
    page.view->table()->setFocus();
    QTest::keyClick(page.view->table(), Qt::Key_O, Qt::ControlModifier);
    QTRY_VERIFY(menus.LoadPopup->isVisible());
    menus.LoadPopup->hide();
    // A busy page (its buttons disabled) ignores the keys.
    page.save->setEnabled(false);
    page.view->table()->setFocus();
    QTest::keyClick(page.view->table(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!menus.SavePopup->isVisible());
    QVERIFY(dialogs.messages.isEmpty());
}

// With its last argument true, RowCommandsView adds the two copy items and separators; with false
// only Find, Delete and Clear. The name prefix forms object names such as "HitFindMI", and the
// buttons get their tooltips.
void TestTableCommandsView::contextMenuInOrder() {
    ScriptedDialogs dialogs;
    Page page;
    // The filter action is on the table before RowCommandsView is built; placeFilterItem is
    // expected to put it right after Find Text.
    auto *filter = new QAction("Filter Results", page.view->table());
    page.view->table()->addAction(filter);
    RowCommandsView hot(page.view, "Hot", {page.find, page.delRow, page.clear}, dialogs, {}, true);
    hot.placeFilterItem(filter);
    QCOMPARE(Captions(page.view->table()->actions()),
             QStringList({"Copy selected items", "Copy selected item links", "-", "Find Text",
                          "Filter Results", "-", "Delete Selected Row(s)", "Clear All Data"}));
    // With ActionsContextMenu the table's action list is its context menu, so the order of
    // actions() is the menu order.
    QCOMPARE(page.view->table()->contextMenuPolicy(), Qt::ActionsContextMenu);

    Page other;
    RowCommandsView hit(other.view, "Hit", {other.find, other.delRow, other.clear}, dialogs, {},
                        false);
    QCOMPARE(Captions(other.view->table()->actions()),
             QStringList({"Find Text", "Delete Selected Row(s)", "Clear All Data"}));
    QCOMPARE(hit.findItem()->objectName(), QString("HitFindMI"));
    QCOMPARE(other.find->toolTip(), QString("Find a keyword or phrase"));
    QCOMPARE(other.delRow->toolTip(), QString("Delete row(s)"));
    QCOMPARE(other.clear->toolTip(), QString("Clear all"));
}

// Find button, menu item and find bar stay in step whichever of the button, the item or Ctrl+F
// changes them.
void TestTableCommandsView::findTogglesBarButtonAndItem() {
    ScriptedDialogs dialogs;
    Page page;
    RowCommandsView commands(page.view, "Word", {page.find, page.delRow, page.clear}, dialogs, {},
                             false);
    page.widget.show();
    page.find->click();
    QVERIFY(page.view->isFindBarShown());
    QVERIFY(page.find->isChecked());
    QVERIFY(commands.findItem()->isChecked());
    commands.findItem()->trigger();
    QVERIFY(!page.view->isFindBarShown());
    QVERIFY(!page.find->isChecked());
    QVERIFY(!commands.findItem()->isChecked());
    // Ctrl+F on the table opens it; the button follows.
    page.view->table()->setFocus();
    QTest::keyClick(page.view->table(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(page.view->isFindBarShown());
    QVERIFY(page.find->isChecked());
}

// The Delete key and the rows button both ask the delete question; once the table is empty, the
// button asks nothing.
void TestTableCommandsView::deleteKeyAndRowsButton() {
    ScriptedDialogs dialogs;
    Page page;
    RowCommandsView commands(page.view, "Hot", {page.find, page.delRow, page.clear}, dialogs, {},
                             true);
    page.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));
    QTableView *table = page.view->table();
    table->setFocus();
    // View row 1 is the grid's second data row: the model has no header row, as the copy test's
    // index(0, 0) holding "1" also shows.
    table->selectRow(1); // row 2 of the table
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(dialogs.texts(), QStringList({"Delete selected rows?"}));
    QCOMPARE(page.grid->column(0), QStringList({"Bids", "1", "3"}));
    // Deleting every row leaves the empty state, with the header and one blank row.
    table->selectAll();
    page.delRow->click();
    QVERIFY(!page.grid->hasData());
    QCOMPARE(page.grid->rows(), 2);
    // Nothing to delete: nothing asked.
    page.delRow->click();
    // Still two questions: the last click on the empty table asked nothing.
    QCOMPARE(dialogs.messages.size(), 2);
}

void TestTableCommandsView::clearAnsweredNoAndYes() {
    ScriptedDialogs dialogs;
    Page page;
    int resets = 0;
    // The callback runs only after a yes; it captures resets and page by reference, both of which
    // outlive commands.
    RowCommandsView commands(
        page.view, "Hot", {page.find, page.delRow, page.clear}, dialogs,
        [&] {
            ++resets;
            page.grid->resetToEmpty(3);
        },
        true);
    dialogs.answers.enqueue(false);
    page.clear->click();
    // The queued no keeps the callback from running and the rows as they were.
    QCOMPARE(resets, 0);
    QCOMPARE(page.grid->allRows(), HotRows());
    QCOMPARE(dialogs.texts(), QStringList({DiscardDataQuestion()}));
    page.clear->click();
    QCOMPARE(resets, 1);
    // After the reset the grid has no data, so the third click neither asks nor calls the callback
    // again.
    page.clear->click(); // empty: nothing asked
    QCOMPARE(dialogs.messages.size(), 2);
}

// Nothing selected leaves the clipboard as it was; a selection copies its cells with Ctrl+C, and
// HotCopyLinksMI copies the title links of the selected rows.
void TestTableCommandsView::copyKeysAndItems() {
    ScriptedDialogs dialogs;
    Page page;
    RowCommandsView commands(page.view, "Hot", {page.find, page.delRow, page.clear}, dialogs, {},
                             true);
    page.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.widget));
    QTableView *table = page.view->table();
    QGuiApplication::clipboard()->setText("before");
    table->clearSelection();
    commands.CopySelectedCells();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("before"));

    QItemSelectionModel *selection = table->selectionModel();
    // Model index (0, 0) is "1", (0, 2) is title A and (2, 1) is "33", giving two lines on the
    // clipboard.
    selection->select(page.grid->index(0, 0), QItemSelectionModel::Select);
    selection->select(page.grid->index(0, 2), QItemSelectionModel::Select);
    selection->select(page.grid->index(2, 1), QItemSelectionModel::Select);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("1\tA\t\r\n33\t\r\n"));
    page.view->table()->findChild<QAction *>("HotCopyLinksMI")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("http://x/1\r\nhttp://x/3\r\n"));

    // A current-listings table: Sold and Watchers come after the title.
    page.grid->setTable(5, {{"Bids", "Item #", "Item Title", "Sold", "Watchers"},
                            {"1", "11", "<a href=\"http://x/1\">A</a>", "2", "-"},
                            {"2", "22", "<a href=\"http://x/2\">B</a>", "-", "5"}});
    // Only the second row's link is expected, so the earlier selection does not outlive setTable;
    // column 4 is Watchers, after the title.
    selection->select(page.grid->index(1, 4), QItemSelectionModel::Select);
    page.view->table()->findChild<QAction *>("HotCopyLinksMI")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("http://x/2\r\n"));
    QVERIFY(dialogs.messages.isEmpty());
}

// Open takes only the page's own kind of table: another is refused with one
// message, and the table stays as it was.
void TestTableCommandsView::openRefusesAnotherKindOfTable() {
    // The last addTable argument names the table kind and its header captions; a CSV with other
    // captions is refused with one message.
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedFileDialogs files;
    QString folder = dir.path() + "/";
    Page page;
    TableFileMenus menus(dialogs, folder, &page.widget);
    menus.setFileDialogs(&files);
    menus.addTable("HotGrid", page.view, page.save, page.load, "hot items",
                   {"hot items", {{"Bids", "Item #", "Item Title"}}});
    const QString summary = dir.filePath("summary.csv");
    // WriteTableFile returns an empty string when the write succeeded.
    QVERIFY(WriteTableFile(summary, TableContent{2, {{"Figure", "Value"}, {"Items", "14"}}, {}},
                           TableFileType::Csv, TableFileAction::Save)
                .isEmpty());
    // An empty grid carrying the hot captions has no data, so no discard question comes before the
    // refusal message.
    page.grid->resetToEmpty(3);
    page.grid->setCaptions(HotRows().first());
    const QList<QStringList> before = page.grid->allRows();
    page.load->click();
    files.names.enqueue(summary);
    Item(menus.LoadPopup, "Load From CSV")->trigger();
    menus.LoadPopup->hide();
    QCOMPARE(dialogs.texts(),
             QStringList{"The file \"" + summary + "\" is not a hot items table."});
    QCOMPARE(page.grid->allRows(), before);
}

// QTEST_MAIN creates a full application object, which the shown widgets, popups and clipboard
// need.
QTEST_MAIN(TestTableCommandsView)
#include "test_table_commands_view.moc"
