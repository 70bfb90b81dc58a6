#include "cli_runner.h"
#include "tables/table_files.h"
#include "test_tables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// quillory-cli summary on saved tables: the printed figures, the saved forms
// and the exit codes of bad input.
namespace {
const QStringList CompletedCaptions = {"Bids",     "Item #", "Price",     "BIN",
                                       "Shipping", "Ended",  "Item Title"};

QString Green(const QString &price) {
    return "<font color=\"#006600\">" + price + "</font>";
}
QString Red(const QString &price) {
    return "<font color=\"#FF0000\">" + price + "</font>";
}
QStringList Row(const QString &bids, const QString &item, const QString &price) {
    return {bids, item, price, "-", "Free", "Nov 2, 2025", "<a href=\"x\">Lamp</a>"};
}
} // namespace

class TestCliSummary : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    CliRunner cli_;
    QString completed_;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        completed_ = WriteTestTable(dir_, "completed.grd",
                                    {CompletedCaptions, Row("2", "101", Green("$10.00")),
                                     Row("0", "102", Green("$30.00")),
                                     Row("0", "103", Red("$5.00")), Row("0", "104", Green("-"))});
    }

    void printsTheFigures() {
        const CliResult result = cli_.run({"summary", completed_});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.lines();
        for (const QString &line : QStringList{
                 "Completed listings", "  Listings: 4", "  Sold: 3", "  Unsold: 1",
                 "  Sell-through: 75.0% (3 of 4)", "Sold prices (2)", "  Median: $20.00",
                 "  Lower quartile: $15.00", "Auctions won with bids (1)", "  Average bids: 2.0"})
            QVERIFY2(lines.contains(line), qPrintable(line + "\n" + result.out));
        QVERIFY2(result.out.contains("could not be read") && result.out.contains(": 104"),
                 qPrintable(result.out));
        QCOMPARE(result.err, QString());
    }

    void savesTheFigures_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("CSV") << "summary.csv";
        QTest::newRow("HTML") << "summary.html";
    }
    void savesTheFigures() {
        QFETCH(QString, name);
        const QString out = dir_.filePath(name);
        const CliResult result = cli_.run({"summary", completed_, "--output", out});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QString());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("Sell-through") && text.contains("75.0% (3 of 4)"),
                 qPrintable(text));
        if (name.endsWith(".csv")) {
            const TableFileRead read = ReadTableFile(out, TableFileType::Csv);
            QCOMPARE(read.status, ReadStatus::Ok);
            QCOMPARE(read.content.rows.first(), QStringList({"Figure", "Value"}));
            QVERIFY(read.content.rows.contains(QStringList({"Median", "$20.00"})));
        }
    }

    void badInput_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        const QString notHot = WriteTestTable(
            dir_, "hits.csv", {{"Hits", "Item #", "Item Title"}, {"4", "101", "Lamp"}});
        const QString garbage = dir_.filePath("garbage.grd");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xff\xfe"
                   "not a table at all");
        file.close();
        QTest::newRow("not a table file") << dir_.filePath("table.txt") << QStringList{} << 2
                                          << "TABLE must be a .csv or .grd file.";
        QTest::newRow("missing file")
            << dir_.filePath("missing.csv") << QStringList{} << 1 << "missing.csv";
        QTest::newRow("corrupt file") << garbage << QStringList{} << 1 << "garbage.grd";
        QTest::newRow("not a hot items table")
            << notHot << QStringList{} << 2 << "The table is not a hot items table";
        QTest::newRow("output of no table type")
            << completed_ << QStringList{"--output", dir_.filePath("s.pdf")} << 2
            << "The output file must end in .grd, .csv, .html or .txt";
        QTest::newRow("output folder missing")
            << completed_ << QStringList{"--output", dir_.filePath("none/s.csv")} << 1 << "s.csv";
    }
    void badInput() {
        QFETCH(QString, table);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const CliResult result = cli_.run(QStringList{"summary", table} + options);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QCOMPARE(result.out, QString());
    }

    // A saved empty table is a table: the summary says it has no rows.
    void emptyTableSaysSo() {
        const QString empty = WriteTestTable(dir_, "empty.csv", {CompletedCaptions});
        const CliResult result = cli_.run({"summary", empty});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains("The table has no rows"), qPrintable(result.out));
        QVERIFY(!result.out.contains("Listings"));
    }
};

QTEST_GUILESS_MAIN(TestCliSummary)
#include "test_cli_summary.moc"
