#include "tables/column_widths.h"

#include <QtTest>

class TestColumnWidths : public QObject {
    Q_OBJECT
private slots:
    void columnWidths_data();
    void columnWidths();
};

void TestColumnWidths::columnWidths_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("expected");
    // The hot items table: title 30 %, six equal shares of the rest.
    QTest::newRow("hot items 1000 px")
        << 1000 << 7 << QList<int>{116, 116, 116, 116, 116, 116, 300};
    QTest::newRow("whole-number division")
        << 999 << 7 << QList<int>{116, 116, 116, 116, 116, 116, 299};
    QTest::newRow("narrow") << 10 << 7 << QList<int>{1, 1, 1, 1, 1, 1, 3};
    // The word counts table in its two modes.
    QTest::newRow("four columns") << 550 << 4 << QList<int>{128, 128, 128, 165};
    QTest::newRow("six columns") << 550 << 6 << QList<int>{77, 77, 77, 77, 77, 165};
    QTest::newRow("two columns") << 101 << 2 << QList<int>{71, 30};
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

QTEST_GUILESS_MAIN(TestColumnWidths)
#include "test_column_widths.moc"
