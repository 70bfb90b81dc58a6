/*
 * Drives the shown main window into a research tool run, or a keyword search, whose first page is
 * the site's check page. It then checks the message that names the tool, the single browser window
 * that opens, and what that window's Continue runs. Routes from CheckThenPage answer the check
 * once and the real fixture after it, so the run that Continue starts gets real data. Waits on the
 * browser window use long retrying timeouts. Each test builds a new form in init, and cleanup
 * deletes every browser window left open before it drops the form.
 */
#include "app/main_form.h"
#include "base/busy_state.h"
#include "base/status_panels.h"
#include "history/history_store.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "support/fixture_server.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "support/tool_routes.h"
#include "tables/grid.h"
#include "tools/category_analysis.h"
#include "tools/category_analysis_page.h"
#include "tools/list_tool_page.h"
#include "tools/tool_tree_view.h"
#include "web/browser_window_form.h"
#include "web/site_pages.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// eBay's check met by a research tool in the window: the message and the
// browser window name the tool, and Continue there runs that tool again with
// the inputs it ran with, never the last hot items search.
namespace {
// Upper bound for waits on the browser window, whose page loads can take much longer than the
// default retry timeout.
constexpr int WebEngineTimeoutMs = 60000;

const QString KeywordLampAddress =
    "http://www.ebay.com/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&_sabdhi=100000&_ipg=240&"
    "_dmd=1&LH_NOB=1";

// Browser windows are top-level widgets, so they are found by scanning the application's top-level
// list and keeping those of that type.
QList<BrowserWindowForm *> OpenBrowserWindows() {
    QList<BrowserWindowForm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<BrowserWindowForm *>(widget))
            windows.append(window);
    }
    return windows;
}

// eBay's check at `address` on the first request, then `fixture` (of tests/fixtures/tools).
void CheckThenPage(FixtureServer &server, const QString &address, const QString &fixture) {
    // With times set to 1 the check page answers only the first request; the same address then
    // falls to the fixture route added after it, and that route answers the run that Continue
    // starts.
    FixtureRoute check = FixtureRoute::exact(address);
    check.filePath = FixturePath("search/bot_check_page.html");
    check.times = 1;
    server.addRoute(check);
    server.addRoute(FileRoute(address, fixture));
}
} // namespace

