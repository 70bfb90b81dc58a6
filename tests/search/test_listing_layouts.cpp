/*
 * Tests for reading search result pages of several markup layouts and languages into HotListing
 * rows. DetectListingLayout picks the layout from a page and its ASCII-lowercased copy.
 * ReadCurrentListings and ReadCompletedListings turn a folded page into listings whose cells()
 * feed the hot table, and smaller helpers read bids, time left, sold and watcher counts, item
 * numbers, links, the result count heading and character references. Other cases decide whether a
 * page is a bot check or sign-in wall and whether it shows result listings; fixtures come by name
 * from SearchFixture, and many rows pass hand-written markup instead.
 */
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "parser_test_support.h"
#include "search/bot_check.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "search/listing_blocks.h"
#include "search/listing_layout.h"
#include "search/listing_words.h"
#include "search/result_totals.h"
#include "tables/grid.h"
#include "web/date_time_text.h"
#include "web/text_helpers.h"

#include <QtTest>

// Result pages of 2019-2024 ("s-item"), of 2025 on ("s-card") and of 2026
// on ("search-evo", read as "su-item-card").
class TestListingLayouts : public QObject {
    Q_OBJECT
private slots:
    void detection_data();
    void detection();
    void fields_data();
    void fields();
    void listedItems_data();
    void listedItems();
    void soldOnlyKeepsSoldListings();
    void minimumBidsThroughTable();
    void countHeading_data();
    void countHeading();
    void showsResultListings_data();
    void showsResultListings();
    void timeLeft_data();
    void timeLeft();
    void timeLeftWorksWithTimeToMinutes();
    void bidsOfRow_data();
    void bidsOfRow();
    void itemPageAddress_data();
    void itemPageAddress();
    void hexId_data();
    void hexId();
    void checkPages_data();
    void checkPages();
    void languages_data();
    void languages();
    void wordsStandInTheirFixtures();
    void demandInText_data();
    void demandInText();
    void demandOfCards_data();
    void demandOfCards();
    void itemLinks_data();
    void itemLinks();
    void characterReferences_data();
    void characterReferences();
};

namespace {
// Passes the page together with its ASCII-lowercased copy and gives the detected layout's name, or
// "old" when DetectListingLayout returns null because no newer layout matches.
QString LayoutOf(const QString &page) {
    const QString lower = AsciiLower(page);
    const LayoutMarkers *layout = DetectListingLayout({page, lower});
    return layout == nullptr ? QStringLiteral("old") : layout->name.toString();
}

// A fixture by its name, or a page given as its markup.
QList<HotListing> Read(const QString &fixture, bool completed) {
    // Text starting with '<' is taken as markup and anything else as a fixture name; the page is
    // folded before it reaches the completed or current reader.
    const QString page = fixture.startsWith(u'<') ? fixture : SearchFixture(fixture);
    return completed ? ReadCompletedListings(FoldedPage(page))
                     : ReadCurrentListings(FoldedPage(page));
}

// Completed rows wrap the price in green font markup when the listing sold and in red when it did
// not, as the sold flags in fields_data show.
QString Green(const QString &price) {
    return "<font color=\"#006600\">" + price + "</font>";
}
QString Red(const QString &price) {
    return "<font color=\"#FF0000\">" + price + "</font>";
}
} // namespace

// Each row pairs a page with the layout name LayoutOf must report.
void TestListingLayouts::detection_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("layout");

    // The five older fixtures carry none of the newer layouts' markers.
    for (const char *old : {"current_list_layout.html", "current_new_table_layout.html",
                            "current_old_table_layout.html", "completed_list_layout.html",
                            "completed_table_layout.html"})
        QTest::newRow(old) << SearchFixture(old) << "old";
    QTest::newRow("s-card current") << SearchFixture("scard_current.html") << "s-card";
    QTest::newRow("s-card completed") << SearchFixture("scard_completed.html") << "s-card";
    QTest::newRow("s-card zero results") << SearchFixture("scard_zero_results.html") << "s-card";
    QTest::newRow("s-item current") << SearchFixture("sitem_current.html") << "s-item";
    QTest::newRow("s-item unquoted") << SearchFixture("sitem_unquoted.html") << "s-item";
    QTest::newRow("s-item completed") << SearchFixture("sitem_completed.html") << "s-item";
    for (const char *evo : {"evo_current.html", "evo_completed.html", "evo_lang_de.html",
                            "evo_lang_fr.html", "evo_zero_results.html"})
        QTest::newRow(evo) << SearchFixture(evo) << "su-item-card";
    // Listing ids alone, in markup of no known layout, leave the page old.
    QTest::newRow("listing ids in an unknown layout")
        << SearchFixture("evo_unknown_cards.html") << "old";
    // The markup tells, whatever the site: an s-card list before a card of
    // the newer layout (a carousel further down) stays s-card.
    QTest::newRow("s-card list first")
        << "<div class=srp-river-main><ul class=srp-results><li class=s-card "
           "data-listingid=1></li></ul><div class=su-item-card data-listingid=2></div></div>"
        << "s-card";
    // Swapping the order flips the answer: the first card inside the results column decides.
    QTest::newRow("card of the new layout first")
        << "<div class=srp-river-main><div class=su-item-card data-listingid=2></div><ul "
           "class=srp-results><li class=s-card data-listingid=1></li></ul></div>"
        << "su-item-card";
    // A card class outside the results column does not make the page one of the newer layout.
    QTest::newRow("new layout's class outside the results column")
        << "<div class=su-item-card data-listingid=2></div>"
        << "old";

    // The class names as words of a listing on an old page.
    QTest::newRow("old page, titles name the classes")
        << "<div id=\"Results\"><ul><li id=\"item1\" listingId=\"1\"><a href=\"x\" "
           "title=\"srp-results s-card lamp\">class=srp-results s-item</a></li></ul></div>"
        << "old";
    // A today's list whose first listing is an s-item, with s-card words in it.
    QTest::newRow("first listing decides")
        << "<ul class=\"srp-results\"><li class=\"s-item\"><a class=\"s-item__link\" "
           "href=\"https://www.ebay.com/itm/1\">s-card</a></li><li class=\"s-card\"></li></ul>"
        << "s-item";
    // A results list with no listings in it already counts as s-card.
    QTest::newRow("results list without listings") << "<ul class=\"srp-results srp-list\"></ul>"
                                                   << "s-card";
    // The srp-results words inside an image's alt text do not make a results list.
    QTest::newRow("srp-results in an image description")
        << "<ul class=\"results\"><img alt=\"class srp-results\"></ul>"
        << "old";
}

void TestListingLayouts::detection() {
    QFETCH(QString, page);
    QFETCH(QString, layout);
    QCOMPARE(LayoutOf(page), layout);
}

