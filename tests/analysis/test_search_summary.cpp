/*
 * Tests the summary drawn from a saved table of hot-items search results, from the number helpers
 * up to the finished text and grid. Helpers in the anonymous namespace build rows the way the
 * parser writes them, put them under fixed captions in a Grid, and flatten SummaryLines into
 * "heading/label=value" strings, so each data row can list its expected figures as plain text.
 * Each *_data slot declares columns that its matching slot fetches by the same names, and QtTest
 * runs the slot once per row. Tables built here are parented to a QObject local to the test slot,
 * so they are freed when the slot returns.
 */
#include "analysis/search_summary.h"
#include "search/hot_table.h"
#include "tables/grid.h"

#include <QtTest>

namespace {
// Sold and Unsold colour a price cell; Plain leaves it bare, like a hand-edited table that gives
// no sign of whether the listing sold.
enum State { Sold, Unsold, Plain };

// The summary is expected to tell sold from unsold by this colour alone: green for Sold, red for
// Unsold. A Plain cell counts as not showing whether it sold, as the "hand-edited without colours"
// row checks.
QString PriceCell(const QString &price, State state) {
    if (state == Plain)
        return price;
    // With two string arguments, arg fills %1 with the colour and %2 with the price in one pass.
    return QString("<font color=\"%1\">%2</font>")
        .arg(state == Sold ? "#006600" : "#FF0000", price);
}

// Markup put in the BIN column of rows made with buyItNow set. In the first summaries row, sold
// listings without bids count under "Buy It Now or Best Offer" whether or not they carry it.
QString BuyItNow() {
    return "<i><b><font color=\"#000000\">Buy It</font> <font color=\"#FF0000\">Now</font></b></i>";
}

// A completed listing as the parser writes it; items numbered from 101.
QStringList Completed(int item, const QString &bids, const QString &price, State state,
                      bool buyItNow = false) {
    // The cells follow CompletedCaptions in order: Bids, Item #, Price, BIN, Shipping, Ended, Item
    // Title. The gridForm test expects the site to be read from the host of the title link.
    return {bids,
            QString::number(item),
            PriceCell(price, state),
            buyItNow ? BuyItNow() : "-",
            "Free",
            "Nov 2, 2025",
            "<a href=\"https://www.ebay.com/itm/1\">Lamp</a>"};
}

// Same layout as a completed row, but the price stays plain because a current listing has no sold
// state, and the sixth cell is time left rather than an end date.
QStringList Current(int item, const QString &bids, const QString &price) {
    return {bids,
            QString::number(item),
            price,
            "-",
            "Free",
            "1d 4h",
            "<a href=\"https://www.ebay.com/itm/1\">Lamp</a>"};
}

// The seven captions of saved tables, written out so that the tables here
// stay the same whatever columns searches add.
const QStringList CurrentCaptions = {"Bids",     "Item #", "Price",     "BIN Price",
                                     "Shipping", "Time",   "Item Title"};
// Only BIN and Ended differ from the current captions; columnsFoundByCaption shows that a table
// with "Ended" and "Price", but no Bids or BIN, is still read as completed.
const QStringList CompletedCaptions = {"Bids",     "Item #", "Price",     "BIN",
                                       "Shipping", "Ended",  "Item Title"};

// Returns a heap Grid owned by parent, so the caller frees nothing itself. moreCaptions go after
// the seven fixed ones, so every row must add matching cells at its end, as soldAndWatchersTotals
// does.
Grid *Table(ListingKind kind, const QList<QStringList> &rows, QObject *parent,
            const QStringList &moreCaptions = {}) {
    auto *table = new Grid(parent);
    const QStringList captions =
        (kind == ListingKind::Current ? CurrentCaptions : CompletedCaptions) + moreCaptions;
    // setTable takes the column count and the rows with the caption row first; the size is cast
    // because QList sizes are qsizetype.
    table->setTable(int(captions.size()), QList<QStringList>{captions} + rows);
    return table;
}

// The note of a table saved before the market columns existed; the tables
// here are of that kind.
const QString NoMarketColumnsNote =
    "The table has none of the columns Condition, Seller, Feedback, Location and Offer "
    "(searches and files made before they existed), so there are no figures by condition, "
    "seller, offer or location.";

// The notes besides that one.
QStringList OtherNotes(const SearchSummary &summary) {
    // Every summaries row with data yields the fixed note, so dropping it lets data rows list only
    // their own notes. removeAll matches whole strings, so the note text here must match the
    // summary's text character for character.
    QStringList notes = summary.problems;
    notes.removeAll(NoMarketColumnsNote);
    return notes;
}

// The summary's lines as "heading/label=value".
QStringList Figures(const SearchSummary &summary) {
    // A heading line sets the prefix for the value lines after it. Lines under "Notes" and "Table"
    // are skipped because they hold notes and where the table came from, not figures.
    QStringList figures;
    QString heading;
    for (const SummaryLine &line : SummaryLines(summary)) {
        if (line.heading)
            heading = line.label;
        else if (heading != "Notes" && heading != "Table")
            figures << heading + "/" + line.label + "=" + line.value;
    }
    return figures;
}
} // namespace

