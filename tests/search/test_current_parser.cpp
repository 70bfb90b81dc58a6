/*
 * Checks the current-listings parser against saved search pages in the list, new-table and
 * old-table layouts, and against small inline pages. Each page is loaded with SearchFixture and
 * passed through FoldedPage before ReadCurrentListings, ForEachCurrentListing,
 * ParseCurrentListingsPage or ReadItemTotal reads it. Field rows compare a listing's leading cells
 * in display order: bids, item number, price, a second price or Buy It Now text, shipping, end
 * time, the title link and two more columns, followed by the market columns. The grid tests call
 * SetHotGrid before parsing so the grid has the current-listing columns. The last tests check how
 * millisecond times become local date text.
 */
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "parser_test_support.h"
#include "search/current_listings_parser.h"
#include "search/result_totals.h"
#include "tables/grid.h"

#include <QtTest>

// Qt Test runs each private slot as a test. A slot named X_data fills the rows that QFETCH reads
// in slot X, and X runs once for each row.
class TestCurrentParser : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void listingCounts_data();
    void listingCounts();
    void blocksWithoutListingStillCount();
    void pageIntoTable();
    void minimumBidsFilters();
    void firstPageTotals_data();
    void firstPageTotals();
    void regionKeepsDecodedLetters();
    void regionCutWithoutMarkers();
    void regionCutIdsInTitles_data();
    void regionCutIdsInTitles();
    void unixMillisToLocal();
    void midnightShowsDateOnly();
    void localDateFormat_data();
    void localDateFormat();
};