// Each row names a page, whether it is read as completed, the listing's index, the leading cells
// expected and the sold flag. Current rows list nine cells, the seven shared ones plus sold and
// watcher counts; completed rows list seven.
void TestListingLayouts::fields_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<bool>("sold");

    const QString card = "scard_current.html";
    // The title link is rebuilt from the item number with its tracking parameters cut, and fields
    // the card lacks, here Buy It Now and both counts, become "-".
    QTest::newRow("s-card: auction, clipped text, tracking cut")
        << card << false << 0
        << QStringList{"13",
                       "227439674930",
                       "$334.99",
                       "-",
                       "+$10.57 delivery",
                       "2d 7h",
                       Link("https://www.ebay.com/itm/227439674930", "Brass desk lamp- 1/ 2 price"),
                       "-",
                       "-"}
        << true;
    // Marker words in a title, such as the price class and bid phrases, stay in the title and
    // change no other cell.
    QTest::newRow("s-card: title imitating markers")
        << card << false << 1
        << QStringList{"1",
                       "227439674931",
                       "$12.00",
                       "-",
                       "Free delivery in 2-4 days",
                       "45m",
                       Link("https://www.ebay.com/itm/227439674931",
                            "Lamp class=s-card__price 99 bids Buy It Now delivery"),
                       "-",
                       "-"}
        << true;
    // A Buy It Now listing gets 0 bids and time "-"; the price range is kept whole, and escaped
    // markup in the title stays escaped.
    QTest::newRow("s-card: Buy It Now, range, Best Offer")
        << card << false << 2
        << QStringList{"0",
                       "227439674932",
                       "$5.99 to $14.99",
                       "Buy It Now",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/227439674932",
                            "Lamp shades &lt;set&gt; of 3"),
                       "-",
                       "-"}
        << true;
    // Unquoted attribute values read the same as quoted ones.
    QTest::newRow("s-card: unquoted attributes")
        << card << false << 3
        << QStringList{"1024",
                       "227439674933",
                       "$40.00",
                       "-",
                       "+$8.00 shipping",
                       "4h 5m",
                       Link("https://www.ebay.com/itm/227439674933", "Floor lamp"),
                       "-",
                       "-"}
        << true;

    // Carousels of other listings between the results and inside a result's
    // own item; links of other classes than the layout's.
    const QString strip = "scard_carousel.html";
    // A carousel after a Buy It Now card holds listings with bids; their bids must not become this
    // card's, which stay 0.
    QTest::newRow("carousel after a Buy It Now card: its bids are not this card's")
        << strip << false << 0
        << QStringList{"0",
                       "227400000001",
                       "$25.00",
                       "Buy It Now",
                       "Free delivery",
                       "-",
                       Link("https://www.ebay.com/itm/227400000001", "Glass desk lamp"),
                       "-",
                       "-"}
        << true;
    // A carousel nested inside the card's own markup gives none of its fields to the card.
    QTest::newRow("carousel inside the card's own item")
        << strip << false << 1
        << QStringList{"0",
                       "227400000002",
                       "$80.00",
                       "Buy It Now",
                       "+$12.00 delivery",
                       "-",
                       Link("https://www.ebay.com/itm/227400000002", "Brass floor lamp"),
                       "-",
                       "-"}
        << true;
    // The New Listing mark shown with a title is dropped from the title cell.
    QTest::newRow("auction after the strips, New Listing mark out of the title")
        << strip << false << 2
        << QStringList{"4",
                       "227400000003",
                       "$40.00",
                       "-",
                       "+$5.00 delivery",
                       "3h 5m",
                       Link("https://www.ebay.com/itm/227400000003", "ASUS RTX 3080 lamp"),
                       "-",
                       "-"}
        << true;

    // The results class may sit on a div around the list, and the carousel inside the card is
    // again ignored.
    QTest::newRow("results class around the list, a carousel in the card")
        << "scard_results_div.html" << false << 0
        << QStringList{"2",
                       "227600000001",
                       "$5.00",
                       "-",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/227600000001", "Wall lamp"),
                       "-",
                       "-"}
        << true;

    // A seller's name is no delivery row and no Buy It Now, whatever words
    // it holds.
    const auto sellerCard = [](const char *lang, const char *caption, const char *rows,
                               const char *seller) {
        return QString::fromUtf8(
                   "<html lang=%1><body><ul class=\"srp-results srp-list clearfix\"><li "
                   "class=\"s-card s-card--horizontal\" data-listingid=\"228000000061\"><div "
                   "class=su-card-container__content>%2<a class=su-link "
                   "href=\"https://www.ebay.com/itm/228000000061\"><div class=s-card__title><span "
                   "class=\"su-styled-text primary default\">Phone case</span></div></a><div "
                   "class=su-card-container__attributes__primary>%3</div><div "
                   "class=su-card-container__attributes__secondary><div "
                   "class=s-card__attribute-row><span class=\"su-styled-text primary "
                   "large\">%4</span><span class=\"su-styled-text primary large\"> </span><span "
                   "class=\"su-styled-text positive large\">99,1% positiv (1.234)</span></div>"
                   "</div></div></li></ul></body></html>")
            .arg(lang, caption, rows, seller);
    };
    // For the English card the feedback text is switched to English wording and number style. A
    // seller name holding "freeshipping" must not fill the shipping cell, which stays "-".
    QTest::newRow("s-card: a seller named for free shipping is no delivery row")
        << sellerCard("en", "",
                      "<div class=s-card__attribute-row><span class=\"su-styled-text primary bold "
                      "large-1 s-card__price\">$9.99</span></div><div "
                      "class=s-card__attribute-row><span class=\"su-styled-text secondary "
                      "default\">Buy It Now</span></div>",
                      "freeshipping_deals")
               .replace("positiv (", "positive (")
               .replace("99,1", "99.1")
               .replace("(1.234)", "(1,234)")
        << false << 0
        << QStringList{"0",
                       "228000000061",
                       "$9.99",
                       "Buy It Now",
                       "-",
                       "-",
                       Link("https://www.ebay.com/itm/228000000061", "Phone case"),
                       "-",
                       "-"}
        << true;
    // The seller name holds the German words for Buy It Now and shipping, yet the cells give 3
    // bids, no Buy It Now and no shipping, and the caption's sale date becomes the time cell.
    QTest::newRow("s-card completed: a seller named Sofort-Kaufen sold no Buy It Now")
        << sellerCard("de",
                      "<div class=s-card__caption><span class=\"su-styled-text positive "
                      "default\">Verkauft  4. Jul 2026</span></div>",
                      "<div class=s-card__attribute-row><span class=\"su-styled-text primary bold "
                      "large-1 s-card__price\">EUR 12,00</span></div><div "
                      "class=s-card__attribute-row><span class=\"su-styled-text secondary "
                      "default\">3 Gebote</span></div>",
                      "sofort-kaufen-versand")
        << true << 0
        << QStringList{"3",
                       "228000000061",
                       Green("EUR 12,00"),
                       "-",
                       "-",
                       "4. Jul 2026",
                       Link("https://www.ebay.com/itm/228000000061", "Phone case")}
        << true;

    // Completed s-card cells: the price is coloured by whether the listing sold, the end date
    // fills the time cell, and Buy It Now and Best Offer listings get BuyItNowMark() in the BIN
    // cell.
    const QString done = "scard_completed.html";
    QTest::newRow("s-card completed: sold auction")
        << done << true << 0
        << QStringList{"13",
                       "306000000001",
                       Green("$25.00"),
                       "-",
                       "+$5.00 delivery",
                       "Nov 20, 2025",
                       Link("https://www.ebay.com/itm/306000000001", "Tiffany style lamp")}
        << true;
    QTest::newRow("s-card completed: unsold Buy It Now")
        << done << true << 1
        << QStringList{"0",
                       "306000000002",
                       Red("$60.00"),
                       BuyItNowMark(),
                       "Free postage",
                       "Oct 27, 2025",
                       Link("https://www.ebay.com/itm/306000000002", "Sold out lamp (never sold)")}
        << false;
    // A struck-through former price is passed over for the price paid, and the Best Offer listing
    // gets the BIN mark.
    QTest::newRow("s-card completed: best offer, struck price passed over")
        << done << true << 2
        << QStringList{"0",
                       "306000000003",
                       Green("$40.00"),
                       BuyItNowMark(),
                       "-",
                       "Nov 2, 2025",
                       Link("https://www.ebay.com/itm/306000000003", "Desk lamp")}
        << true;

    const QString evo = "evo_current.html";
    // In the newer layout bids and time left are read from the attribute list, and the sponsored
    // label stays out of the title.
    QTest::newRow("evo: auction, bids and time left among the attributes, sponsored label")
        << evo << false << 0
        << QStringList{"13",
                       "287100000001",
                       "$120.00",
                       "-",
                       "+$10.57 delivery",
                       "2d 7h",
                       Link("https://www.ebay.com/itm/287100000001", "Nintendo 64 console bundle"),
                       "-",
                       "-"}
        << true;
    // The card's sold and watcher counts reach the last two cells as plain numbers, with the
    // struck price again passed over.
    QTest::newRow("evo: Buy It Now, struck price passed over, sold and watchers")
        << evo << false << 1
        << QStringList{"0",
                       "287100000002",
                       "$24.99",
                       "Buy It Now",
                       "Free delivery",
                       "-",
                       Link("https://www.ebay.com/itm/287100000002", "N64 controller grey"),
                       "1234",
                       "56"}
        << true;
    QTest::newRow("evo: New listing mark out of the title")
        << evo << false << 2
        << QStringList{"1",
                       "287100000003",
                       "$15.00",
                       "-",
                       "-",
                       "45m",
                       Link("https://www.ebay.com/itm/287100000003", "Mario Kart 64"),
                       "-",
                       "-"}
        << true;
    // Best Offer without Buy It Now leaves the BIN cell "-" on a current page.
    QTest::newRow("evo: range and Best Offer, no Buy It Now")
        << evo << false << 3
        << QStringList{"0",
                       "287100000004",
                       "$5.99 to $14.99",
                       "-",
                       "+$4.00 shipping",
                       "-",
                       Link("https://www.ebay.com/itm/287100000004", "N64 games &lt;pick one&gt;"),
                       "-",
                       "-"}
        << true;
    // French words for bids and time left give the same cell forms as English ones, here "1d 1h".
    QTest::newRow("evo French: enchères, Il reste")
        << "evo_lang_fr.html" << false << 0
        << QStringList{"3",
                       "226000000001",
                       "45,00 EUR",
                       "-",
                       "+6,50 EUR livraison",
                       "1d 1h",
                       Link("https://www.ebay.fr/itm/226000000001", "Console Nintendo 64"),
                       "-",
                       "-"}
        << true;
    // The French Buy It Now label becomes the English "Buy It Now" cell, and the French sold count
    // reaches the sold cell.
    QTest::newRow("evo French: Achat immédiat, vendus")
        << "evo_lang_fr.html" << false << 1
        << QStringList{"0",
                       "226000000002",
                       "19,99 EUR",
                       "Buy It Now",
                       "Livraison gratuite",
                       "-",
                       Link("https://www.ebay.fr/itm/226000000002", "Manette N64"),
                       "130",
                       "-"}
        << true;

    // The inner card is ignored entirely: the outer card keeps its own title and price and 0 bids
    // rather than the inner "9 bids", and with no link of its own its address is built from
    // listing id 11.
    QTest::newRow("evo: a card inside the card gives none of its fields")
        << "<div class=srp-river-main><div class=su-item-card data-listingid=11><div "
           "class=su-item-card data-listingid=99><a class=su-media-container__link "
           "href=https://www.ebay.com/itm/99>x</a><span class=su-item-card__title>Inner</span>"
           "<span class=su-item-card__price>$1.00</span><div "
           "class=su-card-container__attributes__primary><span class=su-styled-text>9 bids"
           "</span></div></div><span class=su-item-card__title>Outer</span><span "
           "class=su-item-card__price>$2.00</span></div></div>"
        << false << 0 << QStringList{"0",
                                     "11",
                                     "$2.00",
                                     "-",
                                     "-",
                                     "-",
                                     Link("https://www.ebay.com/itm/11", "Outer"),
                                     "-",
                                     "-"}
        << true;

    const QString evoDone = "evo_completed.html";
    // Currency prefixes such as "AU $" stay with the price, while the seller and label text stay
    // out of the cells.
    QTest::newRow("evo completed: best offer, struck price, seller and label left out")
        << evoDone << true << 0
        << QStringList{"0",
                       "287122385479",
                       Green("AU $18.48"),
                       BuyItNowMark(),
                       "+AU $19.78 delivery",
                       "4 Jul 2026",
                       Link("https://www.ebay.com.au/itm/287122385479",
                            "Super Mario 64 N64 Nintendo 64 PAL cartridge only")}
        << true;
    // A sale over a span of dates keeps the span as shown, en dash included.
    QTest::newRow("evo completed: auction sold over a date range")
        << evoDone << true << 1
        << QStringList{"7",
                       "287122385480",
                       Green("AU $45.00"),
                       "-",
                       "Free delivery",
                       QString::fromUtf8("2–4 Jul 2026"),
                       Link("https://www.ebay.com.au/itm/287122385480", "Super Mario 64 boxed CIB")}
        << true;
    // An ended Buy It Now listing that did not sell gets the red price and the BIN mark.
    QTest::newRow("evo completed: ended unsold Buy It Now")
        << evoDone << true << 2
        << QStringList{"0",
                       "287122385481",
                       Red("AU $60.00"),
                       BuyItNowMark(),
                       "+AU $12.00 delivery",
                       "2 Jul 2026",
                       Link("https://www.ebay.com.au/itm/287122385481",
                            "Super Mario 64 manual only")}
        << false;
    // The struck price alone marks the listing as a Best Offer, giving the BIN mark; the ampersand
    // in the title stays escaped.
    QTest::newRow("evo completed: offer told by the struck price alone, marked caption")
        << evoDone << true << 3
        << QStringList{"0",
                       "287122385482",
                       Green("AU $25.00"),
                       BuyItNowMark(),
                       "+AU $9.00 delivery",
                       "1 Jul 2026",
                       Link("https://www.ebay.com.au/itm/287122385482",
                            "N64 Super Mario &amp; controller")}
        << true;
    // German completed cards: the sold caption's date, the word for bids and the shipping words
    // are read as on English pages.
    QTest::newRow("evo German: Verkauft, Gebote, Versand")
        << "evo_lang_de.html" << true << 0
        << QStringList{"5",
                       "335000000001",
                       Green("EUR 80,00"),
                       "-",
                       "+EUR 4,99 Versand",
                       "4. Jul 2026",
                       Link("https://www.ebay.de/itm/335000000001", "Nintendo 64 Konsole")}
        << true;
    // An ended listing with a price offer, unsold, gets the red price and the BIN mark.
    QTest::newRow("evo German: Beendet, Preisvorschlag")
        << "evo_lang_de.html" << true << 1
        << QStringList{"0",
                       "335000000002",
                       Red("EUR 19,99"),
                       BuyItNowMark(),
                       "Kostenloser Versand",
                       "2. Jul 2026",
                       Link("https://www.ebay.de/itm/335000000002", "N64 Controller")}
        << false;

    const QString item = "sitem_current.html";
    // The item number comes from the link; the price range and pound signs are kept as shown.
    QTest::newRow("s-item: new listing, range, number from the link")
        << item << false << 0
        << QStringList{"3",
                       "227439674930",
                       QString::fromUtf8("£5.99 to £14.99"),
                       "-",
                       QString::fromUtf8("+ £8.99 postage"),
                       "1d 4h",
                       Link("https://www.ebay.co.uk/itm/227439674930", "Vintage brass lamp"),
                       "-",
                       "-"}
        << true;
    // Title words in the link's path are dropped from the rebuilt link, and the sold and watcher
    // counts come from their own elements.
    QTest::newRow("s-item: title in the path, Buy It Now")
        << item << false << 1
        << QStringList{QStringLiteral("0"),
                       "115000000002",
                       QString::fromUtf8("£9.50"),
                       "Buy It Now",
                       "Free postage",
                       "-",
                       Link("https://www.ebay.co.uk/itm/115000000002", "Old oil lamp"),
                       "2345",
                       "15"}
        << true;
    // Without an item page link the number comes from the hexadecimal id (see hexId), and the
    // card's link to a product page is kept as it stands.
    QTest::newRow("s-item: number from the hexadecimal id")
        << item << false << 2
        << QStringList{"0",
                       "115000000004",
                       QString::fromUtf8("£7.00"),
                       "-",
                       "-",
                       "6h",
                       Link("https://www.ebay.co.uk/p/2254130?iid=115000000004", "Reading lamp"),
                       "-",
                       "-"}
        << true;
    QTest::newRow("s-item unquoted")
        << "sitem_unquoted.html" << false << 0
        << QStringList{"5",
                       "115000000005",
                       "$12.00",
                       "-",
                       "+$4.95 shipping",
                       "3d",
                       Link("https://www.ebay.com/itm/115000000005", "Lava lamp"),
                       "-",
                       "-"}
        << true;
    // The completed s-item caption gives the sale date.
    QTest::newRow("s-item completed: sold caption")
        << "sitem_completed.html" << true << 0
        << QStringList{"4",
                       "115000000007",
                       Green("$30.00"),
                       "-",
                       "+$9.00 shipping",
                       "Apr 20, 2024",
                       Link("https://www.ebay.com/itm/115000000007", "Brass lamp")}
        << true;
    // An unsold s-item listing takes its end time from a separate element and keeps it as shown.
    QTest::newRow("s-item completed: unsold, end date element")
        << "sitem_completed.html" << true << 1
        << QStringList{"0",
                       "115000000008",
                       Red("$15.00"),
                       BuyItNowMark(),
                       "-",
                       "Mar-03 14-22",
                       Link("https://www.ebay.com/itm/115000000008", "Lamp sold as seen")}
        << false;
    // A hostile page: the card's link on another host, a stray ">" before a
    // link in the price (the tags are not taken out behind it), markup
    // escaped in the caption, a link in the delivery row. The cells hold the
    // page's text only, and the program's colours.
    QTest::newRow("s-card completed: hostile card")
        << "scard_hostile.html" << true << 0
        << QStringList{"13",
                       "306000000091",
                       Green("&gt; &lt;a "
                             "href=\"https://evil.example/\"&gt;$25.00&lt;/a&gt;&lt;/span&gt;"),
                       "-",
                       "+$5.00 delivery now",
                       "Nov 20, 2025 &lt;b&gt;",
                       Link("https://www.ebay.com/itm/306000000091", "Tiffany style lamp")}
        << true;
}

