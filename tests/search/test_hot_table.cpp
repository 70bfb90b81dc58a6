/*
 * Unit tests for the hot-items table. SetHotGrid lays out the captions for a listing kind and
 * clears the status panels. AddHotRow and HotRowAdder decide which listings enter a Grid, refusing
 * markup in the time, item numbers that are not digits, too few bids, repeated items and, on
 * request, unsold listings. HotGridDrawCell writes the row count into the panels, and the raw
 * comparer and sort keys order each column. Each table test starts from SetHotGrid, which leaves a
 * caption row and one blank data row; the last cases save and load tables of seven, nine and
 * today's column counts through the table-file functions.
 */
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/market_columns.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "tables/table_files.h"
#include "tables/table_formats.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Builds a listing with fixed price, BIN and shipping cells and a title link that embeds the item
// number, so rows differ only in bids, item and time. The other fields keep HotListing's defaults,
// which soldOnlySkipsUnsold shows count as sold.
HotListing Listing(const QString &bids, const QString &item, const QString &time = "-") {
    HotListing listing;
    listing.bids = bids;
    listing.item = item;
    listing.price = "$1.00";
    listing.bin = "-";
    listing.ship = "-";
    listing.time = time;
    // The item number appears in both the address and the link text, so every listing's title cell
    // is distinct.
    listing.titleLink = "<a href=\"http://www.ebay.com/itm/" + item + "\">Lamp " + item + "</a>";
    return listing;
}

// The Items panel text once one data row is filled: the count is wrapped in red font markup,
// unlike the plain "Hot Items: 0" of an empty table (see drawCellPanels).
const QString RedOne = "Hot Items: <font color=\"#FF0000\">1</font>";
} // namespace

// QtTest runs each private slot as a test; a slot ending in _data fills the rows that QFETCH reads
// in the slot of the same name without that suffix.
class TestHotTable : public QObject {
    Q_OBJECT
private slots:
    void setHotGridHeaders_data();
    void setHotGridHeaders();
    void setHotGridEmptiesTableAndPanels();
    void allDigits_data();
    void allDigits();
    void addHotRowRule_data();
    void addHotRowRule();
    void firstRowFillsRowOneThenAppends();
    void duplicateKeepsFirstAppearance();
    void soldOnlySkipsUnsold();
    void adderMatchesAddHotRow();
    void adderNoticesTableChanges();
    void drawCellPanels();
    void rawCompare_data();
    void rawCompare();
    void sortsCompletedPricesIgnoringColours();
    void sortsDemandAsNumbers_data();
    void sortsDemandAsNumbers();
    void demandThroughTableFiles_data();
    void demandThroughTableFiles();
    void sevenColumnFilesLoadAsBefore_data();
    void sevenColumnFilesLoadAsBefore();
    void nineColumnFileLoadsIntoWiderTable_data();
    void nineColumnFileLoadsIntoWiderTable();
    void hotColumnCounts_data();
    void hotColumnCounts();
};

// Completed tables say BIN and Ended where current tables say BIN Price and Time, and only current
// tables carry the Sold and Watchers columns; an empty demand list means the caption row has
// neither.
void TestHotTable::setHotGridHeaders_data() {
    QTest::addColumn<ListingKind>("kind");
    QTest::addColumn<QString>("bin");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("demand");
    QTest::newRow("completed") << ListingKind::Completed << "BIN"
                               << "Ended" << QStringList();
    QTest::newRow("current") << ListingKind::Current << "BIN Price"
                             << "Time" << QStringList{"Sold", "Watchers"};
}

void TestHotTable::setHotGridHeaders() {
    QFETCH(ListingKind, kind);
    QFETCH(QString, bin);
    QFETCH(QString, time);
    QFETCH(QStringList, demand);
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, kind);
    // Seven shared captions, then the demand captions when present, then six market captions: 7 +
    // 0 + 6 = 13 columns for Completed and 7 + 2 + 6 = 15 for Current.
    const QStringList captions =
        QStringList{"Bids", "Item #", "Price", bin, "Shipping", time, "Item Title"} + demand +
        QStringList{"Condition", "Seller", "Feedback", "Feedback Count", "Location", "Offer"};
    QCOMPARE(table.row(0), captions);
    QCOMPARE(table.cols(), int(captions.size()));
    // A listing of the kind fills a row of the table exactly.
    HotListing listing = Listing("2", "555");
    listing.kind = kind;
    // cells() follows the listing's kind, giving one string per column of the matching header: 13
    // for Completed, 15 for Current.
    QCOMPARE(listing.cells().size(), captions.size());
    // HotColumnOf finds a column by its caption and gives -1 when the caption is absent, so on a
    // completed table both demand columns are -1, while on a current one they sit at ColSold and
    // ColWatchers.
    QCOMPARE(HotColumnOf(table, "Sold"), demand.isEmpty() ? -1 : int(ColSold));
    QCOMPARE(HotColumnOf(table, "Watchers"), demand.isEmpty() ? -1 : int(ColWatchers));
    // The title keeps one index in both kinds, because the seven shared captions always come first
    // in the caption list above.
    QCOMPARE(HotTitleColumn(table), int(ColTitle));
}

