/*
 * Drives the main window with key presses against a local fixture server, which is started once
 * and made the proxy for the whole run; it answers set addresses with stored pages and records
 * each request. Each test gets a new window from init, with the server's routes, its request log
 * and the scripted dialogs emptied after the window is built, and cleanup destroys the window. Tab
 * order is checked by screen geometry: the focus chain inside a container is walked, rotated to
 * its top-left stop, and each step must read left to right, then top to bottom. Other tests check
 * that Alt letters are present and unique, that Enter starts a search, that Escape aborts a run,
 * and that the quit action asks about the table's rows.
 */
#include "analysis/filter_panel_view.h"
#include "app/main_form.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_sign_in.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// The address a keyword search for "lamp" sends with the options a new window has; escapeStopsARun
// appends the page parameter to it for pages 2 and 3.
const QString LampAddress = "https://www.ebay.com/sch/i.html?_nkw=lamp&_sacat=-1&_sabdlo=0&"
                            "_sabdhi=100000&_ipg=240&_dmd=1&LH_NOB=1";

// Answers only this exact address with a file from the search fixtures folder, unlike the prefix
// route in enterStartsTheSearch, which also serves every longer address.
FixtureRoute PageRoute(const QString &address, const QString &fixture) {
    FixtureRoute route = FixtureRoute::exact(address);
    route.filePath = FixturePath("search/" + fixture);
    return route;
}

// The letter after a single '&' of a caption, lower case; null without one.
QChar Mnemonic(const QString &text) {
    // Reads pairs up to the second-last character, so a '&' at the very end is ignored; for "Save
    // && &as" the "&&" pair is skipped and 'a' is returned, while "A && B" gives a null QChar.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&') {
            if (text[i + 1] != '&')
                return text[i + 1].toLower();
            // Steps over the escaped pair so its second '&' is not taken as a marker.
            ++i;
        }
    }
    return QChar();
}

// The controls Tab stops at inside a container, in focus-chain order, from its
// first one round to where the chain leaves it.
QList<QWidget *> TabStops(QWidget *container, QWidget *first) {
    QList<QWidget *> stops;
    QWidget *w = first;
    // The loop body runs before the test, so first itself is looked at; the walk stops only when
    // the chain comes back round to first, which relies on first being in the focus chain.
    do {
        const bool inside = container->isAncestorOf(w);
        // An editable box's line edit is the box itself for Tab.
        const bool innerEdit = qobject_cast<QComboBox *>(w->parentWidget()) != nullptr;
        // Widgets outside the container are still walked but not kept, so a chain that leaves the
        // container and comes back still yields all of its stops.
        if (inside && !innerEdit && w->isVisible() && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus))
            stops.append(w);
        // Follows Qt's focus chain, which is the order Tab moves in, not the order of the
        // children.
        w = w->nextInFocusChain();
    } while (w != first);
    return stops;
}

// Uses the object name, or the class name where there is none, joined with commas for a failure
// message.
QString Describe(const QList<QWidget *> &widgets) {
    QStringList names;
    for (QWidget *w : widgets)
        names << (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
    return names.join(", ");
}
} // namespace

// Keyboard use of the main window: reading-order Tab, unique mnemonics,
// Enter starting a search, Escape stopping a run.
class TestKeyboard : public QObject {
    Q_OBJECT
private:
    // The executable path handed to SharedValues lies inside this directory.
    QTemporaryDir dir_;
    // Records each message shown and hands out queued answers to questions.
    ScriptedDialogs dialogs_;
    RecordingSignIn signIn_;
    // Shared by all tests; started once in initTestCase and reset per test in init.
    FixtureServer server_;
    // Rebuilt in init and destroyed in cleanup, so no test sees another's window.
    std::unique_ptr<TMainForm> form_;

    HotItemsPage *hot() { return form_->hotItemsPage; }

    // The addresses the server received, in order, since init emptied its log.
    QStringList requested() const {
        QStringList addresses;
        for (const FixtureRequest &request : server_.requests())
            addresses.append(request.address);
        return addresses;
    }

private slots:
    void initTestCase() {
        // Qt's test mode sends standard locations to test folders, away from the user's own.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(server_.start());
        // Every request the window makes from now on reaches the fixture server.
        server_.useAsProxy();
    }

