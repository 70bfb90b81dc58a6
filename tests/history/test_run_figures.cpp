/*
 * Checks how RunOfTable turns a results table into a stored RunRecord, and how RunContentHash
 * tells stored runs apart. Completed and Current build rows in the seven-column layout of the
 * captions lists, and Key supplies a search key in which only the completed and sold-only flags
 * vary. figuresOfTable feeds table-driven rows through RunOfTable and compares five derived
 * figures. The hash test changes one part of a run at a time, and every change except the run time
 * must change the hash.
 */
#include "history/history_store.h"
#include "tables/grid.h"

#include <QTest>

namespace {
// The sold flag only changes this colour in the price cell, so the sold counts expected below
// depend on RunOfTable reading the colour.
const QString SoldColor = QStringLiteral("#006600");
const QString UnsoldColor = QStringLiteral("#FF0000");
// Goes in the fourth cell of a completed row that was a Buy It Now sale; other rows hold "-"
// there.
const QString BuyItNowMark = QStringLiteral("<i><b><font color=\"#000000\">Buy It</font> <font "
                                            "color=\"#FF0000\">Now</font></b></i>");

// Hot items rows as the parsers write them (the seven shared columns).
QStringList Completed(const QString &bids, const QString &price, bool sold, bool buyItNow = false) {
    // Cell order follows CompletedCaptions: bids, item number, coloured price, BIN mark, shipping,
    // end date, linked title.
    return {
        bids,
        QStringLiteral("110000000001"),
        QStringLiteral("<font color=\"%1\">%2</font>").arg(sold ? SoldColor : UnsoldColor, price),
        buyItNow ? BuyItNowMark : QStringLiteral("-"),
        QStringLiteral("Free"),
        QStringLiteral("Nov 2, 2025"),
        QStringLiteral("<a href=\"https://www.ebay.com/itm/1\">Lamp</a>")};
}

// The price is left plain, with no sold or unsold colour, and the sixth cell holds time left
// instead of an end date.
QStringList Current(const QString &bids, const QString &price) {
    return {bids,
            QStringLiteral("110000000002"),
            price,
            QStringLiteral("-"),
            QStringLiteral("Free"),
            QStringLiteral("1d 4h"),
            QStringLiteral("<a href=\"https://www.ebay.com/itm/2\">Lamp</a>")};
}

// The two caption lists differ only in the fourth and sixth names; figuresOfTable decides a table
// is completed when "Ended" is among its captions.
const QStringList CompletedCaptions = {"Bids",     "Item #", "Price",     "BIN",
                                       "Shipping", "Ended",  "Item Title"};
const QStringList CurrentCaptions = {"Bids",     "Item #", "Price",     "BIN Price",
                                     "Shipping", "Time",   "Item Title"};

// Every field is fixed except completed and soldOnly, so runs from different rows of the data
// table differ only by those flags and their rows.
SearchKey Key(bool completed, bool soldOnly) {
    SearchKey key;
    key.site = QStringLiteral("ebay.com");
    key.kind = QStringLiteral("keyword");
    key.terms = QStringLiteral("lamp");
    key.category = QStringLiteral("-1");
    key.completed = completed;
    key.soldOnly = soldOnly;
    key.minimumBids = QStringLiteral("0");
    return key;
}
} // namespace