// Calling SetHotGrid again with another kind must drop earlier rows, resize to the new column
// count and blank every status panel.
void TestHotTable::setHotGridEmptiesTableAndPanels() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    // One data row and text in every panel give the reset below something to clear.
    QVERIFY(AddHotRow(table, Listing("3", "123"), 0));
    for (int panel = 0; panel < HotPanelCount; ++panel)
        status.setText(panel, "busy");

    SetHotGrid(table, status, ListingKind::Completed);
    QCOMPARE(table.cols(), int(CompletedHotColumnCount));
    // After a reset the grid still has two rows, the caption row and one blank data row, and
    // hasData() reports that blank row as no data. AddHotRow fills that row first (see
    // firstRowFillsRowOneThenAppends).
    QCOMPARE(table.rows(), 2);
    QVERIFY(!table.hasData());
    QCOMPARE(table.row(1), QStringList(CompletedHotColumnCount, QString()));
    for (int panel = 0; panel < HotPanelCount; ++panel)
        QCOMPARE(status.text(panel), QString());
}

// AllDigits trims blanks and tabs at either end and then needs at least one character, all ASCII
// digits. A blank inside, a sign, a letter, a non-ASCII digit, empty text or blanks alone all
// fail.
void TestHotTable::allDigits_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");
    QTest::newRow("digits") << "12345" << true;
    QTest::newRow("trailing blank") << "12345 " << true;
    QTest::newRow("leading tab") << "\t12345" << true;
    QTest::newRow("inner blank") << "12 34" << false;
    QTest::newRow("letter") << "12a45" << false;
    QTest::newRow("sign") << "-1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("arabic-indic digit") << QString::fromUtf8("12\u0663") << false;
}

void TestHotTable::allDigits() {
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(AllDigits(text), expected);
}

// Each row gives bids, item, time and minimum bids, and whether AddHotRow keeps the listing. The
// time must hold no '<' or '>', the item must pass AllDigits, and the bids must convert to a
// number no smaller than the minimum.
void TestHotTable::addHotRowRule_data() {
    QTest::addColumn<QString>("bids");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("time");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("added");
    QTest::newRow("plain") << "5"
                           << "123"
                           << "2d 5h" << 5 << true;
    QTest::newRow("time with <") << "5"
                                 << "123"
                                 << "<span>" << 0 << false;
    QTest::newRow("time with >") << "5"
                                 << "123"
                                 << "a>b" << 0 << false;
    QTest::newRow("item not digits") << "5"
                                     << "12a"
                                     << "-" << 0 << false;
    QTest::newRow("item empty") << "5"
                                << ""
                                << "-" << 0 << false;
    QTest::newRow("bids below minimum") << "4"
                                        << "123"
                                        << "-" << 5 << false;
    QTest::newRow("bids markup") << "<li class=\"lvformat"
                                 << "123"
                                 << "-" << 0 << false;
    QTest::newRow("bids empty") << ""
                                << "123"
                                << "-" << 0 << false;
    // Unlike AllDigits, the bid conversion refuses a trailing blank, while the next row shows that
    // it takes a leading one.
    QTest::newRow("bids trailing blank") << "5 "
                                         << "123"
                                         << "-" << 0 << false;
    QTest::newRow("bids leading blank") << " 5"
                                        << "123"
                                        << "-" << 5 << true;
    // "$10" is read as hexadecimal, so it is sixteen and just meets a minimum of 16.
    QTest::newRow("bids hexadecimal") << "$10"
                                      << "123"
                                      << "-" << 16 << true;
    // 2147483648 is one past the largest 32-bit signed int, so the conversion fails and the
    // listing is refused even with a minimum of 0.
    QTest::newRow("bids beyond 32 bits") << "2147483648"
                                         << "123"
                                         << "-" << 0 << false;
}