class TestSearchSummary : public QObject {
    Q_OBJECT
private slots:
    void quartiles_data() {
        QTest::addColumn<QList<double>>("values");
        // The quartiles expected here match linear interpolation at position p*(n-1) of the sorted
        // list: for 1,2,3,4 the lower quartile sits at 0.75, between 1 and 2, giving 1.75.
        QTest::addColumn<QList<double>>("expected"); // lowest, Q1, median, Q3, highest, mean
        QTest::newRow("even count")
            << QList<double>{4, 1, 3, 2} << QList<double>{1, 1.75, 2.5, 3.25, 4, 2.5};
        QTest::newRow("odd count")
            << QList<double>{5, 1, 4, 2, 3} << QList<double>{1, 2, 3, 4, 5, 3};
        // With a single value every position is 0, so all six figures equal that value.
        QTest::newRow("one value")
            << QList<double>{7.25} << QList<double>{7.25, 7.25, 7.25, 7.25, 7.25, 7.25};
        QTest::newRow("two values")
            << QList<double>{20, 10} << QList<double>{10, 12.5, 15, 17.5, 20, 15};
        // Sorted 5,5,5,10: the upper quartile sits at 2.25, so it is 5 + 0.25*5 = 6.25, and the
        // mean is 25/4, the same number.
        QTest::newRow("ties") << QList<double>{5, 10, 5, 5}
                              << QList<double>{5, 5, 5, 6.25, 10, 6.25};
    }
    // Doubles are compared exactly, which works because every expected value is exactly
    // representable in binary.
    void quartiles() {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, expected);
        const Spread spread = SpreadOf(values);
        QCOMPARE(spread.count, int(values.size()));
        const QList<double> actual{spread.lowest,        spread.lowerQuartile, spread.median,
                                   spread.upperQuartile, spread.highest,       spread.mean};
        QCOMPARE(actual, expected);
    }

    // The quartiles are found by selection, not by sorting: they must be
    // those of the sorted list for every small size, with few or many
    // different values.
    void quartilesOfSelectionAreThoseOfSorting() {
        // A fixed seed keeps the drawn lists, and any failure, the same on each run. A range of 2
        // gives lists that are mostly ties; 1000 gives mostly distinct values.
        QRandomGenerator random(5);
        for (int size = 1; size <= 40; ++size) {
            for (const int different : {2, 1000}) {
                QList<double> values;
                for (int i = 0; i < size; ++i)
                    values.append(random.bounded(different));
                QList<double> sorted = values;
                std::sort(sorted.begin(), sorted.end());
                const Spread spread = SpreadOf(values);
                const QString row = QString::number(size) + " of " + QString::number(different);
                QVERIFY2(spread.lowest == sorted.first(), qPrintable(row));
                QVERIFY2(spread.highest == sorted.last(), qPrintable(row));
                // Exact equality with QuantileOfSorted means selection must reach the same
                // arithmetic as the sorted reference, not merely a close value.
                QVERIFY2(spread.lowerQuartile == QuantileOfSorted(sorted, 0.25), qPrintable(row));
                QVERIFY2(spread.median == QuantileOfSorted(sorted, 0.5), qPrintable(row));
                QVERIFY2(spread.upperQuartile == QuantileOfSorted(sorted, 0.75), qPrintable(row));
            }
        }
    }

    // Figures as the en-US locale writes them, halves rounded away from zero
    // (a median of $3.25 and $3.00 is $3.13), and the same as the locale's own
    // writing of them.
    void figures_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cents") << 12.5 << 2 << "12.50";
        QTest::newRow("zero") << 0.0 << 2 << "0.00";
        // 3.125 is exact in binary, so it is a true half and rounds away from zero to 3.13.
        QTest::newRow("half a cent up") << 3.125 << 2 << "3.13";
        QTest::newRow("three eighths") << 0.375 << 2 << "0.38";
        // 2.675 is stored slightly below itself as a double, so it rounds down to 2.67; 0.005
        // below is stored slightly above and rounds up.
        QTest::newRow("just below half a cent") << 2.675 << 2 << "2.67";
        QTest::newRow("just above half a cent") << 0.005 << 2 << "0.01";
        QTest::newRow("thousands") << 1234567.125 << 2 << "1,234,567.13";
        // 999999.995 is stored just under the half, so it stays at 999,999.99 and does not carry
        // into the millions.
        QTest::newRow("below a million") << 999999.995 << 2 << "999,999.99";
        QTest::newRow("largest price") << 1e12 + 0.125 << 2 << "1,000,000,000,000.13";
        QTest::newRow("percent, half up") << 12.25 << 1 << "12.3";
        QTest::newRow("percent, thirds") << 200.0 / 3 << 1 << "66.7";
        QTest::newRow("percent, whole") << 100.0 << 1 << "100.0";
        QTest::newRow("count") << 1234.0 << 0 << "1,234";
        // 999.5 is exact, so it rounds up to 1,000, and the thousands separator appears only after
        // rounding.
        QTest::newRow("count rounded") << 999.5 << 0 << "1,000";
        QTest::newRow("three digits") << 999.0 << 0 << "999";
        QTest::newRow("negative") << -2.5 << 2 << "-2.50";
        QTest::newRow("past the usual range") << 1e16 << 0 << "10,000,000,000,000,000";
    }
    void figures() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(FigureText(value, decimals), expected);
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        // A second check ties FigureText to QLocale's own en-US output for the same value, so the
        // two cannot drift apart.
        QCOMPARE(FigureText(value, decimals), english.toString(value, 'f', decimals));
    }

    // Rows with ok false give "" and 0 for the other columns; prices() never compares them.
    void prices_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("range");
        QTest::newRow("dollars") << "$12.00" << true << "$" << 12.0 << false;
        QTest::newRow("pounds, thousands") << "£1,234.50" << true << "£" << 1234.5 << false;
        QTest::newRow("Australian") << "AU $5.99" << true << "AU $" << 5.99 << false;
        QTest::newRow("Canadian") << "C $14.99" << true << "C $" << 14.99 << false;
        QTest::newRow("sold colour") << PriceCell("$40.00", Sold) << true << "$" << 40.0 << false;
        // The HTML entity &pound; is expected to be read as the pound sign itself.
        QTest::newRow("reference") << "&pound;3.50" << true << "£" << 3.5 << false;
        QTest::newRow("whole") << "$7" << true << "$" << 7.0 << false;
        // A range is read as its lower end, with range set, so 5.99 stands for the whole "5.99 to
        // 14.99".
        QTest::newRow("range") << "$5.99 to $14.99" << true << "$" << 5.99 << true;
        QTest::newRow("range, pounds") << "£5.99 to £14.99" << true << "£" << 5.99 << true;
        QTest::newRow("range, Australian")
            << "AU $5.99 to AU $14.99" << true << "AU $" << 5.99 << true;
        QTest::newRow("range in markup")
            << "£5.99<span class=\"DEFAULT\"> to </span>£14.99" << true << "£" << 5.99 << true;
        // Both ends of a range must share one currency; otherwise the cell is not read at all.
        QTest::newRow("range of two currencies")
            << "$5.99 to £14.99" << false << "" << 0.0 << false;
        QTest::newRow("euros, word before") << "EUR 9.50" << true << "EUR" << 9.5 << false;
        // Every site's own forms.
        QTest::newRow("German euros") << "EUR 1.234,56" << true << "EUR" << 1234.56 << false;
        // The thousands group is split by a narrow no-break space, and a no-break space comes
        // before the currency sign that follows the amount.
        QTest::newRow("French euros after, no-break blanks")
            << QString::fromUtf8("1\u202f234,56\u00a0€") << true << QString::fromUtf8("€")
            << 1234.56 << false;
        QTest::newRow("Spanish euros after") << "12,00 EUR" << true << "EUR" << 12.0 << false;
        QTest::newRow("German range") << "EUR 10,00 bis EUR 20,00" << true << "EUR" << 10.0 << true;
        QTest::newRow("Italian range")
            << "da EUR 10,00 a EUR 20,00" << true << "EUR" << 10.0 << true;
        QTest::newRow("Polish zloty")
            << QString::fromUtf8("12,50 zł") << true << QString::fromUtf8("zł") << 12.5 << false;
        QTest::newRow("Swiss francs") << "CHF 1'234.50" << true << "CHF" << 1234.5 << false;
        QTest::newRow("Swiss francs, typographic apostrophe")
            << QString::fromUtf8("CHF 1’234.50") << true << "CHF" << 1234.5 << false;
        QTest::newRow("Polish range") << QString::fromUtf8("10,00 zł do 20,00 zł") << true
                                      << QString::fromUtf8("zł") << 10.0 << true;
        // An opening word is accepted only as part of a range form such as "da ... a"; on its own,
        // "from" makes the cell unreadable.
        QTest::newRow("opening word without a range")
            << "from $5.00" << false << "" << 0.0 << false;
        // Groups that are not three digits after the first are rejected rather than having their
        // commas stripped.
        QTest::newRow("groups that are no amount") << "$1,2,3" << false << "" << 0.0 << false;
        // Escaped markup in front of the amount makes the cell unreadable instead of being skipped
        // over.
        QTest::newRow("markup before the amount")
            << "&lt;img src=&quot;/tmp/fifo&quot;&gt;$25.00" << false << "" << 0.0 << false;
        QTest::newRow("long text before the amount")
            << "Lot of three$25.00" << false << "" << 0.0 << false;
        QTest::newRow("no price") << "-" << false << "" << 0.0 << false;
        QTest::newRow("empty") << "" << false << "" << 0.0 << false;
        QTest::newRow("words") << "Free" << false << "" << 0.0 << false;
        QTest::newRow("text after the price") << "$12.00 each" << false << "" << 0.0 << false;
        // No listing costs this: read as text, never binned as an endless amount.
        QTest::newRow("past any price") << "$" + QString(400, '9') << false << "" << 0.0 << false;
        // An oversized upper end also rejects the whole range, even though its lower end reads.
        QTest::newRow("range to past any price")
            << "$5 to $" + QString(400, '9') << false << "" << 0.0 << false;
    }
    void prices() {
        QFETCH(QString, cell);
        QFETCH(bool, ok);
        const PriceRead read = ReadPrice(cell);
        QCOMPARE(read.ok, ok);
        // For an unread cell only ok matters, so the fetched values are left unchecked.
        if (!ok)
            return;
        QTEST(read.currency, "currency");
        QTEST(read.value, "value");
        QTEST(read.range, "range");
    }

    void bins_data() {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("lows");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<double>("width");
        // A spread of 30 gives bins 5 wide starting at 10; the last bin, from 40 to 45, holds the
        // highest price.
        QTest::newRow("tens") << QList<double>{10, 20, 30, 40}
                              << QList<double>{10, 15, 20, 25, 30, 35, 40}
                              << QList<int>{1, 0, 1, 0, 1, 0, 1} << 5.0;
        // A spread of 0.89 gives bins 0.2 wide from 1.0, so 1.10 falls in the first bin and 1.35
        // in the second.
        QTest::newRow("cents") << QList<double>{1.10, 1.35, 1.99}
                               << QList<double>{1.0, 1.2, 1.4, 1.6, 1.8}
                               << QList<int>{1, 1, 0, 0, 1} << 0.2;
        // A single price still gets one bin, one unit wide, from 7 to 8.
        QTest::newRow("one price")
            << QList<double>{7.25} << QList<double>{7} << QList<int>{1} << 1.0;
        // The lowest price, 3, pulls the first bin down to 0, and 999 and 1000 land in
        // neighbouring bins 200 wide.
        QTest::newRow("wide spread")
            << QList<double>{3, 180, 999, 1000} << QList<double>{0, 200, 400, 600, 800, 1000}
            << QList<int>{2, 0, 0, 0, 1, 1} << 200.0;
        // Prices a cent apart: no bin narrower than a cent, whose labels
        // (written to the cent) would repeat and lose bars from the chart.
        QTest::newRow("a cent apart")
            << QList<double>{9.99, 9.99, 9.99, 10.00, 10.01} << QList<double>{9.99, 10.00, 10.01}
            << QList<int>{3, 1, 1} << 0.01;
    }
    void bins() {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, lows);
        QFETCH(QList<int>, counts);
        QFETCH(double, width);
        const QList<PriceBin> bins = PriceBins(values);
        QCOMPARE(bins.size(), lows.size());
        for (int i = 0; i < bins.size(); ++i) {
            // Lows such as 1.2 come from floating-point steps, so they are compared within 1e-9
            // rather than exactly.
            QVERIFY2(qAbs(bins[i].low - lows[i]) < 1e-9, qPrintable(QString::number(i)));
            // The width is checked as high minus low of each bin, so every bin must be the same
            // width.
            QVERIFY2(qAbs(bins[i].high - bins[i].low - width) < 1e-9,
                     qPrintable(QString::number(i)));
            QCOMPARE(bins[i].count, counts[i]);
        }
    }

    void summaries_data() {
        // The kind is kept as an int, so the column needs no metatype for ListingKind; summaries()
        // casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("figures"); // each must be among the lines
        QTest::addColumn<QStringList>("absent");  // prefixes no line may have
        QTest::addColumn<QStringList>("notes");   // each must be part of one note
        const int completed = int(ListingKind::Completed);
        const int current = int(ListingKind::Current);

        // Sold prices 10, 20, 30 and 40 give a median of 25 and quartiles 17.5 and 32.5, and
        // sell-through is 4 of 6, or 66.7%. Items 101 and 102 sold with 2 and 4 bids, so their
        // median is 15 and their average is 3.0. Items 103 and 104 sold without bids, so their
        // median is 35. The bins are 5 wide from $10, and only the last label drops "under".
        QTest::newRow("completed, even count, both formats")
            << completed << QList<QStringList>{Completed(101, "2", "$10.00", Sold),
                                               Completed(102, "4", "$20.00", Sold),
                                               Completed(103, "0", "$30.00", Sold, true),
                                               Completed(104, "0", "$40.00", Sold),
                                               Completed(105, "0", "$8.00", Unsold),
                                               Completed(106, "1", "$9.00", Unsold)}
            << QStringList{"Completed listings/Listings=6",
                           "Completed listings/Sold=4",
                           "Completed listings/Unsold=2",
                           "Completed listings/Sell-through=66.7% (4 of 6)",
                           "Sold prices (4)/Median=$25.00",
                           "Sold prices (4)/Mean=$25.00",
                           "Sold prices (4)/Lowest=$10.00",
                           "Sold prices (4)/Highest=$40.00",
                           "Sold prices (4)/Lower quartile=$17.50",
                           "Sold prices (4)/Upper quartile=$32.50",
                           "Auctions won with bids (2)/Median=$15.00",
                           "Auctions won with bids (2)/Average bids=3.0",
                           "Buy It Now or Best Offer (2)/Median=$35.00",
                           "Buy It Now or Best Offer (2)/Lowest=$30.00",
                           "Sold prices by range/$10.00 to under $15.00=1",
                           "Sold prices by range/$15.00 to under $20.00=0",
                           "Sold prices by range/$40.00 to $45.00=1"}
            << QStringList{} << QStringList{};

        // Sorted 5,5,5,10,12.5: the median and lower quartile fall on 5, the upper quartile on 10,
        // and the mean is 37.5/5 = 7.5. With no bids anywhere there is no auction group.
        QTest::newRow("completed, odd count with ties, pounds")
            << completed
            << QList<QStringList>{Completed(101, "0", "£5.00", Sold, true),
                                  Completed(102, "0", "£5.00", Sold, true),
                                  Completed(103, "0", "£12.50", Sold, true),
                                  Completed(104, "0", "£5.00", Sold, true),
                                  Completed(105, "0", "£10.00", Sold, true)}
            << QStringList{"Completed listings/Sell-through=100.0% (5 of 5)",
                           "Sold prices (5)/Median=£5.00",
                           "Sold prices (5)/Mean=£7.50",
                           "Sold prices (5)/Lower quartile=£5.00",
                           "Sold prices (5)/Upper quartile=£10.00",
                           "Sold prices (5)/Highest=£12.50",
                           "Buy It Now or Best Offer (5)/Median=£5.00"}
            << QStringList{"Auctions won with bids"} << QStringList{};

        // The one sale had bids, so there is no Buy It Now group, and its single price gets the
        // bin from 7 to 8 seen in the bins test.
        QTest::newRow("completed, one row")
            << completed << QList<QStringList>{Completed(101, "3", "AU $7.25", Sold)}
            << QStringList{"Completed listings/Listings=1",
                           "Sold prices (1)/Median=AU $7.25",
                           "Sold prices (1)/Lower quartile=AU $7.25",
                           "Sold prices (1)/Upper quartile=AU $7.25",
                           "Auctions won with bids (1)/Average bids=3.0",
                           "Sold prices by range/AU $7.00 to AU $8.00=1"}
            << QStringList{"Buy It Now or Best Offer"} << QStringList{};

        // The range counts at 5.99, and "Free" and the US-dollar price are both left out of the
        // Canadian figures, leaving 3 sold prices. Sold still counts all 5, and the unsold item
        // never enters the price figures.
        QTest::newRow("completed, ranges and unreadable prices")
            << completed
            << QList<QStringList>{Completed(101, "0", "C $5.99 to C $14.99", Sold),
                                  Completed(102, "0", "C $20.00", Sold),
                                  Completed(103, "0", "C $30.00", Sold),
                                  Completed(104, "0", "Free", Sold),
                                  Completed(105, "0", "$3.00", Sold),
                                  Completed(106, "0", "C $1.00", Unsold)}
            << QStringList{"Completed listings/Sold=5", "Sold prices (3)/Median=C $20.00",
                           "Sold prices (3)/Lowest=C $5.99"}
            << QStringList{}
            << QStringList{"2 prices could not be read", "figures: 104, 105",
                           "1 price is a range (such as \"C $5.99 to C $14.99\"); each counts by "
                           "its lower end."};

        // With nothing sold, the expected result drops all three price sections and keeps
        // sell-through at 0 of 2.
        QTest::newRow("completed, nothing sold")
            << completed
            << QList<QStringList>{Completed(101, "0", "$8.00", Unsold),
                                  Completed(102, "0", "$9.00", Unsold)}
            << QStringList{"Completed listings/Sold=0",
                           "Completed listings/Sell-through=0.0% (0 of 2)"}
            << QStringList{"Sold prices", "Auctions", "Buy It Now"}
            << QStringList{"No listing sold, so there are no figures of sold prices."};

        // The uncoloured row still counts in Listings but not in the sell-through base, which is 1
        // of 1. Its neighbour's bids "x" counts as zero bids and is named in a note.
        QTest::newRow("completed, hand-edited without colours")
            << completed
            << QList<QStringList>{Completed(101, "0", "$8.00", Plain),
                                  Completed(102, "x", "$9.00", Sold)}
            << QStringList{"Completed listings/Listings=2", "Completed listings/Sold=1",
                           "Completed listings/Sell-through=100.0% (1 of 1)"}
            << QStringList{}
            << QStringList{"1 listing does not show whether it sold",
                           "1 row has no readable number of bids and counts as having none in "
                           "the bid figures: 102"};

        // An empty table gives no figure lines at all, and no market-columns note either, as the
        // last check of summaries() allows.
        QTest::newRow("completed, no rows")
            << completed << QList<QStringList>{} << QStringList{}
            << QStringList{"Completed listings"}
            << QStringList{"The table has no rows, so nothing was summarised."};

        // The range row counts as 40, so the asking prices 10, 20, 30 and 40 give a median of 25.
        // Bids 3 and 5 give a median of 4 among the listings with bids.
        QTest::newRow("current, without Sold and Watchers")
            << current
            << QList<QStringList>{Current(101, "0", "$10.00"), Current(102, "3", "$20.00"),
                                  Current(103, "5", "$30.00"),
                                  Current(104, "0", "$40.00 to $50.00")}
            << QStringList{"Current listings/Listings=4",
                           "Current listings/With bids=2",
                           "Asking prices (4)/Median=$25.00",
                           "Asking prices (4)/Lower quartile=$17.50",
                           "Asking prices (4)/Upper quartile=$32.50",
                           "Bids of the listings with bids/Median=4",
                           "Bids of the listings with bids/Highest=5"}
            << QStringList{"Current listings/Sold", "Current listings/Watchers"}
            << QStringList{"The table has no \"Sold\" column",
                           "The table has no \"Watchers\" column", "1 price is a range"};

        // "-" is not a price, so only one asking price remains, and no listing has bids.
        QTest::newRow("current, no bids")
            << current << QList<QStringList>{Current(101, "0", "$10.00"), Current(102, "0", "-")}
            << QStringList{"Current listings/With bids=0", "Asking prices (1)/Median=$10.00"}
            << QStringList{"Bids of the listings"}
            << QStringList{"No listing has bids, so there are no bid figures.",
                           "1 price could not be read"};
    }
    void summaries() {
        QFETCH(int, kind);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, figures);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, notes);
        // The owner frees the Grid that Table allocates when this slot returns.
        QObject owner;
        const SearchSummary summary = SummarizeTable(*Table(ListingKind(kind), rows, &owner));
        const QStringList lines = Figures(summary);
        for (const QString &figure : figures)
            QVERIFY2(lines.contains(figure), qPrintable(figure + "\n" + lines.join("\n")));
        for (const QString &prefix : absent) {
            for (const QString &line : lines)
                QVERIFY2(!line.startsWith(prefix), qPrintable(line));
        }
        const QString allNotes = OtherNotes(summary).join("\n");
        for (const QString &note : notes)
            QVERIFY2(allNotes.contains(note), qPrintable(note + "\n" + allNotes));
        // With no notes expected, any note other than the fixed one fails the row, so new notes
        // cannot slip in unnoticed.
        if (notes.isEmpty())
            QVERIFY2(OtherNotes(summary).isEmpty(), qPrintable(allNotes));
        // Table's captions never include the market columns, so any table with rows must produce
        // the fixed note.
        if (!rows.isEmpty())
            QVERIFY(summary.problems.contains(NoMarketColumnsNote));
    }

    // The Sold and Watchers columns are found by their captions, wherever
    // they stand; "-" is a listing without a figure.
    void soldAndWatchersTotals() {
        QObject owner;
        // Sold sums 12 and 1,200 to 1212, while "-" adds nothing and the 20-digit cell, which is
        // beyond qint64, is left out. Watchers sums 30 and 10 to 40 and leaves out "2 watching".
        const SearchSummary summary = SummarizeTable(*Table(
            ListingKind::Current,
            {Current(101, "0", "$10.00") + QStringList{"12", "-"},
             Current(102, "1", "$20.00") + QStringList{"-", "30"},
             Current(103, "0", "$30.00") + QStringList{"1,200", "10"},
             Current(104, "0", "$40.00") + QStringList{"99999999999999999999", "2 watching"}},
            &owner, {"Sold", "Watchers"}));
        QCOMPARE(summary.current.soldTotal, std::optional<qint64>(1212));
        QCOMPARE(summary.current.watchersTotal, std::optional<qint64>(40));
        const QStringList lines = Figures(summary);
        QVERIFY(lines.contains("Current listings/Sold (total)=1,212"));
        QVERIFY(lines.contains("Current listings/Watchers (total)=40"));
        // Cells that hold no count are named, not guessed.
        QCOMPARE(OtherNotes(summary),
                 QStringList({"1 cell of the \"Sold\" column could not be read and left out of "
                              "its total: 104",
                              "1 cell of the \"Watchers\" column could not be read and left out "
                              "of its total: 104"}));
    }

    // A hand-made table with its columns in another order reads the same.
    void columnsFoundByCaption() {
        QObject owner;
        Grid table(&owner);
        // The columns come in another order, with no Bids or BIN columns. The median of 10 and 30
        // is 20, and "n/a" puts item 103 among the unreadable prices.
        table.setTable(4, {{"Item Title", "Price", "Ended", "Item #"},
                           {"Lamp", PriceCell("$10.00", Sold), "Nov 2", "101"},
                           {"Lamp", PriceCell("$30.00", Sold), "Nov 2", "102"},
                           {"Lamp", "n/a", "Nov 2", "103"}});
        const SearchSummary summary = SummarizeTable(table);
        QCOMPARE(summary.kind, SummaryKind::Completed);
        QCOMPARE(summary.completed.soldPrices.median, 20.0);
        QCOMPARE(summary.unreadablePriceItems, QStringList{"103"});
        QVERIFY(summary.problems.join("\n").contains("needs the \"Bids\" and \"BIN\" columns"));
    }

    void notAHotItemsTable() {
        QObject owner;
        Grid table(&owner);
        // A table with only these captions is not recognised, so the summary is unreadable, has
        // kind Unknown and carries exactly one note.
        table.setTable(2, {{"Hits", "Item #"}, {"5", "101"}});
        const SearchSummary summary = SummarizeTable(table);
        QCOMPARE(summary.kind, SummaryKind::Unknown);
        QVERIFY(!summary.readable);
        QCOMPARE(summary.problems.size(), 1);
        QVERIFY(summary.problems.first().startsWith("The table is not a hot items table"));
        // In the text form a heading stands alone on its line, each value line is indented two
        // spaces as "label: value", and a blank line separates sections.
        QCOMPARE(SummaryText(summary), "Table\n  Search: not known (not a search of this session)\n"
                                       "  Site: not known\n  Date: not known\n\nNotes\n  Note: " +
                                           summary.problems.first() + "\n");
    }

    // The table form is what Save writes: plain texts under two captions.
    void gridForm() {
        QObject owner;
        const SearchSummary summary = SummarizeTable(
            *Table(ListingKind::Completed, {Completed(101, "3", "$7.25", Sold)}, &owner));
        // This Grid has no parent and lives on the stack, unlike the tables built by Table.
        Grid grid;
        FillSummaryGrid(grid, summary);
        QCOMPARE(grid.row(0), SummaryCaptions());
        const QList<SummaryLine> lines = SummaryLines(summary);
        // One row for the captions plus one row per summary line, heading lines included.
        QCOMPARE(grid.rows(), lines.size() + 1);
        // Where the table came from first: its site from its title links.
        QCOMPARE(grid.row(1), (QStringList{"Table", ""}));
        // Rows 2 to 4 are the Table section's Search, Site and Date, as in the text checked by
        // notAHotItemsTable, so the first figure heading lands in row 5.
        QCOMPARE(grid.row(3), (QStringList{"Site", "ebay.com"}));
        QCOMPARE(grid.row(5), (QStringList{"Completed listings", ""}));
        QCOMPARE(grid.row(6), (QStringList{"Listings", "1"}));
        QVERIFY(SummaryText(summary).contains("\nCompleted listings\n  Listings: 1\n  Sold: 1\n"));
    }
};

// QTEST_GUILESS_MAIN runs the slots with no GUI application, and the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSearchSummary)
#include "test_search_summary.moc"
