// Screenshots of every page of the window at one size, with the rows a user
// would see: searches, word counts and the research tools' data come from the
// demo's fixture eBay server, so nothing leaves the machine.
//
//   quillory-screenshots OUTPUT_FOLDER WIDTHxHEIGHT
//
// scripts/page_screenshots.sh runs it under a virtual display at the sizes that matter.

#include "analysis/filter_panel_view.h"
#include "analysis/summary_view.h"
#include "analysis/word_counts_page.h"
#include "app/main_form.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "history/history_page.h"
#include "history/keyword_compare_page.h"
#include "notices/about_form.h"
#include "notices/notices.h"
#include "notices/welcome_view.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "tables/find_bar_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tools/buyer_searches_page.h"
#include "tools/category_analysis.h"
#include "tools/category_analysis_page.h"
#include "tools/list_tool_page.h"
#include "tools/tool_files.h"
#include "tools/tool_tree_view.h"
#include "web/browser_window_form.h"
#include "web/check_pages.h"
#include "web/page_fetcher.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>

namespace {

// The category count tree of ebay.com from the bundled category list's names,
// with counts that differ from category to category.
TreeLines CategoryTree(const QString &listFile) {
    // If the list file cannot be opened, names stays empty and the tree is only a root with a
    // total of 0. Malformed lines are not reported; they are just passed over.
    QFile file(listFile);
    QStringList names;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split('|');
            // Needs at least three '|'-separated fields and keeps only the ebay.com lines; the
            // second field is the category's name.
            if (fields.size() > 2 && fields[0] == "ebay.com")
                names.append(QString::fromUtf8(fields[1]));
        }
    }
    TreeLines nodes;
    qint64 total = 0;
    QList<qint64> counts;
    for (int n = 0; n < names.size(); ++n) {
        // Counts range from 1500 to 49499 and vary with the index. For example, n = 1 gives 1500 +
        // 7919 = 9419, and n = 7 gives 1500 + 55433 % 48000 = 8933.
        counts.append(1500 + (n * 7919) % 48000);
        total += counts.last();
    }
    // The root sits at depth 0 and carries the sum of all top-level counts, so it matches the
    // children added below.
    nodes.append({0, CatRootText(total)});
    for (int n = 0; n < names.size(); ++n) {
        // Top-level numbers start at 20000, and their two subcategories append "1" and "2", as in
        // 20000 → 200001 and 200002.
        const QString number = QString::number(20000 + n);
        nodes.append({1, CatTopText(n + 1, names[n], number, QString::number(counts[n]))});
        // The count is split 3/5 and the rest with integer division, so the two subcategories
        // always add up to the parent. For example, 9419 gives 5651 and 3768.
        const qint64 first = counts[n] * 3 / 5;
        nodes.append({2, CatSubText(1, "Other " + names[n], number + "1", QString::number(first))});
        nodes.append(
            {2, CatSubText(2, "Vintage", number + "2", QString::number(counts[n] - first))});
    }
    return nodes;
}

// Writes one PNG per name into the output folder and prints each written path to standard output.
// Failures go to standard error and do not stop the run. It keeps a reference to the form, so it
// must not outlive it.
class Shooter {
public:
    Shooter(TMainForm &form, const QString &folder) : form_(form), folder_(folder) {}