// The table keeps two rows either way: an accepted listing fills the blank row 1 rather than
// appending, and a refused one leaves it blank, which hasData() tells apart.
void TestHotTable::addHotRowRule() {
    QFETCH(QString, bids);
    QFETCH(QString, item);
    QFETCH(QString, time);
    QFETCH(int, minimum);
    QFETCH(bool, added);
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    QCOMPARE(AddHotRow(table, Listing(bids, item, time), minimum), added);
    QCOMPARE(table.hasData(), added);
    QCOMPARE(table.rows(), 2);
}

void TestHotTable::firstRowFillsRowOneThenAppends() {
    Grid table;
    // QAbstractItemModelTester checks the Grid's model signals against its contents throughout the
    // adds below and fails the test on any inconsistency.
    QAbstractItemModelTester tester(&table);
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    const HotListing first = Listing("1", "111");
    // The first accepted listing overwrites the blank row 1, so the count stays 2; the second
    // listing appends as row 2.
    QVERIFY(AddHotRow(table, first, 0));
    QCOMPARE(table.rows(), 2);
    QCOMPARE(table.row(1), first.cells());
    // With one filled data row, HotGridDrawCell shows the count 1 in red in the Items panel.
    HotGridDrawCell(table, status);
    QCOMPARE(status.text(HotPanelItems), RedOne);

    QVERIFY(AddHotRow(table, Listing("2", "222"), 0));
    QCOMPARE(table.rows(), 3);
    QCOMPARE(table.cell(ColItem, 2), QString("222"));
}

// Repeats are detected by item number alone. The second listing has the same number but different
// bids and price, so it is refused, and row 1 keeps the first listing's cells.
void TestHotTable::duplicateKeepsFirstAppearance() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    HotListing pageOne = Listing("3", "777");
    HotListing pageTwo = Listing("9", "777");
    pageTwo.price = "$99.00";
    QVERIFY(AddHotRow(table, pageOne, 0));
    QVERIFY(!AddHotRow(table, pageTwo, 0));
    QCOMPARE(table.rows(), 2);
    QCOMPARE(table.row(1), pageOne.cells());
}

// The fourth AddHotRow argument keeps only sold listings. An unsold listing is refused with it set
// and accepted without it, and a listing left at the default sold state passes with it set.
void TestHotTable::soldOnlySkipsUnsold() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Completed);
    HotListing unsold = Listing("3", "100");
    unsold.sold = false;
    QVERIFY(!AddHotRow(table, unsold, 0, true));
    QVERIFY(AddHotRow(table, unsold, 0, false));
    HotListing sold = Listing("3", "200");
    QVERIFY(AddHotRow(table, sold, 0, true));
}

void TestHotTable::adderMatchesAddHotRow() {
    // The same stream of listings through both: same table.
    QList<HotListing> stream;
    // The patterns cover every refusal. Bids i % 7 fall below the minimum of 2 at 0 and 1, items
    // 1000 + i % 23 repeat so i and i + 23 collide, every i divisible by 3 is unsold, and every i
    // divisible by 11 has markup in its time. For example, i = 2 gives bids 2, item 1002, sold,
    // clean time: kept; i = 25 gives bids 4, item 1002 again: refused as a repeat.
    for (int i = 0; i < 60; ++i) {
        HotListing listing = Listing(QString::number(i % 7), QString::number(1000 + i % 23));
        listing.sold = i % 3 != 0;
        if (i % 11 == 0)
            listing.time = "<b>";
        stream.append(listing);
    }
    Grid viaRule;
    Grid viaAdder;
    StatusPanels status(HotPanelCount);
    SetHotGrid(viaRule, status, ListingKind::Completed);
    SetHotGrid(viaAdder, status, ListingKind::Completed);
    // Minimum 2 and sold-only on, the same arguments that AddHotRow receives below.
    HotRowAdder adder(viaAdder, 2, true);
    QSignalSpy inserted(&viaAdder, &Grid::rowsInserted);
    // Each add must give the same verdict as AddHotRow; the adder holds accepted rows until flush,
    // so the table sees a whole page at once.
    for (const HotListing &listing : stream)
        QCOMPARE(adder.add(listing), AddHotRow(viaRule, listing, 2, true));
    adder.flush();
    // A page of rows reaches the view in one insertion.
    QCOMPARE(inserted.count(), 1);
    // After the flush both tables must match row by row, caption row included.
    QCOMPARE(viaAdder.rows(), viaRule.rows());
    for (int row = 0; row < viaRule.rows(); ++row)
        QCOMPARE(viaAdder.row(row), viaRule.row(row));
}

