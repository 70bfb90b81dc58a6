/*
 * Checks the parser for completed-listing search pages. Fixture pages go through SearchFixture and
 * FoldedPage, and ReadCompletedListings turns them into HotListing values whose cells() are
 * compared cell by cell. ParseCompletedListingsPage writes the same listings into a Grid prepared
 * by SetHotGrid. Other slots check how a listing is judged sold and how a sign-in page and its
 * form address are found. The last slot checks how IsCompletedListingsPage tells completed pages
 * from current ones, even when seller text holds the marker words.
 */
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "parser_test_support.h"
#include "search/completed_listings_parser.h"
#include "tables/grid.h"

#include <QtTest>

namespace {
// Expected price cells carry the parser's colour: Green wraps a sold listing's price and Red an
// unsold one's, matching the sold flags the parser reads.
QString Green(const QString &price) {
    return "<font color=\"#006600\">" + price + "</font>";
}
QString Red(const QString &price) {
    return "<font color=\"#FF0000\">" + price + "</font>";
}
// Mark is the exact markup expected in the buy-it-now cell; listings without it show "-" there.
const QString Mark = "<i><b><font color=\"#000000\">Buy It</font> <font "
                     "color=\"#FF0000\">Now</font></b></i>";
} // namespace

class TestCompletedParser : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void soldFlags();
    void soldOnlySkipsUnsold();
    void soldTestUsesFirstPage();
    void signInAddress_data();
    void signInAddress();
    void pageKind_data();
    void pageKind();
};

