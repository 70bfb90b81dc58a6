#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/completed_listings_parser.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "search/result_totals.h"
#include "support/fixtures_dir.h"
#include "tables/grid.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

// Hostile pages: the parsers must end, add no row whose item number is not
// all digits, and never add an item twice.
namespace {
QString BrokenFixture(const QString &name) {
    QFile file(FixturePath("broken/" + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

enum class Blocks { Closed, Unclosed, UnclosedWithInnerLists };

QString ListBlock(int number, Blocks kind) {
    const QString item = QString::number(100000 + number);
    QString block = "<li id=\"item" + item + "\" listingId=\"" + item +
                    "\"><h3 class=\"lvtitle\"><a href=\"http://www.ebay.com/itm/" + item +
                    "\" title=\"Lamp " + item + "\">Lamp</a></h3>";
    if (kind == Blocks::Unclosed)
        return block + "<span class=\"prc\">$1.00</span><span class=\"lvformat\">2 bids</span>\n";
    block += "<li class=\"lvprice prc\"><span>$1.00</span></li>"
             "<li class=\"lvformat\"><span>2 bids</span></li>";
    return block + (kind == Blocks::Closed ? "</li>\n" : "\n");
}

QString ManyBlocksPage(int blocks, Blocks kind) {
    QString page = "<html><body><div id=\"Results\"><ul>";
    for (int i = 0; i < blocks; ++i)
        page += ListBlock(i, kind);
    return page + "</ul></div></body></html>";
}

QString RandomPage(QRandomGenerator &random) {
    static const QStringList fragments = {"<li id=\"item",
                                          "listingid=\"",
                                          "\"",
                                          "12",
                                          "</li>",
                                          "<li",
                                          "<div",
                                          "</div>",
                                          "id=\"results\"",
                                          "sort by",
                                          "resultsetitems",
                                          "item title",
                                          "<table",
                                          "</table>",
                                          "<tr",
                                          "</tr>",
                                          "ttl",
                                          "href",
                                          "<a",
                                          "title=",
                                          "'",
                                          "\\'",
                                          ">",
                                          "<",
                                          "prc",
                                          "<span",
                                          "</span>",
                                          "lvformat",
                                          "bids",
                                          "bid",
                                          "timems=",
                                          "tme",
                                          "class=\"ship\"",
                                          "class=\"bin\"",
                                          "ebcTtl",
                                          "ebcBid",
                                          "ebcPr",
                                          "<br",
                                          "ebcShpNew",
                                          "ebcTim",
                                          "</td",
                                          "QQitemZ",
                                          "QQ",
                                          "?",
                                          "/",
                                          "item-status sold",
                                          "binsold",
                                          "itemprop=\"price\"",
                                          "class=\"bids\"",
                                          "lvtitle",
                                          "lvshipping",
                                          "&#160;",
                                          "\u00c3",
                                          " ",
                                          "x"};
    QString page;
    const int pieces = random.bounded(0, 300);
    for (int i = 0; i < pieces; ++i)
        page += fragments[random.bounded(fragments.size())];
    return page;
}

// Parses the page both ways and checks the table's item numbers.
void CheckBothParsers(const QString &page) {
    for (bool completed : {false, true}) {
        Grid table;
        StatusPanels status(HotPanelCount);
        SetHotGrid(table, status, completed ? ListingKind::Completed : ListingKind::Current);
        if (completed)
            ParseCompletedListingsPage(FoldedPage(page), table, 0, false);
        else
            ParseCurrentListingsPage(FoldedPage(page), table, 0);
        if (!table.hasData())
            continue;
        QSet<QString> seen;
        for (int row = 1; row < table.rows(); ++row) {
            const QString item = table.cell(ColItem, row);
            QVERIFY2(AllDigits(item), qPrintable(item));
            QVERIFY2(!seen.contains(item), qPrintable(item));
            seen.insert(item);
        }
    }
    ReadItemTotal(FoldedPage(page));
    PageShowsResults(FoldedPage(page));
    SignInAddress(FoldedPage(page));
}
} // namespace

class TestBrokenPages : public QObject {
    Q_OBJECT
private slots:
    void corpus_data();
    void corpus();
    void truncatedPage();
    void tenThousandBlocks();
    void tenThousandUnclosedBlocks();
    void generatedPages();
};

void TestBrokenPages::corpus_data() {
    QTest::addColumn<QString>("page");
    for (const QString name : {"search_truncated_mid_block.html", "search_unbalanced_tags.html",
                               "search_missing_markers.html", "search_binary_garbage.bin"}) {
        const QString page = BrokenFixture(name);
        QVERIFY2(!page.isEmpty(), qPrintable(name));
        QTest::newRow(qPrintable(name)) << page;
    }
    QTest::newRow("empty") << QString();
    QTest::newRow("only a marker") << QString("<li id=\"item");
    QTest::newRow("only an opening div after results") << QString("id=\"results\"");
    // A listing of nothing but its class name over and over, and a tag
    // naming a field's class over and over: each name is looked at once,
    // not read back to the start of the run for every name.
    const QString card = "<html lang=en><ul class=srp-results><li class=s-card data-listingid=1>";
    QTest::newRow("class names without tags")
        << card + QString("s-card ").repeated(40000) + "</li></ul></html>";
    QTest::newRow("one tag naming the price over and over")
        << card + "<span class=\"" + QString("s-card__price ").repeated(20000) +
               "\">$1.00</span></li></ul></html>";
    // Rows left open inside rows: each row's text holds every later one.
    QTest::newRow("rows inside rows")
        << "<html lang=en><div class=srp-river-main><div class=su-item-card data-listingid=1>" +
               QString("<div class=su-card-container__attributes__primary>"
                       "<span class=su-styled-text>1 bid</span>")
                   .repeated(5000) +
               "</div></div></html>";
    QTest::newRow("cards left open inside cards")
        << "<html lang=en><ul class=srp-results>" +
               QString("<li class=s-card data-listingid=1><ul><li class=s-card "
                       "data-listingid=2>")
                   .repeated(3000) +
               "</ul></html>";
    QTest::newRow("struck prices inside struck prices")
        << card + QString("<span class=\"s-card__price strikethrough\">$1").repeated(6000) +
               "</li></ul></html>";
}

void TestBrokenPages::corpus() {
    QFETCH(QString, page);
    CheckBothParsers(page);
}

void TestBrokenPages::truncatedPage() {
    // A page cut inside its result region: the region never closes, so the
    // region cut gives only its opening and no listing is read.
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    ParseCurrentListingsPage(FoldedPage(BrokenFixture("search_truncated_mid_block.html")), table,
                             0);
    QVERIFY(!table.hasData());
    // The same blocks with the region closed are read up to the cut.
    ParseCurrentListingsPage(
        FoldedPage(BrokenFixture("search_truncated_mid_block.html") + "</div>"), table, 0);
    QCOMPARE(table.column(ColItem).mid(1), QStringList("110000000001"));
}

void TestBrokenPages::tenThousandBlocks() {
    const QString page = ManyBlocksPage(10000, Blocks::Closed);
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    ParseCurrentListingsPage(FoldedPage(page), table, 0);
    QCOMPARE(table.rows(), 10001);
    QCOMPARE(table.cell(ColItem, 10000), QString("109999"));
    CheckBothParsers(page);
}

void TestBrokenPages::tenThousandUnclosedBlocks() {
    // Without any closing "</li" every block ends right after its opening:
    // no listing is readable, and the scan for the missing closing tag must
    // not start over for every block.
    QString page = ManyBlocksPage(10000, Blocks::Unclosed);
    QCOMPARE(ReadCurrentListings(FoldedPage(page)).size(), 10000);
    Grid table;
    StatusPanels status(HotPanelCount);
    SetHotGrid(table, status, ListingKind::Current);
    ParseCurrentListingsPage(FoldedPage(page), table, 0);
    QVERIFY(!table.hasData());
    CheckBothParsers(page);

    // With closed inner lists the first block nests all others: one listing.
    page = ManyBlocksPage(10000, Blocks::UnclosedWithInnerLists);
    QCOMPARE(ReadCurrentListings(FoldedPage(page)).size(), 1);
    CheckBothParsers(page);
}

void TestBrokenPages::generatedPages() {
    QRandomGenerator random(31337);
    for (int i = 0; i < 400; ++i) {
        CheckBothParsers(RandomPage(random));
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_GUILESS_MAIN(TestBrokenPages)
#include "test_broken_pages.moc"