// Each row names a fixture, an index into what ReadCurrentListings returns, and the expected
// leading cells. The index counts only blocks that give a listing, so it is not a position in the
// page markup. For example, blocksWithoutListingStillCount shows two of the new table's five
// blocks give none.
void TestCurrentParser::fields_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("cells");

    // Row 0's timeMs becomes local date text in the German form the other tests expect. It is the
    // same instant that unixMillisToLocal checks.
    const QString list = "current_list_layout.html";
    QTest::newRow("list: click-this-link title, 12 bids, timeMs")
        << list << 0
        << QStringList{
               "12",
               "110000000001",
               "$12.50",
               "-",
               "+$4.95 shipping",
               "03.06.2016 14:22:10",
               Link("https://www.ebay.com/itm/Nice-lamp/110000000001?hash=item1", "Nice lamp"),
               "-",
               "-"};
    // A timeMs of 0 is the epoch at midnight, so only the date 01.01.1970 shows, as
    // midnightShowsDateOnly requires.
    QTest::newRow("list: two prc, escaped apostrophe, 1 bid, timeMs 0")
        << list << 1
        << QStringList{
               "1",
               "110000000002",
               "$3.00",
               "$9.00",
               "Free shipping",
               "01.01.1970",
               Link("https://www.ebay.com/itm/Toms-lamp/110000000002", "Toms lamp 1/ 2 size- M"),
               "-",
               "-"};
    // A Buy It Now format listing reads 0 bids. With no usable timeMs and no tme element, the end
    // time is left as '-'.
    QTest::newRow("list: Buy It Now format, bad timeMs, no tme")
        << list << 2
        << QStringList{"0",
                       "110000000003",
                       "$25.00",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/Desk-lamp/110000000003", "Desk lamp"),
                       "-",
                       "-"};
    // The end-time cell keeps the tme element's text as written ('29-Oct 01-53'); only timeMs
    // values are reformatted.
    QTest::newRow("list: 2014 lvformat bids class, tme text")
        << list << 3
        << QStringList{"3",
                       "110000000004",
                       "$40.00",
                       "-",
                       "-",
                       "29-Oct 01-53",
                       Link("https://www.ebay.com/itm/Floor-lamp/110000000004", "Floor lamp"),
                       "-",
                       "-"};
    QTest::newRow("list: no format element, 5 bids")
        << list << 4
        << QStringList{"5",
                       "110000000005",
                       "$7.00",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/Wall-lamp/110000000005", "Wall lamp '70s"),
                       "-",
                       "-"};
    QTest::newRow("list: no format element, 1 bid")
        << list << 5
        << QStringList{"0",
                       "110000000006",
                       "$8.00",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/Lava-lamp/110000000006", "Lava lamp"),
                       "-",
                       "-"};
    QTest::newRow("list: timeMs not a number, the tme text not taken instead")
        << list << 6
        << QStringList{"2",
                       "110000000007",
                       "$15.00",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/Oil-lamp/110000000007", "Oil lamp"),
                       "-",
                       "-"};
    // An item number containing a letter still fills the cells here. pageIntoTable shows the same
    // listing is left out when rows go into the grid.
    QTest::newRow("list: no price, letters in item")
        << list << 7
        << QStringList{"4",
                       "11000000000X",
                       "-",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/Odd-lamp/11000000000X", "Odd lamp"),
                       "-",
                       "-"};

    // The titles and addresses here contain words like 'treatment', 'Apartment' and 'Investment',
    // which hold the letters 'tme'. The end time must come only from an element with class tme,
    // whether quoted, among other classes or unquoted. Row 3 shows such words alone give '-'.
    const QString tme = "current_list_tme_markers.html";
    QTest::newRow("list: treatment in address and title, end in the tme element")
        << tme << 0
        << QStringList{"4",
                       "120000000001",
                       "$6.00",
                       "-",
                       "-",
                       "5h 23m",
                       Link("https://www.ebay.com/itm/Hair-treatment-oil/120000000001",
                            "Hair treatment oil"),
                       "-",
                       "-"};
    QTest::newRow("list: tme among other classes")
        << tme << 1
        << QStringList{
               "2",
               "120000000002",
               "$9.00",
               "-",
               "-",
               "1d 2h",
               Link("https://www.ebay.com/itm/Apartment-lamp/120000000002", "Apartment lamp"),
               "-",
               "-"};
    QTest::newRow("list: unquoted class tme")
        << tme << 2
        << QStringList{"7",
                       "120000000003",
                       "$50.00",
                       "-",
                       "-",
                       "12m",
                       Link("https://www.ebay.com/itm/Coins/120000000003", "Investment coins"),
                       "-",
                       "-"};
    QTest::newRow("list: no tme element, treatment in address and title")
        << tme << 3
        << QStringList{
               "1",
               "120000000004",
               "$3.00",
               "-",
               "-",
               "-",
               Link("https://www.ebay.com/itm/Skin-treatment/120000000004", "Skin treatment"),
               "-",
               "-"};

    // Marker words in seller text (addresses, titles, subtitles, picture
    // texts) ahead of the markup: every listing reads the clean first one's
    // fields.
    for (const QString fixture :
         {"current_list_marker_words.html", "current_table_marker_words.html"}) {
        // Each expected row differs only in item number and title, and MarkerWordTitles gives the
        // titles in page order.
        const bool table = fixture.contains("table");
        const QStringList titles = MarkerWordTitles(fixture);
        for (int i = 0; i < titles.size(); ++i) {
            // The item number is built from the index: i = 0 gives 130000000001 in the list
            // fixture and 230000000001 in the table. The single %1 digit fits because
            // listingCounts fixes these fixtures at 9 and 5 listings.
            const QString item = QString(table ? "23000000000%1" : "13000000000%1").arg(i + 1);
            // SlugAddress builds the expected address from title and number. Only the new-table
            // layout's links carry the ?pt=Lamps query.
            const QString link =
                Link(SlugAddress(titles[i], item) + (table ? "?pt=Lamps" : ""), titles[i]);
            QTest::addRow("%s marker words: %s", table ? "new table" : "list",
                          qPrintable(titles[i]))
                << fixture << i
                << (table ? QStringList{"7", item, "$20.00", "Buy It Now", "+$4.00 shipping",
                                        "03.06.2016 14:22:10", link, "-", "-"}
                          : QStringList{"12", item, "$12.50", "-", "+$4.95 shipping",
                                        "03.06.2016 14:22:10", link, "-", "-"});
        }
    }

    const QString newTable = "current_new_table_layout.html";
    // The expected title keeps '&amp;' as it stands in the cell text.
    QTest::newRow("new table: all fields")
        << newTable << 0
        << QStringList{"7",
                       "220000000001",
                       "$20.00",
                       "Buy It Now",
                       "+$4.00 shipping",
                       "03.06.2016 14:22:10",
                       Link("https://www.ebay.com/itm/Nice-lamp/220000000001?pt=Lamps",
                            "Nice lamp &amp; shade"),
                       "-",
                       "-"};
    // A dash in the bids cell reads as 0. The expected title keeps its leading space.
    QTest::newRow("new table: dash bids, bin element without buy it now, title with >")
        << newTable << 1
        << QStringList{
               "0",
               "220000000002",
               "-",
               "-",
               "-",
               "-",
               Link("https://www.ebay.com/itm/Desk-lamp/220000000002?pt=Lamps", " Desk lamp"),
               "-",
               "-"};
    // Without a '?' in the address the item cell is empty, even though the link path still ends in
    // the number.
    QTest::newRow("new table: address without ?, 1 bid")
        << newTable << 2
        << QStringList{"0",
                       "",
                       "$5.00",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/no-question-mark/220000000003", "No query"),
                       "-",
                       "-"};

    const QString oldTable = "current_old_table_layout.html";
    // The item cell holds the digits that follow QQitemZ in the old-style address.
    QTest::newRow("old table: QQitemZ address, price and Buy It Now price")
        << oldTable << 0
        << QStringList{"5",
                       "330000000001",
                       "$9.99",
                       "$19.99",
                       "+$3.00",
                       "2d 05h 12m",
                       Link("https://cgi.ebay.com/Old-lamp_W0QQitemZ330000000001QQcmdZViewItem",
                            "Old lamp &amp; shade 1/ 2"),
                       "-",
                       "-"};
    // A picture in the bids cell reads as 0 bids. The time '1m' is read even with a '<' in that
    // cell.
    QTest::newRow("old table: picture as bids, no Buy It Now, < in time")
        << oldTable << 1
        << QStringList{"0",
                       "330000000002",
                       "$45.00",
                       "-",
                       "Free",
                       "1m",
                       Link("https://cgi.ebay.com/Brass-lamp_W0QQitemZ330000000002QQcmdZViewItem",
                            "Brass lamp"),
                       "-",
                       "-"};

    // Hostile pages of the older layouts: links to another host in every
    // cell. The cells hold the page's text only; a title links to the item's
    // page on eBay over https, or is text when the item has no number.
    const QString hostileList = "current_list_hostile.html";
    // These expected links carry only the item number, while the plain fixtures' links keep the
    // page's slug and query.
    QTest::newRow("hostile list: links in the title, prices, shipping and time")
        << hostileList << 0
        << QStringList{"3",
                       "110000000091",
                       "$12.50",
                       "$20.00",
                       "+$4.95 shipping",
                       "2d 5h",
                       Link("https://www.ebay.com/itm/110000000091", "Lamp"),
                       "-",
                       "-"};
    // Markup in the price stays as entities ('&lt;img src=x&gt;') in the cell text.
    QTest::newRow("hostile list: another port, escaped markup in the price")
        << hostileList << 1
        << QStringList{"1",
                       "110000000092",
                       "&lt;img src=x&gt;$5.00",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/110000000092", "Desk lamp"),
                       "-",
                       "-"};
    QTest::newRow("hostile list: a user name in front of another host")
        << hostileList << 2
        << QStringList{"0",
                       "110000000093",
                       "$7.00",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/110000000093", "Floor lamp"),
                       "-",
                       "-"};
    // With no item number the item cell holds 'lamp', and the title column is plain text rather
    // than a Link.
    QTest::newRow("hostile list: a script link, no item number: the title as text")
        << hostileList << 3
        << QStringList{"0", "lamp", "$8.00", "-", "-", "-", "Odd lamp &amp; shade", "-", "-"};
    QTest::newRow("hostile new table: links in the title, bids, price and shipping")
        << "current_new_table_hostile.html" << 0
        << QStringList{"7",
                       "220000000091",
                       "$20.00",
                       "Buy It Now",
                       "+$4.00 shipping",
                       "03.06.2016 14:22:10",
                       Link("https://www.ebay.com/itm/220000000091", "Lamp"),
                       "-",
                       "-"};
    QTest::newRow("hostile old table: links in every cell")
        << "current_old_table_hostile.html" << 0
        << QStringList{"5",
                       "330000000091",
                       "$9.99",
                       "$19.99",
                       "+$3.00",
                       "2d 05h",
                       Link("https://www.ebay.com/itm/330000000091", "Old lamp"),
                       "-",
                       "-"};
}

