/*
 * Unit tests that build completed-listing tables in memory and check the sections and notes that
 * SummarizeTable draws from them. Each test describes listings as Listing values, turns them into
 * a Grid with CompletedTable, summarizes that grid, and reads one section back as "label=value"
 * lines through Section. Data-driven tests also check the cell readers the summary relies on,
 * which are EndedDate, ReadPrice and IsFreeShipping, and the home-country words of the sites.
 * Every Grid is parented to a QObject on the test's stack, so it is freed when the test returns.
 */
#include "analysis/ended_dates.h"
#include "analysis/search_summary.h"
#include "analysis/summary_sections.h"
#include "search/hot_table.h"
#include "search/market_columns.h"
#include "search/search_address.h"
#include "tables/grid.h"
#include "web/site_pages.h"

#include <QtTest>

// The summary's sections on hand-made tables that hold the market columns,
// and what it says of how the table was made.
namespace {
// A completed listing with its market cells; items numbered by the caller.
struct Listing {
    // The price text, written into the price cell as given; it is not checked here.
    QString price;
    // Left true, the defaults make a sold listing of one seller in one country with free delivery,
    // so each test changes only the cells it is about.
    bool sold = true;
    QString ended = "Nov 20, 2025";
    QString condition = "Pre-Owned";
    QString seller = "lampshop";
    QString location = "United States";
    // "-" stands for no offer; offersAndShipping puts OfferAcceptedCell or BestOfferCell here.
    QString offer = "-";
    QString ship = "Free delivery";
    // Kept as text, as the bids column holds it; leastBidsSearch sets it above the search's
    // minimum.
    QString bids = "0";
};

// Wraps the price in a font tag whose colour tells sold (green) from unsold (red); nothing else in
// the row CompletedTable builds marks a listing as sold.
QString PriceCell(const Listing &l) {
    return QString("<font color=\"%1\">%2</font>").arg(l.sold ? "#006600" : "#FF0000", l.price);
}

// A completed-listings table of today's searches: the seven columns, then
// the market ones; title links on `site`.
Grid *CompletedTable(const QList<Listing> &listings, QObject *parent,
                     const QString &site = "ebay.com") {
    // Owned by `parent`, so the caller needs no delete even when it only dereferences the result.
    auto *table = new Grid(parent);
    const QStringList captions = HotHeaders(ListingKind::Completed) + MarketCaptions();
    // The first row holds the captions, which makes it the header row.
    QList<QStringList> rows{captions};
    // Item numbers start at 101 because of the pre-increment below, and the same number goes into
    // both the item column and the title link.
    int item = 100;
    for (const Listing &l : listings) {
        // Cells follow the caption order: the seven completed-listing columns (bids, item, price,
        // an unused "-", shipping, ended, title), then the market ones. Feedback score and count
        // stay fixed at "99.5" and "1,234" because no test here varies them.
        rows.append(
            {l.bids, QString::number(++item), PriceCell(l), "-", l.ship, l.ended,
             "<a href=\"https://www." + site + "/itm/" + QString::number(item) + "\">Lamp</a>",
             l.condition, l.seller, "99.5", "1,234", l.location, l.offer});
    }
    // The column count is the number of captions, cast from qsizetype to int.
    table->setTable(int(captions.size()), rows);
    return table;
}

// A sold listing with every other cell at its default.
Listing Sold(const QString &price) {
    Listing l;
    l.price = price;
    return l;
}

// Same as Sold, except that the price cell turns red.
Listing Unsold(const QString &price) {
    Listing l;
    l.price = price;
    l.sold = false;
    return l;
}

// The lines of a section as "label=value".
QStringList Section(const SearchSummary &summary, const QString &heading, int sellersShown = -1) {
    // Each heading line resets `inside`, so a section ends at the next heading and an unknown
    // heading gives an empty list.
    QStringList lines;
    bool inside = false;
    // sellersShown is passed through unchanged; -1 is the default here, and tiesAmongSellers
    // passes 2 to test the shortened seller list.
    for (const SummaryLine &line : SummaryLines(summary, sellersShown)) {
        if (line.heading)
            inside = line.label == heading;
        else if (inside)
            lines << line.label + "=" + line.value;
    }
    return lines;
}

const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates); // weeks from Sunday
const QLocale Germany(QLocale::German, QLocale::Germany);            // weeks from Monday
} // namespace

