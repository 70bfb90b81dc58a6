/*
 * Checks the site list and the address builders against fixed expectations. Site rows compare each
 * position, key, global ID, currency and language. SiteInText must prefer the longest known host
 * and refuse longer look-alike names. EncodeQueryValue must keep any user text inside one query
 * value, and each address function must yield an exact string. SiteSignInAddress must accept an
 * offered address only on the site's own sign-in host over https on the default port, and
 * otherwise give the standard one.
 */
#include "web/site_pages.h"

#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

// Data-driven QtTest: each slot ending in _data fills a table, and the slot of the same name runs
// once per row.
class TestSitePages : public QObject {
    Q_OBJECT

private slots:
    void sitesAndKeys_data();
    void sitesAndKeys();
    void siteInText_data();
    void siteInText();
    void encodeQueryValueKeepsUserTextInOneValue_data();
    void encodeQueryValueKeepsUserTextInOneValue();
    void addresses_data();
    void addresses();
    void signInAddressStaysOnTheSite_data();
    void signInAddressStaysOnTheSite();
};

// Nineteen rows, one per site at its place in AllSites(); the row tag also serves as the expected
// country name.
void TestSitePages::sitesAndKeys_data() {
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("globalId");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("language");
    // The four first sites keep their places (settings store a box's index).
    QTest::newRow("United States") << 0 << SiteUS << "ebaycom"
                                   << "EBAY-US"
                                   << "USD"
                                   << "en";
    QTest::newRow("United Kingdom") << 1 << SiteUK << "ebaycouk"
                                    << "EBAY-GB"
                                    << "GBP"
                                    << "en";
    QTest::newRow("Australia") << 2 << SiteAU << "ebaycomau"
                               << "EBAY-AU"
                               << "AUD"
                               << "en";
    QTest::newRow("Canada") << 3 << SiteCA << "ebayca"
                            << "EBAY-ENCA"
                            << "CAD"
                            << "en";
    // Sites past the first four have no named constant, so their host text stands in the row.
    QTest::newRow("Germany") << 4 << "ebay.de"
                             << "ebayde"
                             << "EBAY-DE"
                             << "EUR"
                             << "de";
    QTest::newRow("France") << 5 << "ebay.fr"
                            << "ebayfr"
                            << "EBAY-FR"
                            << "EUR"
                            << "fr";
    QTest::newRow("Italy") << 6 << "ebay.it"
                           << "ebayit"
                           << "EBAY-IT"
                           << "EUR"
                           << "it";
    QTest::newRow("Spain") << 7 << "ebay.es"
                           << "ebayes"
                           << "EBAY-ES"
                           << "EUR"
                           << "es";
    QTest::newRow("Austria") << 8 << "ebay.at"
                             << "ebayat"
                             << "EBAY-AT"
                             << "EUR"
                             << "de";
    QTest::newRow("Switzerland") << 9 << "ebay.ch"
                                 << "ebaych"
                                 << "EBAY-CH"
                                 << "CHF"
                                 << "de";
    QTest::newRow("Ireland") << 10 << "ebay.ie"
                             << "ebayie"
                             << "EBAY-IE"
                             << "EUR"
                             << "en";
    QTest::newRow("Netherlands") << 11 << "ebay.nl"
                                 << "ebaynl"
                                 << "EBAY-NL"
                                 << "EUR"
                                 << "nl";
    // Both Belgian sites share one domain; the language prefix stays in the site, the key and the
    // global ID, which keeps them distinct.
    QTest::newRow("Belgium, in French") << 12 << "befr.ebay.be"
                                        << "befrebaybe"
                                        << "EBAY-FRBE"
                                        << "EUR"
                                        << "fr";
    QTest::newRow("Belgium, in Dutch") << 13 << "benl.ebay.be"
                                       << "benlebaybe"
                                       << "EBAY-NLBE"
                                       << "EUR"
                                       << "nl";
    QTest::newRow("Poland") << 14 << "ebay.pl"
                            << "ebaypl"
                            << "EBAY-PL"
                            << "PLN"
                            << "pl";
    QTest::newRow("Singapore") << 15 << "ebay.com.sg"
                               << "ebaycomsg"
                               << "EBAY-SG"
                               << "SGD"
                               << "en";
    QTest::newRow("Hong Kong") << 16 << "ebay.com.hk"
                               << "ebaycomhk"
                               << "EBAY-HK"
                               << "HKD"
                               << "zh";
    QTest::newRow("Malaysia") << 17 << "ebay.com.my"
                              << "ebaycommy"
                              << "EBAY-MY"
                              << "MYR"
                              << "en";
    QTest::newRow("Philippines") << 18 << "ebay.ph"
                                 << "ebayph"
                                 << "EBAY-PH"
                                 << "PHP"
                                 << "en";
}

