/*
 * Checks the address rules from web_address against fixed rows. The rules decide which URLs count
 * as web addresses, which site a URL belongs to and whether it is a secure address of that site,
 * which redirects may be followed, and how an address is moved to https. Each test is a Qt
 * data-driven pair whose rows run one by one. siteOfAddress checks three functions on the same
 * row, so they cannot disagree about which hosts belong to a site.
 */
#include "web/web_address.h"

#include <QtTest>

// The checks of what the program may download, hand to the desktop, or send where.
class TestWebAddress : public QObject {
    Q_OBJECT
private slots:
    // Only http and https with a host pass, with the scheme read without regard to case. Other
    // schemes, relative paths, the empty string and a host holding a blank all fail.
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

    // The string is parsed by QUrl first, so the rule sees the parsed scheme and host, not the raw
    // text.
    void isWebAddress() {
        QFETCH(QString, address);
        QFETCH(bool, web);
        QCOMPARE(IsWebAddress(QUrl(address)), web);
    }

    // Which site an address belongs to decides where cookies, the browser's
    // user agent and redirects may go.
    void siteOfAddress_data() {
        // The site is the registered name once subdomains are taken off: "hub.shop.ebay.com.au"
        // gives "ebay.com.au". Labels must match whole, so "notebay.com" gives nothing. Only the
        // real host counts, so a user part or a trailing foreign domain gives nothing. A secure
        // address also needs https.
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("secureEbay");
        QTest::newRow("www over https") << "https://www.ebay.com/sch/i.html"
                                        << "ebay.com" << true;
        QTest::newRow("site itself") << "https://ebay.co.uk/"
                                     << "ebay.co.uk" << true;
        QTest::newRow("deeper host") << "https://hub.shop.ebay.com.au/"
                                     << "ebay.com.au" << true;
        QTest::newRow("Canada, capitals") << "HTTPS://CGI.EBAY.CA/x"
                                          << "ebay.ca" << true;
        QTest::newRow("plain http") << "http://www.ebay.com/"
                                    << "ebay.com" << false;
        QTest::newRow("look-alike host") << "https://www.notebay.com/"
                                         << "" << false;
        QTest::newRow("site as a subdomain") << "https://www.ebay.com.evil.example/"
                                             << "" << false;
        QTest::newRow("user part naming eBay") << "https://www.ebay.com@evil.example/"
                                               << "" << false;
        QTest::newRow("other host") << "https://evil.example/steal"
                                    << "" << false;
        QTest::newRow("file") << "file:///www.ebay.com"
                              << "" << false;
        QTest::newRow("Germany") << "https://www.ebay.de/sch/i.html"
                                 << "ebay.de" << true;
        QTest::newRow("Hong Kong, not the US") << "https://www.ebay.com.hk/"
                                               << "ebay.com.hk" << true;
        // Belgian hosts map to a site that keeps its language label, "benl" or "befr", and the
        // bare parent belongs to no site.
        QTest::newRow("Belgium in Dutch") << "https://www.benl.ebay.be/itm/1"
                                          << "benl.ebay.be" << true;
        QTest::newRow("Belgium in French") << "https://signin.befr.ebay.be/"
                                           << "befr.ebay.be" << true;
        QTest::newRow("Belgian parent, no site of its own") << "https://www.ebay.be/"
                                                            << "" << false;
    }

    // The shared parent is accepted with or without a leading dot and in any case. A subdomain, a
    // name that merely ends in the same letters, and another country's parent are refused.
    void sharedBelgianDomain() {
        QVERIFY(IsSharedEbayDomain(".ebay.be"));
        QVERIFY(IsSharedEbayDomain("EBAY.BE"));
        QVERIFY(!IsSharedEbayDomain("www.ebay.be"));
        QVERIFY(!IsSharedEbayDomain("evilebay.be"));
        QVERIFY(!IsSharedEbayDomain(".ebay.com"));
    }

    void siteOfAddress() {
        QFETCH(QString, address);
        QFETCH(QString, site);
        QFETCH(bool, secureEbay);
        QCOMPARE(SiteOfAddress(QUrl(address)), site);
        QCOMPARE(IsSecureEbayAddress(QUrl(address)), secureEbay);
        // IsSiteAddress must hold exactly for the rows with a site, when each address is paired
        // with the site that SiteOfHost finds for its own host.
        QCOMPARE(IsSiteAddress(address, SiteOfHost(QUrl(address).host())), !site.isEmpty());
    }