void TestCurrentParser::fields() {
    QFETCH(QString, fixture);
    QFETCH(int, index);
    QFETCH(QStringList, cells);
    const QList<HotListing> listings = ReadCurrentListings(FoldedPage(SearchFixture(fixture)));
    // Checking the size first makes a short parse fail this row instead of indexing past the list.
    QVERIFY(index < listings.size());
    const QStringList read = listings[index].cells();
    // The older layouts show none of the market columns.
    QCOMPARE(read.mid(0, cells.size()), cells);
    // The rest of the row must be exactly MarketColumnCount dashes, so an extra or missing column
    // also fails.
    QCOMPARE(read.mid(cells.size()), QStringList(MarketColumnCount, "-"));
}

// The list count of 9 includes the repeated first listing and the item with a letter.
// pageIntoTable keeps only 7 of them in the grid.
void TestCurrentParser::listingCounts_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("listings");
    QTest::newRow("list") << "current_list_layout.html" << 9;
    QTest::newRow("list, tme markers") << "current_list_tme_markers.html" << 4;
    QTest::newRow("new table") << "current_new_table_layout.html" << 3;
    QTest::newRow("list, marker words") << "current_list_marker_words.html" << 9;
    QTest::newRow("new table, marker words") << "current_table_marker_words.html" << 5;
    QTest::newRow("old table") << "current_old_table_layout.html" << 2;
}

