#include "web/web_address.h"

#include <QtTest>

// The one check of what the program may download or hand to the desktop.
class TestWebAddress : public QObject {
    Q_OBJECT
private slots:
    void isWebAddress_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("web");
        QTest::newRow("http") << "http://www.ebay.com/itm/1" << true;
        QTest::newRow("https") << "https://www.ebay.co.uk/" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://WWW.EBAY.COM/x" << true;
        QTest::newRow("no host") << "http:///etc/hostname" << false;
        QTest::newRow("file") << "file:///etc/hostname" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("mailto") << "mailto:a@b.example" << false;
        QTest::newRow("relative") << "/sch/i.html" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("invalid") << "http://exa mple.com/" << false;
    }

    void isWebAddress() {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(IsWebAddress(QUrl(address)), web);
    }
};

QTEST_GUILESS_MAIN(TestWebAddress)
#include "test_web_address.moc"
