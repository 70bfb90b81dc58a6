/*
 * Tests how keyword and category search input becomes a search address and a search plan, and the
 * checks that turn bad input into a message. Keyword and Category build a US-site input with fixed
 * defaults, and each row changes one field of it. The Q_DECLARE_METATYPE lines let these structs
 * travel through QTest data columns. The address slots compare both the address function and the
 * plan's address, so the two must agree. The check slots pin every message text and the order of
 * the checks: minimum bids before pages, and for a category search both of these before the
 * category number.
 */
#include "search/search_address.h"
#include "web/site_pages.h"

#include <QUrl>
#include <QUrlQuery>
#include <QtTest>

namespace {
// The default minimum bids "5" appears as _sabdlo=5 in the shared tail of every keyword address.
KeywordSearchInput Keyword(const QString &keyword) {
    KeywordSearchInput input;
    input.site = SiteUS;
    input.keyword = keyword;
    input.category = "-1";
    input.minimumBids = "5";
    input.pages = "All";
    return input;
}

// The minimum bids field is empty here; the checks read empty as 0, so category addresses carry
// _sabdlo=0.
CategorySearchInput Category(const QString &number) {
    CategorySearchInput input;
    input.site = SiteUS;
    input.categoryNumber = number;
    input.minimumBids = "";
    input.pages = "All";
    return input;
}

// Each message joins its two lines with CR LF. The tests compare whole texts, so any change to the
// wording or to the line ends fails them.
const QString BidsMessage = "The minimum number of bids is an invalid entry.\r\n"
                            "Please enter an integer value, for example: 20.";
const QString PagesMessage = "The number of pages to search is an invalid entry.\r\n"
                             "Please enter a whole number of pages, for example: 20, or choose "
                             "All.";
const QString NumberMessage = "The category number is an invalid entry.\r\n"
                              "Please enter an integer value, for example: 1.";
} // namespace

Q_DECLARE_METATYPE(KeywordSearchInput)
Q_DECLARE_METATYPE(CategorySearchInput)

class TestSearchAddress : public QObject {
    Q_OBJECT
private slots:
    void keywordAddress_data();
    void keywordAddress();
    void categoryAddress_data();
    void categoryAddress();
    void keywordCannotAddQueryKeys_data();
    void keywordCannotAddQueryKeys();
    void minimumBidsCheck_data();
    void minimumBidsCheck();
    void pagesCheck_data();
    void pagesCheck();
    void categoryNumberCheck_data();
    void categoryNumberCheck();
    void checksInOrder();
    void plans();
    void subMainWarning();
};

void TestSearchAddress::keywordAddress_data() {
    QTest::addColumn<KeywordSearchInput>("input");
    QTest::addColumn<QString>("address");
    // This tail is shared by the default keyword addresses. Among those rows only the host, the
    // sch or dsc path, a leading LH_Complete=1, _nkw and _sacat vary.
    const QString tail = "_sabdlo=5&_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1";

    QTest::newRow("example: ipod")
        << Keyword("ipod") << "https://www.ebay.com/sch/i.html?_nkw=ipod&_sacat=-1&" + tail;
    // Outer blanks and the tab are trimmed, and the inner blank is encoded as %20.
    QTest::newRow("trimmed, inner blank encoded")
        << Keyword("  usb cable \t")
        << "https://www.ebay.com/sch/i.html?_nkw=usb%20cable&_sacat=-1&" + tail;
    KeywordSearchInput input = Keyword("ipod");
    input.titlesDesc = true;
    // Searching titles and description changes only the path, from sch to dsc.
    QTest::newRow("titles and description")
        << input << "https://www.ebay.com/dsc/i.html?_nkw=ipod&_sacat=-1&" + tail;
    input = Keyword("ipod");
    input.completed = true;
    // A completed search puts LH_Complete=1 first in the query.
    QTest::newRow("completed")
        << input << "https://www.ebay.com/sch/i.html?LH_Complete=1&_nkw=ipod&_sacat=-1&" + tail;
    input = Keyword("ipod");
    input.site = SiteUK;
    // The category taken from "Music: 11233 " keeps its trailing blank, and that blank goes into
    // _sacat without encoding.
    input.category = CategoryFromEntry("Music: 11233 ");
    QTest::newRow("UK category with its blank")
        << input << "https://www.ebay.co.uk/sch/i.html?_nkw=ipod&_sacat=11233 &" + tail;
    input = Keyword("ipod");
    // Minimum bids of only blanks become _sabdlo=0, the same as empty.
    input.minimumBids = "  ";
    QTest::newRow("empty minimum bids")
        << input
        << "https://www.ebay.com/sch/i.html?_nkw=ipod&_sacat=-1&_sabdlo=0&_sabdhi=100000&_ipg=240&"
           "_dmd=1&LH_NOB=1";
    input = Keyword("ipod");
    input.soldOnly = true;
    input.pages = "3";
    // Sold-only and the page limit leave the address unchanged; they travel in the plan instead.
    QTest::newRow("sold-only and pages do not change it")
        << input << "https://www.ebay.com/sch/i.html?_nkw=ipod&_sacat=-1&" + tail;
}