// Reads the page, checks that the index exists, then compares the leading cells.
void TestListingLayouts::fields() {
    QFETCH(QString, fixture);
    QFETCH(bool, completed);
    QFETCH(int, index);
    QFETCH(QStringList, cells);
    QFETCH(bool, sold);
    const QList<HotListing> listings = Read(fixture, completed);
    QVERIFY(index < listings.size());
    // The market columns that follow have tests of their own (marketColumns).
    const QStringList read = listings[index].cells();
    // cells() gives the expected leading cells and then MarketColumnCount market cells, so a
    // current listing yields 9 + MarketColumnCount strings and a completed one 7 +
    // MarketColumnCount.
    QCOMPARE(read.size(), cells.size() + MarketColumnCount);
    QCOMPARE(read.mid(0, cells.size()), cells);
    // The sold flag is compared only for completed pages; the flag of current rows is not checked.
    if (completed)
        QCOMPARE(listings[index].sold, sold);
}

// Each row lists the item numbers the reader must return, in page order.
void TestListingLayouts::listedItems_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("completed");
    QTest::addColumn<QStringList>("items");

    // Placeholder cards, empty templates and the listings after the
    // fewer-words divider are not listings of the search.
    QTest::newRow("s-card current")
        << "scard_current.html" << false
        << QStringList{"227439674930", "227439674931", "227439674932", "227439674933"};
    QTest::newRow("s-card completed")
        << "scard_completed.html" << true
        << QStringList{"306000000001", "306000000002", "306000000003"};
    QTest::newRow("s-item current") << "sitem_current.html" << false
                                    << QStringList{"227439674930", "115000000002", "115000000004"};
    QTest::newRow("s-item unquoted")
        << "sitem_unquoted.html" << false << QStringList{"115000000005", "115000000006"};
    // "0 results": the cards shown are eBay's suggestions.
    QTest::newRow("zero results, current") << "scard_zero_results.html" << false << QStringList{};
    QTest::newRow("zero results, completed") << "scard_zero_results.html" << true << QStringList{};
    // A bot check page gives no listings.
    QTest::newRow("bot check page") << "bot_check_page.html" << false << QStringList{};
    QTest::newRow("carousels are not results")
        << "scard_carousel.html" << false
        << QStringList{"227400000001", "227400000002", "227400000003"};
    QTest::newRow("results class around the list")
        << "scard_results_div.html" << false << QStringList{"227600000001", "227600000002"};
    // A page without a count heading still yields its listing.
    QTest::newRow("listings without a count heading")
        << "scard_no_heading.html" << false << QStringList{"227500000001"};
    // Placeholder cards, other grid items and the cards after the
    // fewer-words divider are not listings of the search.
    QTest::newRow("evo current") << "evo_current.html" << false
                                 << QStringList{"287100000001", "287100000002", "287100000003",
                                                "287100000004"};
    QTest::newRow("evo completed")
        << "evo_completed.html" << true
        << QStringList{"287122385479", "287122385480", "287122385481", "287122385482"};
    QTest::newRow("evo zero results") << "evo_zero_results.html" << false << QStringList{};
    // Listing ids in markup of no known layout give no listings, although showsResultListings
    // counts that page as showing results.
    QTest::newRow("listing ids in an unknown layout")
        << "evo_unknown_cards.html" << false << QStringList{};
    // A carousel card inside a card belongs to neither.
    QTest::newRow("evo card inside a card")
        << "<div class=srp-river-main><div class=su-item-card data-listingid=11><a "
           "class=su-media-container__link href=https://www.ebay.com/itm/11>x</a><div "
           "class=su-item-card data-listingid=99><span class=su-item-card__price>$1.00</span>"
           "</div><span class=su-item-card__price>$2.00</span></div><div class=su-item-card "
           "data-listingid=12></div></div>"
        << false << QStringList{"11", "12"};
    // The results column ends before the recently viewed items below it.
    QTest::newRow("evo cards below the results column")
        << "<html lang=en><body><div class=\"srp-river-main clearfix\"><div class=\"su-item-card "
           "s-item-card s-item-card--search-evo\" data-listingid=287100000021><a "
           "class=su-media-container__link href=https://www.ebay.com/itm/287100000021>x</a>"
           "<span class=su-item-card__price>$2.00</span></div></div><div "
           "class=srp-main-below-river><h2 class=su-styled-text>Your recently viewed items</h2>"
           "<div class=\"su-item-card s-item-card s-item-card--search-evo\" "
           "data-listingid=287100000099><a class=su-media-container__link "
           "href=https://www.ebay.com/itm/287100000099>y</a><span "
           "class=su-item-card__price>$9.00</span></div></div></body></html>"
        << false << QStringList{"287100000021"};
    // Cards in the carousel below the results list are not results, just like the recently viewed
    // cards in the row above.
    QTest::newRow("s-card list below the results list")
        << "<html lang=en><body><ul class=\"srp-results srp-list clearfix\"><li class=\"s-card "
           "s-card--horizontal\" data-listingid=227400000021><a class=su-link "
           "href=https://www.ebay.com/itm/227400000021>x</a><div class=s-card__attribute-row>"
           "<span class=s-card__price>$2.00</span></div></li></ul><div "
           "class=srp-main-below-river><h2>Your recently viewed items</h2><ul "
           "class=carousel__list><li class=\"s-card s-card--vertical\" "
           "data-listingid=227400000099><a class=su-link "
           "href=https://www.ebay.com/itm/227400000099>y</a><div class=s-card__attribute-row>"
           "<span class=s-card__price>$9.00</span></div></li></ul></div></body></html>"
        << false << QStringList{"227400000021"};
}