// Each row names a fixture, the listing's index in read order and the leading cells expected:
// bids, item number, coloured price, buy-it-now mark, shipping, end date and title link. "-"
// stands for an absent value and "not given" for a missing or empty end date.
void TestCompletedParser::fields_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("cells");

    const QString list = "completed_list_layout.html";
    QTest::newRow("list: sold, 12 bids, shipping, end date")
        << list << 0
        << QStringList{"12",
                       "440000000001",
                       Green("$15.00"),
                       "-",
                       "+$5.00 shipping",
                       "03-Jun 14-22",
                       Link("https://www.ebay.com/itm/Nice-lamp/440000000001", "Nice lamp")};
    QTest::newRow("list: other item-status is unsold")
        << list << 1
        << QStringList{"3",
                       "440000000002",
                       Red("$8.00"),
                       "-",
                       "-",
                       "Jun-04 09-05",
                       Link("https://www.ebay.com/itm/Desk-lamp/440000000002", "Desk lamp 1/ 2")};
    QTest::newRow("list: binsold mark, Buy It Now format, no end date")
        << list << 2
        << QStringList{"0",
                       "440000000003",
                       Green("$30.00"),
                       Mark,
                       "-",
                       "not given",
                       Link("https://www.ebay.com/itm/Floor-lamp/440000000003", "Floor lamp")};
    QTest::newRow("list: no price, empty end date")
        << list << 3
        << QStringList{"0",
                       "440000000004",
                       "-",
                       "-",
                       "-",
                       "not given",
                       Link("https://www.ebay.com/itm/Oil-lamp/440000000004", "Oil lamp")};
    QTest::newRow("list: 1 bid")
        << list << 4
        << QStringList{"1",
                       "440000000005",
                       Green("$2.00"),
                       "-",
                       "-",
                       "not given",
                       Link("https://www.ebay.com/itm/Lava-lamp/440000000005", "Lava lamp")};

    const QString table = "completed_table_layout.html";
    // The table layout's title text ends in a literal "<" on the page, so the expected link text
    // holds it escaped as "&lt;", not as markup.
    QTest::newRow("table: plain link text keeps its <, written as text")
        << table << 0
        << QStringList{
               "7",
               "550000000001",
               Green("$20.00"),
               "-",
               "+$4.00",
               "03-Jun 14-22",
               Link("https://www.ebay.com/itm/Nice-lamp/550000000001?pt=Lamps", "Nice lamp&lt;")};
    // Here the item number comes from an address in the QQitemZ form instead of an /itm/ path, and
    // the mark is found even though it follows the title.
    QTest::newRow("table: QQitemZ, buy it now after the title, no price, plain end text")
        << table << 1
        << QStringList{"0",
                       "550000000002",
                       "-",
                       Mark,
                       "Free",
                       "not given",
                       Link("https://cgi.ebay.com/Old-lamp_W0QQitemZ550000000002QQcmdZViewItem",
                            "Old lamp")};

    // Words holding "tme" in titles, addresses and other cells: only the
    // element whose class attribute holds the word tme gives the end date.
    const QString tmeList = "completed_list_tme_markers.html";
    QTest::newRow("list: treatment in address and title, ahead of the tme element")
        << tmeList << 0
        << QStringList{"4",
                       "450000000001",
                       Green("$6.00"),
                       "-",
                       "-",
                       "03-Jun 14-22",
                       Link("https://www.ebay.com/itm/Hair-treatment-oil/450000000001",
                            "Hair treatment oil")};
    QTest::newRow("list: tme among other classes")
        << tmeList << 1
        << QStringList{
               "2",
               "450000000002",
               Green("$9.00"),
               "-",
               "-",
               "Jun-04 09-05",
               Link("https://www.ebay.com/itm/Apartment-lamp/450000000002", "Apartment lamp")};
    QTest::newRow("list: unquoted class tme")
        << tmeList << 2
        << QStringList{"7",
                       "450000000003",
                       Green("$50.00"),
                       "-",
                       "-",
                       "05-Jun 08-00",
                       Link("https://www.ebay.com/itm/Coins/450000000003", "Investment coins")};
    QTest::newRow("list: no tme element, treatment in address and title")
        << tmeList << 3
        << QStringList{
               "1",
               "450000000004",
               Green("$3.00"),
               "-",
               "-",
               "not given",
               Link("https://www.ebay.com/itm/Skin-treatment/450000000004", "Skin treatment")};
    const QString tmeTable = "completed_table_tme_markers.html";
    QTest::newRow("table: apartment in a later cell, tme among the end cell's classes")
        << tmeTable << 0
        << QStringList{"5",
                       "660000000001",
                       Green("$12.00"),
                       "-",
                       "+$2.00",
                       "03-Jun 14-22",
                       Link("https://www.ebay.com/itm/Hair-treatment/660000000001?pt=Hair",
                            "Hair treatment&lt;")};
    QTest::newRow("table: no tme cell, treatment and apartment in a later cell")
        << tmeTable << 1
        << QStringList{"2",
                       "660000000002",
                       Green("$4.00"),
                       "-",
                       "-",
                       "not given",
                       Link("https://www.ebay.com/itm/Skin-treatment/660000000002?pt=Skin",
                            "Skin treatment&lt;")};

    // Marker words in seller text (addresses, titles, subtitles, picture
    // texts, item locations) ahead of the markup: every listing reads the
    // clean first one's fields, but for the one marked unsold.
    for (const QString fixture :
         {"completed_list_marker_words.html", "completed_table_marker_words.html"}) {
        const bool table = fixture.contains("table");
        const QStringList titles = MarkerWordTitles(fixture);
        for (int i = 0; i < titles.size(); ++i) {
            // Item numbers are built from the index: with i = 0 the list fixture expects
            // "460000000001" and the table fixture "670000000001".
            const QString item = QString(table ? "67000000000%1" : "46000000000%1").arg(i + 1);
            // The expected colour follows the title alone: only a title holding "item-status", in
            // any case, is expected unsold and so shows a red price.
            const bool sold = !titles[i].contains("item-status", Qt::CaseInsensitive);
            const QString price = table ? "$20.00" : "$15.00";
            // Table rows expect the title followed by an escaped "<" and an address ending in
            // "?pt=Lamps"; list rows expect the plain title and the slug address alone.
            QTest::addRow("%s marker words: %s", table ? "table" : "list", qPrintable(titles[i]))
                << fixture << i
                << QStringList{table ? "7" : "12",
                               item,
                               sold ? Green(price) : Red(price),
                               "-",
                               table ? "+$4.00" : "+$5.00 shipping",
                               "03-Jun 14-22",
                               table ? Link(SlugAddress(titles[i], item) + "?pt=Lamps",
                                            (titles[i] + "<").toHtmlEscaped())
                                     : Link(SlugAddress(titles[i], item), titles[i])};
        }
    }

    // Hostile pages of the older layouts: links to another host in every
    // cell, markup escaped in the end date. The cells hold the page's text
    // only, and the program's colours; a title links to the item's page on
    // eBay over https.
    QTest::newRow("hostile list: links in the title, price, shipping and end date")
        << "completed_list_hostile.html" << 0
        << QStringList{"12",
                       "440000000091",
                       Green("$15.00"),
                       "-",
                       "+$5.00 shipping",
                       "03-Jun 14-22 &lt;b&gt;",
                       Link("https://www.ebay.com/itm/440000000091", "Lamp")};
    // In both hostile rows the title link drops the page's slug and is rebuilt from the item
    // number alone.
    QTest::newRow("hostile table: an http title link to another host, links in the cells")
        << "completed_table_hostile.html" << 0
        << QStringList{"7",
                       "550000000091",
                       Green("$20.00"),
                       "-",
                       "+$4.00",
                       "03-Jun 14-22 &lt;b&gt;",
                       Link("https://www.ebay.com/itm/550000000091", "Lamp&lt;")};
}