// The adder's repeat check covers rows it still holds as well as rows already in the table, and it
// follows rows removed from the table after a flush.
void TestHotTable::adderNoticesTableChanges() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    // Minimum bids 0 and no sold-only argument.
    HotRowAdder adder(table, 0);
    QVERIFY(adder.add(Listing("1", "111")));
    QVERIFY(adder.add(Listing("1", "222")));
    QVERIFY2(!adder.add(Listing("1", "111")), "a held row counts as in the table");
    adder.flush();
    // Removes the data row of item 111 while the row of 222 stays, so 111 may be added again and
    // 222 may not.
    table.removeDataRows(1, 1); // row of 111 gone
    QVERIFY(adder.add(Listing("1", "111")));
    QVERIFY(!adder.add(Listing("1", "222")));
}

// On an empty table HotGridDrawCell writes a plain zero and clears the Page, Time and Pages
// panels. Once rows exist it writes the count in red and leaves the Page panel's text alone.
void TestHotTable::drawCellPanels() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    status.setText(HotPanelPage, "Processing Page 1 of 3");
    status.setText(HotPanelTime, "Estimated Time Left: 4 secs");
    status.setText(HotPanelPages, "Total Pages Found: 3");
    HotGridDrawCell(table, status);
    QCOMPARE(status.text(HotPanelItems), QString("Hot Items: 0"));
    QCOMPARE(status.text(HotPanelPage), QString());
    QCOMPARE(status.text(HotPanelTime), QString());
    QCOMPARE(status.text(HotPanelPages), QString());

    // Both listings have distinct digit items, clean times and no minimum, so both are added, as
    // the count of 2 below confirms.
    AddHotRow(table, Listing("1", "1"), 0);
    AddHotRow(table, Listing("1", "2"), 0);
    status.setText(HotPanelPage, "Processing Page 2 of 3");
    HotGridDrawCell(table, status);
    QCOMPARE(status.text(HotPanelItems), QString("Hot Items: <font color=\"#FF0000\">2</font>"));
    QCOMPARE(status.text(HotPanelPage), QString("Processing Page 2 of 3"));
}