void TestSearchAddress::keywordAddress() {
    QFETCH(KeywordSearchInput, input);
    QFETCH(QString, address);
    QCOMPARE(KeywordSearchAddress(input), address);
    QCOMPARE(PlanKeywordSearch(input).address, address);
}

void TestSearchAddress::categoryAddress_data() {
    QTest::addColumn<CategorySearchInput>("input");
    QTest::addColumn<QString>("address");
    CategorySearchInput input = Category("20081");
    input.completed = true;
    // A category search sends one encoded blank as _nkw and adds _sop=1 after the shared tail.
    QTest::newRow("example: completed 20081")
        << input
        << "https://www.ebay.com/sch/i.html?LH_Complete=1&_nkw=%20&_sacat=20081&_sabdlo=0&"
           "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1&_sop=1";
    input = Category(" 625 ");
    input.site = SiteAU;
    input.minimumBids = "10";
    input.titlesDesc = true;
    // The number " 625 " is trimmed, minimum bids of 10 reach _sabdlo, and the AU site changes
    // only the host.
    QTest::newRow("current, titles and description, trimmed number")
        << input
        << "https://www.ebay.com.au/dsc/i.html?_nkw=%20&_sacat=625&_sabdlo=10&_sabdhi=100000&"
           "_ipg=240&_dmd=1&LH_NOB=1&_sop=1";
}

void TestSearchAddress::categoryAddress() {
    QFETCH(CategorySearchInput, input);
    QFETCH(QString, address);
    QCOMPARE(CategorySearchAddress(input), address);
    QCOMPARE(PlanCategorySearch(input).address, address);
}

void TestSearchAddress::keywordCannotAddQueryKeys_data() {
    QTest::addColumn<QString>("keyword");
    QTest::newRow("ampersand") << "salt & pepper";
    QTest::newRow("key injection") << "lamp&_sabdlo=999";
    QTest::newRow("hash") << "size #5";
    QTest::newRow("plus and percent") << "c++ 100%";
    QTest::newRow("non-ASCII") << "lámpara ñ";
}

void TestSearchAddress::keywordCannotAddQueryKeys() {
    QFETCH(QString, keyword);
    // Each keyword must give a valid URL with no fragment and exactly 7 query items (_nkw, _sacat,
    // _sabdlo, _sabdhi, _ipg, _dmd, LH_NOB). So no &, # or = in the keyword can add or cut a key.
    // Fully decoding _nkw must give back the keyword unchanged, and _sabdlo stays 5 even when the
    // keyword spells _sabdlo=999.
    const QUrl url(KeywordSearchAddress(Keyword(keyword)));
    QVERIFY(url.isValid());
    QVERIFY(url.fragment().isEmpty());
    const QUrlQuery query(url);
    QCOMPARE(query.queryItems().size(), 7);
    QCOMPARE(query.queryItemValue("_nkw", QUrl::FullyDecoded), keyword);
    QCOMPARE(query.queryItemValue("_sabdlo"), QString("5"));
}

void TestSearchAddress::minimumBidsCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("value");
    // Each row gives the error (empty when the text is valid) and the value used. Blanks around a
    // number are trimmed, empty text is valid and means "0", and a leading + or a $ hexadecimal
    // form passes and is kept as typed.
    QTest::newRow("number") << "20"
                            << ""
                            << "20";
    QTest::newRow("blanks around") << " 20 "
                                   << ""
                                   << "20";
    QTest::newRow("empty is 0") << ""
                                << ""
                                << "0";
    QTest::newRow("sign") << "+5"
                          << ""
                          << "+5";
    QTest::newRow("hexadecimal") << "$14"
                                 << ""
                                 << "$14";
    // An inner blank, letters, a decimal point or a value past 2147483647 is an error. In these
    // cases the value is the text unchanged.
    QTest::newRow("inner blank") << "2 0" << BidsMessage << "2 0";
    QTest::newRow("letters") << "ten" << BidsMessage << "ten";
    QTest::newRow("decimal") << "2.5" << BidsMessage << "2.5";
    QTest::newRow("beyond 32 bits") << "2147483648" << BidsMessage << "2147483648";
}

void TestSearchAddress::minimumBidsCheck() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, value);
    QCOMPARE(MinimumBidsError(text), error);
    QCOMPARE(MinimumBidsValue(text), value);
}

