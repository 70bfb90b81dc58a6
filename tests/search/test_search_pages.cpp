/*
 * Runs keyword and category searches through a full main form. A local FixtureServer is set as the
 * proxy, so each requested address is answered from a saved page routed to it, or gets no page
 * when no route matches. ScriptedDialogs records messages and hands out queued yes/no answers, and
 * RecordingSignIn records the addresses given to the sign-in step. Tests then check the messages,
 * the requests, and the hot-items grid and status bar. init builds a new form for each test and
 * clears the routes, requests, messages, answers and sign-in addresses; cleanup destroys the form.
 * A search button click returns only when the search has ended, so the checks run straight after
 * it.
 */
#include "app/main_form.h"
#include "base/status_panels.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "web/page_fetcher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {
// This is the address the form's default inputs give for "lamp". Each later page is this address
// with &_pgn=N added.
const QString KeywordLampAddress =
    "https://www.ebay.com/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&_sabdhi=100000&_ipg=240&"
    "_dmd=1&LH_NOB=1";
const QString CategoryAddress = "https://www.ebay.com/sch/i.html?_nkw=%20&_sacat=20081&_sabdlo=0&"
                                "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1&_sop=1";
// The same category search with completed items, which adds LH_Complete=1 first.
const QString CompletedCategoryAddress =
    "https://www.ebay.com/sch/i.html?LH_Complete=1&_nkw=%20&_sacat=20081&_sabdlo=0&"
    "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1&_sop=1";

// Answers one exact address with a saved page from the search fixtures folder.
FixtureRoute PageRoute(const QString &address, const QString &fixture) {
    FixtureRoute route = FixtureRoute::exact(address);
    route.filePath = FixturePath("search/" + fixture);
    return route;
}

} // namespace

class TestSearchPages : public QObject {
    Q_OBJECT
private:
    // Each form gets an executable path inside this temporary folder, and its settings file is
    // read from the form's values.
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    FixtureServer server_;
    std::unique_ptr<TMainForm> form_;
    RecordingSignIn signIn_;

    KeywordSearchPage *keyword() { return form_->keywordPage; }
    CategorySearchPage *category() { return form_->categoryPage; }
    HotItemsPage *hot() { return form_->hotItemsPage; }
    // Lists the addresses the server has received since init, in the order they arrived.
    QStringList requested() const {
        QStringList addresses;
        for (const FixtureRequest &request : server_.requests())
            addresses.append(request.address);
        return addresses;
    }
    void searchKeyword(const QString &text) {
        keyword()->KeyKeywordCB->setEditText(text);
        keyword()->KeywordSearchBtn->click();
    }
    void searchCategory(const QString &number) {
        category()->CatCategoryNumberCB->setEditText(number);
        category()->KeywordSearchBtn2->click();
    }
    // Checks the end state of any search. Status panel 1 holds the end text and panel 2 the
    // processing time, and progress is hidden. Both search buttons and Clear are enabled again,
    // and Abort is disabled.
    void verifyFinished(const QString &end = "Done") {
        QCOMPARE(hot()->HotStatusBar->text(1), end);
        QVERIFY(hot()->HotStatusBar->text(2).startsWith("Processing Time: "));
        QVERIFY(!hot()->HotStatusBar->progressVisible());
        QVERIFY(keyword()->KeywordSearchBtn->isEnabled());
        QVERIFY(category()->KeywordSearchBtn2->isEnabled());
        QVERIFY(hot()->HotClearBtn->isEnabled());
        QVERIFY(!hot()->HotAbortBtn->isEnabled());
    }

private slots:
    void initTestCase() {
        // Test mode keeps QStandardPaths away from the user's real locations.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(server_.start());
        server_.useAsProxy();
    }

    void init() {
        TMainForm::Options options;
        options.showSplash = false;
        options.signIn = &signIn_;
        form_ = std::make_unique<TMainForm>(SharedValues::forExecutable(dir_.filePath("quillory")),
                                            dialogs_, options);
        server_.clearRoutes();
        server_.clearRequests();
        // The proxy is set again for each test so every new form's requests reach the server.
        server_.useAsProxy();
        dialogs_.messages.clear();
        dialogs_.answers.clear();
        signIn_.addresses.clear();
    }

    void cleanup() { form_.reset(); }