    void init() {
        TMainForm::Options options;
        options.showSplash = false;
        options.signIn = &signIn_;
        form_ = std::make_unique<TMainForm>(SharedValues::forExecutable(dir_.filePath("quillory")),
                                            dialogs_, options);
        form_->show();
        // Focus and visibility checks need a window that is actually on screen.
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        // Index 1 of the main pager holds the search and table pages most tests use.
        form_->MainOfficePager->setCurrentIndex(1);
        // Emptied after the window is built, so requests made while it starts are not counted.
        server_.clearRoutes();
        server_.clearRequests();
        dialogs_.messages.clear();
        dialogs_.answers.clear();
    }

    void cleanup() { form_.reset(); }

    // Each row reads left to right, rows top to bottom, on every page: the
    // container, the main tab that shows it, and its tab in the pager named.
    void tabFollowsReadingOrder_data() {
        // Columns: the container's object name, the main pager index that shows it, the inner
        // pager's object name and the inner tab index.
        QTest::addColumn<QString>("container");
        QTest::addColumn<int>("mainPage");
        QTest::addColumn<QString>("pager");
        QTest::addColumn<int>("page");
        QTest::newRow("keyword page") << "KeywordPage" << 1 << "HotItemsSearchOfficePager" << 0;
        QTest::newRow("category page") << "CategoryPage" << 1 << "HotItemsSearchOfficePager" << 1;
        QTest::newRow("filter panel") << "FilterPanel" << 1 << "DataPager" << 0;
        QTest::newRow("hit counts") << "HitCountsPage" << 1 << "DataPager" << 1;
        QTest::newRow("word counts") << "WordCountsPage" << 1 << "DataPager" << 2;
        QTest::newRow("best sellers") << "BestsellersPage" << 2 << "ToolsOfficePager" << 0;
        QTest::newRow("popular searches") << "PopularSearchesPage" << 2 << "ToolsOfficePager" << 1;
        QTest::newRow("category analysis")
            << "CategoryAnalysisPage" << 2 << "ToolsOfficePager" << 2;
        QTest::newRow("buyer searches") << "BuyerSearchesPage" << 2 << "ToolsOfficePager" << 3;
        QTest::newRow("compare keywords") << "KeywordComparePage" << 2 << "ToolsOfficePager" << 4;
    }
    void tabFollowsReadingOrder() {
        QFETCH(QString, container);
        QFETCH(int, mainPage);
        QFETCH(QString, pager);
        QFETCH(int, page);
        form_->MainOfficePager->setCurrentIndex(mainPage);
        auto *tabs = form_->findChild<QTabWidget *>(pager);
        QVERIFY(tabs != nullptr);
        tabs->setCurrentIndex(page);
        // Set for every row; the container must be visible for the check below to pass.
        hot()->HotFilterBtn->setChecked(true);
        auto *box = form_->findChild<QWidget *>(container);
        QVERIFY(box != nullptr);
        QVERIFY(box->isVisible());
        // Takes the first visible, Tab-focusable child in child-list order that is not an editable
        // box's inner edit; any stop will do, since the list is rotated afterwards.
        QWidget *first = nullptr;
        for (QWidget *w : box->findChildren<QWidget *>())
            if (first == nullptr && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) &&
                qobject_cast<QComboBox *>(w->parentWidget()) == nullptr)
                first = w;
        QVERIFY(first != nullptr);
        QList<QWidget *> stops = TabStops(box, first);
        // At least five stops, so that a chain too short to show an order cannot pass.
        QVERIFY(stops.size() >= 5);
        // The chain is a ring: start at the control nearest the top left.
        auto position = [box](QWidget *w) { return w->mapTo(box, QPoint(0, 0)); };
        // b comes after a when it stands further right in a's row, or below that row.
        auto after = [&position](QWidget *a, QWidget *b) {
            // Rectangles are in the container's coordinates, with QRect's bottom at top + height -
            // 1.
            const QRect ra(position(a), a->size()), rb(position(b), b->size());
            // Example: a at (10,10) and 100 by 20 spans y 10 to 29; b at (150,12) has its centre
            // at y 21, so the two share a row and b is after a because 150 > 10; a b at (0,40) is
            // in no shared row and is after a because 40 >= 19, a's centre.
            const bool sameRow = rb.center().y() >= ra.top() && rb.center().y() <= ra.bottom();
            return sameRow ? rb.left() > ra.left() : rb.top() >= ra.center().y();
        };
        // after(stops[i], stops[start]) holds when stops[start] follows stops[i], so start moves
        // to an earlier stop each time, ending at the top-left one.
        int start = 0;
        for (int i = 1; i < stops.size(); ++i)
            if (after(stops[i], stops[start]))
                start = i;
        // Rotation keeps the chain's ring order and only moves its starting point.
        std::rotate(stops.begin(), stops.begin() + start, stops.end());
        // Each neighbouring pair must be in reading order; on failure the message lists every stop
        // in chain order.
        for (int i = 1; i < stops.size(); ++i)
            QVERIFY2(after(stops[i - 1], stops[i]), qPrintable(Describe(stops)));
    }

    // The page's main commands have an Alt key, and no two controls in view share one.
    void mnemonicsAreThereAndUnique_data() {
        // Columns: the search pager's tab, the data pager's tab, and the buttons that must carry
        // an Alt letter there.
        QTest::addColumn<int>("searchPage");
        QTest::addColumn<int>("dataPage");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("keyword, hot items")
            << 0 << 0
            << QStringList{"KeywordSearchBtn", "HotFilterBtn", "ExecuteFilterBtn", "FilterUndoBtn"};
        QTest::newRow("category, hit counts")
            << 1 << 1 << QStringList{"KeywordSearchBtn2", "GetHitsBtn"};
        QTest::newRow("keyword, word counts") << 0 << 2 << QStringList{"GetWordsBtn"};
    }
    void mnemonicsAreThereAndUnique() {
        QFETCH(int, searchPage);
        QFETCH(int, dataPage);
        QFETCH(QStringList, buttons);
        form_->HotItemsSearchOfficePager->setCurrentIndex(searchPage);
        form_->DataPager->setCurrentIndex(dataPage);
        // The filter button is checked only when the data pager shows tab 0.
        hot()->HotFilterBtn->setChecked(dataPage == 0);
        for (const QString &name : buttons) {
            auto *button = form_->findChild<QAbstractButton *>(name);
            QVERIFY2(button && button->isVisible(), qPrintable(name));
            QVERIFY2(!Mnemonic(button->text()).isNull(), qPrintable(name));
        }
        // Maps each lower-case Alt letter to the first control that claimed it, so "&Save" and
        // "&search" clash.
        QHash<QChar, QString> owners;
        // Captions without a letter pass; a second claim of a letter logs both owners and fails.
        auto claim = [&owners](const QString &text, const QString &owner) {
            const QChar key = Mnemonic(text);
            if (key.isNull())
                return true;
            if (owners.contains(key)) {
                qWarning("Alt+%c: %s and %s", key.toLatin1(), qPrintable(owners[key]),
                         qPrintable(owner));
                return false;
            }
            owners.insert(key, owner);
            return true;
        };
        for (QAbstractButton *b : form_->findChildren<QAbstractButton *>())
            if (b->isVisible())
                QVERIFY(claim(b->text(), b->objectName()));
        // Only labels with a buddy count, as a label's Alt letter moves the focus to its buddy.
        for (QLabel *label : form_->findChildren<QLabel *>())
            if (label->isVisible() && label->buddy() != nullptr)
                QVERIFY(claim(label->text(), label->text()));
        // Tab captions count as well, since a tab bar's letters switch pages.
        for (QTabBar *bar : form_->findChildren<QTabBar *>())
            if (bar->isVisible())
                for (int i = 0; i < bar->count(); ++i)
                    QVERIFY(claim(bar->tabText(i), bar->tabText(i)));
    }

    void enterStartsTheSearch_data() {
        QTest::addColumn<int>("searchPage");
        QTest::addColumn<QString>("address");
        // The second row expects the address that a category search for the typed number sends.
        QTest::newRow("keyword box") << 0 << LampAddress;
        QTest::newRow("category number box")
            << 1
            << "https://www.ebay.com/sch/i.html?_nkw=%20&_sacat=20081&_sabdlo=0&_sabdhi=100000&"
               "_ipg=240&_dmd=1&LH_NOB=1&_sop=1";
    }
    void enterStartsTheSearch() {
        QFETCH(int, searchPage);
        QFETCH(QString, address);
        // The page reports 1,800 results: every later page answers the same.
        FixtureRoute pages = FixtureRoute::prefix(address);
        pages.filePath = FixturePath("search/scard_current.html");
        server_.addRoute(pages);
        form_->HotItemsSearchOfficePager->setCurrentIndex(searchPage);
        // The keyword box on search tab 0, the category number box otherwise.
        QComboBox *box = searchPage == 0 ? form_->keywordPage->KeyKeywordCB
                                         : form_->categoryPage->CatCategoryNumberCB;
        // Keys go to the box, which hands them to its line edit, as the window does.
        QTest::keyClicks(box, searchPage == 0 ? "lamp" : "20081");
        QTest::keyClick(box, Qt::Key_Return);
        // The run's pages arrive through the event loop, so the test polls until the grid holds
        // data.
        QTRY_VERIFY(hot()->HotGrid->hasData());
        // value(0) gives an empty string when nothing was requested, so the comparison fails
        // rather than reading past the list.
        QCOMPARE(requested().value(0), address);
        // No message may have been shown; on failure all texts are listed, joined by '|'.
        QVERIFY2(dialogs_.texts().isEmpty(), qPrintable(dialogs_.texts().join('|')));
    }

    // Escape in the keyword box during a search acts as Abort: the rows read
    // so far stay, the next page is never asked for.
    void escapeStopsARun() {
        // Three pages are served; the run is stopped before it asks for the third.
        server_.addRoute(PageRoute(LampAddress, "multipage_450_page1.html"));
        server_.addRoute(PageRoute(LampAddress + "&_pgn=2", "multipage_450_page2.html"));
        server_.addRoute(PageRoute(LampAddress + "&_pgn=3", "multipage_450_page3.html"));
        QLineEdit *edit = form_->keywordPage->KeyKeywordCB->lineEdit();
        // When the request for page 2 arrives, Escape goes to the keyword line edit while the run
        // is still going.
        connect(&server_, &FixtureServer::requestReceived, this,
                [&](const FixtureRequest &request) {
                    if (request.address.endsWith("&_pgn=2"))
                        QTest::keyClick(edit, Qt::Key_Escape);
                });
        QTest::keyClicks(form_->keywordPage->KeyKeywordCB, "lamp");
        // Nothing is awaited after this, so the checks rely on the run having ended by the time
        // the key press returns.
        QTest::keyClick(form_->keywordPage->KeyKeywordCB, Qt::Key_Return);
        // Disconnected before edit goes out of scope, as the handler captures it by reference.
        disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);
        QVERIFY(!requested().contains(LampAddress + "&_pgn=3"));
        QCOMPARE(hot()->HotGrid->rows(), 3); // the two listings of page 1
        // The abort button is disabled again once the run stops.
        QVERIFY(!hot()->HotAbortBtn->isEnabled());
        QCOMPARE(dialogs_.texts(), QStringList());
    }

    // Without a run Escape changes nothing, and Ctrl+Q closes the window
    // after the question about the table's rows.
    void quitAsksAboutTheTable() {
        // No run is going, so Escape must leave the window open.
        QTest::keyClick(form_->keywordPage->KeyKeywordCB->lineEdit(), Qt::Key_Escape);
        QVERIFY(form_->isVisible());
        // One cell with a value makes the grid hold data, so the quit action asks before closing.
        hot()->HotGrid->setCell(ColKey, 1, "5");
        QVERIFY(hot()->HotGrid->hasData());
        auto *quit = form_->findChild<QAction *>("QuitMI");
        QVERIFY(quit != nullptr);
        // Bound to the platform's standard Quit key sequence.
        QCOMPARE(quit->shortcut(), QKeySequence(QKeySequence::Quit));
        QVERIFY(quit->isEnabled());
        dialogs_.answers.clear();
        // The first answer is No: the window stays and exactly one question was shown.
        dialogs_.answers.enqueue(false);
        quit->trigger();
        QCOMPARE(dialogs_.messages.size(), 1);
        QVERIFY(form_->isVisible());
        // With Yes queued, the second trigger closes the window.
        dialogs_.answers.enqueue(true);
        quit->trigger();
        QVERIFY(!form_->isVisible());
    }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