void TestSitePages::sitesAndKeys() {
    QFETCH(int, position);
    QFETCH(QString, site);
    QFETCH(QString, key);
    QFETCH(QString, globalId);
    QFETCH(QString, currency);
    QFETCH(QString, language);
    // The count is fixed, so adding or removing a site fails here until the rows are updated to
    // match.
    QCOMPARE(AllSites().size(), 19);
    QCOMPARE(AllSites().at(position), site);
    // Sites are kept in lower case, and the lookup below is given them upper-cased, so
    // FindEbaySite must match regardless of case.
    QCOMPARE(site, site.toLower());
    QCOMPARE(SiteKey(site), key);
    const EbaySite *entry = FindEbaySite(site.toUpper());
    QVERIFY(entry);
    QCOMPARE(entry->globalId, globalId);
    QCOMPARE(entry->currency, currency);
    QCOMPARE(entry->language, language);
    // The row's name is the country the site boxes show.
    QCOMPARE(SiteCountry(site), QString::fromLatin1(QTest::currentDataTag()));
    // Each site's files are its own: no two sites share a key.
    QStringList keys;
    // Each row counts its own key among all keys; since every row does this, together they cover
    // the whole list.
    for (const QString &each : AllSites())
        keys.append(SiteKey(each));
    QCOMPARE(keys.count(key), 1);
}

// An empty expected site means the text names no known site.
void TestSitePages::siteInText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("site");
    // The .com.au host also contains the .com host, so the longer match must win; the Singapore,
    // Hong Kong and Malaysia rows check the same rule.
    QTest::newRow("Australian link, which also holds the US text")
        << "<a href=\"http://www.ebay.com.au/itm/123\">" << SiteAU;
    QTest::newRow("US link") << "<a href=\"http://www.ebay.com/itm/123\">" << SiteUS;
    // Upper-case text still matches the lower-case site.
    QTest::newRow("UK link, upper case") << "HTTP://WWW.EBAY.CO.UK/ITM/1" << SiteUK;
    QTest::newRow("Canadian link") << "http://cgi.ebay.ca/ws/x" << SiteCA;
    QTest::newRow("Singapore, not the US") << "www.ebay.com.sg"
                                           << "ebay.com.sg";
    QTest::newRow("Hong Kong, not the US") << "https://www.ebay.com.hk/itm/1"
                                           << "ebay.com.hk";
    QTest::newRow("Malaysia, not the US") << "EBAY.COM.MY"
                                          << "ebay.com.my";
    QTest::newRow("German host") << "www.ebay.de"
                                 << "ebay.de";
    QTest::newRow("Belgian host in Dutch") << "https://www.benl.ebay.be/sch/i.html"
                                           << "benl.ebay.be";
    QTest::newRow("Belgian host in French") << "www.befr.ebay.be"
                                            << "befr.ebay.be";
    // A full stop right after the host still counts as the end of a name.
    QTest::newRow("US host ending a sentence") << "see ebay.com." << SiteUS;
    // A known host followed by more letters, or with letters before it as in myebay.de, is no
    // site: the match needs a boundary on both sides.
    QTest::newRow("a longer name is no site") << "http://www.ebay.cat/x" << QString();
    QTest::newRow("a name ending in a site is no site") << "http://myebay.de/" << QString();
    // Here the US host is followed by a dot and letters, unlike the sentence-ending row above, so
    // the dot starts a longer unknown host and nothing matches.
    QTest::newRow("an unknown country of the US text") << "www.ebay.com.zz" << QString();
    QTest::newRow("no site") << "http://example.org/" << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestSitePages::siteInText() {
    QFETCH(QString, text);
    QFETCH(QString, site);
    QCOMPARE(SiteInText(text), site);
}