void TestCurrentParser::listingCounts() {
    QFETCH(QString, fixture);
    QFETCH(int, listings);
    QCOMPARE(ReadCurrentListings(FoldedPage(SearchFixture(fixture))).size(), listings);
}

void TestCurrentParser::blocksWithoutListingStillCount() {
    // Header and spacer rows are blocks too: they count for the window
    // message rhythm but give no listing.
    int blocks = 0;
    int empty = 0;
    // The callback runs once per block and gets a null pointer when the block gives no listing.
    ForEachCurrentListing(FoldedPage(SearchFixture("current_new_table_layout.html")),
                          [&](const HotListing *listing) {
                              ++blocks;
                              empty += listing == nullptr ? 1 : 0;
                          });
    // 5 blocks minus 2 empty ones leave the 3 listings that listingCounts expects for this
    // fixture.
    QCOMPARE(blocks, 5);
    QCOMPARE(empty, 2);
}

void TestCurrentParser::pageIntoTable() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    // The last argument is the minimum bid count. With 0, every listing is kept whatever its bids.
    ParseCurrentListingsPage(FoldedPage(SearchFixture("current_list_layout.html")), table, 0);
    // The letters item is skipped; the repeated first listing is kept once,
    // with the texts of its first appearance.
    QCOMPARE(table.column(ColItem).mid(1),
             QStringList({"110000000001", "110000000002", "110000000003", "110000000004",
                          "110000000005", "110000000006", "110000000007"}));
    // Row 1 holds the first appearance's $12.50, so the repeat did not overwrite it.
    QCOMPARE(table.cell(ColPrice, 1), QString("$12.50"));
}

void TestCurrentParser::minimumBidsFilters() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    // A minimum of 3 applied to the list fixture's bids 12, 1, 0, 3, 5, 0, 2 keeps 12, 3 and 5.
    // The letter item (4 bids) is skipped anyway and the repeated first listing stays out, so
    // three rows remain.
    ParseCurrentListingsPage(FoldedPage(SearchFixture("current_list_layout.html")), table, 3);
    QCOMPARE(table.column(ColBids).mid(1), QStringList({"12", "3", "5"}));
}

