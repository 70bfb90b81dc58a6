/*
 * Unit tests for the row commands on a Grid: deleting selected rows after a question, confirming a
 * clear, copying selected cells as tab-separated text, and copying the link in each selected row's
 * title cell. Each test fills a Grid through setTable with a header row and data rows. Selections
 * are passed as a predicate over column and row, built by Cells or Rows. ScriptedDialogs takes
 * queued answers for the questions and records every text shown, which the tests read through
 * texts() or messages. When no answer is queued, the question counts as yes, as deleteRows shows.
 */
#include "base/dialogs.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "tables/row_commands.h"
#include "web/text_helpers.h"

#include <QAbstractItemModelTester>
#include <QSet>
#include <QtTest>

namespace {
// Header plus five data rows whose column 0 holds 1 to 5, so deleteRows can tell from
// grid.column(0) which rows remain; row 3's title is plain text, the others are anchors.
QList<QStringList> FiveRows() {
    return {{"Bids", "Item #", "Item Title"},    {"1", "11", "<a href=\"x1\">A</a>"},
            {"2", "22", "<a href=\"x2\">B</a>"}, {"3", "33", "plain"},
            {"4", "44", "<a href=\"x4\">D</a>"}, {"5", "55", "<a href=\"x5\">E</a>"}};
}

// A selection of single cells "col,row".
CellSelected Cells(const QSet<QString> &cells) {
    // The lambda keeps its own copy of the set, so the returned predicate stays valid after the
    // argument goes away; a cell is found by the key "col,row", so "2,1" is column 2 of row 1.
    return [cells](int col, int row) {
        return cells.contains(QString::number(col) + "," + QString::number(row));
    };
}

// Selects columns 0 to cols-1 of every row from top to bottom inclusive; Rows(3, 4, 1) gives only
// "0,3" and "0,4".
CellSelected Rows(int top, int bottom, int cols) {
    QSet<QString> cells;
    for (int r = top; r <= bottom; ++r)
        for (int c = 0; c < cols; ++c)
            cells.insert(QString::number(c) + "," + QString::number(r));
    return Cells(cells);
}
} // namespace

class TestRowCommands : public QObject {
    Q_OBJECT
private slots:
    void deleteRows_data();
    void deleteRows();
    void deleteAskedNoOrWithoutData();
    void clearAsks();
    void copySelectedCells();
    void copySelectedLinks_data();
    void copySelectedLinks();
    void copySelectedLinksOfRows();
    void linkOfCell_data();
    void linkOfCell();
};

// Row numbers count the header as row 0, so 1 is the first data row; duplicates and unsorted
// numbers, as in "separate rows", must delete each row once.
void TestRowCommands::deleteRows_data() {
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("keys"); // column 0 afterwards, header included
    QTest::newRow("rows 2-3 of 5") << QList<int>({2, 3}) << QStringList({"Bids", "1", "4", "5"});
    // Deleting all five data rows leaves the header and one blank row, so column 0 reads "Bids"
    // then "".
    QTest::newRow("every row gives the empty state")
        << QList<int>({1, 2, 3, 4, 5}) << QStringList({"Bids", ""});
    QTest::newRow("the last row") << QList<int>({5}) << QStringList({"Bids", "1", "2", "3", "4"});
    // Rows picked with the control key: the rows between them stay.
    QTest::newRow("separate rows") << QList<int>({4, 1, 2, 1}) << QStringList({"Bids", "3", "5"});
}

// The confirmation is asked exactly once, however many rows are selected, and no answer is queued,
// so it is answered yes.
void TestRowCommands::deleteRows() {
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, keys);
    Grid grid;
    // The tester watches the grid's model signals during the deletion and turns any breach of Qt's
    // model rules into a QtTest failure.
    QAbstractItemModelTester tester(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.setTable(3, FiveRows());
    ScriptedDialogs dialogs;
    QVERIFY(DelRowBtnClick(grid, selected, dialogs));
    QCOMPARE(dialogs.texts(), QStringList({"Delete selected rows?"}));
    QCOMPARE(grid.column(0), keys);
    // Two keys mean the empty state: hasData is false, yet a blank data row of three cells is
    // still there, and the header is unchanged.
    if (keys.size() == 2) {
        QVERIFY(!grid.hasData());
        QCOMPARE(grid.row(1), QStringList({"", "", ""}));
        QCOMPARE(grid.row(0), FiveRows()[0]);
    }
}