void TestCompletedParser::fields() {
    QFETCH(QString, fixture);
    QFETCH(int, index);
    QFETCH(QStringList, cells);
    const QList<HotListing> listings = ReadCompletedListings(FoldedPage(SearchFixture(fixture)));
    // The index is checked first, so a fixture that yields too few listings fails here instead of
    // reading past the list.
    QVERIFY(index < listings.size());
    const QStringList read = listings[index].cells();
    // The older layouts show none of the market columns.
    QCOMPARE(read.mid(0, cells.size()), cells);
    // The tail after the expected cells must be exactly MarketColumnCount copies of "-", so an
    // extra or missing column also fails.
    QCOMPARE(read.mid(cells.size()), QStringList(MarketColumnCount, "-"));
}

void TestCompletedParser::soldFlags() {
    QList<bool> sold;
    for (const HotListing &listing :
         ReadCompletedListings(FoldedPage(SearchFixture("completed_list_layout.html"))))
        sold.append(listing.sold);
    // The single false is the listing at index 1, whose row in fields_data expects a red price.
    QCOMPARE(sold, QList<bool>({true, false, true, true, true}));
}

void TestCompletedParser::soldOnlySkipsUnsold() {
    Grid table;
    StatusPanels status(HotPanelCount);
    // SetHotGrid prepares the grid for completed listings; the final true passed to
    // ParseCompletedListingsPage keeps sold listings only.
    SetHotGrid(table, status, ListingKind::Completed);
    ParseCompletedListingsPage(FoldedPage(SearchFixture("completed_list_layout.html")), table, 0,
                               true);
    // Row 0 of the grid holds no listing, so mid(1) starts at the first listing row; the unsold
    // 440000000002 is absent.
    QCOMPARE(table.column(ColItem).mid(1),
             QStringList({"440000000001", "440000000003", "440000000004", "440000000005"}));
    // The grid is set up again before the second parse. The expected 6 rows, one leading row plus
    // all five listings, rely on this clearing the four rows written by the first parse.
    SetHotGrid(table, status, ListingKind::Completed);
    ParseCompletedListingsPage(FoldedPage(SearchFixture("completed_list_layout.html")), table, 0,
                               false);
    QCOMPARE(table.rows(), 6);
}

