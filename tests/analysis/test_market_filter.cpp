/*
 * Drives ExecuteFilter and ValidateFilterOptions through the market rows of the filter: prices and
 * shipping as the sites write them, condition class, seller words, least feedback percent and
 * ratings, accepted offers and free delivery. Each row test builds a fresh table of three listings
 * and runs the filter with scripted dialogs. It then checks that no dialog appeared, which items
 * stayed and that the column count did not change. Other tests check two things: a table without
 * the needed columns is refused with one message and left as it was, and market values are
 * validated on their own.
 */
#include "analysis/result_filter.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/market_columns.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"

#include <QtTest>

// The filter's market rows, amounts in the sites' forms and the tables it
// refuses, on hand-made tables with the market columns.
namespace {
// A fixed moment, so that time cells read the same on every run.
const QDateTime Now(QDate(2026, 3, 10), QTime(12, 0));

// The defaults describe a used listing with free delivery; brace initialisation sets only the
// price, or the price and shipping, and the rest is set field by field.
struct Listing {
    QString price;
    QString ship = "Free delivery";
    QString condition = "Pre-Owned";
    QString seller = "lampshop";
    QString feedback = "99.5";
    QString ratings = "1,234";
    QString offer = "-";
};

// A current-listings table of today's searches: nine columns, then the
// market ones; items numbered from 101.
void FillMarket(Grid &table, const QList<Listing> &listings) {
    // The captions row comes first, and setTable takes its width as the column count.
    const QStringList captions = HotHeaders(ListingKind::Current) + MarketCaptions();
    QList<QStringList> rows{captions};
    int item = 100;
    for (const Listing &l : listings) {
        // Fifteen cells: bids "0", item number, price, BIN "-", shipping, time "1d 2h", title
        // link, sold and watchers "-", then condition, seller, feedback, ratings, country and
        // offer.
        rows.append({"0", QString::number(++item), l.price, "-", l.ship, "1d 2h",
                     "<a href=\"https://www.ebay.de/itm/1\">Lampe</a>", "-", "-", l.condition,
                     l.seller, l.feedback, l.ratings, "Deutschland", l.offer});
    }
    table.setTable(int(captions.size()), rows);
}

// Item numbers from column 1, skipping the captions row.
QStringList Items(const Grid &table) {
    QStringList items;
    for (int r = 1; r < table.rows(); ++r)
        items << table.cell(1, r);
    return items;
}

// A checked number row with the given comparison and value text.
NumberFilter Number(FilterComparison comparison, const QString &value) {
    NumberFilter filter;
    filter.checked = true;
    filter.comparison = comparison;
    filter.value = value;
    return filter;
}

// Item 101 costs 1234.56 with 15200 ratings and 100 feedback; 102 costs 25.00 plus 4.99 shipping,
// with 97.2 feedback and an accepted offer; 103 costs 19.99, ships free and shows no feedback or
// ratings.
QList<Listing> Lamps() {
    Listing a{"EUR 1.234,56"};
    a.condition = "New (Other)";
    a.seller = "Lampen Haus";
    a.feedback = "100";
    a.ratings = "15.200";
    Listing b{"EUR 25,00", "+EUR 4,99 Versand"};
    b.condition = "Gebraucht";
    b.seller = "alte-lampen";
    b.feedback = "97,2";
    b.ratings = "88";
    b.offer = OfferAcceptedCell;
    Listing c{"EUR 19,99", "Kostenloser Versand"};
    c.condition = "Brand New";
    c.seller = "brightlight";
    c.feedback = "-";
    c.ratings = "-";
    return {a, b, c};
}
} // namespace

Q_DECLARE_METATYPE(FilterOptions)