    // With no window, the main form is grabbed. Separate top-level windows such as the summary,
    // browser or about form are passed in explicitly.
    void shoot(const QString &name, QWidget *window = nullptr) {
        QWidget *target = window != nullptr ? window : &form_;
        // Layouts and queued fits settle first.
        QTest::qWait(300);
        const QString path = folder_ + "/" + name + ".png";
        // grab() paints only the widget itself. Popup menus are separate windows and would be
        // missing, which is why shootScreen exists.
        if (!target->grab().save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    }

    // The screen where the window is, popups over it included.
    void shootScreen(const QString &name) {
        QTest::qWait(300);
        // frameGeometry includes the window frame, so the screen grab covers the whole window as
        // it appears. Any popup lying over that area is taken too.
        const QRect area = form_.frameGeometry();
        const QString path = folder_ + "/" + name + ".png";
        const QPixmap shot =
            form_.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (!shot.save(path))
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        else
            std::printf("%s\n", qPrintable(path));
    }

private:
    TMainForm &form_;
    QString folder_;
};

void SearchPages(TMainForm &form, Shooter &shooter) {
    // Shows the hot items page before any search has run, so the first shot is of the empty table.
    form.MainOfficePager->setCurrentIndex(1);
    form.DataPager->setCurrentIndex(0);
    shooter.shoot("hot_items_empty");

    // Answered by the demo routes the fixture server loaded in main.
    form.keywordPage->KeyKeywordCB->setEditText("lamp");
    form.keywordPage->KeywordSearchBtn->click();
    shooter.shoot("hot_items_current");

    // The column chooser: a right-click on the table's header.
    QHeaderView *header = form.hotItemsPage->hotGridView->table()->horizontalHeader();
    // Four pixels into column 2's header section, halfway down. The event carries this viewport
    // position and its global equivalent.
    const QPoint onPrice(header->sectionViewportPosition(2) + 4, header->height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, onPrice,
                                 header->viewport()->mapToGlobal(onPrice));
    // sendEvent delivers the right-click synchronously, so the column menu is already open for the
    // screen grab that follows.
    QApplication::sendEvent(header->viewport(), &rightClick);
    shooter.shootScreen("hot_items_column_menu");
    // Closed by its object name so it does not stay open over later shots. If no such menu is
    // found, nothing happens.
    if (auto *menu = form.hotItemsPage->hotGridView->findChild<QMenu *>("ColumnMenu"))
        menu->close();

    QTableView *table = form.hotItemsPage->hotGridView->table();
    table->setFocus();
    // ClearAndSelect followed by Select leaves exactly two cells of row 1 selected, the title and
    // the bids.
    table->selectionModel()->select(form.hotItemsPage->HotGrid->index(1, ColTitle),
                                    QItemSelectionModel::ClearAndSelect);
    table->selectionModel()->select(form.hotItemsPage->HotGrid->index(1, ColBids),
                                    QItemSelectionModel::Select);
    shooter.shoot("hot_items_selected");
    form.hotItemsPage->hotGridView->showFindBar();
    shooter.shoot("hot_items_find");
    // The cell found stands out while the bar is open.
    form.hotItemsPage->hotGridView->findBar()->setText("lamp");
    form.hotItemsPage->hotGridView->findBar()->findNext();
    shooter.shoot("hot_items_find_match");
    // Hidden again so later shots of the table do not show the find bar.
    form.hotItemsPage->hotGridView->hideFindBar();

    // The filter button toggles the panel: the second click below closes it. It is first set back
    // to page 0.
    form.hotItemsPage->HotFilterBtn->click();
    shooter.shoot("hot_items_filter");
    auto *filterPanel = form.findChild<FilterPanelView *>("FilterPanel");
    filterPanel->pages()->setCurrentIndex(1);
    shooter.shoot("hot_items_filter_market");
    filterPanel->pages()->setCurrentIndex(0);
    form.hotItemsPage->HotFilterBtn->click();

    // Left as clicked for the rest of the run. The failing and slow routes added later match only
    // addresses with LH_Complete=1.
    form.keywordPage->KeyCompletedCB->click();
    form.keywordPage->KeywordSearchBtn->click();
    shooter.shoot("hot_items_completed");
    // Sold listings only: the search form and the buttons stay where they were.
    form.keywordPage->KeywordSoldCB->setChecked(true);
    form.keywordPage->KeywordSearchBtn->click();
    shooter.shoot("hot_items_sold_only");
    // Cleared so the later searches, including the History runs, are not limited to sold listings.
    form.keywordPage->KeywordSoldCB->setChecked(false);

    form.hotItemsPage->HotSummaryBtn->click();
    // The summary opens as its own top-level window, so it is found among the visible top-level
    // widgets and shot there.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *summary = qobject_cast<SummaryView *>(window); summary && summary->isVisible()) {
            shooter.shoot("summary_completed", summary);
            summary->close();
        }
    }

    // Page 1 of this pager is shot as the category search and then switched back, so later keyword
    // searches use the keyword form.
    form.HotItemsSearchOfficePager->setCurrentIndex(1);
    shooter.shoot("search_category");
    form.HotItemsSearchOfficePager->setCurrentIndex(0);

    // Folded by the user (Alt+M), and shown again.
    form.SearchPaneBtn->click();
    shooter.shoot("hot_items_form_hidden");
    form.SearchPaneBtn->click();
}