class TestCheckContinue : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    RecordingSignIn signIn_;
    FixtureServer server_;
    std::unique_ptr<TMainForm> form_;

    // The requests of the lamp search, by http or https.
    int searchRequests() const {
        int count = 0;
        // Matching on the keyword parameter alone counts the lamp search under either scheme; each
        // match adds 1.
        for (const FixtureRequest &request : server_.requests())
            count += request.address.contains(QStringLiteral("_nkw=lamp"));
        return count;
    }

    // The runs of a keyword's searches in the window's history.
    int storedRuns(const QString &keyword) const {
        QString error;
        // Opens the history file in the form's data folder afresh, so it reads what the window has
        // stored.
        auto stored = HistoryStore::open(DefaultHistoryFile(form_->values().DataDir), &error);
        // -1 on a failed open, which no expected count matches.
        if (!stored)
            return -1;
        int runs = 0;
        for (const StoredSearch &search : stored->searches()) {
            // Runs are summed over every stored search with exactly these terms.
            if (search.key.terms == keyword)
                runs += int(stored->runsOf(search.id).size());
        }
        return runs;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(server_.start());
        // The browser window reads the proxy once, when it starts.
        server_.useAsProxy();
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        // The tools read the category list beside the program.
        QFile list(dir_.filePath("catanalysisdata.txt"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("ebay.com|Antiques|20081{Antiquities|37903|"
                   "https://www.ebay.com/sch/i.html?_sacat=37903^}\r\n");
    }

    void init() {
        server_.useAsProxy();
        server_.clearRoutes();
        server_.clearRequests();
        dialogs_.messages.clear();
        TMainForm::Options options;
        options.showSplash = false;
        options.signIn = &signIn_;
        // Every test gets a new, shown form over the same folder, so the history file persists
        // from one test to the next.
        form_ = std::make_unique<TMainForm>(SharedValues::forExecutable(dir_.filePath("quillory")),
                                            dialogs_, options);
        form_->show();
    }

    void cleanup() {
        // Browser windows a test left open are deleted first, so the next test's count of open
        // windows starts at zero.
        qDeleteAll(OpenBrowserWindows());
        form_.reset();
    }

    void continueRunsTheToolThatMetTheCheck_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("windowText");
        QTest::newRow("category analysis")
            << "category analysis"
            << "eBay wants to check this browser before it shows results. Quillory opens the page "
               "in its browser window: finish the check or sign in there, then press Continue in "
               "that window to run the category analysis again."
            << "Finish the check (or sign in) here, then press Continue to run the category "
               "analysis again";
        QTest::newRow("best sellers")
            << "best sellers"
            << "eBay wants to check this browser before it shows results. Quillory opens the page "
               "in its browser window: finish the check or sign in there, then press Continue in "
               "that window to get the best sellers again."
            << "Finish the check (or sign in) here, then press Continue to get the best sellers "
               "again";
    }

    void continueRunsTheToolThatMetTheCheck() {
        QFETCH(QString, tool);
        QFETCH(QString, message);
        QFETCH(QString, windowText);
        // The category analysis and best sellers rows share this test; `analysis` picks which
        // tool's routes, controls and results are used.
        const bool analysis = tool == "category analysis";
        // A search first: it is the last search when the tool meets the check.
        FixtureRoute search = FixtureRoute::exact(KeywordLampAddress);
        search.filePath = FixturePath("search/current_list_layout.html");
        server_.addRoute(search);
        form_->keywordPage->KeyKeywordCB->setEditText("lamp");
        form_->keywordPage->KeywordSearchBtn->click();
        QVERIFY(form_->hotItemsPage->HotGrid->hasData());
        // The search's row count, compared at the end to show that Continue did not run the search
        // again.
        const int hotRows = form_->hotItemsPage->HotGrid->rows();

        CategoryAnalysisPage *catAn = form_->categoryAnalysisPage;
        BestsellersPage *bestsellers = form_->bestsellersPage;
        if (analysis) {
            CheckThenPage(server_, CategoryCountAddress(SiteUS, "20081", QString(), false),
                          "catan_top_antiques.html");
            // Depth 1 is the input the run meets the check with; it is set to 3 before Continue.
            catAn->CatAnDepthSE->setValue(1);
            catAn->CatAnGetBtn->click();
            QCOMPARE(catAn->CatAnSB->text(CatAnPanelPhase),
                     QString("Stopped: eBay's browser check; stored data unchanged"));
        } else {
            // The expected best sellers request supplies the category the page must already show
            // and, at the end, the page count the rerun puts back.
            const BestsellersRequest request = AntiquesBestsellers();
            CheckThenPage(server_, BestSellersAddress(SiteUS, "20081", QString(), 1),
                          "bs_evo_en.html");
            AddBestsellersRoutes(server_);
            QCOMPARE(bestsellers->CategoryCB->currentData().toString(), request.category);
            bestsellers->GetDataBtn->click();
            // No records yet, because the first page was the check.
            QVERIFY(bestsellers->records().isEmpty());
        }
        // Exactly one message, the one for this tool.
        QCOMPARE(dialogs_.texts(), QStringList{message});

        QCOMPARE(OpenBrowserWindows().size(), 1);
        BrowserWindowForm *window = OpenBrowserWindows().first();
        QCOMPARE(window->findChild<QLabel *>("MessageLabel")->text(), windowText);
        auto *continueBtn = window->findChild<QPushButton *>("ContinueBtn");
        QVERIFY(continueBtn->isVisible());
        // Continue is shown at once but is enabled only after the browser window has loaded the
        // page.
        QTRY_VERIFY_WITH_TIMEOUT(continueBtn->isEnabled(), WebEngineTimeoutMs);
        // Inputs changed since do not change what runs again.
        if (analysis)
            catAn->CatAnDepthSE->setValue(3);
        else
            bestsellers->PagesSE->setValue(1);
        // Cleared so that the final check sees only what the rerun shows.
        dialogs_.messages.clear();
        continueBtn->click();

        if (analysis) {
            QTRY_COMPARE_WITH_TIMEOUT(catAn->CatAnSB->text(CatAnPanelProgress), QString("Done"),
                                      WebEngineTimeoutMs);
            // The depth is back at 1: the rerun used, and put back, the inputs the run met the
            // check with, not the 3 set since.
            QCOMPARE(catAn->CatAnDepthSE->value(), 1);
            QVERIFY(!catAn->catView->isEmpty());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(bestsellers->records(),
                                      QStringList{AntiquesBestsellersRecord()}, WebEngineTimeoutMs);
            // The page count likewise returns to the request's value, not the 1 set before
            // Continue.
            QCOMPARE(bestsellers->PagesSE->value(), AntiquesBestsellers().pages);
        }
        // The browser window closes after Continue.
        QTRY_VERIFY(OpenBrowserWindows().isEmpty());
        QVERIFY2(dialogs_.messages.isEmpty(), qPrintable(dialogs_.texts().join('|')));
        // The search was not run again: one request, its rows as they were.
        QCOMPARE(searchRequests(), 1);
        QCOMPARE(form_->hotItemsPage->HotGrid->rows(), hotRows);
    }

    // A search that met eBay's check and ran again by Continue is stored in
    // the history once it is complete, as a search started on its page is.
    void continuedSearchIsStored() {
        // A keyword of its own: no other test's run of it is in the history.
        const QString address = QString(KeywordLampAddress).replace("_nkw=lamp", "_nkw=kettle");
        // The check answers the first kettle request once; the search page route answers every
        // later one.
        FixtureRoute check = FixtureRoute::exact(address);
        check.filePath = FixturePath("search/bot_check_page.html");
        check.times = 1;
        server_.addRoute(check);
        FixtureRoute search = FixtureRoute::exact(address);
        search.filePath = FixturePath("search/current_list_layout.html");
        server_.addRoute(search);
        form_->keywordPage->KeyKeywordCB->setEditText("kettle");
        form_->keywordPage->KeywordSearchBtn->click();
        // The first click meets the check: no rows, and nothing stored in the history.
        QVERIFY(!form_->hotItemsPage->HotGrid->hasData());
        QCOMPARE(storedRuns("kettle"), 0);
        QCOMPARE(OpenBrowserWindows().size(), 1);
        auto *continueBtn = OpenBrowserWindows().first()->findChild<QPushButton *>("ContinueBtn");
        QTRY_VERIFY_WITH_TIMEOUT(continueBtn->isEnabled(), WebEngineTimeoutMs);
        dialogs_.messages.clear();
        continueBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(form_->hotItemsPage->HotGrid->hasData(), WebEngineTimeoutMs);
        QTRY_VERIFY(OpenBrowserWindows().isEmpty());
        QVERIFY2(dialogs_.messages.isEmpty(), qPrintable(dialogs_.texts().join('|')));
        // Once the run that Continue started has completed, it is stored as one run of kettle.
        QCOMPARE(storedRuns("kettle"), 1);
    }

    // Continue while another run goes on is refused and says so, as every
    // run asked to start then; the tool's stored state stays as it was.
    void continueWhileAnotherRunGoesOnIsRefused() {
        CategoryAnalysisPage *catAn = form_->categoryAnalysisPage;
        // The analysis meets the check first and leaves its browser window open, with Continue
        // enabled.
        CheckThenPage(server_, CategoryCountAddress(SiteUS, "20081", QString(), false),
                      "catan_top_antiques.html");
        catAn->CatAnDepthSE->setValue(1);
        catAn->CatAnGetBtn->click();
        QCOMPARE(OpenBrowserWindows().size(), 1);
        auto *continueBtn = OpenBrowserWindows().first()->findChild<QPushButton *>("ContinueBtn");
        QTRY_VERIFY_WITH_TIMEOUT(continueBtn->isEnabled(), WebEngineTimeoutMs);
        dialogs_.messages.clear();

        // A search that stalls at its first page until Continue was pressed.
        FixtureRoute stalled = FixtureRoute::prefix(KeywordLampAddress, "<html>never ends");
        stalled.stallAfterBytes = 0;
        server_.addRoute(stalled);
        bool pressed = false;
        // On the stalled search's first request, while the search holds the window, Continue is
        // pressed; Abort follows 200 ms later from the event loop, so the search is still busy
        // while Continue is handled.
        connect(&server_, &FixtureServer::requestReceived, this, [&] {
            if (pressed)
                return;
            pressed = true;
            continueBtn->click();
            QTimer::singleShot(200, form_->hotItemsPage->HotAbortBtn, &QPushButton::click);
        });
        form_->keywordPage->KeyKeywordCB->setEditText("lamp");
        form_->keywordPage->KeywordSearchBtn->click();
        // Drops every connection from the server's requestReceived to this object, the lambda
        // included.
        disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);
        QVERIFY(pressed);

        // Continue was refused with the hot search's busy text.
        QVERIFY2(dialogs_.texts().contains(BusyRefusedText(HotSearchRunText)),
                 qPrintable(dialogs_.texts().join('|')));
        // The analysis status still reads as stopped at the check, so the refused Continue did not
        // run it again.
        QCOMPARE(catAn->CatAnSB->text(CatAnPanelPhase),
                 QString("Stopped: eBay's browser check; stored data unchanged"));
    }
};

// A main of its own instead of QTEST_MAIN, because the shared OpenGL contexts attribute must be
// set before the QApplication is created, as Qt WebEngine requires.
int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestCheckContinue test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_check_continue.moc"