// Each slot builds its own owner, table and origin, so the tests share no state except the two
// locales.
class TestSummarySections : public QObject {
    Q_OBJECT
private slots:
    // Ended cells from several site languages. A day span yields its last day, and a cell without
    // a year or with a day that does not exist yields a null QDate.
    void endedDates_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QDate>("date");
        QTest::newRow("English card") << "Nov 20, 2025" << QDate(2025, 11, 20);
        QTest::newRow("British card") << "4 Jul 2026" << QDate(2026, 7, 4);
        QTest::newRow("German card") << "4. Jul 2026" << QDate(2026, 7, 4);
        QTest::newRow("German March") << QString::fromUtf8("12. Mär 2026") << QDate(2026, 3, 12);
        QTest::newRow("French card") << "4 juil. 2026" << QDate(2026, 7, 4);
        QTest::newRow("French June") << "4 juin 2026" << QDate(2026, 6, 4);
        QTest::newRow("Italian card") << "4 lug 2026" << QDate(2026, 7, 4);
        // The dash is an en dash, so the string is read as UTF-8.
        QTest::newRow("span of days") << QString::fromUtf8("2–4 Jul 2026") << QDate(2026, 7, 4);
        QTest::newRow("English span")
            << QString::fromUtf8("Nov 18–20, 2025") << QDate(2025, 11, 20);
        QTest::newRow("dashes") << "20-nov-2025" << QDate(2025, 11, 20);
        QTest::newRow("year first") << "2026-07-04" << QDate(2026, 7, 4);
        // It has a month and a day but no year, so no date comes out; noDates depends on this.
        QTest::newRow("no year") << "mar-15 14:30" << QDate();
        QTest::newRow("no date") << "-" << QDate();
        QTest::newRow("no such day") << "Feb 30, 2026" << QDate();
        // Numbers and a year with no month name do not make a date.
        QTest::newRow("word no month") << "Sold 4 Lamps 2026" << QDate();
    }
    void endedDates() {
        QFETCH(QString, cell);
        QFETCH(QDate, date);
        QCOMPARE(EndedDate(cell), date);
    }

    // Each row gives the expected currency, exact value and digits, which are the amount written
    // with a point and no group separators, for example "1 234,56 €" gives "1234.56".
    void pricesOfTheSites_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("digits");
        QTest::newRow("dollars") << "$1,234.50" << true << "$" << 1234.5 << "1234.50";
        QTest::newRow("euros, German") << "EUR 1.234,56" << true << "EUR" << 1234.56 << "1234.56";
        // Blanks as group separators, the currency after the amount.
        QTest::newRow("euros, French") << QString::fromUtf8("1 234,56 €") << true
                                       << QString::fromUtf8("€") << 1234.56 << "1234.56";
        // The same as the row above, with a no-break space as the group separator.
        QTest::newRow("no-break blank") << QString::fromUtf8("1\u00a0234,56 €") << true
                                        << QString::fromUtf8("€") << 1234.56 << "1234.56";
        QTest::newRow("francs") << "CHF 12.50" << true << "CHF" << 12.5 << "12.50";
        QTest::newRow("francs, apostrophe")
            << "CHF 1'234.50" << true << "CHF" << 1234.5 << "1234.50";
        QTest::newRow("sign after")
            << QString::fromUtf8("25,00 €") << true << QString::fromUtf8("€") << 25.0 << "25.00";
        // A point followed by three digits and no decimals is read as a thousands separator, so
        // the value is 1234 and not 1.234.
        QTest::newRow("thousands by points") << "EUR 1.234" << true << "EUR" << 1234.0 << "1234";
        QTest::newRow("range, thousands by points")
            << "EUR 1.234 bis EUR 2.000" << true << "EUR" << 1234.0 << "1234";
        QTest::newRow("cents, exactly") << "$0.29" << true << "$" << 0.29 << "0.29";
        QTest::newRow("zloty") << QString::fromUtf8("49,99 zł") << true << QString::fromUtf8("zł")
                               << 49.99 << "49.99";
        // A trailing word that is not a currency makes the read fail; the other fields are then
        // not compared.
        QTest::newRow("word after") << "25,00 each" << false << "" << 0.0 << "";
    }
    void pricesOfTheSites() {
        QFETCH(QString, cell);
        QFETCH(bool, ok);
        QFETCH(QString, currency);
        QFETCH(double, value);
        QFETCH(QString, digits);
        // The second argument is always true in this test.
        const PriceRead read = ReadPrice(cell, true);
        QCOMPARE(read.ok, ok);
        if (!ok)
            return;
        QCOMPARE(read.currency, currency);
        // Exactly: the filter compares amounts read from different cells.
        QVERIFY2(read.value == value, qPrintable(QString::number(read.value, 'g', 17)));
        QCOMPARE(read.digits, digits);
    }

    // Conditions are grouped by their words, ignoring case: "Pre-Owned", "Used" and "Pre-owned"
    // make Used, "Brand New" and "New (Other)" make New. Sell-through counts the unsold listings
    // of the group, but the median is taken over sold prices only.
    void conditionSplit() {
        QObject owner;
        QList<Listing> listings;
        for (const auto &[price, sold, condition] : QList<std::tuple<QString, bool, QString>>{
                 {"$10.00", true, "Pre-Owned"},
                 {"$20.00", true, "Used"},
                 {"$5.00", false, "Pre-owned"},
                 {"$40.00", true, "Brand New"},
                 {"$50.00", false, "New (Other)"},
                 {"$3.00", true, "For parts or not working"}}) {
            Listing l = sold ? Sold(price) : Unsold(price);
            l.condition = condition;
            listings.append(l);
        }
        const SearchSummary summary = SummarizeTable(*CompletedTable(listings, &owner));
        // Used has 3 listings of which 2 sold ($10 and $20): 66.7% sell-through and a median of
        // (10+20)/2 = $15.00. New has $40 sold and $50 unsold: 1 of 2 and a median of $40.00.
        QCOMPARE(Section(summary, "By condition"),
                 QStringList({"New=2 listings, 1 sold, sell-through 50.0% (1 of 2), median sold "
                              "price $40.00",
                              "Used=3 listings, 2 sold, sell-through 66.7% (2 of 3), median sold "
                              "price $15.00",
                              "For parts=1 listings, 1 sold, sell-through 100.0% (1 of 1), median "
                              "sold price $3.00"}));
    }

    // Weeks start on the locale's first day; a week across the year's end
    // is one week, and a week without a sale between two with sales is shown.
    void weeksAcrossTheYearsEnd_data() {
        // QLocale can be a test column because QtTest supports it as a data type.
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("weeks");
        // Sunday-first: the sales of Dec 30 and Jan 2 share the week that starts on Sunday Dec 28,
        // with a median of (10+20)/2 = 15. The week of Jan 11 has no sale, but it lies between two
        // weeks with sales, so it is listed with 0 sold.
        QTest::newRow("from Sunday")
            << UnitedStates
            << QStringList{"Week of 2025-12-28=2 sold, median price $15.00",
                           "Week of 2026-01-04=1 sold, median price $30.00",
                           "Week of 2026-01-11=0 sold",
                           "Week of 2026-01-18=1 sold, median price $8.00"};
        // Monday-first: the same sales, with each week starting a day later.
        QTest::newRow("from Monday")
            << Germany
            << QStringList{"Week of 2025-12-29=2 sold, median price $15.00",
                           "Week of 2026-01-05=1 sold, median price $30.00",
                           "Week of 2026-01-12=0 sold",
                           "Week of 2026-01-19=1 sold, median price $8.00"};
    }
    void weeksAcrossTheYearsEnd() {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, weeks);
        QObject owner;
        const QList<std::pair<QString, QString>> sales = {{"$10.00", "Dec 30, 2025"},
                                                          {"$20.00", "2 Jan 2026"},
                                                          {"$30.00", "Jan 5, 2026"},
                                                          {"$8.00", "Jan 20, 2026"}};
        QList<Listing> listings;
        for (const auto &[price, ended] : sales) {
            Listing l = Sold(price);
            l.ended = ended;
            listings.append(l);
        }
        // Its date falls in a week with a sale, yet that week still counts 1 sold.
        Listing unsold = Unsold("$99.00"); // not sold: in no week
        unsold.ended = "Jan 6, 2026";
        listings.append(unsold);
        // The third argument picks the first day of the week; the origin is left default.
        const SearchSummary summary = SummarizeTable(*CompletedTable(listings, &owner), {}, locale);
        QCOMPARE(Section(summary, "Sold by week"), weeks);
    }

    // A date far from the others (an edited or damaged cell) lists the weeks
    // with sales only, not every empty week between.
    void datesFarApart() {
        QObject owner;
        Listing a = Sold("$10.00");
        a.ended = "Nov 20, 2025";
        Listing b = Sold("$12.00");
        // The year is far in the future, so the dates span far more weeks than the summary lists
        // one by one.
        b.ended = "Dec 25, 4050";
        const SearchSummary summary =
            SummarizeTable(*CompletedTable({a, b}, &owner), {}, UnitedStates);
        // Only the two weeks with sales are kept: the first starts on the Sunday before Nov 20,
        // 2025, and the second holds the one later sale.
        QCOMPARE(summary.market.weeks.size(), 2);
        QCOMPARE(summary.market.weeks[0].start, QDate(2025, 11, 16));
        QCOMPARE(summary.market.weeks[1].sold, 1);
        // Only the start and the end of the note are checked, so the exact size of the span given
        // in the note is left open.
        QVERIFY(std::any_of(summary.problems.begin(), summary.problems.end(), [](const QString &p) {
            return p.startsWith("The sold dates span 105") &&
                   p.endsWith("only the weeks with sales are listed.");
        }));
    }

    void noDates() {
        QObject owner;
        Listing a = Sold("$10.00");
        // Neither cell gives a dated year (one has no year, one is "-"), so no week can be made
        // although both listings sold.
        a.ended = "mar-15 14:30";
        Listing b = Sold("$12.00");
        b.ended = "-";
        const SearchSummary summary = SummarizeTable(*CompletedTable({a, b}, &owner));
        QVERIFY(summary.market.weeks.isEmpty());
        QVERIFY(Section(summary, "Sold by week").isEmpty());
        QVERIFY(summary.problems.contains("No sold listing has a date with its year in the "
                                          "\"Ended\" column, so there are no figures by week."));
    }

    // Most sold first; equal counts by sales total, then by name.
    void tiesAmongSellers() {
        // There are 7 sold listings in all, so each share is over 7. charlie, alpha and bravo sell
        // 2 each; charlie leads with the largest total, $50, and alpha comes before bravo on name
        // because both total $30.
        QObject owner;
        QList<Listing> listings;
        for (const auto &[seller, price] :
             QList<std::pair<QString, QString>>{{"bravo", "$10.00"},
                                                {"alpha", "$20.00"},
                                                {"bravo", "$20.00"},
                                                {"charlie", "$25.00"},
                                                {"alpha", "$10.00"},
                                                {"charlie", "$25.00"},
                                                {"delta", "$99.00"}}) {
            Listing l = Sold(price);
            l.seller = seller;
            listings.append(l);
        }
        Listing unsold = Unsold("$500.00");
        // An unsold listing's seller is left out of the ranking, and its listing does not count in
        // the 7.
        unsold.seller = "echo"; // sold nothing: no top seller
        listings.append(unsold);
        const SearchSummary summary = SummarizeTable(*CompletedTable(listings, &owner));
        QCOMPARE(
            Section(summary, "Top sellers by sold listings"),
            QStringList({"charlie=2 sold, 28.6% (2 of 7) of sold, total $50.00, median $25.00",
                         "alpha=2 sold, 28.6% (2 of 7) of sold, total $30.00, median $15.00",
                         "bravo=2 sold, 28.6% (2 of 7) of sold, total $30.00, median $15.00",
                         "delta=1 sold, 14.3% (1 of 7) of sold, total $99.00, median $99.00"}));
        // The window names the first ones and counts the rest.
        QCOMPARE(Section(summary, "Top sellers by sold listings", 2).mid(2),
                 QStringList{"More sellers=2 (all of them in Save and Copy)"});
    }

    // Cells read once per different text still name one seller however the
    // cell writes the name; a cell of no name counts for nobody.
    void oneSellerWrittenSeveralWays() {
        QObject owner;
        QList<Listing> listings;
        // Four cells name bravo: one padded with blanks, one in bold markup, and one repeated
        // as-is. "-" and a lone blank name nobody, but their listings still count among the 6
        // sold, which gives 4 of 6 = 66.7%.
        for (const char *seller : {"bravo", " bravo ", "<b>bravo</b>", "bravo", "-", " "}) {
            Listing l = Sold("$10.00");
            l.seller = seller;
            listings.append(l);
        }
        const SearchSummary summary = SummarizeTable(*CompletedTable(listings, &owner));
        QCOMPARE(Section(summary, "Top sellers by sold listings"),
                 QStringList{"bravo=4 sold, 66.7% (4 of 6) of sold, total $40.00, median $10.00"});
    }

    void everyListingFromAbroad() {
        QObject owner;
        QList<Listing> listings;
        for (const QString &location : QStringList{"USA", "China", "Vereinigtes Königreich"}) {
            // Euros written with a decimal comma, as on ebay.de.
            Listing l = Sold("EUR 10,00");
            l.location = location;
            listings.append(l);
        }
        // No origin is passed, yet origin.site is read from the title links, and the home country
        // follows from that site.
        const SearchSummary summary = SummarizeTable(*CompletedTable(listings, &owner, "ebay.de"));
        QCOMPARE(summary.origin.site, QString("ebay.de"));
        // abroad is optional; it is checked before use.
        QVERIFY(summary.market.abroad);
        QCOMPARE(summary.market.abroad->part, 3);
        QCOMPARE(summary.market.abroad->whole, 3);
        // The line names the home country in the site's language.
        QVERIFY(Section(summary, "Offers, shipping and location")
                    .contains("Sent from outside Deutschland=100.0% (3 of 3)"));
    }

    void homeAndNoCountry() {
        QObject owner;
        QList<Listing> listings;
        // "aus Deutschland" still counts as home, and only "Österreich" is abroad. The "-" cell
        // still counts in the whole, which gives 1 of 4.
        for (const QString &location :
             QStringList{"Deutschland", "-", "aus Deutschland", "Österreich"}) {
            Listing l = Sold("EUR 10,00");
            l.location = location;
            listings.append(l);
        }
        const SearchSummary summary = SummarizeTable(*CompletedTable(listings, &owner, "ebay.de"));
        QCOMPARE(summary.market.abroad->part, 1);
        QCOMPARE(summary.market.abroad->whole, 4);
    }

    // Every site has its home country, in the words of the languages its
    // pages are read in.
    void homeCountryOfEverySite() {
        // The site name is the failure message, so a failing site can be told from the others.
        for (const QString &site : AllSites())
            QVERIFY2(!HomeCountryWords(site).isEmpty(), qPrintable(site));
    }

    // Home-country names in other scripts count as home. A foreign country in any language counts
    // as abroad, including a neighbour of the site's country.
    void homeWordsOfTheSites_data() {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("abroad");
        QTest::newRow("ebay.com in Korean") << "ebay.com" << QString::fromUtf8("미국") << false;
        QTest::newRow("ebay.com in Japanese") << "ebay.com" << QString::fromUtf8("米国") << false;
        QTest::newRow("ebay.com, from Japan") << "ebay.com" << QString::fromUtf8("日本") << true;
        // The two Belgian sites differ only in language, and each site's own word for Belgium
        // counts as home.
        QTest::newRow("Belgium in French") << "befr.ebay.be"
                                           << "Belgique" << false;
        QTest::newRow("Belgium in Dutch") << "benl.ebay.be" << QString::fromUtf8("België") << false;
        QTest::newRow("Belgium, from France") << "befr.ebay.be"
                                              << "France" << true;
        QTest::newRow("Hong Kong in Chinese")
            << "ebay.com.hk" << QString::fromUtf8("香港") << false;
        QTest::newRow("Singapore, from Malaysia") << "ebay.com.sg"
                                                  << "Malaysia" << true;
    }
    void homeWordsOfTheSites() {
        QFETCH(QString, site);
        QFETCH(QString, location);
        QFETCH(bool, abroad);
        QObject owner;
        Listing l = Sold("$10.00");
        l.location = location;
        SummaryOrigin origin;
        // The site is given both in the origin and in the title links.
        origin.site = site;
        const SearchSummary summary = SummarizeTable(*CompletedTable({l}, &owner, site), origin);
        QVERIFY(summary.market.abroad);
        // With one listing, part is 1 when it was sent from abroad and 0 when not.
        QCOMPARE(summary.market.abroad->part, abroad ? 1 : 0);
    }

    // Free delivery is told by the words of every language the program
    // reads, or by a cost of nothing; a day count is no cost.
    void freeDeliveryCells_data() {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("free");
        QTest::newRow("English") << "Free delivery" << true;
        // A day count after the words does not make the delivery paid.
        QTest::newRow("English, with days") << "Free delivery in 2-4 days" << true;
        QTest::newRow("German") << "Kostenloser Versand" << true;
        QTest::newRow("French") << "Livraison gratuite" << true;
        QTest::newRow("Japanese") << QString::fromUtf8("送料無料") << true;
        QTest::newRow("Korean") << QString::fromUtf8("무료 배송") << true;
        // A cost of zero counts as free.
        QTest::newRow("no cost") << "+$0.00 shipping" << true;
        QTest::newRow("paid") << "+$4.99 delivery" << false;
        QTest::newRow("paid, euros") << "+EUR 4,99 Versand" << false;
        // Free returns mention "Free" but say nothing of delivery.
        QTest::newRow("free returns only") << "Free returns" << false;
        QTest::newRow("none") << "-" << false;
    }
    void freeDeliveryCells() {
        QFETCH(QString, cell);
        QFETCH(bool, free);
        QCOMPARE(IsFreeShipping(cell), free);
    }

    void offersAndShipping() {
        QObject owner;
        Listing a = Sold("$30.00");
        // Only the accepted-offer cell counts as a sale by offer; b merely allowed offers.
        a.offer = OfferAcceptedCell;
        a.ship = "+$4.99 delivery";
        Listing b = Sold("$20.00");
        b.offer = BestOfferCell;
        b.ship = "+$10.01 delivery";
        Listing c = Sold("$25.00");
        c.ship = "Free delivery";
        // Unsold, so it is left out of the offer and delivery shares, which are over the 3 sold
        // listings, but it is counted in the location share of 4.
        Listing d = Unsold("$25.00");
        d.ship = "-";
        const SearchSummary summary = SummarizeTable(*CompletedTable({a, b, c, d}, &owner));
        // The paid delivery costs are $4.99 and $10.01, so the median is their mean, $7.50. Free
        // delivery is 1 of 3 because only c has it.
        QCOMPARE(Section(summary, "Offers, shipping and location"),
                 QStringList({"Sold with an accepted offer=33.3% (1 of 3)",
                              "Free delivery=33.3% (1 of 3)", "Median paid delivery=$7.50",
                              "Sent from outside United States=0.0% (0 of 4)"}));
        // The price of a sale by offer is not what was paid: a note says so.
        QVERIFY(summary.problems.join("\n").contains(
            "1 sold listings ended with an accepted offer: the price shown for them is the asking "
            "price, not the price paid"));
    }

    // With "Only show completed items that sold" every listing sold: there
    // is no sell-through, overall or by condition, and the note says why.
    void soldOnlySearch() {
        QObject owner;
        SummaryOrigin origin;
        origin.search = "lamp";
        // soldOnly only changes the notes and the withheld figures; the table is built the same
        // way.
        origin.soldOnly = true;
        const SearchSummary summary = SummarizeTable(
            *CompletedTable({Sold("$10.00"), Sold("$20.00"), Sold("$30.00")}, &owner), origin);
        const QStringList figures = Section(summary, "Completed listings");
        QVERIFY(figures.contains("Sold=3"));
        // With all 3 listings sold, a sell-through of 100.0% would be misleading, so no figure may
        // show it.
        QVERIFY(!figures.join("\n").contains("100.0%"));
        QVERIFY(figures.contains(
            "Sell-through=not known: the table lacks the unsold listings (see notes)"));
        // By condition, the sell-through is left out altogether rather than marked as not known.
        QVERIFY(!Section(summary, "By condition").join("\n").contains("sell-through"));
        QVERIFY(summary.problems.contains(
            "The search read sold listings only (\"Only show completed items that sold\"), so the "
            "table holds no unsold listing and has no sell-through."));
    }

    void leastBidsSearch() {
        QObject owner;
        SummaryOrigin origin;
        origin.search = "lamp";
        // With a minimum of 2 bids, unsold listings without bids never reach the table, so 1 of 2
        // sold would wrongly read as 50.0%.
        origin.minimumBids = 2;
        Listing unsold = Unsold("$9.00");
        unsold.bids = "3";
        Listing sold = Sold("$10.00");
        sold.bids = "4";
        const SearchSummary summary =
            SummarizeTable(*CompletedTable({sold, unsold}, &owner), origin);
        // The reason for withholding is kept on the summary, apart from its note.
        QVERIFY(!summary.completed.sellThroughWithheld.isEmpty());
        QVERIFY(!Section(summary, "Completed listings").join("\n").contains("50.0%"));
        QVERIFY(summary.problems.contains(
            "The search kept only listings with at least 2 bids, which leaves out unsold listings "
            "without bids, so the table has no sell-through."));
    }

    void whereTheTableCameFrom_data() {
        // The outcome is stored as an int in the data table and cast back with
        // SearchOutcome(outcome).
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("run");
        // Only Done reads "complete"; each other outcome reads "partial run" with its own reason.
        QTest::newRow("complete") << int(SearchOutcome::Done) << "complete";
        QTest::newRow("stopped") << int(SearchOutcome::Aborted) << "partial run (Stopped)";
        QTest::newRow("failed") << int(SearchOutcome::ConnectionFailed)
                                << "partial run (Failed: page not downloaded)";
    }
    void whereTheTableCameFrom() {
        QFETCH(int, outcome);
        QFETCH(QString, run);
        KeywordSearchInput input;
        input.site = "ebay.co.uk";
        // The "&" must come back as written, not escaped as in the markup of the cells.
        input.keyword = "brass lamp & shade";
        // "-1" is given for the category and "0" for the minimum bids; the Table section shows
        // neither.
        input.category = "-1";
        input.minimumBids = "0";
        input.pages = "all";
        input.completed = true;
        // The finish time is fixed in UTC, so the Date line can be compared exactly.
        const SummaryOrigin origin =
            OriginOfSearch(PlanKeywordSearch(input), SearchOutcome(outcome),
                           QDateTime(QDate(2026, 12, 13), QTime(22, 5), Qt::UTC));
        QObject owner;
        const SearchSummary summary =
            SummarizeTable(*CompletedTable({Sold(QString::fromUtf8("£10.00"))}, &owner), origin);
        QCOMPARE(Section(summary, "Table"),
                 QStringList({"Search=brass lamp & shade", "Site=ebay.co.uk",
                              "Date=2026-12-13 22:05 UTC", "Run=" + run}));
        const bool partial = SearchOutcome(outcome) != SearchOutcome::Done;
        // Only a partial run adds a "Partial run" note.
        QCOMPARE(summary.problems.join("\n").contains("Partial run"), partial);
        // Copy and Save start with it.
        QVERIFY(SummaryText(summary).startsWith("Table\n  Search: brass lamp & shade\n"));
    }
};

// QtTest's main that runs without a GUI application; since the class is declared in this .cpp, its
// moc output is included at the end.
QTEST_GUILESS_MAIN(TestSummarySections)
#include "test_summary_sections.moc"