    // From a site address, a redirect may move between hosts of that site but not to another site,
    // and never to http. Suggestion addresses may redirect to and from another site, still over
    // https only.
    void allowedRedirect_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("allowed");
        const QString search = QStringLiteral("https://www.ebay.com/sch/i.html?_nkw=a");
        QTest::newRow("same host") << search << "https://www.ebay.com/sch/i.html?_nkw=b" << true;
        QTest::newRow("another host of the site")
            << search << "https://signin.ebay.com/ws/eBayISAPI.dll" << true;
        QTest::newRow("from http to https on the site") << "http://cgi.ebay.com/x"
                                                        << "https://cgi.ebay.com/x" << true;
        QTest::newRow("to http on the site") << search << "http://www.ebay.com/sch/" << false;
        QTest::newRow("to another host") << search << "https://evil.example/steal" << false;
        QTest::newRow("to another host over http")
            << search << "http://evil.example/steal" << false;
        QTest::newRow("to another eBay site") << search << "https://www.ebay.co.uk/" << false;
        QTest::newRow("to a file") << search << "file:///etc/passwd" << false;
        QTest::newRow("to another port on the same host")
            << search << "https://www.ebay.com:8443/" << false;
        QTest::newRow("to another port of the site")
            << search << "https://signin.ebay.com:8080/ws/eBayISAPI.dll" << false;
        // Only the default https port passes, whether named as 443 or left out; port 80 is refused
        // even on the same host.
        QTest::newRow("to port 80 over https") << search << "https://www.ebay.com:80/" << false;
        QTest::newRow("to the https port named")
            << search << "https://www.ebay.com:443/sch/" << true;
        const QString suggest = QStringLiteral("https://autosug.ebay.com/autosug?kwd=a&sId=3");
        QTest::newRow("suggestions to another site")
            << suggest << "https://www.ebay.co.uk/x" << true;
        QTest::newRow("another site to suggestions") << "https://www.ebay.co.uk/x"
                                                     << "https://autosug.ebay.com/autosug" << true;
        QTest::newRow("suggestions off eBay") << suggest << "https://evil.example/" << false;
        QTest::newRow("suggestions to http") << suggest << "http://www.ebay.co.uk/x" << false;
        QTest::newRow("suggestions to another port")
            << suggest << "https://www.ebay.co.uk:8443/x" << false;
        // Off the site, only the same host is allowed. http to https is permitted, but a
        // subdomain, another port or a move onto the site is not.
        QTest::newRow("off eBay, same host") << "http://maker.example/v.txt"
                                             << "https://maker.example/v.txt" << true;
        QTest::newRow("off eBay, to eBay") << "https://maker.example/v.txt"
                                           << "https://www.ebay.com/" << false;
        QTest::newRow("off eBay, subdomain") << "https://maker.example/v.txt"
                                             << "https://x.maker.example/v.txt" << false;
        QTest::newRow("off eBay, same host, another port")
            << "https://maker.example/v.txt"
            << "https://maker.example:8443/v.txt" << false;
    }

    void allowedRedirect() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, allowed);
        QCOMPARE(IsAllowedRedirect(QUrl(from), QUrl(to)), allowed);
    }

    // WithHttps trims blanks and replaces an http scheme, in any case, with https. An address
    // already on https, or with no scheme, comes back as it was.
    void withHttps_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("secure");
        QTest::newRow("http") << "http://www.ebay.com/sch/1/i.html"
                              << "https://www.ebay.com/sch/1/i.html";
        QTest::newRow("capitals, blanks") << " HTTP://www.ebay.ca/x "
                                          << "https://www.ebay.ca/x";
        QTest::newRow("https already") << "https://www.ebay.com/"
                                       << "https://www.ebay.com/";
        QTest::newRow("no scheme") << "www.ebay.com/x"
                                   << "www.ebay.com/x";
    }

    void withHttps() {
        QFETCH(QString, address);
        QFETCH(QString, secure);
        QCOMPARE(WithHttps(address), secure);
    }
};

QTEST_GUILESS_MAIN(TestWebAddress)
#include "test_web_address.moc"
