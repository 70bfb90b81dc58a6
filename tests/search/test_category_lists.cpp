#include "search/category_lists.h"
#include "search/search_address.h"
#include "web/site_pages.h"

#include <QtTest>

class TestCategoryLists : public QObject {
    Q_OBJECT
private slots:
    void listForSite_data();
    void listForSite();
    void canadaSharesTheUnitedStatesList();
    void entriesGiveTheirNumbers_data();
    void entriesGiveTheirNumbers();
};

void TestCategoryLists::listForSite_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("entry");
    QTest::newRow("US first") << SiteUS << 35 << 1 << "Antiques: 20081";
    QTest::newRow("US last") << SiteUS << 35 << 34 << "Everything Else: 99";
    QTest::newRow("US motors") << SiteUS << 35 << 16 << "eBay Motors: 6000";
    QTest::newRow("UK first") << SiteUK << 31 << 1 << "Antiques: 353";
    QTest::newRow("UK music keeps its blank") << SiteUK << 31 << 19 << "Music: 11233 ";
    QTest::newRow("UK stamps keeps its blank") << SiteUK << 31 << 25 << "Stamps: 260 ";
    QTest::newRow("UK last") << SiteUK << 31 << 30 << "Everything Else: 99";
    QTest::newRow("AU entity as written") << SiteAU << 30 << 4 << "Books, Comics &amp; Mags: 267";
    QTest::newRow("AU last") << SiteAU << 30 << 29 << "Lots More...: 99";
    QTest::newRow("upper-case UK") << "EBAY.CO.UK" << 31 << 1 << "Antiques: 353";
    QTest::newRow("unknown site") << "example.org" << 35 << 1 << "Antiques: 20081";
}

void TestCategoryLists::listForSite() {
    QFETCH(QString, site);
    QFETCH(int, entries);
    QFETCH(int, position);
    QFETCH(QString, entry);
    const QStringList list = CategoryList(site);
    QCOMPARE(list.size(), entries);
    QCOMPARE(list.first(), QString("All Categories"));
    QCOMPARE(list[position], entry);
}

void TestCategoryLists::canadaSharesTheUnitedStatesList() {
    QCOMPARE(CategoryList(SiteCA), CategoryList(SiteUS));
    QVERIFY(CategoryList(SiteUK) != CategoryList(SiteAU));
}

void TestCategoryLists::entriesGiveTheirNumbers_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("number");
    QTest::newRow("US antiques") << "Antiques: 20081"
                                 << "20081";
    QTest::newRow("UK antiques") << "Antiques: 353"
                                 << "353";
    QTest::newRow("trailing blank kept") << "Music: 11233 "
                                         << "11233 ";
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