// A no answer returns false and keeps every row; on an empty grid the button handler asks nothing
// and returns false, while DeleteSelectedRows reports "Table is empty." and keeps the header and
// blank row.
void TestRowCommands::deleteAskedNoOrWithoutData() {
    Grid grid;
    grid.setTable(3, FiveRows());
    ScriptedDialogs dialogs;
    dialogs.answers.enqueue(false);
    QVERIFY(!DelRowBtnClick(grid, {1}, dialogs));
    QCOMPARE(grid.allRows(), FiveRows());

    // Without data nothing is asked and nothing happens.
    dialogs.messages.clear();
    grid.resetToEmpty(3);
    QVERIFY(!DelRowBtnClick(grid, {1}, dialogs));
    QVERIFY(dialogs.messages.isEmpty());
    // Called directly, unlike DelRowBtnClick, this shows a message for the empty table.
    DeleteSelectedRows(grid, {1}, dialogs);
    QCOMPARE(dialogs.texts(), QStringList({"Table is empty."}));
    QCOMPARE(grid.rows(), 2);
}

// The discard question is asked only when the grid has data; the first call is answered no by the
// queued false, the second finds the queue empty and goes on; an empty grid returns false without
// a question.
void TestRowCommands::clearAsks() {
    Grid grid;
    grid.setTable(3, FiveRows());
    ScriptedDialogs dialogs;
    dialogs.answers.enqueue(false);
    QVERIFY(!ConfirmClear(grid, dialogs));
    QCOMPARE(dialogs.texts(), QStringList({DiscardDataQuestion()}));
    QVERIFY(ConfirmClear(grid, dialogs));
    dialogs.messages.clear();
    grid.resetToEmpty(3);
    QVERIFY(!ConfirmClear(grid, dialogs));
    QVERIFY(dialogs.messages.isEmpty());
}

// Data rows are walked in order: each selected cell adds its text and a tab, each row with any
// selected cell ends with CR LF, and a title anchor gives only its link text.
void TestRowCommands::copySelectedCells() {
    Grid grid;
    grid.setTable(3, {{"Bids", "Item #", "Item Title"},
                      {"7", "", "<a href=\"x\">Red Box</a>"},
                      {"8", "9", "x > y"},
                      {"a\tb", "", ""}});
    // Two cells of one row: each followed by a tab, the row by CR LF.
    QCOMPARE(CopySelectedCells(grid, Cells({"0,1", "2,1"})), QString("7\tRed Box\t\r\n"));
    // An empty selected cell adds its tab; rows without selection add nothing.
    QCOMPARE(CopySelectedCells(grid, Cells({"1,1", "1,3", "0,3"})), QString("\t\r\na\tb\t\t\r\n"));
    // An empty selection gives an empty string, with no CR LF.
    QCOMPARE(CopySelectedCells(grid, Cells({})), QString());
    // The header cannot be copied.
    QCOMPARE(CopySelectedCells(grid, Cells({"0,0"})), QString());
    // The expected text is built with TagText, so this follows whatever TagText makes of "x > y"
    // rather than a fixed literal.
    QCOMPARE(CopySelectedCells(grid, Rows(2, 2, 3)),
             QString("8\t9\t" + TagText("x > y") + "\t\r\n"));
}

