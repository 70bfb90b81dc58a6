/*
 * Checks the per-site category box: CategoryList gives a site host's entries, SiteTopCategories
 * gives the name and number pairs behind them, and CategoryFromEntry turns a chosen entry back
 * into its number. Table rows fix each site's list size and chosen entries, a loop over AllSites
 * checks every site's pairs, and a second table covers how entries are split.
 */
#include "search/category_lists.h"
#include "search/search_address.h"
#include "web/site_categories.h"
#include "web/site_pages.h"

#include <QSet>

#include <QtTest>

class TestCategoryLists : public QObject {
    Q_OBJECT
private slots:
    void listForSite_data();
    void listForSite();
    void everySiteHasItsOwnWellFormedList();
    void entriesGiveTheirNumbers_data();
    void entriesGiveTheirNumbers();
};

// Each row gives a site, the expected list size, an index and the entry there. Index 0 is always
// "All Categories", so categories start at 1, and the US row at 35 of 36 is its last.
void TestCategoryLists::listForSite_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("entry");
    QTest::newRow("US first") << SiteUS << 36 << 1 << "Antiques: 20081";
    QTest::newRow("US last") << SiteUS << 36 << 35 << "Everything Else: 99";
    QTest::newRow("US motors") << SiteUS << 36 << 15 << "eBay Motors: 6000";
    QTest::newRow("UK books") << SiteUK << 35 << 4 << "Books, Comics & Magazines: 267";
    QTest::newRow("UK phones") << SiteUK << 35 << 21 << "Mobile Phones & Communication: 15032";
    QTest::newRow("AU cars") << SiteAU << 33 << 7 << "Cars, Bikes, Boats: 9800";
    QTest::newRow("Canada") << SiteCA << 33 << 1 << "Antiques: 20081";
    QTest::newRow("Germany, first")
        << "ebay.de" << 34 << 1 << QString::fromUtf8("Antiquitäten & Kunst: 353");
    // This German name already holds a colon, so the entry keeps both colons and the number
    // follows the final ": ".
    QTest::newRow("Germany, a name with a colon")
        << "ebay.de" << 34 << 2 << "Auto & Motorrad: Fahrzeuge: 9800";
    QTest::newRow("France") << "ebay.fr" << 28 << 1 << QString::fromUtf8("Art, antiquités: 550");
    QTest::newRow("Italy") << "ebay.it" << 29 << 1 << "Arte e antiquariato: 353";
    QTest::newRow("Spain") << "ebay.es" << 27 << 1 << QString::fromUtf8("Antigüedades y arte: 353");
    QTest::newRow("Poland") << "ebay.pl" << 25 << 1 << "Antyki i sztuka: 353";
    QTest::newRow("Belgium in Dutch") << "benl.ebay.be" << 26 << 1 << "Antiek en Kunst: 20081";
    QTest::newRow("Hong Kong") << "ebay.com.hk" << 28 << 1 << QString::fromUtf8("古董: 20081");
    // The upper-case host expects the UK size of 35. The unknown host expects the US size of 36
    // and the same first entry, so CategoryList falls back for hosts it does not know.
    QTest::newRow("upper-case UK") << "EBAY.CO.UK" << 35 << 1 << "Antiques: 20081";
    QTest::newRow("unknown site") << "example.org" << 36 << 1 << "Antiques: 20081";
}

void TestCategoryLists::listForSite() {
    QFETCH(QString, site);
    QFETCH(int, entries);
    QFETCH(int, position);
    QFETCH(QString, entry);
    const QStringList list = CategoryList(site);
    QCOMPARE(list.size(), entries);
    QCOMPARE(list.first(), QString("All Categories"));
    // QCOMPARE returns on failure, so a wrong size ends the row before this index can run past the
    // list.
    QCOMPARE(list[position], entry);
}

void TestCategoryLists::everySiteHasItsOwnWellFormedList() {
    for (const QString &site : AllSites()) {
        const QList<SiteCategory> categories = SiteTopCategories(site);
        QVERIFY2(categories.size() >= 20, qPrintable(site));
        QSet<QString> numbers;
        for (const SiteCategory &category : categories) {
            QVERIFY2(!category.name.trimmed().isEmpty(), qPrintable(site));
            bool whole = false;
            // The parsed value is dropped; only whether the whole string parses matters, so "" or
            // "12a" fails.
            category.number.toInt(&whole);
            QVERIFY2(whole, qPrintable(site + ": " + category.name));
            // One category per number: a copied line would search one twice.
            QVERIFY2(!numbers.contains(category.number), qPrintable(site + ": " + category.name));
            numbers.insert(category.number);
            // The box's entry gives the number back, whatever the name holds.
            QCOMPARE(CategoryFromEntry(category.name + ": " + category.number), category.number);
        }
    }
    // Each site's box is its own: the German list is no English one.
    QVERIFY(CategoryList("ebay.de") != CategoryList(SiteUS));
    QVERIFY(CategoryList(SiteUK) != CategoryList(SiteAU));
    // The unknown host has no top categories of its own, yet listForSite expects 36 entries for
    // it, so the fallback comes from CategoryList and not from SiteTopCategories.
    QVERIFY(SiteTopCategories("example.org").isEmpty());
}

void TestCategoryLists::entriesGiveTheirNumbers_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("number");
    // Entries split at the last ": ", so a name holding a colon still yields only the number. The
    // rest is not trimmed, and an entry with no separator, such as "All Categories", yields "-1".
    QTest::newRow("US antiques") << "Antiques: 20081"
                                 << "20081";
    QTest::newRow("UK antiques") << "Antiques: 353"
                                 << "353";
    QTest::newRow("trailing blank kept") << "Music: 11233 "
                                         << "11233 ";
    QTest::newRow("colon in the name") << "Auto & Motorrad: Teile: 131090"
                                       << "131090";
    QTest::newRow("all categories") << "All Categories"
                                    << "-1";
}

void TestCategoryLists::entriesGiveTheirNumbers() {
    QFETCH(QString, entry);
    QFETCH(QString, number);
    QCOMPARE(CategoryFromEntry(entry), number);
}

QTEST_GUILESS_MAIN(TestCategoryLists)
#include "test_category_lists.moc"