// The widest texts the hot items table and its status bar meet: prices and
// postage of other sites, many rows (the vertical scroll bar) and a run past
// its planned pages.
void WideTexts(TMainForm &form, Shooter &shooter) {
    form.MainOfficePager->setCurrentIndex(1);
    form.DataPager->setCurrentIndex(0);
    HotItemsPage *page = form.hotItemsPage;
    // Sets up the table for current listings and fills it directly, with no search. Each row's
    // nine fields follow that layout.
    page->SetHotGrid(ListingKind::Current);
    QList<QStringList> rows;
    // 300 rows force the vertical scroll bar. Item numbers run from 256400000000 upward, and bids
    // repeat every 40 rows.
    for (int row = 0; row < 300; ++row)
        rows.append({QString::number(row % 40), QString::number(256400000000LL + row), "AU $13.50",
                     row % 3 == 0 ? "Buy It Now" : "-", "+$4.50 postage", "6d 23h",
                     "<a href=\"https://www.ebay.com.au/itm/" +
                         QString::number(256400000000LL + row) + "\">Vintage brass desk lamp " +
                         QString::number(row) + "</a>",
                     QString::number(row * 7), QString::number(row * 13)});
    page->HotGrid->setDataRows(rows);
    // Applied after the rows are in, so the widths are measured against these long texts.
    page->applyColumnWidths();
    StatusPanels *status = page->HotStatusBar;
    // These status texts are set by hand; no run reaches page 91.
    status->setText(HotPanelPage, "Processing Page 91 of 95");
    status->setText(HotPanelTime, "Estimated Time Left: 00:04:12");
    status->setText(HotPanelPages, "Total Pages Found: 91");
    shooter.shoot("hot_items_wide_texts");
    form.SearchPaneBtn->click();
    shooter.shoot("hot_items_wide_texts_form_hidden");
    form.SearchPaneBtn->click();
}

// eBay's sign-in page met by a completed-listings search: the message says
// what the window says, sign in there and press Continue.
void SignInWindow(TMainForm &form, Shooter &shooter) {
    // The address goes through the fixture server acting as proxy, so the window shows its answer.
    form.fetcher().OpenInBrowserWindow("https://signin.ebay.com/signin/",
                                       BrowserWindowPurpose::SignIn, CheckedRun::Search);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *browser = qobject_cast<BrowserWindowForm *>(window);
            browser && browser->isVisible()) {
            // Sized like the main form so this shot matches the others.
            browser->resize(form.size());
            shooter.shoot("sign_in_window", browser);
            browser->close();
        }
    }
    // The message is printed rather than shot, so its text can be checked alongside the images.
    std::fprintf(stderr, "sign-in message: %s\n",
                 qPrintable(CheckPageText(CheckPageKind::SignIn, CheckedRun::Search)));
}

// A search whose page eBay answers with a server error: the status says it
// failed (the message box's text goes to standard error).
void FailedSearchPage(TMainForm &form, FixtureServer &server, Shooter &shooter) {
    // Any completed-listings search for "broken" is answered with status 500 and the body "Server
    // error".
    FixtureRoute failing = FixtureRoute::prefix(
        "http://www.ebay.com/sch/i.html?LH_Complete=1&_nkw=broken", "Server error");
    failing.status = 500;
    server.addRoute(failing);
    form.MainOfficePager->setCurrentIndex(1);
    form.DataPager->setCurrentIndex(0);
    form.keywordPage->KeyKeywordCB->setEditText("broken");
    // The resulting message box goes to the scripted dialogs, and main prints its text at the end.
    form.keywordPage->KeywordSearchBtn->click();
    shooter.shoot("hot_items_failed");
}

// A run shown while busy and after Abort: `start` begins it, the first shot
// is taken while it goes on, the second once Abort has ended it.
void BusyAndAborted(Shooter &shooter, QPushButton *start, QPushButton *abort, const QString &name) {
    // Both timers are armed before the click. The aborted shot after the click relies on the click
    // returning only once the run has ended, so the busy shot at 700 ms and Abort at 1500 ms fire
    // while it runs.
    QTimer::singleShot(700, [&] { shooter.shoot(name + "_busy"); });
    QTimer::singleShot(1500, abort, &QPushButton::click);
    start->click();
    shooter.shoot(name + "_aborted");
}

// A completed-listings search whose page comes slowly, aborted.
void AbortedSearchPage(TMainForm &form, FixtureServer &server, Shooter &shooter) {
    // 64 KiB sent 512 bytes every 200 ms is 128 chunks, about 25 s, so the page is still loading
    // at 700 ms and at 1500 ms.
    FixtureRoute slow = FixtureRoute::prefix(
        "http://www.ebay.com/sch/i.html?LH_Complete=1&_nkw=slow", QByteArray(64 * 1024, ' '));
    slow.chunkSize = 512;
    slow.chunkDelayMs = 200;
    server.addRoute(slow);
    form.MainOfficePager->setCurrentIndex(1);
    form.DataPager->setCurrentIndex(0);
    form.keywordPage->KeyKeywordCB->setEditText("slow");
    BusyAndAborted(shooter, form.keywordPage->KeywordSearchBtn, form.hotItemsPage->HotAbortBtn,
                   "hot_items");
}