    void keywordSearchReadsEveryPage() {
        server_.addRoute(PageRoute(KeywordLampAddress, "multipage_450_page1.html"));
        server_.addRoute(PageRoute(KeywordLampAddress + "&_pgn=2", "multipage_450_page2.html"));
        server_.addRoute(PageRoute(KeywordLampAddress + "&_pgn=3", "multipage_450_page3.html"));
        // Both pagers are moved off their first page, so the check on DataPager afterwards shows
        // that the search brings it back to page 0.
        form_->MainOfficePager->setCurrentIndex(1);
        form_->DataPager->setCurrentIndex(2);
        searchKeyword("  lamp ");

        QCOMPARE(dialogs_.texts(), QStringList());
        // Page 1 comes first, then pages 2 and 3 are requested by adding &_pgn.
        QCOMPARE(requested(), QStringList({KeywordLampAddress, KeywordLampAddress + "&_pgn=2",
                                           KeywordLampAddress + "&_pgn=3"}));
        QCOMPARE(form_->DataPager->currentIndex(), 0);
        // Five listings: the one that page 2 repeats keeps its page 1 texts.
        QCOMPARE(hot()->HotGrid->rows(), 6);
        // rows() counts the header row, so 6 means five listings. cell takes the column first,
        // then the row, and column 1 holds listing numbers; the repeated number appears there only
        // once.
        QCOMPARE(hot()->HotGrid->column(1).count("660000000101"), 1);
        QCOMPARE(hot()->HotGrid->cell(0, 1), QString("1"));
        QCOMPARE(hot()->HotGrid->cell(0, 0), QString("Bids"));
        QCOMPARE(hot()->HotGrid->cell(5, 0), QString("Time"));
        // Status panel 0 shows the count of hot items as red HTML.
        QCOMPARE(hot()->HotStatusBar->text(0),
                 QString("Hot Items: <font color=\"#FF0000\">5</font>"));
        QCOMPARE(hot()->HotStatusBar->text(3), QString("Total Pages Found: 3"));
        verifyFinished();
    }

    void keywordIsEncodedInTheAddress() {
        searchKeyword("a&b=c #d");
        QCOMPARE(requested().size(), 2); // the client, then the fallback
        // The &, =, blank and # of the keyword are percent-encoded, so the address keeps its own
        // keys.
        QVERIFY2(requested()[0].startsWith(
                     "https://www.ebay.com/sch/i.html?_nkw=a%26b%3Dc%20%23d&_sacat=-1&"),
                 qPrintable(requested()[0]));
    }

    void busyStateCoversBothSearchButtonsAndAbortKeepsRows() {
        server_.addRoute(PageRoute(KeywordLampAddress, "multipage_450_page1.html"));
        FixtureRoute slow = PageRoute(KeywordLampAddress + "&_pgn=2", "multipage_450_page2.html");
        server_.addRoute(slow);
        server_.addRoute(PageRoute(KeywordLampAddress + "&_pgn=3", "multipage_450_page3.html"));
        bool busySeen = false;
        QString acknowledged;
        connect(&server_, &FixtureServer::requestReceived, this,
                [&](const FixtureRequest &request) {
                    if (!request.address.endsWith("&_pgn=2"))
                        return;
                    busySeen = !keyword()->KeywordSearchBtn->isEnabled() &&
                               !category()->KeywordSearchBtn2->isEnabled() &&
                               !hot()->HotLoadBtn->isEnabled() && hot()->HotAbortBtn->isEnabled();
                    hot()->HotAbortBtn->click();
                    acknowledged = hot()->HotStatusBar->text(1);
                });
        searchKeyword("lamp");
        // The lambda holds references to this function's locals, and the server outlives the test.
        // It must be disconnected before those locals go away.
        disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);

