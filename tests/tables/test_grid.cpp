/*
 * Checks Grid, a table model whose row 0 holds the captions and whose later rows hold data. Checks
 * run through QAbstractItemModelTester and direct assertions. rows() counts the caption row, while
 * rowCount() counts only data rows, and an empty table keeps one blank data row. The tests cover
 * the version counter that each content change must bump, how appending, resizing and removing
 * keep the empty state, sorting through a pluggable key maker, and which signals caption edits
 * emit. cell and setCell take the column first, then the row.
 */
#include "base/shared_values.h"
#include "tables/grid.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {
SortKey NumberKey(int, const QString &cell) {
    return SortKey{true, cell.toDouble(), cell};
}
} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    // resetToEmpty(7) gives seven columns and, in Grid's count, two rows: the caption row and one
    // blank data row. The model reports rowCount 1, and headerData reads the captions from row 0.
    void emptyStateIsOneBlankDataRow() {
        Grid grid;
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resetToEmpty(7);
        grid.setCaptions(
            {"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time", "Item Title"});
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.cols(), 7);
        QCOMPARE(grid.rowCount(), 1);
        QCOMPARE(grid.headerData(6, Qt::Horizontal).toString(), QString("Item Title"));
        QVERIFY(!grid.hasData());
        for (int c = 0; c < 7; ++c)
            QVERIFY(grid.cell(c, 1).isEmpty());
    }

    // Every mutator is listed with bumps true, setTable included even though it writes back the
    // same contents, so the version counts calls, not content differences.
    void versionFollowsEveryChange_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("bumps");
        for (const char *change : {"setCell", "setRow", "setRows", "setCols", "resetToEmpty",
                                   "setCaptions", "appendDataRow", "appendDataRows", "setDataRows",
                                   "setTable", "removeDataRows", "copyFrom"})
            QTest::newRow(change) << QString(change) << true;
        // The same rows in another order are no change of the table.
        QTest::newRow("sort") << "sort" << false;
    }

    // What refers back to an earlier state of a table (the filter's Undo)
    // compares versions: every change of the rows must move it on.
    void versionFollowsEveryChange() {
        QFETCH(QString, change);
        QFETCH(bool, bumps);
        Grid grid;
        // Captions, then two data rows with 2 before 1, so sorting on column 0 really reorders
        // them.
        grid.setTable(2, {{"A", "B"}, {"2", "x"}, {"1", "y"}});
        Grid other;
        other.setTable(2, {{"A", "B"}, {"9", "z"}});
        QSignalSpy changed(&grid, &Grid::versionChanged);
        const quint64 before = grid.version();
        if (change == "setCell")
            grid.setCell(1, 1, "w");
        else if (change == "setRow")
            grid.setRow(2, {"3", "v"});
        else if (change == "setRows")
            grid.setRows(5);
        else if (change == "setCols")
            grid.setCols(3);
        else if (change == "resetToEmpty")
            grid.resetToEmpty(2);
        else if (change == "setCaptions")
            grid.setCaptions({"C", "D"});
        else if (change == "appendDataRow")
            grid.appendDataRow({"4", "u"});
        else if (change == "appendDataRows")
            grid.appendDataRows({{"4", "u"}, {"5", "t"}});
        else if (change == "setDataRows")
            grid.setDataRows({{"4", "u"}});
        else if (change == "setTable")
            grid.setTable(2, {{"A", "B"}, {"2", "x"}, {"1", "y"}});
        else if (change == "removeDataRows")
            grid.removeDataRows(1, 1);
        else if (change == "copyFrom")
            grid.copyFrom(other);
        else
            grid.sortByColumn(0, Qt::AscendingOrder);
        // A sort moves the rows yet must keep the version and emit nothing. The cell(0, 1) check
        // shows that the reordering did happen.
        QCOMPARE(grid.version() > before, bumps);
        QCOMPARE(changed.isEmpty(), !bumps);
        if (change == "sort")
            QCOMPARE(grid.cell(0, 1), QString("1"));
    }

    // hasData looks only at the ColKey column of the data rows, so a value in column 2 leaves it
    // false. Removing the one data row leaves the blank row of the empty state, not zero data
    // rows, so rows() is still 2.
    void hasDataLooksOnlyAtKeyCell() {
        Grid grid;
        grid.resetToEmpty(3);
        grid.setCell(2, 1, "x");
        QVERIFY2(!grid.hasData(), "a cell outside the key column does not count");
        grid.setCell(ColKey, 1, "5");
        QVERIFY(grid.hasData());
        grid.removeDataRows(1, 1);
        QCOMPARE(grid.rows(), 2);
        QVERIFY2(!grid.hasData(), "removing the last row leaves the empty state");
    }

    // The first append fills the blank row 1 of the empty state instead of adding a row, so rows()
    // stays 2, and later appends add rows. Extra cells are dropped and missing ones become empty
    // strings, so each row keeps cols() cells.
    void appendFillsRowOneFirstThenAppends() {
        Grid grid;
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resetToEmpty(2);
        grid.appendDataRow({"1", "a"});
        QCOMPARE(grid.rows(), 2);
        grid.appendDataRow({"2", "b", "ignored"});
        grid.appendDataRow({"3"});
        QCOMPARE(grid.rows(), 4);
        QCOMPARE(grid.row(2), QStringList({"2", "b"}));
        QCOMPARE(grid.row(3), QStringList({"3", ""}));
    }

    // setRows and setCols resize in place, keeping existing cells and giving new ones empty
    // strings. setRows(0) is raised to 1, leaving just the caption row and rowCount 0. A cell out
    // of range reads as an empty string.
    void setRowsAndColsKeepCells() {
        Grid grid;
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resetToEmpty(2);
        grid.setCell(0, 1, "k");
        grid.setRows(5);
        grid.setCols(4);
        QCOMPARE(grid.rows(), 5);
        QCOMPARE(grid.cell(0, 1), QString("k"));
        QCOMPARE(grid.cell(3, 4), QString());
        grid.setRows(0);
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.cell(9, 9), QString());
    }

    // The key maker is called once per data row of the sorted column, four calls for four rows,
    // and the caption row stays at row 0. Numeric keys order 9, 10, 100, unlike text order. The
    // two rows with 9 keep their order b then d in both directions, so the sort must be stable.
    void sortGoesThroughKeysAndKeepsHeader() {
        Grid grid;
        QAbstractItemModelTester tester(&grid,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        grid.resetToEmpty(2);
        grid.setCaptions({"Bids", "Title"});
        grid.setDataRows({{"10", "a"}, {"9", "b"}, {"100", "c"}, {"9", "d"}});
        QStringList asked;
        grid.setSortKeyMaker([&](int col, const QString &cell) {
            asked.append(QString::number(col));
            return NumberKey(col, cell);
        });
        grid.sort(0, Qt::AscendingOrder);
        QCOMPARE(asked, QStringList({"0", "0", "0", "0"})); // one key per row
        QCOMPARE(grid.column(1), QStringList({"Title", "b", "d", "a", "c"}));
        grid.sort(0, Qt::DescendingOrder);
        QCOMPARE(grid.column(0), QStringList({"Bids", "100", "10", "9", "9"}));
        QCOMPARE(grid.column(1).mid(3), QStringList({"b", "d"}));
    }

    // Sorting moves persistent indexes with their rows: the 3 at model row 0 ends at row 2 after
    // the ascending sort, which is the default order.
    void sortKeepsPersistentIndexesOnTheirRows() {
        Grid grid;
        grid.resetToEmpty(1);
        grid.setDataRows({{"3"}, {"1"}, {"2"}});
        grid.setSortKeyMaker(NumberKey);
        const QPersistentModelIndex three = grid.index(0, 0);
        grid.sort(0);
        QCOMPARE(three.row(), 2);
        QCOMPARE(three.data().toString(), QString("3"));
    }

    // setCell on row 0 changes a caption and emits headerDataChanged; setCell on a data row emits
    // dataChanged. Each emits once, and neither emits the other signal.
    void headerEditsSignalTheHeader() {
        Grid grid;
        grid.resetToEmpty(2);
        QSignalSpy header(&grid, &Grid::headerDataChanged);
        QSignalSpy data(&grid, &Grid::dataChanged);
        grid.setCell(1, 0, "Caption");
        grid.setCell(1, 1, "cell");
        QCOMPARE(header.count(), 1);
        QCOMPARE(data.count(), 1);
    }

    // An empty list keeps the captions and falls back to the empty state's one blank row.
    void setDataRowsEmptyGivesEmptyState() {
        Grid grid;
        grid.resetToEmpty(2);
        grid.setCaptions({"A", "B"});
        grid.setDataRows({});
        QCOMPARE(grid.rows(), 2);
        QCOMPARE(grid.cell(0, 0), QString("A"));
        QVERIFY(!grid.hasData());
    }
};

QTEST_GUILESS_MAIN(TestGrid)
#include "test_grid.moc"
