/*
 * Table-driven checks of two width calculations. ColumnWidths splits a width among count columns,
 * with the last, title column getting 30 %. FitColumnWidths gives each column its need and the
 * leftover to the stretch column, and columns with a floor give way when the width is short. The
 * expected lists are exact, so the rounding is part of what is tested.
 */
#include "tables/column_widths.h"

#include <QtTest>

class TestColumnWidths : public QObject {
    Q_OBJECT
private slots:
    void columnWidths_data();
    void columnWidths();
    void fitColumnWidths_data();
    void fitColumnWidths();
};

void TestColumnWidths::columnWidths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expected");
    // The hot items table: title 30 %, six equal shares of the rest.
    QTest::newRow("hot items 1000 px")
        << 1000 << 7 << QList<int>{116, 116, 116, 116, 116, 116, 300};
    // The last column gets 299, which is 30 % of 999 rounded down. Each other column gets (999 -
    // 299) / 6, or 116.67 rounded down to 116, and the lost pixels are not handed out.
    QTest::newRow("whole-number division")
        << 999 << 7 << QList<int>{116, 116, 116, 116, 116, 116, 299};
    QTest::newRow("narrow") << 10 << 7 << QList<int>{1, 1, 1, 1, 1, 1, 3};
    // The word counts table in its two modes.
    QTest::newRow("four columns") << 550 << 4 << QList<int>{128, 128, 128, 165};
    QTest::newRow("six columns") << 550 << 6 << QList<int>{77, 77, 77, 77, 77, 165};
    // 30 % of 101 is 30 for the last column, and the first column takes the other 71.
    QTest::newRow("two columns") << 101 << 2 << QList<int>{71, 30};
    // A single column takes the whole width, not 30 %.
    QTest::newRow("one column") << 640 << 1 << QList<int>{640};
    QTest::newRow("no columns") << 640 << 0 << QList<int>{};
    QTest::newRow("no width") << 0 << 3 << QList<int>{0, 0, 0};
}

void TestColumnWidths::columnWidths() {
    QFETCH(int, width);
    QFETCH(int, count);
    QFETCH(QList<int>, expected);
    QCOMPARE(ColumnWidths(width, count), expected);
}

void TestColumnWidths::fitColumnWidths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("needed");
    QTest::addColumn<int>("stretch");
    QTest::addColumn<QList<int>>("expected");
    QTest::addColumn<QList<int>>("floors");
    // The stretch column gets the width less the others' needs: 500 - 40 - 100 = 360.
    QTest::newRow("last column takes the rest")
        << 500 << QList<int>{40, 100, 120} << 2 << QList<int>{40, 100, 360} << QList<int>{};
    QTest::newRow("first column takes the rest")
        << 500 << QList<int>{40, 100, 120} << 0 << QList<int>{280, 100, 120} << QList<int>{};
    QTest::newRow("middle column takes the rest")
        << 300 << QList<int>{40, 10, 120} << 1 << QList<int>{40, 140, 120} << QList<int>{};
    QTest::newRow("exactly enough")
        << 260 << QList<int>{40, 100, 120} << 2 << QList<int>{40, 100, 120} << QList<int>{};
    // The needs add up to 260, more than 200, so no column shrinks below its need.
    QTest::newRow("too narrow: every column keeps its need")
        << 200 << QList<int>{40, 100, 120} << 2 << QList<int>{40, 100, 120} << QList<int>{};
    QTest::newRow("no stretch column")
        << 500 << QList<int>{40, 100} << -1 << QList<int>{40, 100} << QList<int>{};
    QTest::newRow("stretch beyond the columns")
        << 500 << QList<int>{40, 100} << 2 << QList<int>{40, 100} << QList<int>{};
    QTest::newRow("no columns") << 500 << QList<int>{} << 0 << QList<int>{} << QList<int>{};
    // Columns with a floor give way to keep the stretch column in view.
    QTest::newRow("one column gives what is missing")
        << 300 << QList<int>{40, 150, 120} << 2 << QList<int>{40, 140, 120}
        << QList<int>{40, 60, 0};
    // In the row above, the needs add up to 310 in a width of 300. That is 10 short, and only
    // column 1 can give (down to its floor of 60), so it drops to 140. Here the shortfall is 30,
    // and columns 0 and 1 can give 30 and 60, so they give 10 and 20.
    QTest::newRow("two give in proportion") << 300 << QList<int>{100, 100, 130} << 2
                                            << QList<int>{90, 80, 130} << QList<int>{70, 40, 0};
    // The row is 110 short, but only 90 can be given, so column 1 stops at its floor and the
    // stretch column keeps its need.
    QTest::newRow("no further than their floors")
        << 200 << QList<int>{40, 150, 120} << 2 << QList<int>{40, 60, 120} << QList<int>{40, 60, 0};
    QTest::newRow("room enough: nothing given")
        << 500 << QList<int>{40, 150, 120} << 2 << QList<int>{40, 150, 310}
        << QList<int>{40, 60, 0};
}

void TestColumnWidths::fitColumnWidths() {
    QFETCH(int, width);
    QFETCH(QList<int>, needed);
    QFETCH(int, stretch);
    QFETCH(QList<int>, expected);
    QFETCH(QList<int>, floors);
    QCOMPARE(FitColumnWidths(width, needed, stretch, floors), expected);
}

QTEST_GUILESS_MAIN(TestColumnWidths)
#include "test_column_widths.moc"
