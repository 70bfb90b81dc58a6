/*
 * Data-driven Qt tests for two helpers. ParseCategoryLink takes a link's hover status text and, on
 * success, writes a category number and a name read from the link's path. IsWholeNumber tells
 * whether a whole text reads as an integer. Each _data method builds a table of named rows, and
 * the test method of the same name fetches one row per run. The hover rows fix which path shapes
 * are accepted (b, sch and chp links, with upper-case path words, blanks around and
 * percent-encoded names) and which look-alike shapes must be refused.
 */
#include "catbrowser/category_link.h"

#include <QtTest>

class TestCategoryLink : public QObject {
    Q_OBJECT

private slots:
    // found says whether the status text is a category link; number and name are checked only when
    // it is. A name comes from the path word before the number, with hyphens read as blanks. For
    // example, Cell-Phones-Smartphones gives "Cell Phones Smartphones", and the trailing hyphen of
    // Books- leaves no blank behind. An sch link with only a number gives an empty name.
    void hoverParse_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::newRow("b link") << "https://www.ebay.com/b/Cell-Phones-Smartphones/9355/bn_320094"
                                << true << "9355"
                                << "Cell Phones Smartphones";
        QTest::newRow("b link with a query, upper-case path")
            << "https://www.ebay.co.uk/B/Antiques/20081/BN_1851017?_pgn=2" << true << "20081"
            << "Antiques";
        QTest::newRow("b link with an encoded name")
            << "https://www.ebay.de/b/B%C3%BCcher-Zeitschriften/267/bn_1854856" << true << "267"
            << "B\u00fccher Zeitschriften";
        // A b link counts only as b/name/number/bn_..., with an unsigned decimal number. A missing
        // number, a missing bn_, a sign or a 23-digit value each give false.
        QTest::newRow("b link without a category number")
            << "https://www.ebay.com/b/Collectibles-Art/bn_7000259855" << false << ""
            << "";
        QTest::newRow("b link without bn_")
            << "https://www.ebay.com/b/Antiques/20081/1851017" << false << ""
            << "";
        QTest::newRow("b link with a signed number")
            << "https://www.ebay.com/b/Antiques/-20081/bn_1851017" << false << ""
            << "";
        QTest::newRow("b link with a number out of range")
            << "https://www.ebay.com/b/Antiques/99999999999999999999999/bn_1851017" << false << ""
            << "";
        QTest::newRow("sch link") << "https://www.ebay.com/sch/11116/i.html" << true << "11116"
                                  << "";
        QTest::newRow("sch link without a page") << "https://www.ebay.ca/sch/260/" << true << "260"
                                                 << "";
        // A number carried only in the _sacat query value is not read; it must be the path part
        // right after sch.
        QTest::newRow("sch search, no number")
            << "https://www.ebay.com/sch/i.html?_sacat=260" << false << ""
            << "";
        // sch must be the first path part: the same /sch/260 under /itm is refused.
        QTest::newRow("number deeper than sch") << "https://www.ebay.com/itm/sch/260" << false << ""
                                                << "";
        QTest::newRow("chp link") << "http://www.ebay.com/chp/Cell-Phones-Accessories-/15032"
                                  << true << "15032"
                                  << "Cell Phones Accessories";
        QTest::newRow("sch link with a further path part")
            << "http://www.ebay.com/sch/Cell-Phones-Smartphones-/9355/i.html" << true << "9355"
            << "Cell Phones Smartphones";
        QTest::newRow("blanks around, upper-case path")
            << "  http://www.ebay.co.uk/CHP/Books-/267  " << true << "267"
            << "Books";
        // chp, unlike sch, needs a name part ending in a hyphen before the number, so chp/15032
        // alone is refused.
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
        // An empty status text gives false and must leave both outputs untouched.
        QTest::newRow("mouse left the link") << "" << false << ""
                                             << "";
        // 0x1F is refused: only decimal digits make a number.
        QTest::newRow("hexadecimal") << "http://www.ebay.com/chp/Phones-/0x1F" << false << ""
                                     << "";
    }
    // Both outputs start as "unchanged", so a false return is also checked to write nothing. A
    // true return must overwrite both, even with an empty name.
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

    // Unlike a number in a link, a sign is allowed here ("-5"). Blanks anywhere, a lone sign, a
    // decimal point, a word and a value too large all fail.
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

// Runs the tests under a QCoreApplication; the moc include supplies the meta-object code for the
// Q_OBJECT class declared in this .cpp.
QTEST_GUILESS_MAIN(TestCategoryLink)
#include "test_category_link.moc"