// The title column sits at index 6 or 3 depending on the layout, after or before other columns; a
// table without an "Item Title" caption gives no links and the NoTitleColumnText message.
void TestRowCommands::copySelectedLinks_data() {
    QTest::addColumn<QList<QStringList>>("rows");
    QTest::addColumn<QString>("links"); // of rows 1 and 2
    QTest::addColumn<QString>("message");
    const QString a = "<a href=\"https://www.ebay.com/itm/11\">A</a>";
    const QString b = "<a href=\"https://www.ebay.com/itm/22\">B</a>";
    QTest::newRow("current listings: Sold and Watchers after the title")
        << QList<QStringList>{{"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time",
                               "Item Title", "Sold", "Watchers"},
                              {"1", "11", "$1", "-", "-", "1h", a, "3", "-"},
                              {"2", "22", "$2", "-", "-", "2h", b, "-", "4"}}
        << "https://www.ebay.com/itm/11\r\nhttps://www.ebay.com/itm/22\r\n"
        << "";
    // Row 2's title is plain text, so its line is empty and two CR LF follow one another.
    QTest::newRow("current listings with market columns")
        << QList<QStringList>{{"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time",
                               "Item Title", "Sold", "Watchers", "Condition", "Seller"},
                              {"1", "11", "$1", "-", "-", "1h", a, "3", "-", "New", "s"},
                              {"2", "22", "$2", "-", "-", "2h", "plain", "-", "4", "Used", "t"}}
        << "https://www.ebay.com/itm/11\r\n\r\n"
        << "";
    QTest::newRow("completed listings: the title is the last column")
        << QList<QStringList>{{"Bids", "Item #", "Price", "BIN", "Shipping", "Ended", "Item Title"},
                              {"1", "11", "$1", "-", "-", "Dec-01", a},
                              {"2", "22", "$2", "-", "-", "Dec-02", b}}
        << "https://www.ebay.com/itm/11\r\nhttps://www.ebay.com/itm/22\r\n"
        << "";
    QTest::newRow("hit counts: the title one further right")
        << QList<QStringList>{{"Hits", "Bids", "Item #", "Item Title", "Views (24 h)"},
                              {"5", "1", "11", a, "7"},
                              {"6", "2", "22", b, "8"}}
        << "https://www.ebay.com/itm/11\r\nhttps://www.ebay.com/itm/22\r\n"
        << "";
    QTest::newRow("a table without titles")
        << QList<QStringList>{{"Word", "Count"}, {"lamp", "3"}, {"box", "1"}} << ""
        << NoTitleColumnText();
}

// "0,1" and "1,2" select one cell in each of rows 1 and 2, none in the title column, yet each row
// still gives its title's link.
void TestRowCommands::copySelectedLinks() {
    QFETCH(QList<QStringList>, rows);
    QFETCH(QString, links);
    QFETCH(QString, message);
    Grid grid;
    grid.setTable(int(rows.first().size()), rows);
    ScriptedDialogs dialogs;
    // Any selected cell of a row copies its title's link.
    QCOMPARE(CopySelectedLinks(grid, Cells({"0,1", "1,2"}), dialogs), links);
    // The message list must be empty, or hold exactly the one expected message.
    QCOMPARE(dialogs.texts(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestRowCommands::copySelectedLinksOfRows() {
    Grid grid;
    grid.setTable(3, FiveRows());
    ScriptedDialogs dialogs;
    // A row without a link gives an empty line.
    QCOMPARE(CopySelectedLinks(grid, Rows(3, 4, 1), dialogs), QString("\r\nx4\r\n"));
    QCOMPARE(CopySelectedLinks(grid, Cells({}), dialogs), QString());
    QVERIFY(dialogs.messages.isEmpty());
}

// Only the first href's quoted value is taken; without an anchor, or with no closing quote, the
// result is empty.
void TestRowCommands::linkOfCell_data() {
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("link");
    QTest::newRow("link") << "<a href=\"http://www.ebay.com/itm/1\">Lamp</a>"
                          << "http://www.ebay.com/itm/1";
    QTest::newRow("no link") << "Lamp"
                             << "";
    QTest::newRow("unclosed") << "<a href=\"http://x"
                              << "";
    QTest::newRow("first href") << "<a href=\"1\">x</a><a href=\"2\">y</a>"
                                << "1";
}

void TestRowCommands::linkOfCell() {
    QFETCH(QString, cell);
    QFETCH(QString, link);
    QCOMPARE(LinkOfCell(cell), link);
}

// The GUI-less main runs the tests under a QCoreApplication, so these commands are tested without
// widgets.
QTEST_GUILESS_MAIN(TestRowCommands)
#include "test_row_commands.moc"
