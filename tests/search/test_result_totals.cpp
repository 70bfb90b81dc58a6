/*
 * Tests three things: reading the item total from a search page and turning it into a page count,
 * GetNumItems reporting a total it cannot read, and the check that a category page is a result
 * page. Each data-driven slot pairs with a _data table and fetches one row at a time, and every
 * page goes through FoldedPage before a reader sees it. The tests that use dialogs pass a
 * ScriptedDialogs, which records each message instead of showing it, and an AbortFlag whose stop
 * request is checked afterwards. Each test builds its own recorder and flag, so no state is shared
 * between rows or slots.
 */
#include "base/abort_flag.h"
#include "parser_test_support.h"
#include "search/result_totals.h"
#include "support/outcome_printing.h"
#include "support/scripted_dialogs.h"

#include <QtTest>

class TestResultTotals : public QObject {
    Q_OBJECT
private slots:
    void totals_data();
    void totals();
    void pageCount_data();
    void pageCount();
    void unreadableTotalShowsErrorAndAborts();
    void withoutSupportAddressTheMessagePointsToTheReadme();
    void readableTotalStaysQuiet();
    void zeroTotalIsNoItems();
    void categoryFound_data();
    void categoryFound();
};

void TestResultTotals::totals_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("total");
    // The listingscnt marker matches in any letter case, since listingsCnt and listingscnt both
    // read. A thousands separator is dropped whether it is a comma or a point, so "1,234" and
    // "1.234" both give 1234.
    QTest::newRow("listingscnt with comma")
        << "<h1><span class=\"listingsCnt\">1,234 listings</span> for ipod</h1>" << 1234;
    QTest::newRow("listingscnt with point") << "<span class=listingscnt>1.234</span>" << 1234;
    // In an rshdr block the first run of digits counts, so "345 results 2" gives 345 and the later
    // 2 is ignored.
    QTest::newRow("rshdr bold") << "<div class=\"rsHdr\"><span><b>345</b> results 2</span></div>"
                                << 345;
    QTest::newRow("rshdr plain") << "<div class=rshdr>x<span id=c>200 results</span>" << 200;
    // With neither marker on the page, the first span is read, so 12 is taken and the second
    // span's 9 is not.
    QTest::newRow("first span when no marker") << "<p><span>12 found</span><span>9</span>" << 12;
    QTest::newRow("zero") << "<span class=listingscnt>0 listings</span>" << 0;
    // -1 means no readable total. It comes from a span with no digits, a value past 2147483647, an
    // empty page or a span that is never closed. 2147483647 itself still reads, so the accepted
    // range reaches the top of int.
    QTest::newRow("no digits") << "<span class=listingscnt>no listings</span>" << -1;
    QTest::newRow("beyond 32 bits") << "<span class=listingscnt>2147483648</span>" << -1;
    QTest::newRow("largest") << "<span class=listingscnt>2147483647</span>" << 2147483647;
    QTest::newRow("empty page") << "" << -1;
    QTest::newRow("no closing span") << "<span class=listingscnt>77 listings" << -1;
}

void TestResultTotals::totals() {
    QFETCH(QString, page);
    QFETCH(int, total);
    // The int that is read must equal the row's total exactly, including -1 for the failing rows.
    QCOMPARE(ReadItemTotal(FoldedPage(page)), total);
}

void TestResultTotals::pageCount_data() {
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("pages");
    // Pages are the total divided by the page size, rounded up. For example, 241 at 240 a page is
    // one full page and 1 listing left over, so 2 pages; 1234 is 5 full pages with 34 over, so 6.
    // A total of -1 or 0 gives 0 pages.
    QTest::newRow("-1") << -1 << 240 << 0;
    QTest::newRow("0") << 0 << 240 << 0;
    QTest::newRow("1") << 1 << 240 << 1;
    QTest::newRow("240") << 240 << 240 << 1;
    QTest::newRow("241") << 241 << 240 << 2;
    QTest::newRow("450") << 450 << 240 << 2;
    QTest::newRow("1234") << 1234 << 240 << 6;
    // 2147483647 makes 8947848 full pages of 240 with 127 left over, so 8947849. The row expects
    // this value at the very top of int, where adding 239 before dividing would overflow.
    QTest::newRow("largest") << 2147483647 << 240 << 8947849;
    // eBay serves fewer listings a page than asked: the pages follow them.
    QTest::newRow("500 at 60 a page") << 500 << 60 << 9;
    QTest::newRow("480 at 120 a page") << 480 << 120 << 4;
    // At 1 a page the page count equals the total, all the way up to the int maximum.
    QTest::newRow("largest at 1 a page") << 2147483647 << 1 << 2147483647;
    // A page size of zero or below gives 0 pages, and no division by it takes place.
    QTest::newRow("a page of nothing") << 500 << 0 << 0;
    QTest::newRow("a page size below 0") << 500 << -60 << 0;
}

void TestResultTotals::pageCount() {
    QFETCH(int, total);
    QFETCH(int, perPage);
    QFETCH(int, pages);
    QCOMPARE(PageCountFor(total, perPage), pages);
}