// ReadItemTotal reads the count from whichever header element the layout has (listingscnt, an
// rshdr span or bold), and gives 0 for a page with no results.
void TestCurrentParser::firstPageTotals_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pages");
    QTest::newRow("listingscnt") << "current_list_layout.html" << 9 << 1;
    QTest::newRow("rshdr span") << "current_new_table_layout.html" << 3 << 1;
    QTest::newRow("rshdr bold") << "current_old_table_layout.html" << 2 << 1;
    QTest::newRow("6 listings") << "multipage_450_page1.html" << 6 << 1;
    QTest::newRow("no results") << "no_results_page.html" << 0 << 0;
}

void TestCurrentParser::firstPageTotals() {
    QFETCH(QString, fixture);
    QFETCH(int, total);
    QFETCH(int, pages);
    const int read = ReadItemTotal(FoldedPage(SearchFixture(fixture)));
    QCOMPARE(read, total);
    // PageCountFor turns the total and ItemsPerPage into pages. Each total here, up to 9, gives 1
    // page, and 0 gives 0.
    QCOMPARE(PageCountFor(read, ItemsPerPage.toInt()), pages);
}

void TestCurrentParser::regionKeepsDecodedLetters() {
    // Pages come decoded: "Ã" and "Â" are letters of titles ("SÃO PAULO",
    // "ÂGE"), not leftovers of bytes read one by one, and stay.
    const QString page = QString::fromUtf8(
        "<div id=\"results\"><ul><li id=\"item1\" listingid=\"123\">"
        "<a href=\"http://www.ebay.com/itm/123\" title=\"SÃO PAULO map, ÂGE d&#39;or\">x</a>"
        "<li class=\"lvformat\"><span>2 bids</span></li></li></ul></div>");
    // Besides keeping 'Ã' and 'Â', the title's &#39; decodes to an apostrophe and the http address
    // becomes https in the link.
    const QList<HotListing> listings = ReadCurrentListings(FoldedPage(page));
    QCOMPARE(listings.size(), 1);
    QCOMPARE(listings[0].titleLink,
             Link("https://www.ebay.com/itm/123", QString::fromUtf8("SÃO PAULO map, ÂGE d'or")));
    // '2 bids' inside the lvformat element reads as the count 2.
    QCOMPARE(listings[0].bids, QString("2"));
}

void TestCurrentParser::regionCutWithoutMarkers() {
    // No results marker, no "sort by", no "item title": the region starts at
    // "time left" and is the next div.
    const QString page = "<div><li id=\"item0\" listingid=\"1\">before</li></div>"
                         "<p>Time left</p><div class=\"x\"><ul>"
                         "<li id=\"item1\" listingid=\"42\"><a href=\"http://a/42\" title=\"T\">"
                         "</a><li class=\"lvformat\">6 bids</li></li></ul></div>";
    const QList<HotListing> listings = ReadCurrentListings(FoldedPage(page));
    // Only one listing is read: item0, before 'Time left', lies outside the region.
    QCOMPARE(listings.size(), 1);
    QCOMPARE(listings[0].item, QString("42"));
    QCOMPARE(listings[0].bids, QString("6"));
}