// Collects the item number of each listing read and compares the whole sequence.
void TestListingLayouts::listedItems() {
    QFETCH(QString, fixture);
    QFETCH(bool, completed);
    QFETCH(QStringList, items);
    QStringList read;
    for (const HotListing &listing : Read(fixture, completed))
        read.append(listing.item);
    QCOMPARE(read, items);
}

// The fixture holds three listings, the second unsold. With sold-only set, rows 1 and 2 hold the
// first and third, and the caption row makes three.
void TestListingLayouts::soldOnlyKeepsSoldListings() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Completed);
    ParseCompletedListingsPage(FoldedPage(SearchFixture("scard_completed.html")), table, 0, true);
    QCOMPARE(table.rows(), 3);
    QCOMPARE(table.cell(ColItem, 1), "306000000001");
    QCOMPARE(table.cell(ColItem, 2), "306000000003");
}

// A minimum of 2 bids keeps the cards with 13 and 1024 bids and refuses those with 1 and 0, so two
// data rows follow the caption.
void TestListingLayouts::minimumBidsThroughTable() {
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    ParseCurrentListingsPage(FoldedPage(SearchFixture("scard_current.html")), table, 2);
    QCOMPARE(table.rows(), 3);
    QCOMPARE(table.cell(ColBids, 1), "13");
    QCOMPARE(table.cell(ColBids, 2), "1024");
}