// Buyer Searches over "slow a" to "slow 9", each answer slow, aborted.
void AbortedBuyerSearches(TMainForm &form, FixtureServer &server, Shooter &shooter) {
    // The prefix ends at "slow", so it matches every seed that begins with it. A body of a few
    // dozen bytes at 4 bytes per 100 ms takes close to a second per answer.
    FixtureRoute slow = FixtureRoute::prefix("http://autosug.ebay.com/autosug?kwd=slow",
                                             "cb({\"res\":{\"sug\":[\"slow cooker\"]}})");
    slow.chunkSize = 4;
    slow.chunkDelayMs = 100;
    slow.headers.emplaceBack("Content-Type", "application/json");
    server.addRoute(slow);
    BuyerSearchesPage *page = form.buyerSearchesPage;
    form.MainOfficePager->setCurrentIndex(2);
    form.ToolsOfficePager->setCurrentWidget(page);
    page->SuggestSeedCB->setEditText("slow");
    // Expanding is what turns the one seed into the many queries. It is unchecked afterwards so
    // the later Buyer Searches run uses only its seed.
    page->SuggestExpandChk->setChecked(true);
    BusyAndAborted(shooter, page->SuggestGetDataBtn, page->SuggestAbortBtn, "buyer_searches");
    page->SuggestExpandChk->setChecked(false);
}

void AnalysisPages(TMainForm &form, Shooter &shooter) {
    // Runs after SearchPages, so the hot items of the last search are present while no hits have
    // been counted.
    form.DataPager->setCurrentIndex(1);
    shooter.shoot("hit_counts_empty");
    form.DataPager->setCurrentIndex(2);
    // The first Get Words: no hits were counted, the hot items are.
    form.wordCountsPage->GetWordsBtn->click();
    shooter.shoot("word_counts");
}

void ToolPages(TMainForm &form, Shooter &shooter) {
    form.MainOfficePager->setCurrentIndex(2);
    form.ToolsOfficePager->setCurrentWidget(form.bestsellersPage);
    // The data must be fetched before the tree clicks. Item 0 shows everything, and item 1 shows a
    // single category.
    form.bestsellersPage->GetDataBtn->click();
    form.bestsellersPage->TreeViewClick(0);
    shooter.shoot("bestsellers_all");
    form.bestsellersPage->TreeViewClick(1);
    shooter.shoot("bestsellers_category");

    form.ToolsOfficePager->setCurrentWidget(form.popularSearchesPage);
    form.popularSearchesPage->GetDataBtn->click();
    form.popularSearchesPage->TreeViewClick(0);
    shooter.shoot("popular_searches_all");
    form.popularSearchesPage->TreeViewClick(1);
    shooter.shoot("popular_searches_category");

    CategoryAnalysisPage *analysis = form.categoryAnalysisPage;
    form.ToolsOfficePager->setCurrentWidget(analysis);
    // Shows the ebaycom_cats.qdf tree that main saved from CategoryTree before the form was built.
    shooter.shoot("category_analysis_counts");
    analysis->CatAnPercTotalRB->setChecked(true);
    shooter.shoot("category_analysis_percent");
    analysis->catViewClick(1);
    shooter.shoot("category_analysis_category");
    // Set back to item counts once the percent shots are taken.
    analysis->CatAnItemCountsRB->setChecked(true);

    BuyerSearchesPage *buyerSearches = form.buyerSearchesPage;
    form.ToolsOfficePager->setCurrentWidget(buyerSearches);
    buyerSearches->SuggestSeedCB->setEditText("lamp");
    buyerSearches->SuggestGetDataBtn->click();
    shooter.shoot("buyer_searches");
    // No route answers this seed, so the page shows its failure.
    buyerSearches->SuggestSeedCB->setEditText("nothing-answers-this");
    buyerSearches->SuggestGetDataBtn->click();
    shooter.shoot("buyer_searches_failed");
}