// A stored run's figures come from its rows by the summary's rules.
class RunFiguresTest : public QObject {
    Q_OBJECT
private slots:
    // A figure of -1 in the expectations means the run gives that figure no value.
    void figuresOfTable_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("soldOnly");
        // listings, sold, sell-through, median price, average bids
        QTest::addColumn<QList<double>>("expected");
        // Four rows, three coloured sold (one of them a Buy It Now sale): sell-through is 3/4 =
        // 75, the median of the sold prices 10, 20, 30 is 20, and 3 is the mean of 2 and 4, the
        // bids of the two sold rows without the Buy It Now mark.
        const QList<QStringList> completed = {
            Completed("2", "$10.00", true), Completed("4", "$20.00", true),
            Completed("0", "$30.00", true, true), Completed("0", "$99.00", false)};
        QTest::newRow("completed")
            << CompletedCaptions << completed << false << QList<double>{4, 3, 75, 20, 3};
        // Only sold listings are listed: the share of them says nothing.
        QTest::newRow("sold only")
            << CompletedCaptions << completed.mid(0, 3) << true << QList<double>{3, 3, -1, 20, 3};
        // Current listings count none as sold, so sell-through is -1; the median of 5, 7 and 9 is
        // 7, and the average bids (0+2+4)/3 = 2 counts the zero-bid row here.
        QTest::newRow("current") << CurrentCaptions
                                 << QList<QStringList>{Current("0", "$5.00"), Current("2", "$7.00"),
                                                       Current("4", "$9.00")}
                                 << false << QList<double>{3, 0, -1, 7, 2};
        // One unsold row: sell-through is 0 of 1, so 0 rather than -1, while median price and
        // average bids have no sold row to come from and are -1.
        QTest::newRow("completed, none sold")
            << CompletedCaptions << QList<QStringList>{Completed("0", "$12.00", false)} << false
            << QList<double>{1, 0, 0, -1, -1};
    }
    void figuresOfTable() {
        QFETCH(QStringList, captions);
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, soldOnly);
        QFETCH(QList<double>, expected);
        Grid table;
        // The caption row goes in as the first row of the grid, with the column count taken from
        // the captions.
        table.setTable(int(captions.size()), QList<QStringList>{captions} + rows);
        // The key's completed flag is derived from the captions, so the key always agrees with the
        // kind of table.
        const bool completed = captions.contains(QStringLiteral("Ended"));
        const QDateTime at(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        const RunRecord run = RunOfTable(table, Key(completed, soldOnly), at, 1, QString());
        const RunFigures &f = run.figures;
        // The counts are cast to double so all five figures can be compared as one list against
        // the data row.
        QCOMPARE(QList<double>({double(f.listings), double(f.sold), f.sellThrough, f.medianPrice,
                                f.averageBids}),
                 expected);
        QCOMPARE(f.currency, QStringLiteral("$"));
        QCOMPARE(run.captions, captions);
        // The stored rows must equal the data rows alone, so the caption row has been taken off.
        QCOMPARE(run.rows, rows);
        QCOMPARE(run.ranAt, at);
        QVERIFY(!run.summaryLines.isEmpty());
        // Every summary line must split into exactly two tab-separated fields.
        for (const QString &line : run.summaryLines)
            QCOMPARE(line.count(u'\t'), 1);
    }

    // A search without results stores its captions and no rows (the empty
    // table's one row of empty cells is no listing).
    void emptyTableHasNoRows() {
        Grid table;
        // The second row has one empty string per caption, which is the grid's shape when a search
        // finds nothing.
        table.setTable(int(CompletedCaptions.size()),
                       {CompletedCaptions, QStringList(CompletedCaptions.size())});
        QVERIFY(!table.hasData());
        const RunRecord run =
            RunOfTable(table, Key(true, false), QDateTime::currentDateTimeUtc(), 1, QString());
        QCOMPARE(run.captions, CompletedCaptions);
        // The row of empty cells must not be stored, so the listing count is 0 and the median has
        // no value.
        QVERIFY(run.rows.isEmpty());
        QCOMPARE(run.figures.listings, 0);
        QCOMPARE(run.figures.medianPrice, -1.0);
    }

    // What tells a run from another: totals, captions and rows, each cell
    // kept apart from its neighbours.
    void contentHashTellsRunsApart() {
        // Only captions and rows are set; page count, total results and run time keep their
        // defaults.
        RunRecord run;
        run.captions = {"Bids", "Item #"};
        run.rows = {{"1", "23"}, {"4", "5"}};
        const QString hash = RunContentHash(run);
        // The hash is returned as text of 64 characters.
        QCOMPARE(hash.size(), 64);
        RunRecord moved = run;
        // The cells "1", "2", "34", "5" run together into the same text as "1", "23", "4", "5", so
        // the hash must keep cell boundaries apart.
        moved.rows = {{"1", "2"}, {"34", "5"}};
        RunRecord joined = run;
        // Four cells in one row against two rows of two: the hash must also keep row boundaries
        // apart.
        joined.rows = {{"1", "23", "4", "5"}};
        RunRecord pages = run;
        pages.pagesFound = 2;
        RunRecord lineBreak = run; // a cell with a line break is no second row
        // The literal is split because a hex escape takes every hex digit that follows it, so
        // "\x1f5" would be read as a single escape.
        lineBreak.rows = {{"1", "23\n4\x1f"
                                "5"}};
        RunRecord twelvePages = run;
        twelvePages.pagesFound = 12;
        RunRecord onePageTwoResults = run; // "1" and "2" apart from "12" and ""
        // Joined without separators, 12 pages with no total and 1 page with total "2" would both
        // read "12".
        onePageTwoResults.pagesFound = 1;
        onePageTwoResults.totalResults = QStringLiteral("2");
        QVERIFY(RunContentHash(twelvePages) != RunContentHash(onePageTwoResults));
        // Each variant changes one thing against the base run and must give a different hash.
        for (const RunRecord *other : {&moved, &joined, &pages, &lineBreak})
            QVERIFY(RunContentHash(*other) != hash);
        RunRecord same = run;
        same.ranAt = QDateTime::currentDateTimeUtc(); // the time is not content
        QCOMPARE(RunContentHash(same), hash);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(RunFiguresTest)
#include "test_run_figures.moc"
