/*
 * Runs the summary command of the command-line program on tables written into a temporary folder,
 * and checks the printed figures, the saved CSV and HTML forms and the exit codes for bad input.
 * initTestCase writes one four-row completed table that most tests share; other tests write their
 * own table first. Prices are wrapped in green or red font tags, which the summary counts as sold
 * or unsold. Usage errors exit 2 and missing, corrupt or unwritable files exit 1, with the message
 * on stderr and nothing on stdout.
 */
#include "cli_runner.h"
#include "tables/table_files.h"
#include "test_tables.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// quillory-cli summary on saved tables: the printed figures, the saved forms
// and the exit codes of bad input.
namespace {
// Captions of a completed listings table; Row fills the same seven columns.
const QStringList CompletedCaptions = {"Bids",     "Item #", "Price",     "BIN",
                                       "Shipping", "Ended",  "Item Title"};

// A green price marks a sold listing and a red one an unsold listing, as the summary counts them.
QString Green(const QString &price) {
    return "<font color=\"#006600\">" + price + "</font>";
}
QString Red(const QString &price) {
    return "<font color=\"#FF0000\">" + price + "</font>";
}
// Shipping, end date and title link are fixed, so only bids, item number and price vary.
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
        // Rows: 101 sold at $10.00 with 2 bids, 102 sold at $30.00, 103 unsold at $5.00, and 104
        // sold with an unreadable price.
        completed_ = WriteTestTable(dir_, "completed.grd",
                                    {CompletedCaptions, Row("2", "101", Green("$10.00")),
                                     Row("0", "102", Green("$30.00")),
                                     Row("0", "103", Red("$5.00")), Row("0", "104", Green("-"))});
    }

    void printsTheFigures() {
        const CliResult result = cli_.run({"summary", completed_});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.lines();
        // Green rows 101, 102 and 104 give Sold 3 of 4, 75.0%. Only $10 and $30 are prices, so the
        // median is (10+30)/2 = $20.00 and the lower quartile is 10 + 0.25 × 20 = $15.00. Only 101
        // was won with bids, average 2.0.
        for (const QString &line : QStringList{
                 "Completed listings", "  Listings: 4", "  Sold: 3", "  Unsold: 1",
                 "  Sell-through: 75.0% (3 of 4)", "Sold prices (2)", "  Median: $20.00",
                 "  Lower quartile: $15.00", "Auctions won with bids (1)", "  Average bids: 2.0"})
            QVERIFY2(lines.contains(line), qPrintable(line + "\n" + result.out));
        // Item 104's price is reported as unreadable on stdout, and stderr stays empty.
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
        // With --output the figures go only to the file.
        QCOMPARE(result.out, QString());
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains("Sell-through") && text.contains("75.0% (3 of 4)"),
                 qPrintable(text));
        if (name.endsWith(".csv")) {
            // The CSV is read back with the table reader to check its Figure and Value columns.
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
        // Written inside the data function, which runs before any row of badInput.
        const QString notHot = WriteTestTable(
            dir_, "hits.csv", {{"Hits", "Item #", "Item Title"}, {"4", "101", "Lamp"}});
        const QString garbage = dir_.filePath("garbage.grd");
        QFile file(garbage);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Bytes that do not form a table, under a .grd name.
        file.write("\xff\xfe"
                   "not a table at all");
        file.close();
        // table.txt is never created: its extension alone is refused, with exit 2.
        QTest::newRow("not a table file") << dir_.filePath("table.txt") << QStringList{} << 2
                                          << "TABLE must be a .csv or .grd file.";
        // Missing, corrupt or unwritable files exit 1, and the message names the file.
        QTest::newRow("missing file")
            << dir_.filePath("missing.csv") << QStringList{} << 1 << "missing.csv";
        QTest::newRow("corrupt file") << garbage << QStringList{} << 1 << "garbage.grd";
        // The hits.csv table is refused as input, with exit 2.
        QTest::newRow("not a hot items table")
            << notHot << QStringList{} << 2 << "The table is not a hot items table";
        QTest::newRow("output of no table type")
            << completed_ << QStringList{"--output", dir_.filePath("s.pdf")} << 2
            << "The output file must end in .grd, .csv, .html or .txt";
        // The output folder does not exist, so writing fails with exit 1.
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

    // The summary starts with the table's file, the site of its title links
    // and when it was saved.
    void startsWithTheTable() {
        // A row in German form: a price with a decimal comma and a title link on ebay.de.
        const QString table =
            WriteTestTable(dir_, "lamps.csv",
                           {CompletedCaptions,
                            {"0", "101", Green("EUR 10,00"), "-", "Kostenloser Versand",
                             "4. Jul 2026", "<a href=\"https://www.ebay.de/itm/101\">Lampe</a>"}});
        const CliResult result = cli_.run({"summary", table});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.lines();
        // A bare table file has no known search, and the site comes from the host of the title
        // links.
        QCOMPARE(lines.mid(0, 3),
                 QStringList(
                     {"Table", "  Search: not known (table file lamps.csv)", "  Site: ebay.de"}));
        // The table was just written, so the date saved is today.
        QVERIFY2(lines.value(3).startsWith("  Date saved: " +
                                           QDate::currentDate().toString(Qt::ISODate)),
                 qPrintable(result.out));
        // EUR 10,00 is read as 10 and printed with a decimal point.
        QVERIFY2(lines.contains("  Median: EUR 10.00"), qPrintable(result.out));
    }

    // A table of a sold-only or least-bids search has no sell-through.
    void searchOfSoldListingsOnly_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("note");
        QTest::newRow("sold only")
            << QStringList{"--sold-only"} << "The search read sold listings only";
        QTest::newRow("least bids") << QStringList{"--least-bids", "1"}
                                    << "The search kept only listings with at least 1 bids";
    }
    void searchOfSoldListingsOnly() {
        QFETCH(QStringList, options);
        QFETCH(QString, note);
        // These options tell the summary how the table was made, so completed_'s 75.0%
        // sell-through must not be printed.
        const CliResult result = cli_.run(QStringList{"summary", completed_} + options);
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(!result.out.contains("75.0%"), qPrintable(result.out));
        QVERIFY2(result.lines().contains(
                     "  Sell-through: not known: the table lacks the unsold listings (see notes)"),
                 qPrintable(result.out));
        QVERIFY2(result.out.contains(note), qPrintable(result.out));
    }

    void leastBidsTakesAWholeNumber() {
        // A word instead of a number is a usage error.
        const CliResult result = cli_.run({"summary", completed_, "--least-bids", "one"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("--least-bids takes a whole number"), qPrintable(result.err));
    }

    // The sections of a table with the market columns, every seller in the
    // command line's output.
    void sectionsOfMarketColumns() {
        QStringList captions = CompletedCaptions;
        captions << "Condition"
                 << "Seller"
                 << "Feedback"
                 << "Feedback Count"
                 << "Location"
                 << "Offer";
        QList<QStringList> rows{captions};
        // Twelve sold rows priced $10 to $21. i % 3 == 0 makes rows 0, 3, 6 and 9 Brand New, odd
        // rows pay $5 delivery, the first three ship from China, and only row 0 has an accepted
        // offer.
        for (int i = 0; i < 12; ++i) {
            rows.append({"0", QString::number(200 + i),
                         Green("$" + QString::number(10 + i) + ".00"), "-",
                         i % 2 ? "+$5.00 delivery" : "Free delivery", "Dec 30, 2025",
                         "<a href=\"https://www.ebay.com/itm/1\">Lamp</a>",
                         i % 3 ? "Pre-Owned" : "Brand New", "seller" + QString::number(i), "99.0",
                         "10", i < 3 ? "China" : "United States", i == 0 ? "Offer accepted" : "-"});
        }
        const QString table = WriteTestTable(dir_, "market.grd", rows);
        const CliResult result = cli_.run({"summary", table});
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.lines();
        // New rows cost 10, 13, 16 and 19, median $14.50. All twelve share one end date and one
        // week, median (15+16)/2 = $15.50. Six of 12 free is 50.0%, three from China is 25.0%, and
        // one offer is 8.3%.
        for (const QString &line :
             QStringList{"By condition",
                         "  New: 4 listings, 4 sold, sell-through 100.0% (4 of 4), median sold "
                         "price $14.50",
                         "Sold by week", "  Week of 2025-12-28: 12 sold, median price $15.50",
                         "Top sellers by sold listings",
                         "  seller11: 1 sold, 8.3% (1 of 12) of sold, total $21.00, median $21.00",
                         "  Sold with an accepted offer: 8.3% (1 of 12)",
                         "  Free delivery: 50.0% (6 of 12)", "  Median paid delivery: $5.00",
                         "  Sent from outside United States: 25.0% (3 of 12)"})
            QVERIFY2(lines.contains(line), qPrintable(line + "\n" + result.out));
        // All twelve sellers: the window names the first ten only.
        QVERIFY2(result.out.contains("  seller0: "), qPrintable(result.out));
        QVERIFY(!result.out.contains("More sellers"));
    }

    // A saved empty table is a table: the summary says it has no rows.
    void emptyTableSaysSo() {
        // Only the caption row is written.
        const QString empty = WriteTestTable(dir_, "empty.csv", {CompletedCaptions});
        const CliResult result = cli_.run({"summary", empty});
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(result.out.contains("The table has no rows"), qPrintable(result.out));
        // No Listings section is printed for an empty table.
        QVERIFY(!result.out.contains("Listings"));
    }
};

QTEST_GUILESS_MAIN(TestCliSummary)
#include "test_cli_summary.moc"