// Escapes use upper-case hex, a blank becomes %20 rather than +, and + itself becomes %2B; é is
// U+00E9, whose UTF-8 bytes C3 A9 give caf%C3%A9.
void TestSitePages::encodeQueryValueKeepsUserTextInOneValue_data() {
    QTest::addColumn<QString>("userText");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("plain word") << "ipod"
                                << "ipod";
    QTest::newRow("blank") << "ipod nano"
                           << "ipod%20nano";
    QTest::newRow("ampersand and equals") << "x&_sacat=1"
                                          << "x%26_sacat%3D1";
    QTest::newRow("hash") << "a#b"
                          << "a%23b";
    QTest::newRow("plus") << "c++"
                          << "c%2B%2B";
    QTest::newRow("percent") << "100%"
                             << "100%25";
    QTest::newRow("non-ASCII as UTF-8") << QStringLiteral("caf\u00e9") << "caf%C3%A9";
    QTest::newRow("line break") << "a\r\nb"
                                << "a%0D%0Ab";
    QTest::newRow("empty") << ""
                           << "";
}

void TestSitePages::encodeQueryValueKeepsUserTextInOneValue() {
    QFETCH(QString, userText);
    QFETCH(QString, encoded);
    QCOMPARE(EncodeQueryValue(userText), encoded);

    // The encoded value goes into a real search address followed by one more parameter, so a stray
    // &, =, # or line break would show up as a broken or split query.
    const QUrl url(SearchResultsAddress(SiteUS, false, "_nkw=" + EncodeQueryValue(userText)) +
                   "&_ipg=240");
    QVERIFY(url.isValid());
    QVERIFY(url.fragment().isEmpty());
    const QUrlQuery query(url);
    // The two items are _nkw and _ipg; an unescaped & in the user text would add a third.
    QCOMPARE(query.queryItems().size(), 2);
    QCOMPARE(query.queryItemValue("_nkw", QUrl::FullyDecoded), userText);
}

// Each address is built when the table is filled and compared whole to its expected text.
void TestSitePages::addresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    // The boolean chooses the /dsc/ path, which searches descriptions too, over /sch/ for titles
    // only.
    QTest::newRow("titles only") << SearchResultsAddress(SiteUS, false, "_nkw=ipod&_sacat=-1")
                                 << "https://www.ebay.com/sch/i.html?_nkw=ipod&_sacat=-1";
    QTest::newRow("titles and descriptions") << SearchResultsAddress(SiteUK, true, "_nkw=x")
                                             << "https://www.ebay.co.uk/dsc/i.html?_nkw=x";
    // The page number is appended to the given address as _pgn.
    QTest::newRow("next page") << NextPageAddress("https://www.ebay.com/sch/i.html?_nkw=x", 3)
                               << "https://www.ebay.com/sch/i.html?_nkw=x&_pgn=3";
    QTest::newRow("counter")
        << CounterAddress(SiteAU, "110123456789")
        << "https://cgi.ebay.com.au/ws/eBayISAPI.dll?VICounter&item=110123456789";
    // Item text is query-encoded, so & and = inside it cannot add parameters.
    QTest::newRow("counter of a bad item text")
        << CounterAddress(SiteUS, "1&x=2")
        << "https://cgi.ebay.com/ws/eBayISAPI.dll?VICounter&item=1%26x%3D2";
    QTest::newRow("category overview")
        << CategoryOverviewAddress(SiteCA) << "https://www.ebay.ca/n/all-categories";
    QTest::newRow("item page") << ItemAddress(SiteUK, "256789012345")
                               << "https://www.ebay.co.uk/itm/256789012345";
    // In a path, / and ? are escaped too, so ../ cannot climb out of /itm/ and ? cannot start a
    // query.
    QTest::newRow("item page of a bad item text")
        << ItemAddress(SiteUS, "1/../x?y") << "https://www.ebay.com/itm/1%2F..%2Fx%3Fy";
    // Best sellers: the category's own search, any bids, at a later page from page 2 on.
    const QString teapots = KeywordResultsAddress(SiteUK, "tea pot", "20081", "0", false, false);
    // The keyword is trimmed, so " tea pot " gives the same address as "tea pot", and page 1 adds
    // no _pgn.
    QTest::newRow("best sellers, first page")
        << BestSellersAddress(SiteUK, "20081", " tea pot ", 1) << teapots;
    QTest::newRow("best sellers, page 3")
        << BestSellersAddress(SiteUK, "20081", "tea pot", 3) << teapots + "&_pgn=3";
    // An empty keyword still builds the category's search, with the page added from page 2 on.
    QTest::newRow("best sellers, no keyword")
        << BestSellersAddress(SiteUS, "267", "", 2)
        << KeywordResultsAddress(SiteUS, "", "267", "0", false, false) + "&_pgn=2";
    // Fixes every parameter of a keyword search, in order, for a site outside the first four.
    QTest::newRow("German search")
        << KeywordResultsAddress("ebay.de", "Fahrrad", "-1", "0", false, false)
        << "https://www.ebay.de/sch/i.html?_nkw=Fahrrad&_sacat=-1"
           "&_sabdlo=0&_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1";
    // The category goes into the path, and the true argument adds the LH_Sold and LH_Complete
    // parameters.
    QTest::newRow("Belgian category count in Dutch")
        << CategoryCountAddress("benl.ebay.be", "11450", "", true)
        << "https://www.benl.ebay.be/sch/11450/i.html?LH_Sold=1&LH_Complete=1";
    QTest::newRow("Polish item page")
        << ItemAddress("ebay.pl", "1234") << "https://www.ebay.pl/itm/1234";
    QTest::newRow("Hong Kong counter")
        << CounterAddress("ebay.com.hk", "1")
        << "https://cgi.ebay.com.hk/ws/eBayISAPI.dll?VICounter&item=1";
    QTest::newRow("Singapore category overview")
        << CategoryOverviewAddress("ebay.com.sg") << "https://www.ebay.com.sg/n/all-categories";
    // Sign-in uses the site's signin host, and the query after SignIn is the same for each site.
    QTest::newRow("Philippine sign-in")
        << StandardSignInAddress("ebay.ph")
        << "https://signin.ebay.ph/ws/eBayISAPI.dll?SignIn&UsingSSL=1&co_partnerId=2";
    QTest::newRow("standard sign-in")
        << StandardSignInAddress(SiteUK)
        << "https://signin.ebay.co.uk/ws/eBayISAPI.dll?SignIn&UsingSSL=1&co_partnerId=2";
}