// Each row gives a column, two raw cell texts and the sign HotGridRawCompare must return: -1 when
// the first orders before the second, 0 when they are equal, 1 when it orders after.
void TestHotTable::rawCompare_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("expected");
    QTest::newRow("bids by number") << int(ColBids) << "10"
                                    << "9" << 1;
    QTest::newRow("price with sign") << int(ColPrice) << "$1,234.50"
                                     << "$99.00" << 1;
    // A dash, the cell of a missing value, orders before any number; the Sold rows show this holds
    // even against zero.
    QTest::newRow("dash before numbers") << int(ColPrice) << "-"
                                         << "$0.50" << -1;
    QTest::newRow("not given before numbers") << int(ColTime) << "not given"
                                              << "2" << -1;
    // Titles compare by their visible text, not by the link markup. By address z would follow a,
    // but Apple still precedes Banana, and equal text behind different links compares equal.
    QTest::newRow("title without link markup") << int(ColTitle) << "<a href=\"http://z\">Apple</a>"
                                               << "<a href=\"http://a\">Banana</a>" << -1;
    QTest::newRow("title equal text") << int(ColTitle) << "<a href=\"1\">Lamp</a>"
                                      << "<a href=\"2\">Lamp</a>" << 0;
    // Sold compares as a number, so 9 is below 1234 although the text "9" sorts after "1234".
    QTest::newRow("sold by number, not text") << int(ColSold) << "9"
                                              << "1234" << -1;
    QTest::newRow("sold dash before zero") << int(ColSold) << "-"
                                           << "0" << -1;
    QTest::newRow("watchers by number") << int(ColWatchers) << "56"
                                        << "8" << 1;
    QTest::newRow("watchers dashes equal") << int(ColWatchers) << "-"
                                           << "-" << 0;
    // The market columns: words by their text, feedback by number.
    const int condition = ColWatchers + 1;
    QTest::newRow("condition by text") << condition << "Pre-Owned"
                                       << "Brand New" << 1;
    // Seller compares as text, so "9seller" follows "10seller" because '9' follows '1'.
    QTest::newRow("seller by text, not number") << condition + 1 << "9seller"
                                                << "10seller" << 1;
    // Feedback compares as a number: 99.8 is below 100.
    QTest::newRow("feedback by number") << condition + 2 << "99.8"
                                        << "100" << -1;
    QTest::newRow("feedback count by number") << condition + 3 << "82400"
                                              << "9" << 1;
    QTest::newRow("location by text") << condition + 4 << "Japon"
                                      << "France" << 1;
    QTest::newRow("offer by text") << condition + 5 << "Offer accepted"
                                   << "Best Offer" << 1;
    // Every site's prices by amount, not by text.
    QTest::newRow("German prices") << int(ColPrice) << "EUR 1.234,56"
                                   << "EUR 99,00" << 1;
    // No-break spaces group thousands here, so 1 234,56 exceeds 150,00.
    QTest::newRow("French prices, no-break blanks")
        << int(ColPrice) << QString::fromUtf8("1\u00a0234,56\u00a0€")
        << QString::fromUtf8("150,00\u00a0€") << 1;
    // A price range compares by its low end: 20,00 against 99,00 gives -1.
    QTest::newRow("German range by its low end") << int(ColPrice) << "EUR 20,00 bis EUR 35,00"
                                                 << "EUR 99,00" << -1;
    QTest::newRow("Polish prices")
        << int(ColPrice) << QString::fromUtf8("1 299,00 zł") << QString::fromUtf8("12,50 zł") << 1;
    // An apostrophe groups thousands here: 9.90 against 1 100.00 gives -1.
    QTest::newRow("Swiss prices") << int(ColPrice) << "CHF 9.90"
                                  << "CHF 1'100.00" << -1;
    QTest::newRow("Hong Kong prices") << int(ColPrice) << "HK$ 1,234.00"
                                      << "HK$ 999.00" << 1;
    // End dates of every language by their time.
    QTest::newRow("German end dates across months") << int(ColTime) << "1. Dez. 10:00"
                                                    << "30. Nov. 23:00" << 1;
    // With years given, the January date of the later year follows the December date.
    QTest::newRow("French end dates across years")
        << int(ColTime) << "2 janv. 2027 10:00" << QString::fromUtf8("15 déc. 2026 10:00") << 1;
    // On the same day, 9:05 orders before 14:30.
    QTest::newRow("Italian end dates in one day") << int(ColTime) << "15 dic, 9:05"
                                                  << "15 dic, 14:30" << -1;
    QTest::newRow("Spanish end dates") << int(ColTime) << "3 ene 2027 08:00"
                                       << "28 dic 2026 08:00" << 1;
}

void TestHotTable::rawCompare() {
    QFETCH(int, column);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, expected);
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    // The comparer runs on a current table. The sort keys built for that table must then order the
    // same pair identically, so sorting by keys and comparing directly agree.
    QCOMPARE(HotGridRawCompare(table, column, first, second), expected);
    // The sort keys order the two cells as the comparer does.
    const Grid::SortKeyMaker keys = HotGridSortKeys(table);
    QCOMPARE(CompareSortKeys(keys(column, first), keys(column, second)), expected);
}

// Completed prices carry green or red font markup; the sort must order the amounts inside it and
// put "-" first.
void TestHotTable::sortsCompletedPricesIgnoringColours() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Completed);
    table.setSortKeyMaker(HotGridSortKeys(table));
    const QStringList prices = {"<font color=\"#006600\">$20.00</font>", "-",
                                "<font color=\"#FF0000\">$3.50</font>",
                                "<font color=\"#006600\">$100.00</font>"};
    for (int i = 0; i < prices.size(); ++i) {
        HotListing listing = Listing("1", QString::number(i + 1));
        listing.price = prices[i];
        QVERIFY(AddHotRow(table, listing, 0));
    }
    table.sortByColumn(ColPrice, Qt::AscendingOrder);
    // Ascending by price gives "-" (item 2), $3.50 (item 3), $20.00 (item 1) and $100.00 (item 4);
    // mid(1) skips the caption row.
    QCOMPARE(table.column(ColItem).mid(1), QStringList({"2", "3", "1", "4"}));
}