void TestCompletedParser::soldTestUsesFirstPage() {
    // A listing without "item-status" is sold exactly when the run's first
    // page mentions "sold", whatever page it stands on.
    const QString page = "<div id=\"results\"><ul><li id=\"item1\" listingid=\"9\">"
                         "<h3 class=\"lvtitle\"><a href=\"http://a/9\">Lamp</a></h3>"
                         "<li class=\"lvprice prc\"><span>$1.00</span></li></li></ul></div>";
    QList<bool> sold;
    // The same page is walked once with each flag; the callback gets each listing by pointer, and
    // the collected flags only mirror the flag given.
    for (bool firstMentionsSold : {true, false}) {
        ForEachCompletedListing(FoldedPage(page), firstMentionsSold,
                                [&](const HotListing *listing) {
                                    QVERIFY(listing != nullptr);
                                    sold.append(listing->sold);
                                });
    }
    QCOMPARE(sold, QList<bool>({true, false}));
    // The page itself holds no "sold", so the check is false; after appending a capitalised "SOLD"
    // the folded page passes, so the word is found whatever its case.
    QVERIFY(!FirstPageMentionsSold(FoldedPage(page)));
    QVERIFY(FirstPageMentionsSold(FoldedPage(page + "SOLD")));
}

// The sign-in form is found by its id or name in any case. The address is the first https address
// after the form, cut just after its "?", with the fixed sign-in query appended.
void TestCompletedParser::signInAddress_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("signIn");
    QTest::addColumn<QString>("address");
    QTest::newRow("fixture") << SearchFixture("sign_in_page.html") << true
                             << "https://signin.ebay.com/ws/eBayISAPI.dll?"
                                "SignIn&UsingSSL=1&co_partnerId=2";
    QTest::newRow("https before the form is not used")
        << "<a href=\"https://x/y?z\"></a><FORM id=SIGNINFORM>HTTPS://a.b/c?d" << true
        << "HTTPS://a.b/c?SignIn&UsingSSL=1&co_partnerId=2";
    // With no https address after the form, or one without "?", the page still counts as a sign-in
    // page but the address is empty.
    QTest::newRow("no https address") << "<form name=signinform action=/x?y>" << true << "";
    QTest::newRow("no question mark") << "<form name=signinform action=https://x/y>" << true << "";
    QTest::newRow("results page") << SearchFixture("completed_list_layout.html") << false << "";
    // The form's name standing only in listing text, not on a form tag, leaves the page a results
    // page with no address.
    QTest::newRow("the word in a listing title")
        << "<ul><li class=s-card><span>SignInForm https://a.b/c?d</span></li></ul>" << false << "";
}

void TestCompletedParser::signInAddress() {
    QFETCH(QString, page);
    QFETCH(bool, signIn);
    QFETCH(QString, address);
    QCOMPARE(IsSignInPage(FoldedPage(page)), signIn);
    QCOMPARE(SignInAddress(FoldedPage(page)), address);
}