// The searches above were stored: two more runs of the last one give the
// History tab runs to chart and compare; then Compare keywords.
void HistoryPages(TMainForm &form, Shooter &shooter) {
    form.MainOfficePager->setCurrentIndex(1);
    for (int run = 0; run < 2; ++run) {
        // Waits over a second before each of the two extra runs of the last keyword search.
        QTest::qWait(1100);
        form.keywordPage->KeywordSearchBtn->click();
    }
    form.MainOfficePager->setCurrentWidget(form.historyPage);
    form.historyPage->refresh();
    QTreeWidget *searches = form.historyPage->HistorySearchTree;
    for (int i = 0; i < searches->topLevelItemCount(); ++i) {
        // Column 3 is read as an integer. When several rows reach 2 or more, the last one in the
        // list ends up current.
        if (searches->topLevelItem(i)->text(3).toInt() >= 2)
            searches->setCurrentItem(searches->topLevelItem(i));
    }
    shooter.shoot("history");
    QTableWidget *runs = form.historyPage->HistoryRunsTable;
    // MultiSelection makes the second selectRow add to the selection instead of replacing it. The
    // usual mode is restored right after.
    runs->setSelectionMode(QAbstractItemView::MultiSelection);
    runs->selectRow(0);
    runs->selectRow(1);
    runs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    form.historyPage->HistoryCompareBtn->click();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // The comparison dialog is found among the top-level windows by its object name.
        if (window->objectName() == "RunDiffDialog" && window->isVisible()) {
            shooter.shoot("history_compare_runs", window);
            window->close();
        }
    }
    form.MainOfficePager->setCurrentIndex(2);
    form.ToolsOfficePager->setCurrentWidget(form.keywordComparePage);
    // One keyword per line, three in all.
    form.keywordComparePage->CompareKeywordsEdit->setPlainText("teapot\nlamp\nbrass lamp");
    form.keywordComparePage->CompareBtn->click();
    shooter.shoot("compare_keywords");
}

} // namespace

int main(int argc, char *argv[]) {
    // This attribute only has effect when set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // With no third argument, value(2) is empty and splits into one part, so the usage check below
    // catches it. "1280x800" gives "1280" and "800".
    const QStringList size = args.value(2).split('x');
    // Exit codes: 2 for bad usage, 1 when setup or the window fails, 0 when all shots ran.
    if (args.size() != 3 || size.size() != 2) {
        std::fprintf(stderr, "usage: quillory-screenshots OUTPUT_FOLDER WIDTHxHEIGHT\n");
        return 2;
    }
    const QString folder = args[1];
    QDir().mkpath(folder);

    FixtureServer server;
    QString error;
    // When start() fails, loadRouteFile is not called and the printed error stays empty.
    if (!server.start() || !server.loadRouteFile(FixturePath("demo/routes.txt"), &error)) {
        std::fprintf(stderr, "fixture server: %s\n", qPrintable(error));
        return 1;
    }
    // From here on, the program's web requests go to the fixture server.
    server.useAsProxy();

    // The data and app folders live inside this temporary folder, which is removed when main
    // returns.
    QTemporaryDir dir;
    const SharedValues values = SharedValues::forExecutable(dir.filePath("quillory"));
    QDir().mkpath(values.DataDir);
    const QString listFile = QStringLiteral(QUILLORY_CATEGORY_LIST_FILE);
    QFile::copy(listFile, values.AppDir + CategoryListFileName);
    // Saved before the form is created so the Category Analysis page has a tree to show.
    SaveTreeFile(values.DataDir + "ebaycom_cats.qdf", CategoryTree(listFile));

    // Dialogs are scripted and collected instead of shown, and the shell records what it is asked
    // to open.
    ScriptedDialogs dialogs;
    RecordingShell shell;
    TMainForm::Options options;
    options.showSplash = false;
    options.shell = &shell;
    TMainForm form(values, dialogs, options);
    form.resize(size[0].toInt(), size[1].toInt());
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    (void)QTest::qWaitFor([&] { return !form.WelcomeBrowser->title().isEmpty(); }, 5000);

    Shooter shooter(form, folder);
    // The order matters. The searches of SearchPages feed the word counts and History, and the
    // completed setting it leaves matches the routes added by the last three functions.
    shooter.shoot("welcome");
    SearchPages(form, shooter);
    AnalysisPages(form, shooter);
    WideTexts(form, shooter);
    SignInWindow(form, shooter);
    ToolPages(form, shooter);
    HistoryPages(form, shooter);
    FailedSearchPage(form, server, shooter);
    AbortedSearchPage(form, server, shooter);
    AbortedBuyerSearches(form, server, shooter);

    TNewAboutForm *about = form.notices->aboutForm();
    about->show();
    shooter.shoot("about", about);
    about->close();

    for (const ScriptedDialogs::Message &message : dialogs.messages)
        std::fprintf(stderr, "message: %s\n", qPrintable(message.text));
    return 0;
}
