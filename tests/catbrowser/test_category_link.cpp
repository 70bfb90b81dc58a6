#include "catbrowser/category_link.h"

#include <QtTest>

class TestCategoryLink : public QObject {
    Q_OBJECT

private slots:
    void hoverParse_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("chp link") << "http://www.ebay.com/chp/Cell-Phones-Accessories-/15032"
                                  << true << "15032"
                                  << "Cell Phones Accessories";
        QTest::newRow("sch link with a further path part")
            << "http://www.ebay.com/sch/Cell-Phones-Smartphones-/9355/i.html" << true << "9355"
            << "Cell Phones Smartphones";
        QTest::newRow("blanks around, upper-case path")
            << "  http://www.ebay.co.uk/CHP/Books-/267  " << true << "267"
            << "Books";
        QTest::newRow("chp without -/") << "http://www.ebay.com/chp/15032" << false << ""
                                        << "";
        QTest::newRow("number part not a number")
            << "http://www.ebay.com/chp/Cell-Phones-/abc" << false << ""
            << "";
        QTest::newRow("empty number part")
            << "http://www.ebay.com/sch/Phones-//i.html" << false << ""
            << "";
        QTest::newRow("not a category link")
            << "http://www.ebay.com/itm/Red-Lamp-/123456" << false << ""
            << "";
        QTest::newRow("mouse left the link") << "" << false << ""
                                             << "";
        QTest::newRow("hexadecimal") << "http://www.ebay.com/chp/Phones-/0x1F" << false << ""
                                     << "";
    }
    void hoverParse() {
        QFETCH(QString, status);
        QFETCH(bool, found);
        QFETCH(QString, number);
        QFETCH(QString, name);
        QString readNumber = "unchanged";
        QString readName = "unchanged";
        QCOMPARE(ParseCategoryLink(status, &readNumber, &readName), found);
        QCOMPARE(readNumber, found ? number : QString("unchanged"));
        QCOMPARE(readName, found ? name : QString("unchanged"));
    }

    void wholeNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("whole");
        QTest::newRow("digits") << "20081" << true;
        QTest::newRow("signed") << "-5" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("sign only") << "+" << false;
        QTest::newRow("blank inside") << "200 81" << false;
        QTest::newRow("leading blank") << " 1" << false;
        QTest::newRow("decimal point") << "1.5" << false;
        QTest::newRow("word") << "Antiques" << false;
        QTest::newRow("too large") << "99999999999999999999999" << false;
    }
    void wholeNumber() {
        QFETCH(QString, text);
        QFETCH(bool, whole);
        QCOMPARE(IsWholeNumber(text), whole);
    }
};

QTEST_GUILESS_MAIN(TestCategoryLink)
#include "test_category_link.moc"