void TestCurrentParser::regionCutIdsInTitles_data() {
    // The region cuts look for the ids of eBay's elements; a title that
    // spells one out does not cut the region there.
    QTest::addColumn<QString>("page");
    // Two new-table rows take %1 and %2 as link texts. Each case puts an element id into one of
    // them, yet both rows must still be read.
    const QString rows =
        "<table><tr><td><div class=\"ttl\"><a href=\"http://www.ebay.com/itm/Lamp/1?pt=L\" "
        "title=\"Lamp\">%1</a></div></td><td class=\"bids\"><div>3 bids</div></td></tr>"
        "<tr><td><div class=\"ttl\"><a href=\"http://www.ebay.com/itm/Lamp/2?pt=L\" "
        "title=\"Lamp\">%2</a></div></td><td class=\"bids\"><div>4 bids</div></td></tr>"
        "</table>";
    // sortBy opens mainContent with its sort bar, and each case closes it with the last '</div>'.
    const QString sortBy = "<div id=\"mainContent\"><div class=\"sort\">Sort by: "
                           "<a href=\"#\">Best Match</a></div>";
    QTest::newRow("results id in a title") << sortBy + "<div id=\"ResultSetItems\">" +
                                                  rows.arg("Lamp id=\"results\" edition", "Lamp") +
                                                  "</div></div>";
    // The id text sits in a promo link before the real ResultSetItems div, so the cut must find
    // the element, not the first text match.
    QTest::newRow("result set id in a title")
        << sortBy + "<div class=\"promo\"><a href=\"#\">ResultSetItems</a></div>" +
               "<div id=\"ResultSetItems\">" + rows.arg("Lamp", "Lamp") + "</div></div>";
    // A title containing 'MainContent' must not be taken for the mainContent element. The rows sit
    // in a plain div inside it.
    QTest::newRow("main content id in a title")
        << sortBy + "<div class=\"rows\">" + rows.arg("Lamp", "MainContent lamp") + "</div></div>";
}

void TestCurrentParser::regionCutIdsInTitles() {
    QFETCH(QString, page);
    QStringList items;
    for (const HotListing &listing : ReadCurrentListings(FoldedPage(page)))
        items.append(listing.item + ":" + listing.bids);
    QCOMPARE(items, QStringList({"1:3", "2:4"}));
}

void TestCurrentParser::unixMillisToLocal() {
    // 1464963730000 ms after the epoch is 2016-06-03 14:22:10 UTC. The result is in local time but
    // converts back to that UTC instant.
    const QDateTime time = UnixMillisToLocal(1464963730000);
    QCOMPARE(time.timeSpec(), Qt::LocalTime);
    QCOMPARE(time.toUTC(), QDateTime(QDate(2016, 6, 3), QTime(14, 22, 10), Qt::UTC));
    QCOMPARE(UnixMillisToLocal(0).toUTC(), QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC));
}

void TestCurrentParser::midnightShowsDateOnly() {
    // The dates and times of the user's LC_TIME (German here), not of LANG.
    QCOMPARE(LocalDateTimeText(QDateTime(QDate(2016, 6, 3), QTime(0, 0))), QString("03.06.2016"));
    // One second past midnight already counts as a time, so only an exact midnight drops the time
    // part.
    QCOMPARE(LocalDateTimeText(QDateTime(QDate(2016, 6, 3), QTime(0, 0, 1))),
             QString("03.06.2016 00:00:01"));
}

// Each row gives one locale's text for 2016-06-03 14:22:10 and for the epoch. The epoch falls at
// midnight, so it shows the date only.
void TestCurrentParser::localDateFormat_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("afternoon");
    QTest::addColumn<QString>("midnight");
    // Each locale's short date has a two-digit year, written with four.
    QTest::newRow("en_US") << "en_US"
                           << "6/3/2016 2:22:10 PM"
                           << "1/1/1970";
    QTest::newRow("de_DE") << "de_DE"
                           << "03.06.2016 14:22:10"
                           << "01.01.1970";
    QTest::newRow("en_GB") << "en_GB"
                           << "03/06/2016 14:22:10"
                           << "01/01/1970";
}

void TestCurrentParser::localDateFormat() {
    QFETCH(QString, locale);
    QFETCH(QString, afternoon);
    QFETCH(QString, midnight);
    // The format takes its locale at construction. text() on a QDateTime must give the same
    // afternoon text as millisText.
    const LocalDateTimeFormat format{QLocale(locale)};
    QCOMPARE(format.millisText(1464963730000), afternoon);
    QCOMPARE(format.millisText(0), midnight);
    QCOMPARE(format.text(QDateTime(QDate(2016, 6, 3), QTime(14, 22, 10))), afternoon);
}

QUILLORY_PARSER_TEST_MAIN(TestCurrentParser)
#include "test_current_parser.moc"