class TestMarketFilter : public QObject {
    Q_OBJECT
private slots:
    // The options object carries over from row to row unless it is reset, so later rows add to
    // earlier ones, as in the seller and free-delivery rows.
    void rows_data() {
        QTest::addColumn<FilterOptions>("options");
        QTest::addColumn<QStringList>("kept");
        FilterOptions o;
        // Only 101 is above 25: 102's 25,00 equals the limit, and strict Greater drops it.
        o.price = Number(FilterComparison::Greater, "$25");
        QTest::newRow("price with a dollar sign") << o << QStringList{"101"};
        o.price = Number(FilterComparison::Less, QString::fromUtf8("25,00 €"));
        QTest::newRow("price with a decimal comma") << o << QStringList{"103"};
        o.price = Number(FilterComparison::Greater, "EUR 1.000");
        QTest::newRow("price with thousands") << o << QStringList{"101"};
        // Equal compares the amount as text, so "25,00" keeps only 102's "EUR 25,00".
        o.price = Number(FilterComparison::Equal, "25,00");
        QTest::newRow("equal as text") << o << QStringList{"102"};
        o = FilterOptions();
        // 102's "+EUR 4,99 Versand" reads as 4.99, which is above 4; neither free-delivery text
        // is.
        o.ship = Number(FilterComparison::Greater, "4");
        QTest::newRow("shipping cost") << o << QStringList{"102"};
        o = FilterOptions();
        o.conditionChecked = true;
        o.conditionClass = ConditionClass::New;
        // "New (Other)" and "Brand New" fall in the New class; "Gebraucht" does not.
        QTest::newRow("condition class") << o << QStringList{"101", "103"};
        o = FilterOptions();
        o.sellerChecked = true;
        // Any word may match any part of the name, ignoring case: "lampen" finds 101 and 102, and
        // "light" finds 103's "brightlight".
        o.sellerText = "LAMPEN light";
        QTest::newRow("seller words, any") << o << QStringList{"101", "102", "103"};
        o.sellerText = "haus";
        QTest::newRow("seller word") << o << QStringList{"101"};
        o = FilterOptions();
        // At least 97.5 keeps 101 at 100; 102's 97,2 falls short, and 103's "-" fails because it
        // shows no percent.
        o.feedback = {true, "97.5"};
        QTest::newRow("least feedback; none shown fails") << o << QStringList{"101"};
        // The least value is inclusive: 97,2, written with a decimal comma, now keeps 102 as well.
        o.feedback = {true, "97,2"};
        QTest::newRow("least feedback, comma") << o << QStringList{"101", "102"};
        o = FilterOptions();
        // 101's "15.200" is read with a dot for thousands as 15200; 102's 88 is under 100, and 103
        // shows none.
        o.feedbackCount = {true, "100"};
        QTest::newRow("least ratings") << o << QStringList{"101"};
        o = FilterOptions();
        o.offerAccepted = true;
        QTest::newRow("offer accepted") << o << QStringList{"102"};
        o = FilterOptions();
        o.freeDelivery = true;
        // Free delivery is recognised in English for 101 and in German for 103.
        QTest::newRow("free delivery, two languages") << o << QStringList{"101", "103"};
        o.conditionChecked = true;
        o.conditionClass = ConditionClass::New;
        // The free-delivery and New rows are still set, so the price row under 100 drops 101 at
        // 1234.56 and leaves 103.
        o.price = Number(FilterComparison::Less, "EUR 100");
        QTest::newRow("rows together") << o << QStringList{"103"};
    }
    void rows() {
        QFETCH(FilterOptions, options);
        QFETCH(QStringList, kept);
        Grid table, undo, work;
        FillMarket(table, Lamps());
        StatusPanels status(HotPanelCount);
        ScriptedDialogs dialogs;
        const FilterOutcome outcome =
            ExecuteFilter(table, undo, work, status, options, dialogs, Now);
        // Any dialog text is printed in the failure message.
        QVERIFY2(dialogs.texts().isEmpty(), qPrintable(dialogs.texts().join("\n")));
        QCOMPARE(outcome, FilterOutcome::Filtered);
        QCOMPARE(Items(table), kept);
        // The filter keeps every column, the six market ones included.
        QCOMPARE(table.cols(), HotHeaders(ListingKind::Current).size() + 6);
    }