void TestSitePages::addresses() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(address, expected);
}

void TestSitePages::signInAddressStaysOnTheSite_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("used");
    // Accepted as given, query and all, because it is on the US sign-in host over https.
    const QString own = QStringLiteral("https://signin.ebay.com/ws/eBayISAPI.dll?SignIn&x=1");
    const QString standardUS = StandardSignInAddress(SiteUS);
    QTest::newRow("the site's sign-in host") << SiteUS << own << own;
    // Each refused row gets the standard address: another host, a host that only begins with the
    // sign-in host, the right domain without the sign-in host, plain http, or another port.
    QTest::newRow("another host") << SiteUS << "https://signin.evil.example/ws/eBayISAPI.dll?SignIn"
                                  << standardUS;
    QTest::newRow("look-alike eBay host")
        << SiteUS << "https://signin.ebay.com.evil.example/?SignIn" << standardUS;
    QTest::newRow("eBay host that signs nobody in")
        << SiteUS << "https://www.ebay.com/?SignIn" << standardUS;
    QTest::newRow("plain http") << SiteUS << "http://signin.ebay.com/ws/eBayISAPI.dll?SignIn"
                                << standardUS;
    QTest::newRow("own host, other port")
        << SiteUS << "https://signin.ebay.com:8443/ws/eBayISAPI.dll?SignIn" << standardUS;
    // The offered address must match the given site: the US sign-in host is refused for the
    // Australian site.
    QTest::newRow("another site's sign-in host") << SiteAU << own << StandardSignInAddress(SiteAU);
    QTest::newRow("none offered") << SiteCA << "" << StandardSignInAddress(SiteCA);
    // With no site, the fallback is the US standard address.
    QTest::newRow("no site") << ""
                             << "https://evil.example/" << standardUS;
}

void TestSitePages::signInAddressStaysOnTheSite() {
    QFETCH(QString, site);
    QFETCH(QString, offered);
    QFETCH(QString, used);
    QCOMPARE(SiteSignInAddress(site, offered), used);
}

// These tests only build strings, so QTEST_GUILESS_MAIN runs them without widgets.
QTEST_GUILESS_MAIN(TestSitePages)
#include "test_site_pages.moc"