// Each row gives a page and the total CountHeadingTotal must read; -1 marks a heading without a
// readable number.
void TestListingLayouts::countHeading_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("total"); // -2: no count heading

    // A comma groups thousands: 185,510 reads as 185510.
    QTest::newRow("s-item heading")
        << "<h1 class=\"srp-controls__count-heading\"><span class=\"BOLD\">185,510</span> "
           "results for <span class=\"BOLD\">lamp 4</span></h1>"
        << 185510;
    // Comments inside the heading and a trailing "+" do not break the number.
    QTest::newRow("s-card heading with comments and plus")
        << "<h1 class=\"srp-controls__count-heading\"><span class=\"BOLD\">1,800</span>"
           "<!--F/--><!--F#f_0-->+ results for <span class=\"BOLD\">lamp</span></h1>"
        << 1800;
    QTest::newRow("unquoted") << "<h1 class=srp-controls__count-heading><span class=BOLD>42</span>"
                                 " results</h1>"
                              << 42;
    QTest::newRow("zero results")
        << "<h1 class=\"srp-controls__count-heading\"><span class=\"BOLD\">0</span> results for "
           "<span class=\"BOLD\">qwzx</span></h1><h3>No exact matches found</h3>"
        << 0;
    // Every language: the total is the bold number that the word for results
    // follows, before or after the keyword.
    const auto heading = [](const char *inner) {
        return "<h1 class=\"srp-controls__count-heading\">" + QString::fromUtf8(inner) + "</h1>";
    };
    // A point groups thousands here: 64.000 is 64000.
    QTest::newRow("Spanish") << heading("<span class=BOLD>64.000</span> + resultados para "
                                        "<span class=BOLD>zapatillas</span>")
                             << 64000;
    QTest::newRow("French, no-break space")
        << heading("Plus de <span class=BOLD>5\u00a0000</span> résultats pour "
                   "<span class=BOLD>ps5</span>")
        << 5000;
    QTest::newRow("French, plain space")
        << heading("Plus de <span class=BOLD>5 000</span> résultats pour <span>ps5</span>") << 5000;
    QTest::newRow("German") << heading("<span class=BOLD>1.300</span>+ Ergebnisse für "
                                       "<span class=BOLD>LEGO</span>")
                            << 1300;
    QTest::newRow("Italian") << heading("<span class=BOLD>1.200</span> risultati per "
                                        "<span class=BOLD>lampada</span>")
                             << 1200;
    // With the keyword first, the total is the second bold number.
    QTest::newRow("Japanese, keyword first")
        << heading("<span class=BOLD>Nintendo Switch</span> の結果 <span class=BOLD>7,400</span> "
                   "件以上")
        << 7400;
    QTest::newRow("Korean, keyword first")
        << heading("<span class=BOLD>Charizard</span> 에 대한 결과 <span class=BOLD>140,000</span> "
                   "개 이상")
        << 140000;
    // A numeric keyword after the word for results is not taken for the total.
    QTest::newRow("number keyword after the total")
        << heading("<span class=BOLD>1,800</span>+ results for <span class=BOLD>2024</span>")
        << 1800;
    QTest::newRow("number keyword before the total")
        << heading("<span class=BOLD>2024</span> の結果 <span class=BOLD>7,400</span> 件以上")
        << 7400;
    QTest::newRow("no number") << "<h1 class=\"srp-controls__count-heading\">Results</h1>" << -1;
    // Three billion overflows a 32-bit int, so the number is unreadable and the result is -1.
    QTest::newRow("beyond 32 bits")
        << "<h1 class=\"srp-controls__count-heading\"><span>3,000,000,000</span> results</h1>"
        << -1;
    QTest::newRow("old page") << SearchFixture("current_list_layout.html") << -2;
    // The class name written as plain text is no heading.
    QTest::newRow("class name as a word") << "<p>srp-controls__count-heading 12 results</p>" << -2;
}

void TestListingLayouts::countHeading() {
    QFETCH(QString, page);
    QFETCH(int, total);
    const QString lower = AsciiLower(page);
    // value_or(-2) turns an empty optional, meaning no heading found, into the -2 of the data
    // rows.
    QCOMPARE(CountHeadingTotal({page, lower}).value_or(-2), total);
    // The totals of the page loop read the same heading.
    if (total != -2) {
        QCOMPARE(ReadItemTotal(FoldedPage(page)), total);
        // PageCountFor with a page size of 240 rounds the total up and gives 0 for a total of 0 or
        // -1. For example, (185510 + 239) / 240 = 773, since 773 × 240 = 185520 just covers
        // 185510.
        QCOMPARE(PageCountFor(ReadItemTotal(FoldedPage(page)), 240),
                 total > 0 ? (total + 239) / 240 : 0);
    }
}

// Each row tells whether PageShowsResultListings must find result listings. A readable count
// heading or listing ids before the fewer-words divider count; suggestions on a zero-result page
// do not.
void TestListingLayouts::showsResultListings_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("shows");

    QTest::newRow("listing ids in an unknown layout")
        << SearchFixture("evo_unknown_cards.html") << true;
    QTest::newRow("evo listings") << SearchFixture("evo_current.html") << true;
    QTest::newRow("evo, 0 results, suggestions with ids")
        << SearchFixture("evo_zero_results.html") << false;
    QTest::newRow("s-card, 0 results") << SearchFixture("scard_zero_results.html") << false;
    QTest::newRow("older page, 0 listings") << SearchFixture("no_results_page.html") << false;
    QTest::newRow("heading alone")
        << "<h1 class=srp-controls__count-heading><span>1,800</span>+ results</h1>" << true;
    QTest::newRow("ids alone") << "<section data-listingid=287122385479></section>" << true;
    // The id 123456 does not count as a listing id, unlike the longer ids above.
    QTest::newRow("placeholder id alone") << "<div data-listingid=\"123456\"></div>" << false;
    // An id written as text rather than as an attribute does not count.
    QTest::newRow("id as a word of a text") << "<p>data-listingid=287122385479</p>" << false;
    // A heading whose number cannot be read does not count on its own.
    QTest::newRow("unreadable heading, no ids")
        << "<h1 class=srp-controls__count-heading>Results</h1>" << false;
    // A later page may begin with the results of fewer words.
    QTest::newRow("ids only after the fewer-words divider")
        << "<h1 class=srp-controls__count-heading><span>40</span> results</h1><div "
           "class=srp-river-answer--rewrite_start></div><div data-listingid=5></div>"
        << false;
    QTest::newRow("ids before the fewer-words divider")
        << "<div data-listingid=4></div><div class=srp-river-answer--rewrite_start></div>" << true;
}

void TestListingLayouts::showsResultListings() {
    QFETCH(QString, page);
    QFETCH(bool, shows);
    QCOMPARE(PageShowsResultListings(FoldedPage(page)), shows);
}

// TimeLeftText turns each language's time-left text into the English "2d 7h" form and drops the
// word for left. Text without a recognised amount is kept unchanged, and the word alone leaves an
// empty string.
void TestListingLayouts::timeLeft_data() {
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("cell");
    QTest::newRow("days and hours") << "2d 7h left"
                                    << "2d 7h";
    QTest::newRow("minutes") << " 45m left "
                             << "45m";
    QTest::newRow("capital") << "1d 4h Left"
                             << "1d 4h";
    QTest::newRow("without left") << "3h 2m"
                                  << "3h 2m";
    QTest::newRow("only left") << "left"
                               << "";
    QTest::newRow("Spanish") << "Quedan 10 h 24 min"
                             << "10h 24m";
    QTest::newRow("French") << QString::fromUtf8("Il reste 1\u00a0j 1\u00a0h") << "1d 1h";
    QTest::newRow("German") << "Noch 2 T 3 Std."
                            << "2d 3h";
    QTest::newRow("Italian") << "Mancano 2g 5h"
                             << "2d 5h";
    QTest::newRow("Japanese") << QString::fromUtf8("残り1日2時間") << "1d 2h";
    QTest::newRow("Korean") << QString::fromUtf8("2일 3시간 남음") << "2d 3h";
    QTest::newRow("other words stay") << "Ends today"
                                      << "Ends today";
}