    // A table that is not a hot items table is refused with one message and
    // left as it was; so is a market row on a table without its column.
    void refusedTables_data() {
        // Each row is a table given as captions then data; the run has only the condition row
        // checked.
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("message");
        FilterOptions unused;
        const QString notHot = NotAHotItemsTableText();
        QTest::newRow("word counts")
            << QList<QStringList>{{"Word", "Count", "Bids", "Hits"}, {"lamp", "3", "5", "0"}}
            << notHot;
        QTest::newRow("hit counts")
            << QList<QStringList>{{"Hits", "Bids", "Item #", "Price", "BIN Price", "Shipping",
                                   "Time", "Item Title"},
                                  {"5", "1", "101", "$5.00", "-", "Free", "1d", "Lamp"}}
            << notHot;
        // Current captions cut before the six market columns; the condition row needs a column
        // this table lacks.
        QTest::newRow("condition on a table saved before it")
            << QList<QStringList>{HotHeaders(ListingKind::Current)
                                      .mid(0, CurrentHotColumnCount - 6),
                                  {"1", "101", "$5.00", "-", "Free", "1d", "Lamp", "-", "-"}}
            << NoHotColumnText(ConditionCaption);
    }
    void refusedTables() {
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, message);
        Grid table, undo, work;
        // setTable takes the column count from the captions row.
        table.setTable(int(rows.first().size()), rows);
        StatusPanels status(HotPanelCount);
        ScriptedDialogs dialogs;
        FilterOptions options;
        options.conditionChecked = true;
        QCOMPARE(ExecuteFilter(table, undo, work, status, options, dialogs, Now),
                 FilterOutcome::BadInput);
        QCOMPARE(dialogs.texts(), QStringList{message});
        // allRows equal to the input shows the refused table was not changed.
        QCOMPARE(table.allRows(), rows);
    }

    // A Sold row on a current table saved before the column existed says so.
    void soldOnAnOlderCurrentTable() {
        Grid table, undo, work;
        // Only the first seven current captions, so this current-listings table has no Sold
        // column.
        table.setTable(7, {HotHeaders(ListingKind::Current).mid(0, 7),
                           {"1", "101", "$5.00", "-", "Free", "1d", "Lamp"}});
        StatusPanels status(HotPanelCount);
        ScriptedDialogs dialogs;
        FilterOptions options;
        options.sold = Number(FilterComparison::Greater, "1");
        QCOMPARE(ExecuteFilter(table, undo, work, status, options, dialogs, Now),
                 FilterOutcome::BadInput);
        QCOMPARE(dialogs.texts(), QStringList{NoHotColumnText(SoldCaption)});
    }

    void marketValuesChecked_data() {
        QTest::addColumn<FilterOptions>("options");
        QTest::addColumn<QString>("message");
        FilterOptions o;
        o.feedback = {true, "101"};
        QTest::newRow("percent above 100")
            << o
            << "Oops, you entered an invalid entry for Feedback.\r\nPlease enter the least "
               "percent of positive feedback, for example: 98.5.";
        o = FilterOptions();
        // Ratings are counted, so 1.5 is refused.
        o.feedbackCount = {true, "1.5"};
        QTest::newRow("ratings not whole")
            << o
            << "Oops, you entered an invalid entry for Feedback count.\r\nPlease enter the "
               "least number of ratings, for example: 100.";
        o = FilterOptions();
        o.sellerChecked = true;
        // Blanks alone give no seller word.
        o.sellerText = "  ";
        QTest::newRow("no seller word")
            << o << "Please enter at least one word of the seller's name.";
        o = FilterOptions();
        o.freeDelivery = true;
        // An empty message means the options pass: free delivery counts as a checked row by
        // itself, so the nothing-checked message does not appear.
        QTest::newRow("a market row alone is a row") << o << QString();
    }
    void marketValuesChecked() {
        QFETCH(FilterOptions, options);
        QFETCH(QString, message);
        QCOMPARE(ValidateFilterOptions(options), message);
    }
};

QTEST_GUILESS_MAIN(TestMarketFilter)
#include "test_market_filter.moc"