        QVERIFY(busySeen);
        QCOMPARE(acknowledged, QString("Aborting..."));
        // After the abort, page 3 is never requested and the grid keeps only page 1's two listings
        // plus the header row.
        QVERIFY(!requested().contains(KeywordLampAddress + "&_pgn=3"));
        QCOMPARE(hot()->HotGrid->rows(), 3); // the two listings of page 1
        verifyFinished("Stopped");
    }

    void inputErrorsStopBeforeAnyRequest_data() {
        QTest::addColumn<QString>("keywordText");
        QTest::addColumn<QString>("minBids");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty keyword") << "   "
                                       << "0"
                                       << "All"
                                       << "Please enter a keyword or phrase.";
        QTest::newRow("bad minimum bids")
            << "lamp"
            << "5x"
            << "All"
            << "The minimum number of bids is an invalid entry.\r\nPlease enter an integer value, "
               "for example: 20.";
        QTest::newRow("pages with a blank")
            << "lamp"
            << "0"
            << "5 "
            << "The number of pages to search is an invalid entry.\r\nPlease enter a whole "
               "number of pages, for example: 20, or choose All.";
        QTest::newRow("no pages")
            << "lamp"
            << "0"
            << "0"
            << "The number of pages to search is an invalid entry.\r\nPlease enter a whole "
               "number of pages, for example: 20, or choose All.";
    }
    void inputErrorsStopBeforeAnyRequest() {
        QFETCH(QString, keywordText);
        QFETCH(QString, minBids);
        QFETCH(QString, pages);
        QFETCH(QString, message);
        // A filled table: the check comes before the question and keeps it.
        hot()->HotGrid->appendDataRow({"5", "123", "$1", "-", "-", "-", "kept"});
        keyword()->KeyMinBidsCB->setEditText(minBids);
        keyword()->KeyNumPagesCB->setEditText(pages);
        searchKeyword(keywordText);
        QCOMPARE(dialogs_.texts(), QStringList({message}));
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Error);
        QVERIFY(requested().isEmpty());
        // The status stays empty because no search began.
        QVERIFY(hot()->HotStatusBar->text(1).isEmpty());
        QCOMPARE(hot()->HotGrid->cell(6, 1), QString("kept"));
    }

    void filledTableIsKeptWhenAnsweredNo() {
        hot()->HotGrid->appendDataRow({"5", "123", "$1", "-", "-", "-", "kept"});
        // The queued answer false declines the question about the table's rows. Nothing is
        // requested and the row stays.
        dialogs_.answers.enqueue(false);
        searchKeyword("lamp");
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Question);
        QCOMPARE(hot()->HotGrid->cell(6, 1), QString("kept"));
        QVERIFY(requested().isEmpty());
    }

    void noResultsIsReportedAndShown() {
        server_.addRoute(PageRoute(KeywordLampAddress, "no_results_page.html"));
        // While the message is up, the status already says what it says.
        QString shownWithMessage;
        // beforeMessage runs just before a message is recorded, so it captures the status shown
        // while the message is up.
        dialogs_.beforeMessage = [&] { shownWithMessage = hot()->HotStatusBar->text(1); };
        searchKeyword("lamp");
        dialogs_.beforeMessage = nullptr;
        QCOMPARE(dialogs_.texts(),
                 QStringList({"There were no items found for your search criteria."}));
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Information);
        QCOMPARE(shownWithMessage, QString("No items found"));
        QVERIFY(!hot()->HotGrid->hasData());
        verifyFinished("No items found");
    }

    void noConnectionShowsOneMessage() {
        // Listening and then closing leaves a local port with nothing on it. All four spellings of
        // the proxy variables point there, so each connection is refused. The server is set as
        // proxy again after the search.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QString deadProxy = QString("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
            qputenv(name, deadProxy.toLatin1());
        // "Connecting to eBay..." is gone before the message comes up.
        QString shownWithMessage;
        dialogs_.beforeMessage = [&] { shownWithMessage = hot()->HotStatusBar->text(1); };
        searchKeyword("lamp");
        dialogs_.beforeMessage = nullptr;
        server_.useAsProxy();
        QCOMPARE(dialogs_.texts(),
                 QStringList({"Quillory could not connect to www.ebay.com. Please check your "
                              "internet connection and try again."}));
        QCOMPARE(shownWithMessage, QString("Failed: page not downloaded"));
        QVERIFY(!hot()->HotGrid->hasData());
        verifyFinished("Failed: page not downloaded");
    }

    void closingDuringASearchStopsIt() {
        FixtureRoute stalled = PageRoute(KeywordLampAddress, "multipage_450_page1.html");
        // The server stops sending after 50 bytes, so the first page never finishes downloading
        // and only closing the form ends the search.
        stalled.stallAfterBytes = 50;
        server_.addRoute(stalled);
        const QString settings = form_->values().SettingsFile;
        // The settings file is removed first, so finding it afterwards shows that closing during a
        // search still wrote it.
        QFile::remove(settings);
        form_->show();
        bool closed = false;
        connect(&server_, &FixtureServer::requestReceived, this,
                [&] { QTimer::singleShot(200, this, [&] { closed = form_->close(); }); });
        QElapsedTimer running;
        running.start();
        searchKeyword("lamp");
        disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);
        QVERIFY(closed);
        QVERIFY(form_->abortFlag().isStopRequested());
        // Well before the client's read time-out and a second try.
        QVERIFY2(running.elapsed() < 3500, qPrintable(QString::number(running.elapsed())));
        // Only the first address is requested, with no second try after the close.
        QCOMPARE(requested(), QStringList({KeywordLampAddress}));
        QVERIFY(QFile::exists(settings));
        QVERIFY(dialogs_.messages.isEmpty());
    }

    void categorySearchUsesItsOwnAddress() {
        server_.addRoute(PageRoute(CategoryAddress, "current_list_layout.html"));
        // The blanks around the number are trimmed before it goes into _sacat.
        searchCategory(" 20081 ");
        QCOMPARE(requested().value(0), CategoryAddress);
        QVERIFY(hot()->HotGrid->hasData());
        verifyFinished();
    }

    void categoryInputErrors() {
        hot()->HotGrid->appendDataRow({"5", "123", "$1", "-", "-", "-", "kept"});
        // Each of the three searches stops at a different check: empty number, bad number, then a
        // page count of -1 with a good number. Only these three messages appear and the row stays,
        // so no question about clearing the table is asked.
        searchCategory("");
        searchCategory("12a");
        category()->CatNumPagesCB->setEditText("-1");
        searchCategory("20081");
        QCOMPARE(dialogs_.texts(),
                 QStringList({"Please enter a category number.",
                              "The category number is an invalid entry.\r\nPlease enter an "
                              "integer value, for example: 1.",
                              "The number of pages to search is an invalid entry.\r\nPlease "
                              "enter a whole number of pages, for example: 20, or choose All."}));
        QVERIFY(requested().isEmpty());
        QCOMPARE(hot()->HotGrid->cell(6, 1), QString("kept"));
    }

    void completedCategorySearchMeetsSignInPage() {
        server_.addRoute(PageRoute(CompletedCategoryAddress, "sign_in_page.html"));
        hot()->HotGrid->appendDataRow({"5", "123", "$1", "-", "-", "-", "kept"});
        category()->CatCompletedRB->click();
        searchCategory("20081");
        // The sign-in page passes exactly one address, ending in the sign-in query, to the sign-in
        // step. The search then stops with its own status text, and the grid still holds the row.
        QCOMPARE(signIn_.addresses.size(), 1);
        QVERIFY(signIn_.addresses[0].endsWith("?SignIn&UsingSSL=1&co_partnerId=2"));
        // Only the question about the table's rows: no message besides the sign-in step.
        QCOMPARE(dialogs_.messages.size(), 1);
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Question);
        QCOMPARE(hot()->HotGrid->cell(6, 1), QString("kept"));
        QCOMPARE(hot()->HotStatusBar->text(1), QString("Stopped: eBay asks to sign in"));
    }

    void completedCategorySearchRefusesTopLevelCategory() {
        // A page listing the categories within 20081 makes the completed search stop with a
        // Warning after its one request.
        server_.addRoute(PageRoute(CompletedCategoryAddress, "categories_within_page.html"));
        category()->CatCompletedRB->click();
        searchCategory("20081");
        QCOMPARE(dialogs_.texts(), QStringList({"Sorry, but ebay.com only allows sub-main "
                                                "categories.\r\nPlease go back and enter a "
                                                "sub-main category number."}));
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Warning);
        QCOMPARE(requested().size(), 1);
    }

    void completedKeywordSearchSoldOnly() {
        // The completed address carries LH_Complete=1, and sold-only adds nothing to it.
        const QString address = "https://www.ebay.com/sch/i.html?LH_Complete=1&_nkw=lamp&_sacat=-1&"
                                "_sabdlo=0&_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1";
        server_.addRoute(PageRoute(address, "completed_list_layout.html"));
        keyword()->KeyCompletedCB->click();
        keyword()->KeywordSoldCB->setChecked(true);
        searchKeyword("lamp");
        QCOMPARE(requested().value(0), address);
        const Grid *grid = hot()->HotGrid;
        // The completed layout shows "BIN" in column 3 and "Ended" in column 5 of the header row.
        QCOMPARE(grid->cell(3, 0), QString("BIN"));
        QCOMPARE(grid->cell(5, 0), QString("Ended"));
        QVERIFY(grid->hasData());
        // In no data row does column 2 carry the red colour #FF0000.
        for (int row = 1; row < grid->rows(); ++row)
            QVERIFY2(!grid->cell(2, row).contains("#FF0000"), qPrintable(grid->cell(2, row)));
        verifyFinished();
    }
};

QTEST_MAIN(TestSearchPages)
#include "test_search_pages.moc"