void TestSearchAddress::pagesCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("limit");
    // "All" in any case, and also "all pages", becomes the limit "all".
    QTest::newRow("All") << "All"
                         << ""
                         << "all";
    QTest::newRow("ALL") << "ALL"
                         << ""
                         << "all";
    QTest::newRow("all pages") << "all pages"
                               << ""
                               << "all";
    QTest::newRow("number") << "5"
                            << ""
                            << "5";
    // A leading blank is accepted and kept in the limit, but a trailing blank is an error.
    QTest::newRow("leading blank") << " 5"
                                   << ""
                                   << " 5";
    QTest::newRow("trailing blank") << "5 " << PagesMessage << "5 ";
    // Empty text, words, 0 and negative numbers fail, so 1 is the smallest page count accepted.
    QTest::newRow("empty") << "" << PagesMessage << "";
    QTest::newRow("words") << "five" << PagesMessage << "five";
    QTest::newRow("no pages") << "0" << PagesMessage << "0";
    QTest::newRow("negative") << "-3" << PagesMessage << "-3";
    QTest::newRow("one page") << "1"
                              << ""
                              << "1";
}

void TestSearchAddress::pagesCheck() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QString, limit);
    QCOMPARE(PagesError(text), error);
    QCOMPARE(PageLimitValue(text), limit);
}

void TestSearchAddress::categoryNumberCheck_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("number") << "20081"
                            << "";
    QTest::newRow("blanks around") << " 20081 "
                                   << "";
    // The category number may have blanks around it and may reach 9223372036854775807, the largest
    // signed 64-bit value; one more fails.
    QTest::newRow("64 bits") << "9223372036854775807"
                             << "";
    QTest::newRow("beyond 64 bits") << "9223372036854775808" << NumberMessage;
    // Text of only blanks gets its own request message rather than the invalid-entry one.
    QTest::newRow("empty") << "  "
                           << "Please enter a category number.";
    QTest::newRow("letters") << "antiques" << NumberMessage;
    // Query text such as "1&_sop=2" is refused, so it can never reach _sacat.
    QTest::newRow("query text") << "1&_sop=2" << NumberMessage;
}

void TestSearchAddress::categoryNumberCheck() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    QCOMPARE(CategoryNumberError(text), error);
}

void TestSearchAddress::checksInOrder() {
    // KeywordError on its own refuses text of only blanks and accepts " x ".
    QCOMPARE(KeywordError("   "), QString("Please enter a keyword or phrase."));
    QCOMPARE(KeywordError(" x "), QString());

    // With both bids and pages bad, only the bids message comes back. Once bids are fixed the
    // pages message appears, so exactly one message is given each time, in field order.
    KeywordSearchInput keyword = Keyword("ipod");
    keyword.minimumBids = "x";
    keyword.pages = "y";
    QCOMPARE(KeywordSearchError(keyword), BidsMessage);
    keyword.minimumBids = "1";
    QCOMPARE(KeywordSearchError(keyword), PagesMessage);
    keyword.pages = "10";
    QCOMPARE(KeywordSearchError(keyword), QString());

    // An empty category number is reported only after bids and pages pass, so the number is
    // checked last.
    CategorySearchInput category = Category("");
    category.minimumBids = "x";
    category.pages = "y";
    QCOMPARE(CategorySearchError(category), BidsMessage);
    category.minimumBids = "";
    QCOMPARE(CategorySearchError(category), PagesMessage);
    category.pages = "all";
    QCOMPARE(CategorySearchError(category), QString("Please enter a category number."));
    category.categoryNumber = "12x";
    QCOMPARE(CategorySearchError(category), NumberMessage);
    category.categoryNumber = "12";
    QCOMPARE(CategorySearchError(category), QString());
}

void TestSearchAddress::plans() {
    // A keyword plan carries the checked values: empty bids become "0" and "ALL" becomes "all". It
    // also keeps the completed and sold-only flags.
    KeywordSearchInput keyword = Keyword("ipod");
    keyword.minimumBids = "";
    keyword.pages = "ALL";
    keyword.completed = true;
    keyword.soldOnly = true;
    SearchPlan plan = PlanKeywordSearch(keyword);
    QCOMPARE(plan.kind, SearchKind::Keyword);
    QCOMPARE(plan.minimumBids, QString("0"));
    QCOMPARE(plan.pageLimit, QString("all"));
    QVERIFY(plan.completed);
    QVERIFY(plan.soldOnly);

    CategorySearchInput category = Category("20081");
    category.pages = "7";
    category.soldOnly = true; // ignored for current listings
    plan = PlanCategorySearch(category);
    QCOMPARE(plan.kind, SearchKind::Category);
    QCOMPARE(plan.pageLimit, QString("7"));
    QCOMPARE(plan.site, SiteUS);
    QVERIFY(!plan.completed);
    QVERIFY(!plan.soldOnly);
}

void TestSearchAddress::subMainWarning() {
    QCOMPARE(SubMainCategoryWarningText(SiteUK),
             QString("Sorry, but ebay.co.uk only allows sub-main categories.\r\n"
                     "Please go back and enter a sub-main category number."));
}

QTEST_GUILESS_MAIN(TestSearchAddress)
#include "test_search_address.moc"
