#include "tables/site_box_view.h"
#include "web/site_pages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QtTest>

// The site boxes: the site texts as items (what the pages read and the
// settings keep), the country beside each in the list, no line clipped.
class TestSiteBoxView : public QObject {
    Q_OBJECT
private slots:
    void listsEverySiteWithItsCountry_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first") << 0 << "ebay.com"
                               << "ebay.com  (United States)";
        QTest::newRow("Canada keeps its place") << 3 << "ebay.ca"
                                                << "ebay.ca  (Canada)";
        QTest::newRow("Germany") << 4 << "ebay.de"
                                 << "ebay.de  (Germany)";
        QTest::newRow("Belgium in French") << 12 << "befr.ebay.be"
                                           << "befr.ebay.be  (Belgium, in French)";
        QTest::newRow("Belgium in Dutch") << 13 << "benl.ebay.be"
                                          << "benl.ebay.be  (Belgium, in Dutch)";
        QTest::newRow("last") << 18 << "ebay.ph"
                              << "ebay.ph  (Philippines)";
    }
    void listsEverySiteWithItsCountry() {
        QFETCH(int, index);
        QFETCH(QString, site);
        QFETCH(QString, shown);
        QWidget parent;
        QComboBox *box = SiteBox("KeyEbaySiteCB", AllSites(), &parent);
        QCOMPARE(box->objectName(), QString("KeyEbaySiteCB"));
        QCOMPARE(box->count(), AllSites().size());
        QCOMPARE(box->currentIndex(), 0);
        QCOMPARE(box->itemText(index), site);
        box->setCurrentIndex(index);
        QCOMPARE(box->currentText(), site);
        // What the list paints for the item.
        QStyleOptionViewItem option;
        option.initFrom(box->view());
        auto *delegate = qobject_cast<QStyledItemDelegate *>(box->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex item = box->model()->index(index, 0);
        QCOMPARE(SiteBoxItemText(site), shown);
        QVERIFY(delegate->sizeHint(option, item).width() >=
                box->fontMetrics().horizontalAdvance(shown));
        // The list is at least as wide as its longest line.
        QVERIFY(box->view()->minimumWidth() >= delegate->sizeHint(option, item).width());
    }

    void everySiteShowsWithoutScrolling() {
        QWidget parent;
        QComboBox *box = SiteBox("SiteCB", AllSites(), &parent);
        QVERIFY(box->maxVisibleItems() >= box->count());
        // The list of all sites fits an 800x600 screen.
        QVERIFY(box->view()->sizeHintForRow(0) * box->count() < 600);
    }

    void aTextThatIsNoSiteShowsAsItIs() {
        QCOMPARE(SiteBoxItemText("example.org"), QString("example.org"));
    }
};

QTEST_MAIN(TestSiteBoxView)
#include "test_site_box_view.moc"