void TestListingLayouts::timeLeft() {
    QFETCH(QString, shown);
    QFETCH(QString, cell);
    // Surrounding blanks are trimmed, as the minutes row shows.
    QCOMPARE(TimeLeftText(shown), cell);
}

// TimeToMinutes converts the cells read from cards: 2d 7h is 2 × 1440 + 7 × 60 = 3300, 45m is 45,
// and 4h 5m is 245. Listing 2 is skipped because its time is "-".
void TestListingLayouts::timeLeftWorksWithTimeToMinutes() {
    const QList<HotListing> listings = Read("scard_current.html", false);
    QCOMPARE(TimeToMinutes(listings[0].time), QString::number(2 * 1440 + 7 * 60));
    QCOMPARE(TimeToMinutes(listings[1].time), "45");
    QCOMPARE(TimeToMinutes(listings[3].time), QString::number(4 * 60 + 5));
}

// BidsOfRow reads the count when the row starts with it and a word for bids follows, or, in the
// Korean row, when the word comes first. Thousands separators are dropped, and any other row gives
// an empty string.
void TestListingLayouts::bidsOfRow_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("bids");
    QTest::newRow("bids") << "13 bids"
                          << "13";
    QTest::newRow("one bid") << "1 bid"
                             << "1";
    QTest::newRow("with time") << "3 bids · 2d 7h left"
                               << "3";
    QTest::newRow("thousands") << "1,024 bids"
                               << "1024";
    QTest::newRow("capital") << "2 Bids"
                             << "2";
    QTest::newRow("buy it now") << "Buy It Now"
                                << "";
    QTest::newRow("best offer") << "or Best Offer"
                                << "";
    // "bidders" is not a word for bids, though it begins with "bid".
    QTest::newRow("bidders") << "4 bidders"
                             << "";
    QTest::newRow("delivery") << "+$10.57 delivery"
                              << "";
    // A count later in the row does not count, even before a word for bids.
    QTest::newRow("number later") << "Located in 12 bids"
                                  << "";
    QTest::newRow("Spanish") << "0 ofertas de subasta"
                             << "0";
    QTest::newRow("French, no-break space") << QString::fromUtf8("43\u00a0enchères") << "43";
    QTest::newRow("German") << "5 Gebote"
                            << "5";
    QTest::newRow("German, one") << "1 Gebot"
                                 << "1";
    QTest::newRow("German, thousands") << "1.024 Gebote"
                                       << "1024";
    QTest::newRow("Italian") << "3 offerte"
                             << "3";
    QTest::newRow("Japanese") << QString::fromUtf8("10件の入札") << "10";
    QTest::newRow("Korean, word first") << QString::fromUtf8("입찰 0건") << "0";
    QTest::newRow("German word in a title") << "Gebote willkommen"
                                            << "";
}

void TestListingLayouts::bidsOfRow() {
    QFETCH(QString, row);
    QFETCH(QString, bids);
    QCOMPARE(BidsOfRow(row), bids);
}

// ItemNumberOfLink takes the digits of an /itm/ path, skipping a title segment before them.
// ItemPageAddress rebuilds a bare item page on the link's host without query or fragment, and
// returns the address unchanged when no number is found.
void TestListingLayouts::itemPageAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("page");
    QTest::newRow("tracking parameters")
        << "https://www.ebay.com/itm/227439674930?_skw=lamp&amp;hash=item34f4760632:g:abc"
        << "227439674930"
        << "https://www.ebay.com/itm/227439674930";
    QTest::newRow("title in the path") << "https://www.ebay.co.uk/itm/Old-lamp/115000000002?x=1"
                                       << "115000000002"
                                       << "https://www.ebay.co.uk/itm/115000000002";
    QTest::newRow("fragment") << "https://www.ebay.com.au/itm/115000000003#desc"
                              << "115000000003"
                              << "https://www.ebay.com.au/itm/115000000003";
    QTest::newRow("not an item page") << "https://www.ebay.com/p/2254130?iid=1"
                                      << ""
                                      << "https://www.ebay.com/p/2254130?iid=1";
    QTest::newRow("not a number") << "https://www.ebay.com/itm/abc?x"
                                  << ""
                                  << "https://www.ebay.com/itm/abc?x";
    // A script address still yields its item number, but the page is rebuilt on the default https
    // host.
    QTest::newRow("odd origin") << "javascript:alert(1)//x/itm/115000000009"
                                << "115000000009"
                                << "https://www.ebay.com/itm/115000000009";
}

void TestListingLayouts::itemPageAddress() {
    QFETCH(QString, address);
    QFETCH(QString, item);
    QFETCH(QString, page);
    QCOMPARE(ItemNumberOfLink(address), item);
    QCOMPARE(ItemPageAddress(address, item), page);
}

// ItemNumberOfHexId reads the hexadecimal digits after "item" and writes them in decimal:
// 0x34f4760632 = 52 × 2^32 + 4101375538 = 227439674930. Capital hex digits work the same, and ids
// without hex digits after "item" give an empty string.
void TestListingLayouts::hexId_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("item");
    QTest::newRow("item number") << "item34f4760632"
                                 << "227439674930";
    QTest::newRow("capitals") << "item1AC688BE04"
                              << "115000000004";
    QTest::newRow("not hexadecimal") << "itemxyz"
                                     << "";
    QTest::newRow("no number") << "item"
                               << "";
    QTest::newRow("other id") << "srp-river-results"
                              << "";
}

void TestListingLayouts::hexId() {
    QFETCH(QString, id);
    QFETCH(QString, item);
    QCOMPARE(ItemNumberOfHexId(id), item);
}

// Each row gives a page, whether it is a bot check and whether it is a sign-in wall; marker words
// inside listing titles or a page title alone trigger neither.
void TestListingLayouts::checkPages_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("botCheck");
    QTest::addColumn<bool>("signInWall");

    QTest::newRow("bot check") << SearchFixture("bot_check_page.html") << true << false;
    QTest::newRow("bot check, French") << SearchFixture("bot_check_fr.html") << true << false;
    QTest::newRow("bot check, German") << SearchFixture("bot_check_de.html") << true << false;
    QTest::newRow("check markers as title words")
        << "<html><body><ul class=\"srp-results\"><li class=\"s-card\"><span>ChallengeGet "
           "destForm lamp</span></li></ul></body></html>"
        << false << false;
    QTest::newRow("Security Measure")
        << SearchFixture("security_measure_page.html") << true << false;
    QTest::newRow("Security Measure, German")
        << SearchFixture("security_measure_de.html") << true << false;
    QTest::newRow("captcha form id as title words")
        << "<html><head><title>Security Measure | eBay</title></head><body><ul "
           "class=srp-results><li class=s-card><span>captcha_form id=captcha_form "
           "captcha_submit</span></li></ul></body></html>"
        << false << false;
    // The captcha form id must be the full id of a form: on a div, or as the start of another
    // form's id, it does not count.
    QTest::newRow("captcha id on another element")
        << "<html><body><div id=captcha_form></div><form id=captcha_form_help></form></body></html>"
        << false << false;
    QTest::newRow("sign-in page") << SearchFixture("sign_in_wall_page.html") << false << true;
    QTest::newRow("results") << SearchFixture("scard_current.html") << false << false;
    // The older sign-in page counts as neither.
    QTest::newRow("old sign-in page") << SearchFixture("sign_in_page.html") << false << false;
    // The words in listing titles of a results page.
    QTest::newRow("words in a title")
        << "<html><head><title>lamp | eBay</title></head><body><ul class=\"srp-results\">"
           "<li class=\"s-card\"><span>Pardon Our Interruption... Checking your browser before "
           "you access eBay. signin-form</span></li></ul></body></html>"
        << false << false;
    QTest::newRow("title alone")
        << "<html><head><title>Pardon Our Interruption...</title></head></html>" << false << false;
    // The signin-form id counts unquoted too, while an id that merely starts with it does not
    // (next row).
    QTest::newRow("unquoted form id")
        << "<html><body><form method=post id=signin-form action=/s></form></body></html>" << false
        << true;
    QTest::newRow("other form id")
        << "<html><body><form id=\"signin-form-help\"></form></body></html>" << false << false;
}