void TestCompletedParser::pageKind_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("completed");
    // Adds a row named after the fixture file, with the page loaded through SearchFixture.
    const auto fixture = [](const char *name, bool completed) {
        QTest::newRow(name) << SearchFixture(QString::fromLatin1(name)) << completed;
    };
    fixture("completed_list_layout.html", true);
    fixture("completed_table_layout.html", true);
    fixture("sitem_completed.html", true);
    fixture("scard_completed.html", true);
    fixture("current_list_layout.html", false);
    fixture("current_new_table_layout.html", false);
    fixture("current_old_table_layout.html", false);
    fixture("multipage_450_page1.html", false);
    fixture("sitem_current.html", false);
    fixture("sitem_unquoted.html", false);
    fixture("scard_current.html", false);
    fixture("scard_zero_results.html", false);

    // Seller text that speaks of sold and ended items, in titles and
    // addresses, leaves a page current.
    const QString listItem =
        "<ul><li class=\"sresult lvresult\"><h3 class=\"lvtitle\"><a "
        "href=\"http://www.ebay.com/itm/item-status-sold-bidsold/1\" title=\"%1\">%1</a></h3>"
        "<li class=\"lvprice prc\"><span>$1.00</span></li></li></ul>";
    // In this list template %1 fills both the title attribute and the link text, and the address
    // already holds item-status, sold and bidsold as words. So only real markup may mark the page
    // completed.
    QTest::newRow("current list, sold and ended in titles")
        << listItem.arg("Lamp SOLD OUT elsewhere, auction ended early item-status sold") << false;
    QTest::newRow("list, item-status element")
        << listItem.arg("Lamp") + "<div class=item-status>Ended</div>" << true;
    QTest::newRow("list, binsold among classes")
        << listItem.arg("Lamp") + "<span class='bold binsold'>$3</span>" << true;
    // A listing carrying a timeMs attribute keeps the page current even when its class is bidsold.
    QTest::newRow("list, a countdown wins")
        << listItem.arg("Lamp") + "<span class=\"bidsold\" timeMs=\"1\">1d</span>" << false;
    QTest::newRow("table, itemprop price")
        << "<table class=li><tr><td class=ttl>Lamp</td><td><div itemprop=\"price\">$2</div>"
           "</td></tr></table>"
        << true;
    // The same marker words standing as paragraph text, not as attributes, leave the page current.
    QTest::newRow("itemprop price as text only")
        << "<p>itemprop=\"price\" positive negative s-item__ended-date</p>" << false;

    // In the card template %1 is the title and %2 the optional caption markup after it.
    const QString card = "<ul class=\"srp-results\"><li class=\"s-card\" data-listingid=\"1\">"
                         "<span class=\"s-card__title\">%1</span>%2</li></ul>";
    QTest::newRow("s-card, sold and ended in titles")
        << card.arg("Sold out lamp, ended positive negative s-card__caption", "") << false;
    QTest::newRow("s-card, caption without sold mark")
        << card.arg("Lamp", "<div class=\"s-card__caption\"><span>Sponsored</span></div>") << false;
    // A caption whose span has the positive or negative class marks the page completed, as in
    // these two rows; a caption with neither class does not.
    QTest::newRow("s-card, sold caption")
        << card.arg("Lamp", "<div class=\"s-card__caption\"><span class=\"su-styled-text "
                            "positive\">Sold Nov 20</span></div>")
        << true;
    QTest::newRow("s-card, unsold caption")
        << card.arg("Lamp", "<div class=s-card__caption><span class=negative>Ended</span></div>")
        << true;
    const QString item = "<ul class=\"srp-results\"><li class=\"s-item\"><a class=\"s-item__link\" "
                         "href=\"https://www.ebay.com/itm/2\"><h3 class=\"s-item__title\">%1</h3>"
                         "</a>%2</li></ul>";
    // A signal caption, a tag-block mark or an ended-date span each mark the page completed, while
    // the same words in a title do not; the mark classes match in upper case too.
    QTest::newRow("s-item, sold and ended in titles")
        << item.arg("Sold lamp POSITIVE s-item__ended-date", "") << false;
    QTest::newRow("s-item, marked caption")
        << item.arg("Lamp", "<span class=\"s-item__caption--signal POSITIVE\">Sold</span>") << true;
    QTest::newRow("s-item, tag block with an unsold mark")
        << item.arg("Lamp", "<div class=\"s-item__title--tagblock\"><span "
                            "class=\"NEGATIVE\">Ended</span></div>")
        << true;
    QTest::newRow("s-item, ended date")
        << item.arg("Lamp", "<span class=\"s-item__endedDate\">Jun-04</span>") << true;
}

void TestCompletedParser::pageKind() {
    QFETCH(QString, page);
    QFETCH(bool, completed);
    // An empty page would read as not completed and pass every false row, so a fixture that fails
    // to load is caught here.
    QVERIFY(!page.isEmpty());
    // IsCompletedListingsPage takes the page as loaded, without FoldedPage.
    QCOMPARE(IsCompletedListingsPage(page), completed);
}

QUILLORY_PARSER_TEST_MAIN(TestCompletedParser)
#include "test_completed_parser.moc"