void TestResultTotals::unreadableTotalShowsErrorAndAborts() {
    ScriptedDialogs dialogs;
    AbortFlag abort;
    const ItemTotals totals =
        GetNumItems(FoldedPage("<html></html>"), dialogs, abort, "help@example.org");
    // A bare html page has no readable total. It gives a total of -1, 0 pages, the PageUnreadable
    // outcome, a stop request on the flag and exactly one error message.
    QCOMPARE(totals.total, -1);
    QCOMPARE(totals.pageCount, 0);
    QCOMPARE(totals.outcome, SearchOutcome::PageUnreadable);
    QVERIFY(abort.isStopRequested());
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, ScriptedDialogs::Icon::Error);
    // The message uses CR LF line ends, and its third line names the support address passed as
    // GetNumItems' last argument.
    QCOMPARE(dialogs.messages[0].text,
             QString("qlrdata: GetNumItems Error!\r\n"
                     "\r\n"
                     "Please send an email to help@example.org\r\n"
                     "with all the details on EXACTLY how you created this error.\r\n"
                     "\r\n"
                     "Please include:\r\n"
                     "- if you used the keyword or category search\r\n"
                     "- what keywords you entered\r\n"
                     "- what ebay site you are searching\r\n"
                     "- what category\r\n"
                     "- if you are searching in titles and description\r\n"
                     "- if you searched completed items\r\n"));
}

void TestResultTotals::withoutSupportAddressTheMessagePointsToTheReadme() {
    ScriptedDialogs dialogs;
    AbortFlag abort;
    // With an empty support address, the third line (index 2 after splitting on CR LF) points to
    // the README's fault-reporting section instead. No "email" or "@" appears anywhere in the
    // text.
    GetNumItems(FoldedPage("<html></html>"), dialogs, abort, QString());
    QCOMPARE(dialogs.messages.size(), 1);
    const QStringList lines = dialogs.messages[0].text.split("\r\n");
    QCOMPARE(lines.value(2),
             QString("Please report it as \"Reporting faults\" in Quillory's README says,"));
    QVERIFY(!dialogs.messages[0].text.contains("email"));
    QVERIFY(!dialogs.messages[0].text.contains("@"));
}

void TestResultTotals::zeroTotalIsNoItems() {
    ScriptedDialogs dialogs;
    AbortFlag abort;
    const ItemTotals totals =
        GetNumItems(FoldedPage(SearchFixture("no_results_page.html")), dialogs, abort, "x");
    QCOMPARE(totals.total, 0);
    QCOMPARE(totals.outcome, SearchOutcome::NoItems);
    QVERIFY(!abort.isStopRequested());
    QVERIFY(dialogs.messages.isEmpty());
}

void TestResultTotals::readableTotalStaysQuiet() {
    ScriptedDialogs dialogs;
    AbortFlag abort;
    const ItemTotals totals =
        GetNumItems(FoldedPage(SearchFixture("multipage_450_page1.html")), dialogs, abort, "x");
    // This page's total reads as 6, which fits on one page. The outcome is Done, with no message
    // and no stop request.
    QCOMPARE(totals.total, 6);
    QCOMPARE(totals.pageCount, 1);
    QCOMPARE(totals.outcome, SearchOutcome::Done);
    QVERIFY(!abort.isStopRequested());
    QVERIFY(dialogs.messages.isEmpty());
}

void TestResultTotals::categoryFound_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("found");
    // Found by the markup of a result page, in every language.
    QTest::newRow("Japanese") << SearchFixture("category_lang_ja.html") << true;
    QTest::newRow("Spanish") << SearchFixture("category_lang_es.html") << true;
    QTest::newRow("German") << SearchFixture("category_lang_de.html") << true;
    QTest::newRow("French") << SearchFixture("category_lang_fr.html") << true;
    QTest::newRow("category-only heading") << SearchFixture("category_only_heading.html") << true;
    QTest::newRow("Korean s-card") << SearchFixture("scard_lang_ko.html") << true;
    QTest::newRow("0 results heading") << SearchFixture("scard_zero_results.html") << true;
    QTest::newRow("results without a heading") << SearchFixture("scard_no_heading.html") << true;
    // The count-heading class is enough on its own, even when the snippet has no result rows.
    QTest::newRow("heading alone")
        << "<h1 class=srp-controls__count-heading><span class=BOLD>7</span></h1>" << true;
    QTest::newRow("older heading") << SearchFixture("multipage_450_page1.html") << true;
    QTest::newRow("older heading, items found")
        << SearchFixture("current_old_table_layout.html") << true;
    QTest::newRow("listingscnt") << "<span class=listingsCnt>4</span>" << true;
    // English words are not markup: a page that only says them is no result page.
    QTest::newRow("items found as words") << "12 ITEMS FOUND in Lamps" << false;
    QTest::newRow("results found as words") << "x results found" << false;
    QTest::newRow("active listings as words") << "3 active listings" << false;
    QTest::newRow("results in as words") << "9 results in Lamps" << false;
    QTest::newRow("results for as words") << "<p>see results for other things</p>" << false;
    // The heading class written as paragraph text, outside any tag, does not count. The match is
    // on the markup, not on the words.
    QTest::newRow("heading class as words")
        << "<p>srp-controls__count-heading srp-results</p>" << false;
    QTest::newRow("not found fixture") << SearchFixture("category_not_found_page.html") << false;
    QTest::newRow("empty page") << "" << false;
}

void TestResultTotals::categoryFound() {
    QFETCH(QString, page);
    QFETCH(bool, found);
    ScriptedDialogs dialogs;
    // A page that is found raises no message. A page that is not found makes the check itself show
    // exactly one error.
    QCOMPARE(CheckCategoryFound(FoldedPage(page), dialogs), found);
    if (found) {
        QVERIFY(dialogs.messages.isEmpty());
    } else {
        // texts() collects the recorded message texts in order, so the list must hold this one
        // text and nothing else.
        QCOMPARE(dialogs.texts(),
                 QStringList("The category number you entered was not found, please try again"));
        QCOMPARE(dialogs.messages[0].icon, ScriptedDialogs::Icon::Error);
    }
}

QTEST_GUILESS_MAIN(TestResultTotals)
#include "test_result_totals.moc"