void TestHotTable::sortsDemandAsNumbers_data() {
    QTest::addColumn<int>("column");
    QTest::newRow("sold") << int(ColSold);
    QTest::newRow("watchers") << int(ColWatchers);
}

// "-" (the card showed none) stands before every number going up and after
// every number going down.
void TestHotTable::sortsDemandAsNumbers() {
    QFETCH(int, column);
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    table.setSortKeyMaker(HotGridSortKeys(table));
    const QStringList counts = {"1234", "-", "56", "8", "-", "0"};
    for (int i = 0; i < counts.size(); ++i) {
        HotListing listing = Listing("1", QString::number(i + 1));
        (column == ColSold ? listing.quantitySold : listing.watchers) = counts[i];
        QVERIFY(AddHotRow(table, listing, 0));
    }
    table.sortByColumn(column, Qt::AscendingOrder);
    // Both dashes lead going up and trail going down, while the numbers order numerically: 0, 8,
    // 56, 1234.
    QCOMPARE(table.column(column).mid(1), QStringList({"-", "-", "0", "8", "56", "1234"}));
    table.sortByColumn(column, Qt::DescendingOrder);
    QCOMPARE(table.column(column).mid(1), QStringList({"1234", "56", "8", "0", "-", "-"}));
}

// The same current table goes through grd, csv and HTML files.
void TestHotTable::demandThroughTableFiles_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("grd") << int(TableFileType::Grd);
    QTest::newRow("csv") << int(TableFileType::Csv);
    QTest::newRow("html") << int(TableFileType::Html);
}

// A current-listings table keeps its Sold and Watchers columns through every
// table file; the files that load come back as the same nine columns.
void TestHotTable::demandThroughTableFiles() {
    QFETCH(int, type);
    const auto fileType = TableFileType(type);
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    HotListing first = Listing("0", "501");
    first.quantitySold = "1234";
    first.watchers = "-";
    HotListing second = Listing("2", "502");
    second.watchers = "56";
    QVERIFY(AddHotRow(table, first, 0));
    QVERIFY(AddHotRow(table, second, 0));

    // QTemporaryDir removes the directory and the saved file when it goes out of scope at the end
    // of the test.
    QTemporaryDir dir;
    const QString path = dir.filePath("hot." + TableFileTypeText(fileType));
    ScriptedDialogs dialogs;
    // The save must end as Done; the dialogs record any message, checked after the load below.
    QCOMPARE(SaveTable(table, path, fileType, TableFileAction::Save, dialogs, {}),
             TableFileOutcome::Done);
    // HTML files are not loaded back. They are checked by their text: the demand captions and
    // cells, including the "-" of the missing watcher count, must appear as table cells.
    if (fileType == TableFileType::Html) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString html = DecodeText(file.readAll()).text;
        for (const QString cell :
             {">Sold</td>", ">Watchers</td>", "<td>1234</td>", "<td>56</td>", "<td>-</td>"})
            QVERIFY2(html.contains(cell), qPrintable(cell));
        return;
    }
    Grid loaded;
    QCOMPARE(LoadTable(loaded, path, fileType, dialogs), TableFileOutcome::Done);
    // A loaded grd or csv file returns the current table's 15 columns and every row unchanged,
    // with the Sold caption at ColSold.
    QCOMPARE(loaded.cols(), int(CurrentHotColumnCount));
    QCOMPARE(loaded.allRows(), table.allRows());
    QCOMPARE(HotColumnOf(loaded, "Sold"), int(ColSold));
    QCOMPARE(loaded.cell(ColSold, 1), QString("1234"));
    QCOMPARE(loaded.cell(ColWatchers, 2), QString("56"));
    // Neither the save nor the load may show a dialog message.
    QVERIFY(dialogs.messages.isEmpty());
}

void TestHotTable::sevenColumnFilesLoadAsBefore_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("grd") << int(TableFileType::Grd);
    QTest::newRow("csv") << int(TableFileType::Csv);
}

