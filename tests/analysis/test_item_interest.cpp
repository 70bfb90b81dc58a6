/*
 * Checks ReadItemInterest, which reads an item page's HTML and returns four text counts (views,
 * watchers, sold, available) and any(). Each data row gives a page and the four expected strings,
 * with "-" where the page shows no count. A page comes from a fixture file or from the helpers
 * below. The helpers nest a signal box, a watch button and a quantity block inside the main
 * content of a current item page, so rows can put count words inside or outside the markers the
 * reader looks for.
 */
#include "analysis/item_interest.h"
#include "support/fixtures_dir.h"

#include <QFile>
#include <QtTest>

namespace {
// Reads a fixture under the search folder as UTF-8, or returns an empty string when the file
// cannot be opened.
QString ItemFixture(const QString &name) {
    QFile file(FixturePath("search/" + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// An item page of today's form around the given places.
QString ItemPage(const QString &places) {
    // Places go inside the mainContent block after the title, so each helper's markup sits where
    // the item's own counts stand; an empty argument gives a page with no counts.
    return "<!DOCTYPE html><html lang=en><head><title>Lamp | eBay</title></head><body>"
           "<div id=mainContent class=vim-main><div class=\"vim x-item-title\"><h1 "
           "class=x-item-title__mainTitle><span class=ux-textspans>Lamp</span></h1></div>" +
           places + "</div></body></html>";
}

// The signal box; in these rows it holds the views text, and the wrong-place row shows that a sold
// text here is not read.
QString Signal(const QString &text) {
    return "<div class=\"vim x-ebay-signal\" data-testid=x-ebay-signal><div "
           "class=ux-section-icon-with-details__data><span class=ux-textspans>" +
           text + "</span></div></div>";
}

// The watch button's text carries the watcher count, as in "1 watcher" or "12&nbsp;watchers".
QString WatchButton(const QString &text) {
    return "<div class=\"vim x-watch-heart-btn\"><button class=x-watch-heart-btn-icon "
           "type=button><span class=x-watch-heart-btn-text>" +
           text + "</span></button></div>";
}

// Each entry becomes its own span inside qtyAvailability, so a row can give available and sold in
// separate spans or together in one.
QString Quantity(const QStringList &spans) {
    QString inner;
    for (const QString &span : spans)
        inner += "<span class=\"ux-textspans ux-textspans--SECONDARY\">" + span + "</span>";
    return "<div class=\"vim x-quantity\"><div class=x-quantity__availability "
           "id=qtyAvailability>" +
           inner + "</div></div>";
}
} // namespace

class TestItemInterest : public QObject {
    Q_OBJECT
private slots:
    void readsInterest_data();
    void readsInterest();
};

void TestItemInterest::readsInterest_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("views");
    QTest::addColumn<QString>("watchers");
    QTest::addColumn<QString>("sold");
    QTest::addColumn<QString>("available");

    // Fixture pages in three languages; the French one shows no views, so that count stays "-"
    // while the others are read.
    QTest::newRow("english page") << ItemFixture("item_page_en.html") << "164"
                                  << "139"
                                  << "22"
                                  << "10";
    QTest::newRow("german page") << ItemFixture("item_page_de.html") << "1057"
                                 << "1"
                                 << "3"
                                 << "10+";
    QTest::newRow("french page, no views") << ItemFixture("item_page_fr.html") << "-"
                                           << "12"
                                           << "5"
                                           << "10+";
    QTest::newRow("no interest shown") << ItemPage("") << "-"
                                       << "-"
                                       << "-"
                                       << "-";
    QTest::newRow("empty page") << QString() << "-"
                                << "-"
                                << "-"
                                << "-";
    // The comma thousands separator is dropped: "2,345" is expected as "2345".
    QTest::newRow("views only") << ItemPage(Signal("2,345 viewed in the last 24 hours")) << "2345"
                                << "-"
                                << "-"
                                << "-";
    // The singular "1 watcher" is read; "Last one" has no digits, so available stays "-".
    QTest::newRow("one watcher, single quantity")
        << ItemPage(WatchButton("1 watcher") + Quantity({"Last one"})) << "-"
        << "1"
        << "-"
        << "-";
    QTest::newRow("sold without available") << ItemPage(Quantity({"1,204 sold"})) << "-"
                                            << "-"
                                            << "1204"
                                            << "-";
    // One span holds both counts: "More than 10" is expected as "10+", and the figure before
    // "sold" as sold.
    QTest::newRow("available and sold in one span")
        << ItemPage(Quantity({"More than 10 available · 37 sold"})) << "-"
        << "-"
        << "37"
        << "10+";
    // With a dot for thousands, "1.204" is expected as "1204"; the slash parts the two counts.
    QTest::newRow("available and sold in one span, slash")
        << ItemPage(Quantity({"3 verf\xc3\xbcgbar / 1.204 verkauft"})) << "-"
        << "-"
        << "1204"
        << "3";
    // Words in the wrong place are not read: the signal box gives no sold,
    // the watch button no views.
    QTest::newRow("counts in places that do not show them")
        << ItemPage(Signal("22 sold in the last 24 hours") +
                    WatchButton("164 viewed in the last 24 hours"))
        << "-"
        << "-"
        << "-"
        << "-";
    // Markers find markup: the class names in a script, the words in a title
    // or a longer class name give nothing.
    QTest::newRow("class names in text and script")
        << "<html><head><title>139 watchers</title><script>var c = {\"cls\": "
           "\"x-ebay-signal\", \"text\": \"5 viewed in the last 24 "
           "hours\"};</script></head><body><p "
           "class=x-ebay-signal-note>7 viewed in the last 24 hours</p><p>x-watch-heart-btn 9 "
           "watchers</p></body></html>"
        << "-"
        << "-"
        << "-"
        << "-";
    // The item's own places come first; another listing further down with
    // the same classes gives nothing.
    QTest::newRow("another listing's quantity")
        << ItemPage(Quantity({"4 available"}) + "<ul class=merch-items><li>" +
                    Quantity({"777 sold"}) + "</li></ul>")
        << "-"
        << "-"
        << "-"
        << "4";
    // The number may be parted from its word by an HTML entity or by a raw no-break space; both
    // forms are read.
    QTest::newRow("entities and no-break spaces")
        << ItemPage(WatchButton("12&nbsp;watchers") +
                    Signal("8\xc2\xa0viewed in the last 24 hours"))
        << "8"
        << "12"
        << "-"
        << "-";
    // A count word with no number before it gives "-", not zero.
    QTest::newRow("count with no number")
        << ItemPage(Signal("Lots viewed in the last 24 hours") + WatchButton("watchers")) << "-"
        << "-"
        << "-"
        << "-";
}

void TestItemInterest::readsInterest() {
    QFETCH(QString, page);
    QFETCH(QString, views);
    QFETCH(QString, watchers);
    QFETCH(QString, sold);
    QFETCH(QString, available);
    const ItemInterest interest = ReadItemInterest(page);
    QCOMPARE(interest.views, views);
    QCOMPARE(interest.watchers, watchers);
    QCOMPARE(interest.sold, sold);
    QCOMPARE(interest.available, available);
    // any() must be true exactly when at least one of the four counts is not "-".
    QCOMPARE(interest.any(), views != "-" || watchers != "-" || sold != "-" || available != "-");
}

QTEST_GUILESS_MAIN(TestItemInterest)
#include "test_item_interest.moc"