void TestListingLayouts::checkPages() {
    QFETCH(QString, page);
    QFETCH(bool, botCheck);
    QFETCH(bool, signInWall);
    QCOMPARE(IsBotCheckPage(page), botCheck);
    QCOMPARE(IsSignInWallPage(page), signInWall);
}

// Each row names a language fixture, its expected result total, and the bids, time left, shipping
// and BIN cells of its three listings, the third of which is always the Buy It Now one.
void TestListingLayouts::languages_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("total");
    QTest::addColumn<QStringList>("bids");
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<QStringList>("shipping");
    QTest::addColumn<QStringList>("buyItNow");

    // Converts UTF-8 literals for the non-ASCII shipping texts.
    const auto u = [](const char *text) { return QString::fromUtf8(text); };
    const QStringList bin{"-", "-", "Buy It Now"};
    QTest::newRow("Spanish") << "scard_lang_es.html" << 64000 << QStringList{"5", "0", "0"}
                             << QStringList{"10h 24m", "-", "-"}
                             << QStringList{u("Envío gratis"), u("+ 5,00 EUR de envío"), "-"}
                             << bin;
    QTest::newRow("French") << "scard_lang_fr.html" << 5000 << QStringList{"43", "1", "0"}
                            << QStringList{"1d 1h", "45m", "-"}
                            << QStringList{"Livraison gratuite", "+ 4,00 EUR livraison", "-"}
                            << bin;
    QTest::newRow("German") << "scard_lang_de.html" << 1300 << QStringList{"5", "1", "0"}
                            << QStringList{"2d 3h", "4h 10m", "-"}
                            << QStringList{"Kostenloser Versand", "+ EUR 4,99 Versand", "-"} << bin;
    QTest::newRow("Italian") << "scard_lang_it.html" << 1200 << QStringList{"3", "1", "0"}
                             << QStringList{"2d 5h", "6h", "-"}
                             << QStringList{"Spedizione gratuita", "+ EUR 7,00 spedizione", "-"}
                             << bin;
    QTest::newRow("Japanese") << "scard_lang_ja.html" << 7400 << QStringList{"10", "0", "0"}
                              << QStringList{"1d 2h", "45m", "-"}
                              << QStringList{u("送料無料"), u("送料 500円"), "-"} << bin;
    QTest::newRow("Korean") << "scard_lang_ko.html" << 140000 << QStringList{"7", "0", "0"}
                            << QStringList{"2d 3h", "50m", "-"}
                            << QStringList{u("무료 배송"), u("배송비 3,000원"), "-"} << bin;
}

// Pages in other languages: the total, and bids, time left, shipping and
// Buy It Now through the table of words.
void TestListingLayouts::languages() {
    QFETCH(QString, fixture);
    QFETCH(int, total);
    QFETCH(QStringList, bids);
    QFETCH(QStringList, times);
    QFETCH(QStringList, shipping);
    QFETCH(QStringList, buyItNow);
    // The totals agree with the countHeading rows for the same languages.
    QCOMPARE(ReadItemTotal(FoldedPage(SearchFixture(fixture))), total);
    const QList<HotListing> listings = Read(fixture, false);
    QStringList readBids, readTimes, readShipping, readBuyItNow;
    for (const HotListing &listing : listings) {
        readBids.append(listing.bids);
        readTimes.append(listing.time);
        readShipping.append(listing.ship);
        readBuyItNow.append(listing.bin);
    }
    QCOMPARE(readBids, bids);
    QCOMPARE(readTimes, times);
    QCOMPARE(readShipping, shipping);
    QCOMPARE(readBuyItNow, buyItNow);
}

// Every word of the tables of words stands in the fixture named with it.
void TestListingLayouts::wordsStandInTheirFixtures() {
    // PageWordFixtures pairs each localised word with the fixture that should hold it; more than
    // 40 pairs are expected.
    const QList<std::pair<QString, QString>> entries = PageWordFixtures();
    QVERIFY(entries.size() > 40);
    for (const auto &[word, fixture] : entries) {
        // No-break spaces become plain blanks before the search, so words listed with ordinary
        // blanks match; an empty page fails with the fixture's name.
        const QString page = SearchFixture(fixture).replace(QChar(0x00A0), u' ');
        QVERIFY2(!page.isEmpty(), qPrintable(fixture));
        QVERIFY2(page.contains(word, Qt::CaseInsensitive), qPrintable(word + " in " + fixture));
    }
}

// SoldInText and WatchersInText each read a count followed by their word from a row and give an
// empty string when no such count is found.
void TestListingLayouts::demandInText_data() {
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("sold");
    QTest::addColumn<QString>("watchers");
    // No-break and narrow no-break spaces group thousands in the French rows.
    const QString nbsp = QString(QChar(0x00A0));
    const QString narrow = QString(QChar(0x202F));
    QTest::newRow("thousands, comma") << "1,234 sold"
                                      << "1234"
                                      << "";
    QTest::newRow("one sold") << "1 sold"
                              << "1"
                              << "";
    QTest::newRow("plus") << "8+ sold"
                          << "8"
                          << "";
    // eBay shortens a large count: "10K+ sold".
    QTest::newRow("thousands shortened") << "10K+ sold"
                                         << "10000"
                                         << "";
    // The K suffix multiplies by a thousand, decimals included: 1.5K is 1500.
    QTest::newRow("thousands shortened, decimals") << "1.5K+ sold"
                                                   << "1500"
                                                   << "";
    QTest::newRow("shortened in a row's part") << "Buy It Now · 2K+ sold · 40 watchers"
                                               << "2000"
                                               << "40";
    QTest::newRow("capital") << "12 Sold"
                             << "12"
                             << "";
    QTest::newRow("German, plus") << "8+ verkauft"
                                  << "8"
                                  << "";
    QTest::newRow("German thousands, point") << "1.234 verkauft"
                                             << "1234"
                                             << "";
    QTest::newRow("French thousands, no-break space") << "1" + nbsp + "130 vendus"
                                                      << "1130"
                                                      << "";
    QTest::newRow("French thousands, narrow space") << "2" + narrow + "005" + nbsp + "vendus"
                                                    << "2005"
                                                    << "";
    QTest::newRow("French singular") << "1 vendu"
                                     << "1"
                                     << "";
    QTest::newRow("watchers") << "56 watchers"
                              << ""
                              << "56";
    QTest::newRow("one watcher") << "1 watcher"
                                 << ""
                                 << "1";
    QTest::newRow("watching") << "3 watching"
                              << ""
                              << "3";
    QTest::newRow("German watchers") << "40 Beobachter"
                                     << ""
                                     << "40";
    QTest::newRow("watchers, thousands") << "1,040 watchers"
                                         << ""
                                         << "1040";
    QTest::newRow("Italian") << "5 venduti · 12 osservatori"
                             << "5"
                             << "12";
    QTest::newRow("Italian singular") << "1 venduto · 1 osservatore"
                                      << "1"
                                      << "1";
    QTest::newRow("Korean") << QString::fromUtf8("5개 판매됨 · 관심 12명") << "5"
                            << "12";
    QTest::newRow("parts of one row") << "Buy It Now · 8+ sold · 12 watchers"
                                      << "8"
                                      << "12";
    QTest::newRow("bids are neither") << "13 bids · 2d 7h left"
                                      << ""
                                      << "";
    QTest::newRow("completed caption") << "Sold  Nov 20, 2025"
                                       << ""
                                       << "";
    // A word that merely begins with "sold" does not count.
    QTest::newRow("word runs on") << "3 soldiers"
                                  << ""
                                  << "";
    // With the word before the number no sold count is read, and in this row no watcher count
    // either.
    QTest::newRow("word before the number") << "Sold 40 watchers lamp"
                                            << ""
                                            << "";
    QTest::newRow("no number") << "Almost gone"
                               << ""
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestListingLayouts::demandInText() {
    QFETCH(QString, row);
    QFETCH(QString, sold);
    QFETCH(QString, watchers);
    QCOMPARE(SoldInText(row), sold);
    QCOMPARE(WatchersInText(row), watchers);
}

// Each row lists item numbers and the sold and watcher cells each listing must carry; an empty
// item list marks the older layout, whose listings get "-" in both.
void TestListingLayouts::demandOfCards_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("sold");
    QTest::addColumn<QStringList>("watchers");
    // Nested markup and a no-break space; singular words; a title that names
    // counts but no count row; "+" and "·" parts with a carousel inside the
    // card; a card whose only counts are those of a carousel inside it. The
    // carousel between the cards is no listing.
    QTest::newRow("s-card") << "scard_sold_watchers.html"
                            << QStringList{"227500000001", "227500000002", "227500000003",
                                           "227500000004", "227500000005"}
                            << QStringList{"1234", "1", "-", "8", "-"}
                            << QStringList{"56", "1", "-", "3", "-"};
    QTest::newRow("s-card German")
        << "scard_lang_de.html" << QStringList{"33000000001", "33000000002", "330000000009"}
        << QStringList{"-", "-", "8"} << QStringList{"-", "-", "1040"};
    QTest::newRow("s-card French")
        << "scard_lang_fr.html" << QStringList{"33000000001", "33000000002", "330000000009"}
        << QStringList{"-", "-", "1130"} << QStringList{"-", "-", "-"};
    QTest::newRow("s-card Italian")
        << "cards_market_it.html"
        << QStringList{"229100000001", "229100000002", "229100000003", "229100000051",
                       "229100000052", "229100000053", "229100000054", "229100000004"}
        << QStringList{"-", "5", "1", "-", "-", "-", "-", "-"}
        << QStringList{"12", "-", "1", "-", "-", "-", "-", "23"};
    QTest::newRow("s-card Korean")
        << "cards_market_ko.html" << QStringList{"229200000001", "229200000002", "229200000003",
                                                 "229200000051", "229200000052", "229200000053"}
        << QStringList{"-", "5", "1", "-", "-", "-"} << QStringList{"12", "-", "1", "-", "-", "-"};
    QTest::newRow("s-item elements")
        << "sitem_current.html" << QStringList{"227439674930", "115000000002", "115000000004"}
        << QStringList{"-", "2345", "-"} << QStringList{"-", "15", "-"};
    QTest::newRow("older layout: none")
        << "current_list_layout.html" << QStringList() << QStringList() << QStringList();
}