// A table saved before the demand columns existed loads with its seven
// columns and no Sold or Watchers column.
void TestHotTable::sevenColumnFilesLoadAsBefore() {
    QFETCH(int, type);
    const auto fileType = TableFileType(type);
    const QList<QStringList> rows = {
        {"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time", "Item Title"},
        {"3", "601", "$5.00", "-", "Free shipping", "2d 5h", "<a href=\"x\">Lamp</a>"}};
    QTemporaryDir dir;
    const QString path = dir.filePath("old." + TableFileTypeText(fileType));
    // WriteTableFile returns an empty string on success; the rows are written directly to mimic a
    // file from before the demand columns.
    QVERIFY(
        WriteTableFile(path, TableContent{7, rows, {}}, fileType, TableFileAction::Save).isEmpty());
    Grid loaded;
    ScriptedDialogs dialogs;
    QCOMPARE(LoadTable(loaded, path, fileType, dialogs), TableFileOutcome::Done);
    // The rows load unchanged in seven columns; the demand captions are not found, and the title
    // stays at ColTitle.
    QCOMPARE(loaded.allRows(), rows);
    QCOMPARE(HotColumnOf(loaded, "Sold"), -1);
    QCOMPARE(HotColumnOf(loaded, "Watchers"), -1);
    QCOMPARE(HotTitleColumn(loaded), int(ColTitle));
}

void TestHotTable::nineColumnFileLoadsIntoWiderTable_data() {
    QTest::addColumn<int>("type");
    QTest::newRow("grd") << int(TableFileType::Grd);
    QTest::newRow("csv") << int(TableFileType::Csv);
}

// A table saved with Sold and Watchers but before the market columns loads
// into the table of today's shape with its nine columns: every column is
// found by its caption, the market columns are missing, not empty.
void TestHotTable::nineColumnFileLoadsIntoWiderTable() {
    QFETCH(int, type);
    const auto fileType = TableFileType(type);
    const QList<QStringList> rows = {
        {"Bids", "Item #", "Price", "BIN Price", "Shipping", "Time", "Item Title", "Sold",
         "Watchers"},
        {"3", "601", "$5.00", "-", "Free shipping", "2d 5h", "<a href=\"x\">Lamp</a>", "12", "40"}};
    QTemporaryDir dir;
    const QString path = dir.filePath("nine." + TableFileTypeText(fileType));
    QVERIFY(
        WriteTableFile(path, TableContent{9, rows, {}}, fileType, TableFileAction::Save).isEmpty());
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    // The table holds a row of today's shape before the load, so the load must replace both the
    // rows and the column count.
    HotListing listing = Listing("2", "555");
    listing.condition = "Pre-Owned";
    QVERIFY(AddHotRow(table, listing, 0));
    QCOMPARE(table.cols(), int(CurrentHotColumnCount));
    ScriptedDialogs dialogs;
    QCOMPARE(LoadTable(table, path, fileType, dialogs), TableFileOutcome::Done);
    // After the load the table holds exactly the file's rows in its nine columns.
    QCOMPARE(table.allRows(), rows);
    QCOMPARE(table.cell(HotColumnOf(table, "Watchers"), 1), QString("40"));
    QCOMPARE(HotTitleColumn(table), int(ColTitle));
    for (const QString &caption : MarketCaptions())
        QCOMPARE(HotColumnOf(table, caption), -1);
    // Nine columns still count as a hot-table shape.
    QVERIFY(IsHotColumnCount(table.cols()));
    // Sorting keeps working on the older shape.
    table.setSortKeyMaker(HotGridSortKeys(table));
    // With a single data row, sorting on Sold must leave it in place, which shows the sort keys
    // accept a table without the market columns.
    table.sortByColumn(ColSold, Qt::AscendingOrder);
    QCOMPARE(table.row(1), rows[1]);
}

// In these rows IsHotColumnCount accepts the shapes of 7, 9, 13 and 15 columns and refuses 8, 10
// and 14.
void TestHotTable::hotColumnCounts_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("hotShape");
    QTest::newRow("seven shared") << 7 << true;
    QTest::newRow("with Sold and Watchers") << 9 << true;
    QTest::newRow("completed with market columns") << int(CompletedHotColumnCount) << true;
    QTest::newRow("current with market columns") << int(CurrentHotColumnCount) << true;
    QTest::newRow("hit counts of seven") << 8 << false;
    QTest::newRow("ten") << 10 << false;
    QTest::newRow("fourteen") << 14 << false;
}

void TestHotTable::hotColumnCounts() {
    QFETCH(int, columns);
    QFETCH(bool, hotShape);
    QCOMPARE(IsHotColumnCount(columns), hotShape);
}

// QTEST_GUILESS_MAIN runs the test object under a QCoreApplication; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestHotTable)
#include "test_hot_table.moc"
