/*
 * Checks that CategoryTreeTable turns tree lines into plain spreadsheet rows, and that
 * SaveCategoryTree picks its format from the file name. A .csv name gets comma-separated values,
 * and a .qcf name gets a tree file that loads back unchanged. The table cases come from
 * table_data, and the save test writes into its own temporary folder.
 */
#include "tables/table_files.h"
#include "tools/category_analysis.h"
#include "tools/category_analysis_table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestCategoryTable : public QObject {
    Q_OBJECT
private slots:
    void table_data();
    void table();
    void csvHoldsValuesTreeFileKeepsTree();
};

void TestCategoryTable::table_data() {
    QTest::addColumn<TreeLines>("nodes");
    QTest::addColumn<QList<QStringList>>("rows");
    // Markup brackets are dropped ("Paint <oil>" becomes "Paint oil"), the root gets an empty
    // category number, and without sold figures only four columns appear.
    QTest::newRow("counts") << TreeLines{{0, CatRootText(400)},
                                         {1, CatTopText(1, "Art & Craft", "550", "300")},
                                         {2, CatSubText(1, "Paint <oil>", "551", "100")},
                                         {1, CatTopText(2, "Books", "267", "100")}}
                            << QList<QStringList>{{"Level", "Category", "Category Number", "Items"},
                                                  {"0", "All Categories", "", "400"},
                                                  {"1", "Art & Craft", "550", "300"},
                                                  {"2", "Paint oil", "551", "100"},
                                                  {"1", "Books", "267", "100"}};
    // Sold figures add two columns: 100 sold of 400 items gives a ratio of 0.25, while 0 of 0
    // gives "-" rather than a quotient. The root leaves both columns empty.
    QTest::newRow("with sold counts")
        << TreeLines{{0, CatRootText(400)},
                     {1, CatTopText(1, "Coins", "11116", "400" + SoldRatioText(400, 100))},
                     {2, CatSubText(1, "Euro", "45", "0" + SoldRatioText(0, 0))}}
        << QList<QStringList>{
               {"Level", "Category", "Category Number", "Items", "Sold", "Sold Ratio"},
               {"0", "All Categories", "", "400", "", ""},
               {"1", "Coins", "11116", "400", "100", "0.25"},
               {"2", "Euro", "45", "0", "0", "-"}};
}

// The tree as values a spreadsheet takes: no markup, the sold figures in columns.
void TestCategoryTable::table() {
    QFETCH(TreeLines, nodes);
    QFETCH(QList<QStringList>, rows);
    QCOMPARE(CategoryTreeTable(nodes), rows);
}

void TestCategoryTable::csvHoldsValuesTreeFileKeepsTree() {
    QTemporaryDir dir;
    const TreeLines nodes = {{0, CatRootText(5)}, {1, CatTopText(1, "A & B", "1", "5")}};
    const QString csv = dir.filePath("tree.csv");
    QVERIFY(SaveCategoryTree(csv, nodes).isEmpty());
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark and ends lines with CRLF. The root's empty
    // number is written as a quoted "", and "&" is kept as is.
    QCOMPARE(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                        "Level,Category,Category Number,Items\r\n"
                                        "0,All Categories,\"\",5\r\n"
                                        "1,A & B,1,5\r\n"));
    const QString tree = dir.filePath("tree.qcf");
    QVERIFY(SaveCategoryTree(tree, nodes).isEmpty());
    TreeLines loaded;
    QVERIFY(LoadTreeFile(tree, loaded));
    // The tree file keeps levels and node texts exactly, markup included.
    QCOMPARE(loaded, nodes);
}

QTEST_GUILESS_MAIN(TestCategoryTable)
#include "test_category_table.moc"