void TestListingLayouts::demandOfCards() {
    QFETCH(QString, fixture);
    QFETCH(QStringList, items);
    QFETCH(QStringList, sold);
    QFETCH(QStringList, watchers);
    const QList<HotListing> listings = Read(fixture, false);
    QVERIFY(!listings.isEmpty());
    QStringList readItems, readSold, readWatchers;
    for (const HotListing &listing : listings) {
        readItems.append(listing.item);
        readSold.append(listing.quantitySold);
        readWatchers.append(listing.watchers);
        // Every listing read from a current page yields CurrentHotColumnCount cells.
        QCOMPARE(listing.cells().size(), qsizetype(CurrentHotColumnCount));
    }
    if (items.isEmpty()) {
        // An older layout shows no counts: every row gets "-".
        QCOMPARE(readSold, QStringList(listings.size(), "-"));
        QCOMPARE(readWatchers, QStringList(listings.size(), "-"));
        return;
    }
    QCOMPARE(readItems, items);
    QCOMPARE(readSold, sold);
    QCOMPARE(readWatchers, watchers);
}

// Each row gives a card's link markup and the title link address the reader must build for listing
// 42.
void TestListingLayouts::itemLinks_data() {
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("address");
    QTest::newRow("image link of another class")
        << "<a class=image-treatment href=\"https://www.ebay.co.uk/itm/42?x=1\"><img></a>"
           "<a href=\"https://www.ebay.co.uk/itm/42\"><div class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.co.uk/itm/42";
    QTest::newRow("title anchor without a class")
        << "<a href=\"https://www.ebay.com.au/itm/Lamp/42?x\"><div "
           "class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.com.au/itm/42";
    // A link on another host and a relative link are passed over for the later absolute link on a
    // site host.
    QTest::newRow("other hosts passed over")
        << "<a href=\"https://ebay.example.org/itm/42\">x</a><a href=\"/itm/42\">x</a>"
           "<a href=\"https://www.ebay.ca/itm/42\"><div class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.ca/itm/42";
    // Links only to eBay's hosts, over https on the standard port; any other
    // gives the item's page on eBay.
    QTest::newRow("another eBay site")
        << "<a href=\"https://www.ebay.de/itm/42\"><div class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.de/itm/42";
    QTest::newRow("a look-alike of another eBay site")
        << "<a href=\"https://www.ebay.de.evil.example/itm/42\"><div "
           "class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.com/itm/42";
    QTest::newRow("the card's link on another host")
        << "<a class=s-card__link href=\"https://evil.example/itm/42\"><div "
           "class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.com/itm/42";
    QTest::newRow("http read as https")
        << "<a href=\"http://www.ebay.co.uk/itm/Lamp/42?x\"><div class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.co.uk/itm/42";
    // A link on a non-standard port is replaced by the default item page.
    QTest::newRow("another port")
        << "<a class=s-card__link href=\"https://www.ebay.com:8443/itm/42\"><div "
           "class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.com/itm/42";
    // Here the real host follows the "@", so the link is replaced by the default item page.
    QTest::newRow("a user name in front of another host")
        << "<a class=s-card__link href=\"https://www.ebay.com@evil.example/itm/42\"><div "
           "class=s-card__title>Lamp</div></a>"
        << "https://www.ebay.com/itm/42";
    // With no link at all, the address is built from listing id 42.
    QTest::newRow("no link: the item's page on eBay") << "<div class=s-card__title>Lamp</div>"
                                                      << "https://www.ebay.com/itm/42";
}

// The item link is the card's first link to an item page on an eBay host,
// whatever its class; a row never has an empty link.
void TestListingLayouts::itemLinks() {
    QFETCH(QString, links);
    QFETCH(QString, address);
    // Wraps the links in one s-card with listing id 42 and a bid row, so exactly one listing is
    // read.
    const QString page = "<ul class=srp-results><li class=s-card data-listingid=42>" + links +
                         "<div class=s-card__attribute-row><span>2 bids</span></div></li></ul>";
    const QList<HotListing> listings = ReadCurrentListings(FoldedPage(page));
    QCOMPARE(listings.size(), 1);
    QCOMPARE(listings[0].titleLink, Link(address, "Lamp"));
}

// Titles' character references; a long run of "&" without ";" is read once.
void TestListingLayouts::characterReferences_data() {
    // Decimal, hexadecimal and named references are decoded; unknown names and a bare "&" stay as
    // written.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("decoded");
    QTest::newRow("at the start") << "&#20219;&amp;x" << QString::fromUtf8("\xe4\xbb\xbb&x");
    QTest::newRow("named, hexadecimal, unknown") << "a &quot;b&quot; &#x20AC;5 &bogus; AT&T"
                                                 << QString::fromUtf8("a \"b\" \xe2\x82\xac"
                                                                      "5 &bogus; AT&T");
    // A reference with too many digits is left as written.
    QTest::newRow("too long to be one") << "&#0000000000065;"
                                        << "&#0000000000065;";
    // Two hundred thousand ampersands without a semicolon come back unchanged; with a reference
    // after them, only that reference is decoded.
    QTest::newRow("200,000 & without ;") << QString(200000, u'&') << QString(200000, u'&');
    QTest::newRow("200,000 & then a reference")
        << QString(200000, u'&') + "&lt;" << QString(200000, u'&') + "<";
}

void TestListingLayouts::characterReferences() {
    QFETCH(QString, text);
    QFETCH(QString, decoded);
    QCOMPARE(DecodeCharacterReferences(text), decoded);
}

QUILLORY_PARSER_TEST_MAIN(TestListingLayouts)
#include "test_listing_layouts.moc"
