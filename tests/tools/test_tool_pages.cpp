/*
 * Drives the category analysis, popular searches and best sellers pages as real widgets against a
 * local FixtureServer that acts as the proxy, so every page fetch gets a canned route. Before each
 * test, init rebuilds the temporary program folder, the shared values, the abort flag, the
 * scripted dialogs and the fetcher; cleanup drops the fetcher. A button click returns once its run
 * has ended, so each test clicks and then checks trees, grids, the chart, status panels, recorded
 * messages and the files left in DataDir. Some tests hook the server's requestReceived signal to
 * act in the middle of a run, such as pressing Abort.
 */
#include "base/abort_flag.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/listing_cards.h"
#include "support/category_pages.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/scripted_dialogs.h"
#include "tables/grid.h"
#include "tools/best_sellers.h"
#include "tools/buyer_searches_page.h"
#include "tools/category_analysis_page.h"
#include "tools/list_tool_page.h"
#include "tools/popular_searches.h"
#include "tools/tool_files.h"
#include "tools/tool_tree_view.h"
#include "web/page_fetcher.h"
#include "web/site_pages.h"

#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QValueAxis>
#include <QtTest>

#include <memory>

// The three tool pages against the fixture server: runs, trees, tables,
// chart, site changes, Clear and the files they leave.
namespace {
// The page the category analysis counts category `number` by.
QString SubAddress(int number) {
    // Uses no keyword and no sold filter, so it gives the plain count page of the category.
    return CategoryCountAddress(SiteUS, QString::number(number), QString(), false);
}

// Serves a file from the tools fixtures folder, but only for this exact address.
FixtureRoute FileRoute(const QString &address, const QString &fixture) {
    FixtureRoute route = FixtureRoute::exact(address);
    route.filePath = FixturePath("tools/" + fixture);
    return route;
}

// The page's only content is an rcnt span, the marker ReadItemCount reads.
QByteArray CountPage(int count) {
    return "<html><span class=\"rcnt\">" + QByteArray::number(count) + "</span></html>";
}

// The top categories of ebay.com the list tools read.
const QByteArray ListToolCategories =
    "ebay.com|Antiques|20081{Antiquities|37903|https://www.ebay.com/sch/i.html?_sacat=37903^}\r\n"
    "ebay.com|Books|267{Magazines|280|https://www.ebay.com/sch/i.html?_sacat=280^}\r\n";

// eBay's suggestions in its own form: for "Antiques", for "Antiques" and a
// letter, and one answer for every other keyword.
void AddSuggestionRoutes(FixtureServer &server) {
    // The answer for the bare keyword "Antiques" is matched exactly. The prefix routes below cover
    // "Antiques" followed by a letter, and every other keyword.
    server.addRoute(FileRoute(SuggestAddress(SiteUS, "Antiques"), "ps_answer_antiques.js"));
    FixtureRoute letters =
        FileRoute(SuggestServiceAddress + "?kwd=Antiques%20", "ps_answer_antiques_letter.js");
    letters.match = FixtureRoute::Match::Prefix;
    server.addRoute(letters);
    FixtureRoute others = FileRoute(SuggestServiceAddress + "?kwd=", "ps_answer_books.js");
    others.match = FixtureRoute::Match::Prefix;
    server.addRoute(others);
}

// Four result pages of Antiques: search-evo, s-card, then the second again.
void AddAntiquesPages(FixtureServer &server) {
    // Page numbers passed to BestSellersAddress start at 1, hence i + 1.
    const QStringList pages = {"bs_evo_en.html", "bs_scard_en.html", "bs_scard_en.html",
                               "bs_scard_en.html"};
    for (int i = 0; i < pages.size(); ++i)
        server.addRoute(FileRoute(BestSellersAddress(SiteUS, "20081", "", i + 1), pages.at(i)));
}

// Collects the texts of the tree's nodes in node order.
QStringList NodeTexts(const ToolTreeView *tree) {
    QStringList texts;
    for (const TreeLine &node : tree->nodes())
        texts.append(node.text);
    return texts;
}
} // namespace

class TestToolPages : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void categoryAnalysisRunTreeChartAndStats();
    void categoryAnalysisOptionsReachTheRun();
    void categoryAnalysisSaveClearAndExpand();
    void categoryAnalysisStartUpOrderAndSiteChange();
    void categoryAnalysisMalformedTree();
    void cutTreeCellsShowTheirTextAsTooltip();
    void popularSearchesRunClicksAndSiteChange();
    void listPagesSurviveMalformedFiles_data();
    void listPagesSurviveMalformedFiles();
    void bestSellersRunLayoutsAndSorting();
    void categoryAnalysisAbortShowsUnsavedCountsWithSiteLocked();
    void failedListRunKeepsShowingStoredData_data();
    void failedListRunKeepsShowingStoredData();
    void treeAndClearLeaveAnotherRunsAbort_data();
    void treeAndClearLeaveAnotherRunsAbort();

private:
    void writeFile(const QString &path, const QByteArray &bytes);

    // Started once in initTestCase and kept for all tests; init only clears its routes.
    FixtureServer server_;
    QTemporaryDir dir_;
    SharedValues values_;
    AbortFlag abort_;
    // Records each message a page would show in a dialog, so tests can assert the exact texts and
    // their count.
    ScriptedDialogs dialogs_;
    // Rebuilt in init and released in cleanup, so no cookie or session state carries from one test
    // to the next.
    std::unique_ptr<PageFetcher> fetcher_;
};

void TestToolPages::initTestCase() {
    QVERIFY(server_.start());
    QVERIFY(dir_.isValid());
}

// Every test starts with an empty folder, so no stored tree, record or list file from an earlier
// test can be loaded.
void TestToolPages::init() {
    server_.useAsProxy();
    server_.clearRoutes();
    QDir(dir_.path()).removeRecursively();
    QDir().mkpath(dir_.path());
    // AppDir, DataDir and WorkingDir are derived from a program path inside the temporary folder,
    // which keeps every file a page writes inside it.
    values_ = SharedValues::forExecutable(dir_.filePath("quillory"));
    QDir().mkpath(values_.DataDir);
    abort_.reset();
    dialogs_.messages.clear();
    // The fetcher is created after useAsProxy and uses the fresh abort flag, the dialogs and a
    // cookie file in the temporary folder.
    fetcher_ = std::make_unique<PageFetcher>(abort_, dialogs_, dir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
}

void TestToolPages::cleanup() {
    fetcher_.reset();
}

// A failed QVERIFY or QCOMPARE here only leaves this helper, but the failure is still recorded for
// the calling test.
void TestToolPages::writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestToolPages::categoryAnalysisRunTreeChartAndStats() {
    // Category 1 shows 2,300 items and has subcategories 11 and 12; category 2 shows 2,100 and has
    // 21. Each subcategory page counts n × 100.
    server_.addRoute(
        FixtureRoute::exact(SubAddress(1), CategoryPage("2,300", {{11, "Paint"}, {12, "Print"}})));
    server_.addRoute(FixtureRoute::exact(SubAddress(2), CategoryPage("2,100", {{21, "Fiction"}})));
    for (int n : {11, 12, 21})
        server_.addRoute(FixtureRoute::exact(SubAddress(n), CountPage(n * 100)));
    // The list file holds the two top categories with their three subcategories, pointing at the
    // addresses routed above.
    writeFile(values_.AppDir + "catanalysisdata.txt",
              "ebay.com|Art & Craft|1{Paint|11|" + SubAddress(11).toUtf8() + "^Print|12|" +
                  SubAddress(12).toUtf8() + "^}\r\nebay.com|Books|2{Fiction|21|" +
                  SubAddress(21).toUtf8() + "^}\r\n");
    CategoryAnalysisPage page(values_, abort_, dialogs_, *fetcher_);
    page.resize(900, 600);
    page.show();
    QVERIFY(page.CatAnGetBtn->isEnabled());
    QVERIFY(!page.CatAnAbortBtn->isEnabled());
    page.CatAnGetBtn->click();
    QVERIFY(dialogs_.messages.isEmpty());
    QVERIFY(page.CatAnGetBtn->isEnabled());
    QVERIFY(!page.CatAnAbortBtn->isEnabled());
    // The six nodes are the root, two top categories and three subcategories.
    QCOMPARE(page.catView->nodes().size(), 6);
    // The total is 2300 + 2100 = 4400, and it goes in the phase panel after a run.
    QCOMPARE(page.CatAnSB->text(CatAnPanelPhase), QString("Total: 4400"));
    QCOMPARE(page.CatAnSB->text(CatAnPanelProgress), QString("Done"));
    // A run saves its tree to the site's file in DataDir.
    QVERIFY(QFile::exists(values_.DataDir + "ebaycom_cats.qdf"));
    // Three columns, the colour names rendered.
    QTreeWidgetItem *art = page.catView->itemAtIndex(1);
    // The count column keeps the colour markup as stored, with the separator removed from "2,300".
    QCOMPARE(art->text(2), QString("<font color=\"clRed\">2300</font>"));
    // RenderableHtml turns the stored colour name into one that rich text understands.
    QVERIFY(ToolTreeView::RenderableHtml(art->text(1)).contains("color=\"blue\""));
    QVERIFY(page.catView->topLevelItem(0)->isExpanded());
    // The root's chart shows at once.
    QCOMPARE(page.chartTitle(), QString("All Categories"));

    // Clicking the root shows its top categories as bars, labelled with their leading number and
    // name.
    page.catViewClick(0);
    QCOMPARE(page.chartTitle(), QString("All Categories"));
    QCOMPARE(page.chartValues(), QList<double>({2300, 2100}));
    QCOMPARE(page.chartLabels(), QStringList({"1: Art & Craft", "2: Books"}));
    QCOMPARE(page.LargestLabel->text(), QString("Largest Category: Art and Craft (2300)"));
    QCOMPARE(page.SmallestLabel->text(), QString("Smallest Category: Books (2100)"));
    // The average is (2300 + 2100) / 2 = 2200.00.
    QCOMPARE(page.AverageLabel->text(), QString("Category Average Number of Items: 2200.00"));
    QVERIFY(page.CatAnSB->text(CatAnPanelPhase).startsWith("Data last updated: "));
    QVERIFY(page.CatChart->titleFont().bold());
    QCOMPARE(page.CatChart->titleFont().pointSize(), 12);
    // Each bar's value is written above it, readable on the plot.
    QVERIFY(page.Series1->isLabelsVisible());
    QCOMPARE(page.CatChart->theme(), QChart::ChartThemeLight); // a white plot
    const QColor label = page.Series1->barSets().value(0)->labelColor();
    // A label colour darker than mid-grey stays readable on the light theme's white plot.
    QVERIFY2(qGray(label.rgb()) < 128, qPrintable(label.name()));
    auto *valueAxis = qobject_cast<QValueAxis *>(page.CatChart->axes(Qt::Horizontal).value(0));
    QVERIFY(valueAxis != nullptr);
    // The axis must extend past the largest bar, 2300, so that bar and its label fit.
    QVERIFY(valueAxis->max() > 2300);

    // The radio button only changes what later clicks show.
    page.CatAnPercTotalRB->setChecked(true);
    page.catViewClick(1);
    QCOMPARE(page.chartTitle(), QString("Art & Craft"));
    QCOMPARE(page.chartLabels(), QStringList({"1: Paint", "2: Print"}));
    const QList<double> percentages = page.chartValues();
    QCOMPARE(percentages.size(), 2);
    // Shown to one decimal.
    QCOMPARE(percentages, QList<double>({47.8, 52.2}));
    QCOMPARE(page.LargestLabel->text(), QString("Largest Category: Print (52.2%)"));
    // A subcategory leaves the chart as it was.
    page.catViewClick(2);
    QCOMPARE(page.chartTitle(), QString("Art & Craft"));
    QVERIFY(dialogs_.messages.isEmpty());
}

// The keyword, depth and sold count the page's controls hold are the run's.
void TestToolPages::categoryAnalysisOptionsReachTheRun() {
    // The keyword's own result page lists the categories the run reads. Every other search address
    // answers with a count of 7.
    server_.addRoute(FileRoute(CategoryCountAddress(SiteUS, QString(), "teapot", false),
                               "catan_keyword_teapot.html"));
    FixtureRoute counts = FixtureRoute::prefix("http://www.ebay.com/sch/", CategoryPage("7"));
    server_.addRoute(counts);
    // The list file holds only Art, yet the tree shows the keyword page's categories, so a keyword
    // run takes its categories from that page.
    writeFile(values_.AppDir + "catanalysisdata.txt", "ebay.com|Art|1{}\r\n");
    CategoryAnalysisPage page(values_, abort_, dialogs_, *fetcher_);
    QCOMPARE(page.CatAnDepthSE->value(), DefaultCategoryDepth);
    QCOMPARE(page.CatAnDepthSE->maximum(), MaxCategoryDepth);
    QCOMPARE(page.CatAnDepthSE->minimum(), 1);
    QVERIFY(!page.CatAnSoldCB->isChecked());
    page.CatAnKeywordEdit->setText("teapot");
    // Depth 1 reads only top-level categories.
    page.CatAnDepthSE->setValue(1);
    page.CatAnSoldCB->setChecked(true);
    // Clearing just before the click leaves only the run's own requests to count.
    server_.clearRequests();
    page.CatAnGetBtn->click();
    QCOMPARE(page.CatAnSB->text(CatAnPanelProgress), QString("Done"));
    QStringList addresses;
    for (const FixtureRequest &request : server_.requests())
        addresses.append(request.address);
    // One keyword page plus, for each of the two categories, an all-items and a sold-items count:
    // 1 + 2 × 2 = 5.
    QCOMPARE(addresses.size(), 5); // the keyword's page, then two pages of each category
    QVERIFY(addresses.contains(CategoryCountAddress(SiteUS, "870", "teapot", true)));
    // The root total is 7 + 7 = 14, and each top node carries its sold-to-all ratio after the
    // count.
    QCOMPARE(NodeTexts(page.catView),
             QStringList({CatRootText(14),
                          CatTopText(1, "Pottery & Glass", "870", "7") + SoldRatioText(7, 7),
                          CatTopText(2, "Antiques", "20081", "7") + SoldRatioText(7, 7)}));
}

void TestToolPages::categoryAnalysisSaveClearAndExpand() {
    CategoryAnalysisPage page(values_, abort_, dialogs_, *fetcher_);
    // Saving with an empty tree only shows a message; no file chooser is involved.
    page.CatAnSaveBtn->click();
    QCOMPARE(dialogs_.texts(),
             QStringList({"There is no data to save, please click the \"Get Data\" button in "
                          "the \"Controls\" menu bar."}));
    // Index -1 on an empty tree shows the message, which contains a CR LF line break.
    page.catViewClick(-1);
    QCOMPARE(dialogs_.messages.last().text,
             QString("The category tree list is empty. Please click the \"Get Data\"\r\nbutton "
                     "to obtain all the current category item counts from eBay."));
    const TreeLines nodes = {
        {0, CatRootText(5)}, {1, CatTopText(1, "A", "1", "5")}, {2, CatSubText(1, "a", "2", "5")}};
    QVERIFY(SaveTreeFile(values_.DataDir + "ebaycom_cats.qdf", nodes).isEmpty());
    // A site change re-reads the site's file from DataDir, which picks up the tree saved just
    // before.
    page.CatAnEbaySiteCBChange();
    QCOMPARE(page.catView->nodes(), nodes);
    // After loading a stored tree, the total goes in the time panel.
    QCOMPARE(page.CatAnSB->text(CatAnPanelTime), QString("Total: 5"));

    const QString saved = dir_.filePath("saved/tree.qcf");
    QDir().mkpath(dir_.filePath("saved"));
    QString askedIn;
    // Replaces the file dialog. The folder it is offered and the path it returns are what the next
    // asserts check.
    page.setSaveFileChooser([&](const QString &folder) {
        askedIn = folder;
        return saved;
    });
    page.CatAnSaveBtn->click();
    // The chooser starts in AppDir.
    QCOMPARE(askedIn, values_.AppDir);
    TreeLines loaded;
    QVERIFY(LoadTreeFile(saved, loaded));
    QCOMPARE(loaded, nodes);
    // Saving moves WorkingDir to the chosen file's folder, with a trailing slash.
    QCOMPARE(values_.WorkingDir, dir_.filePath("saved") + "/");

    page.CatAnCollapseBtn->click();
    // The first click expands everything and the button then offers "Collapse All".
    QCOMPARE(page.CatAnCollapseBtn->text(), QString("Collapse All"));
    QVERIFY(page.catView->itemAtIndex(1)->isExpanded());
    page.CatAnCollapseBtn->click();
    // The second click collapses everything, down to the root, and the button offers "Expand All"
    // again.
    QCOMPARE(page.CatAnCollapseBtn->text(), QString("Expand All"));
    QVERIFY(!page.catView->itemAtIndex(0)->isExpanded());

    page.catViewClick(0);
    // Clear empties the tree and the chart, clears the time panel, and resets the average caption
    // to its bare start-up text.
    page.CatAnClearBtn->click();
    QVERIFY(page.catView->isEmpty());
    QVERIFY(page.chartValues().isEmpty());
    QCOMPARE(page.chartTitle(), QString());
    // The caption keeps the case it has at start-up.
    QCOMPARE(page.AverageLabel->text(), QString("Category Average Number of Items: "));
    QCOMPARE(page.CatAnSB->text(CatAnPanelTime), QString());
}

void TestToolPages::categoryAnalysisStartUpOrderAndSiteChange() {
    const TreeLines older = {{0, CatRootText(1)}};
    const TreeLines us = {{0, CatRootText(2)}, {1, CatTopText(1, "US", "1", "2")}};
    const TreeLines uk = {{0, CatRootText(3)}, {1, CatTopText(1, "UK", "1", "3")}};
    // The file without a site prefix is the older, site-less tree.
    QVERIFY(SaveTreeFile(values_.DataDir + "cats.qdf", older).isEmpty());
    {
        // Only the older file: it is shown, without status.
        CategoryAnalysisPage page(values_, abort_, dialogs_, *fetcher_);
        // LoadOlderTree loads first; LoadSiteTree only replaces the tree when the site's own file
        // exists.
        page.LoadOlderTree();
        page.LoadSiteTree();
        QCOMPARE(page.catView->nodes(), older);
        // A tree loaded from the older file shows no total.
        QCOMPARE(page.CatAnSB->text(CatAnPanelTime), QString());
    }
    QVERIFY(SaveTreeFile(values_.DataDir + "ebaycom_cats.qdf", us).isEmpty());
    QVERIFY(SaveTreeFile(values_.DataDir + "ebaycouk_cats.qdf", uk).isEmpty());
    CategoryAnalysisPage page(values_, abort_, dialogs_, *fetcher_);
    page.LoadOlderTree();
    page.LoadSiteTree();
    QCOMPARE(page.catView->nodes(), us);
    QCOMPARE(page.CatAnSB->text(CatAnPanelTime), QString("Total: 2"));
    QVERIFY(page.CatAnSB->text(CatAnPanelPhase).startsWith("Data last updated: "));
    // Changing the site loads that site's tree.
    page.CatAnEbaySiteCB->setCurrentText(SiteUK);
    QCOMPARE(page.catView->nodes(), uk);
    page.CatAnEbaySiteCB->setCurrentText(SiteAU);
    // A site without a file empties the view, clears the total, and shows no message.
    QVERIFY(page.catView->isEmpty());
    QCOMPARE(page.CatAnSB->text(CatAnPanelTime), QString());
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestToolPages::categoryAnalysisMalformedTree() {
    // The second line jumps from depth 0 to depth 2, so the load fails.
    writeFile(values_.DataDir + "ebaycom_cats.qdf", "root\r\n\t\tjump\r\n");
    CategoryAnalysisPage page(values_, abort_, dialogs_, *fetcher_);
    // The failed load leaves the view empty, and, as the final message check shows, it shows no
    // message either.
    page.LoadSiteTree();
    QVERIFY(page.catView->isEmpty());
    // A tree whose counts are no numbers: the click reports it, nothing breaks.
    writeFile(values_.DataDir + "ebaycom_cats.qdf", "root;;<b>x</b>\r\n\tchild;;y\r\n");
    page.CatAnEbaySiteCBChange();
    QCOMPARE(page.catView->nodes().size(), 2);
    page.catViewClick(0);
    // Only the statistics error was shown, once.
    QCOMPARE(dialogs_.texts(), QStringList({StatsErrorText}));
}

// A node its column cuts short shows its whole text, without the markup, as
// a tooltip; one that fits shows none.
void TestToolPages::cutTreeCellsShowTheirTextAsTooltip() {
    // The tree is tested alone, without a page. Columns are laid out by real widths, so the window
    // must be shown and exposed first.
    ToolTreeView tree({"Category", "Category #", "Item Count"});
    tree.setNodes(
        {{0, CatRootText(12)}, {1, CatTopText(1, "Clothing, Shoes & Accessories", "11450", "12")}});
    // Expanding the root makes the child's row visible.
    tree.expandTopNode();
    tree.resize(400, 200);
    // At 120 pixels, column 0 cannot hold the long category name.
    tree.header()->resizeSection(0, 120);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const QModelIndex clothing = tree.indexFromItem(tree.itemAtIndex(1), 0);
    // The cut text is the cell's plain text, without the markup CatTopText adds.
    QCOMPARE(tree.cutCellText(clothing), QString("1: Clothing, Shoes & Accessories"));
    // The number column fits, so it gives no text.
    QCOMPARE(tree.cutCellText(tree.indexFromItem(tree.itemAtIndex(1), 1)), QString());
    tree.header()->resizeSection(0, 380);
    // At 380 pixels the name fits, and the tooltip text becomes empty.
    QCOMPARE(tree.cutCellText(clothing), QString());
}

void TestToolPages::popularSearchesRunClicksAndSiteChange() {
    writeFile(values_.AppDir + "catanalysisdata.txt", ListToolCategories);
    AddSuggestionRoutes(server_);
    PopularSearchesPage page(values_, abort_, dialogs_, *fetcher_);
    page.resize(900, 500);
    page.show();
    // Before any data, the grid shows only the single-category header.
    QCOMPARE(page.grid()->row(0), QStringList({"Rank", "Weight", "Popular Search Terms"}));
    page.GetDataBtn->click();
    QVERIFY(dialogs_.messages.isEmpty());
    // The two header nodes come first, then one node per top category of the list file.
    QCOMPARE(NodeTexts(page.TreeView),
             QStringList({"All Search Terms", "Top Search Terms", "Antiques", "Books"}));
    QCOMPARE(page.status()->text(PopSearchesPanelPhase), QString("Done"));
    QVERIFY(page.GetDataBtn->isEnabled());
    QVERIFY(page.TreeView->isEnabled());
    QVERIFY(!page.AbortBtn->isEnabled());

    // The "All Search Terms" node adds an Index and a Category column to the grid.
    page.TreeViewClick(0);
    QCOMPARE(page.grid()->row(0),
             QStringList({"Index", "Category", "Weight", "Popular Search Terms"}));
    // Antiques has four terms (weights 27, 26, 1, 1) and Books has one, so the grid has 5 terms
    // plus the header row: 6 rows.
    QCOMPARE(page.grid()->rows(), 6);
    QCOMPARE(page.status()->text(PopSearchesPanelPhase), QString("All Search Terms"));
    QCOMPARE(page.status()->text(PopSearchesPanelCount), QString("Search Terms: 5"));
    QVERIFY(page.status()->text(PopSearchesPanelDate).startsWith("Data last updated: "));
    page.TreeViewClick(3);
    QCOMPARE(page.grid()->row(0), QStringList({"Rank", "Weight", "Popular Search Terms"}));
    // The term is HTML-escaped in the link text and kept raw in the search address.
    QCOMPARE(page.grid()->row(1),
             QStringList({"1", "27",
                          "<a href=\"" + ListingsSearchAddress(SiteUS, "books <new>") +
                              "\">books &lt;new&gt;</a>"}));
    QCOMPARE(page.status()->text(PopSearchesPanelPhase), QString("Books"));
    // A click beside the nodes does nothing.
    const QStringList before = page.grid()->row(1);
    // The point lies near the bottom-left corner of the viewport, below the four nodes.
    QTest::mouseClick(page.TreeView->viewport(), Qt::LeftButton, {},
                      QPoint(5, page.TreeView->viewport()->height() - 3));
    QCOMPARE(page.grid()->row(1), before);

    // Another site without files: everything empty; back again: the data.
    page.SiteCB->setCurrentText(SiteUK);
    QVERIFY(page.TreeView->isEmpty());
    // Without data, the grid keeps a header and one empty row.
    QCOMPARE(page.grid()->rows(), 2);
    QVERIFY(!page.grid()->hasData());
    page.SiteCB->setCurrentText(SiteUS);
    QCOMPARE(page.TreeView->nodes().size(), 4);
    // Returning to the site reloads its files, and node 2 is Antiques.
    page.TreeViewClick(2);
    QCOMPARE(page.grid()->rows(), 5);
    QCOMPARE(page.grid()->column(1).mid(1), QStringList({"27", "26", "1", "1"}));

    page.ClearBtn->click();
    QVERIFY(page.TreeView->isEmpty());
    QVERIFY(!page.grid()->hasData());
    // Clear empties the view but keeps the loaded records, one per category.
    QCOMPARE(page.records().size(), 2); // the record list stays
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestToolPages::listPagesSurviveMalformedFiles_data() {
    // A null array means no category file is written; "zero bytes" passes a non-null empty array,
    // which writes an empty file.
    QTest::addColumn<QByteArray>("categories"); // empty: no category file
    QTest::addColumn<QByteArray>("records");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<bool>("message");
    QTest::newRow("fewer records than categories")
        << QByteArray("All Search Terms\r\nTop Search Terms\r\na\r\nb\r\nc\r\n")
        << QByteArray("a^x^t^http://t^\r\n") << 5 << false;
    QTest::newRow("more records than categories")
        << QByteArray("All Search Terms\r\nTop Search Terms\r\na\r\n")
        << QByteArray("a^x^\r\nb^y^\r\nc^z^\r\n") << 3 << false;
    QTest::newRow("lines without ^") << QByteArray("All Search Terms\r\nTop Search Terms\r\na\r\n")
                                     << QByteArray("just text\r\n") << 3 << false;
    // The category bytes jump from depth 0 to three tabs, so the tree fails to load and a message
    // is shown.
    QTest::newRow("binary garbage") << QByteArray("\x01\x02\xff\r\n\t\t\t\x00", 10)
                                    << QByteArray("\xff\xfe\x00\x01^\x80", 6) << 0 << true;
    QTest::newRow("zero bytes") << QByteArray("") << QByteArray("") << 0 << false;
    // A record file with no category file also gives a message and an empty tree.
    QTest::newRow("record file without category file")
        << QByteArray() << QByteArray("a^x^\r\n") << 0 << true;
}

void TestToolPages::listPagesSurviveMalformedFiles() {
    QFETCH(QByteArray, categories);
    QFETCH(QByteArray, records);
    QFETCH(int, nodes);
    QFETCH(bool, message);
    // isNull, not isEmpty, tells the "zero bytes" row from the row with no category file.
    if (!categories.isNull())
        writeFile(values_.DataDir + "ebaycom_pscats.qdf", categories);
    writeFile(values_.DataDir + "ebaycom_psdata.qdf", records);
    PopularSearchesPage page(values_, abort_, dialogs_, *fetcher_);
    page.LoadStoredData();
    QCOMPARE(page.TreeView->nodes().size(), nodes);
    QCOMPARE(!dialogs_.messages.isEmpty(), message);
    // Clicks run from -1 to two past the last node, so clicks on missing nodes and missing records
    // are included.
    for (int node = -1; node <= nodes + 2; ++node)
        page.TreeViewClick(node);
    // Whatever the files held, the page must still accept a new run.
    QVERIFY(page.GetDataBtn->isEnabled());
}

void TestToolPages::bestSellersRunLayoutsAndSorting() {
    writeFile(values_.AppDir + "catanalysisdata.txt", ListToolCategories);
    AddAntiquesPages(server_);
    server_.clearRequests();
    // The listing reader passed in is the one used to turn result pages into product rows.
    BestsellersPage page(values_, abort_, dialogs_, *fetcher_, ReadListingCards);
    QCOMPARE(page.SiteCB->count(), AllSites().size());
    // The category box lists the list file's two top categories and starts on the first, Antiques.
    QCOMPARE(page.CategoryCB->count(), 2);
    QCOMPARE(page.CategoryCB->currentText(), QString("Antiques"));
    QCOMPARE(page.PagesSE->value(), DefaultBestsellerPages);
    page.GetDataBtn->click();
    QVERIFY(dialogs_.messages.isEmpty());
    // At the default page count, the run asks for the four routed pages and nothing more.
    QCOMPARE(server_.requests().size(), 4);
    QCOMPARE(NodeTexts(page.TreeView), QStringList({"All Best Sellers", "Antiques"}));
    QCOMPARE(page.status()->text(BestsellersPanelPhase), QString("Done"));
    page.TreeViewClick(0);
    // The "All Best Sellers" node shows one column more than a category node.
    QCOMPARE(page.grid()->cols(), 5);
    // Three products plus the header row make 4 rows.
    QCOMPARE(page.grid()->rows(), 4);
    QCOMPARE(page.status()->text(BestsellersPanelCategory), QString("All Best Sellers"));
    QVERIFY(page.status()->text(BestsellersPanelPhase).startsWith("Last updated: "));
    QCOMPARE(page.status()->text(BestsellersPanelCount), QString("Products: 3"));
    page.TreeViewClick(1);
    QCOMPARE(page.grid()->row(0), QStringList({"Sold", "Watchers", "Price", "Title"}));
    QCOMPARE(page.grid()->column(0).mid(1), QStringList({"1234", "340", "12"}));
    // "Sold" and "Watchers" sort by number, "-" first.
    page.grid()->sort(0, Qt::AscendingOrder);
    // Sorted as text, the column would read 12, 1234, 340; sorted by number it reads 12, 340,
    // 1234.
    QCOMPARE(page.grid()->column(0).mid(1), QStringList({"12", "340", "1234"}));
    page.grid()->sort(1, Qt::AscendingOrder);
    QCOMPARE(page.grid()->column(1).mid(1), QStringList({"-", "1", "56"}));
    page.grid()->sort(3, Qt::AscendingOrder);
    // Sorting by title puts a "Brass" product in the first data row.
    QVERIFY(page.grid()->cell(3, 1).contains("Brass"));
    // The other site has no files and no categories in the list: empty.
    page.SiteCB->setCurrentText(SiteUK);
    QVERIFY(page.TreeView->isEmpty());
    // The UK site has no lines in the list file, so the category box is empty.
    QCOMPARE(page.CategoryCB->count(), 0);
    page.TreeViewClick(0);
    // Even on an empty site, the grid keeps the four category-node columns.
    QCOMPARE(page.grid()->cols(), 4);
    QVERIFY(!page.grid()->hasData());
    // A run without a category says so and asks nothing.
    server_.clearRequests();
    page.GetDataBtn->click();
    QCOMPARE(dialogs_.texts(), QStringList{NoBestsellerCategoryText});
    // With no category, the run stops before any request.
    QVERIFY(server_.requests().isEmpty());
    // Back on ebay.com: a keyword and two pages.
    page.SiteCB->setCurrentText(SiteUS);
    page.KeywordEdit->setText("tea pot");
    page.PagesSE->setValue(2);
    server_.clearRequests();
    // A prefix route matches every page of the keyword search, so both pages get the same fixture.
    FixtureRoute teapots =
        FileRoute("http://www.ebay.com/sch/i.html?_nkw=tea%20pot&", "bs_scard_en.html");
    teapots.match = FixtureRoute::Match::Prefix;
    server_.addRoute(teapots);
    page.GetDataBtn->click();
    QCOMPARE(page.status()->text(BestsellersPanelPhase), QString("Done"));
    // A keyword run's node is named by the category and the keyword.
    QCOMPARE(NodeTexts(page.TreeView), QStringList({"All Best Sellers", "Antiques: tea pot"}));
    const QList<FixtureRequest> requests = server_.requests();
    QCOMPARE(requests.size(), 2);
    // The keyword comes before the category number in the address.
    QVERIFY2(requests.first().address.contains("_nkw=tea%20pot&_sacat=20081"),
             qPrintable(requests.first().address));
}

// Abort in the middle: the stored tree stays byte for byte, the view shows
// the counts read, marked as not saved; the site box is locked meanwhile.
void TestToolPages::categoryAnalysisAbortShowsUnsavedCountsWithSiteLocked() {
    // Art counts 23 with Paint 11 and Print 12; Books counts 43 with Fiction 21 and Poems 22. Each
    // subcategory page counts its own number.
    server_.addRoute(
        FixtureRoute::exact(SubAddress(1), CategoryPage("23", {{11, "Paint"}, {12, "Print"}})));
    server_.addRoute(
        FixtureRoute::exact(SubAddress(2), CategoryPage("43", {{21, "Fiction"}, {22, "Poems"}})));
    for (int n : {11, 12, 21, 22})
        server_.addRoute(FixtureRoute::exact(SubAddress(n), CountPage(n)));
    writeFile(values_.AppDir + "catanalysisdata.txt",
              "ebay.com|Art|1{Paint|11|" + SubAddress(11).toUtf8() + "^Print|12|" +
                  SubAddress(12).toUtf8() + "^}\r\nebay.com|Books|2{Fiction|21|" +
                  SubAddress(21).toUtf8() + "^Poems|22|" + SubAddress(22).toUtf8() + "^}\r\n");
    const QString stored = values_.DataDir + "ebaycom_cats.qdf";
    // The stored tree's root total differs from anything the run can produce, so any rewrite of
    // the file would show.
    const QByteArray before = TreeFileBytes({{0, CatRootText(1044)}, {1, "1: Old"}});
    writeFile(stored, before);
    CategoryAnalysisPage page(values_, abort_, dialogs_, *fetcher_);
    page.setDownloadsInFlight(1);
    page.LoadSiteTree();
    bool siteLocked = false;
    // The hook runs while the click is still in progress: when Fiction's page is asked for, it
    // records whether the controls are locked and presses Abort.
    connect(&server_, &FixtureServer::requestReceived, this, [&](const FixtureRequest &request) {
        if (request.address != SubAddress(21))
            return;
        siteLocked = !page.CatAnEbaySiteCB->isEnabled() && !page.CatAnSaveBtn->isEnabled() &&
                     !page.CatAnKeywordEdit->isEnabled() && !page.CatAnDepthSE->isEnabled() &&
                     !page.CatAnSoldCB->isEnabled();
        page.CatAnAbortBtn->click();
    });
    page.CatAnGetBtn->click();
    // Disconnecting keeps the hook, which refers to this test's locals, from running after the
    // test ends.
    disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);

    QVERIFY(siteLocked);
    // After the run stops, the site box is enabled again.
    QVERIFY(page.CatAnEbaySiteCB->isEnabled());
    QFile file(stored);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    // The view shows what was read before Abort: the root total is 23 + 43 = 66, Art has both its
    // subcategories, and Books has none.
    QCOMPARE(NodeTexts(page.catView),
             QStringList({CatRootText(66), CatTopText(1, "Art", "1", "23"),
                          CatSubText(1, "Paint", "11", "11"), CatSubText(2, "Print", "12", "12"),
                          CatTopText(2, "Books", "2", "43")}));
    // There are six categories in all (two top and four subcategories), and four were read: Art,
    // Books, Paint and Print.
    QCOMPARE(page.CatAnSB->text(CatAnPanelPhase),
             QString("Stopped: 4 of 6 categories read; stored data unchanged"));
    QCOMPARE(page.CatAnSB->text(CatAnPanelProgress), QString("Stopped"));
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestToolPages::failedListRunKeepsShowingStoredData_data() {
    QTest::addColumn<bool>("bestSellers");
    QTest::newRow("popular searches") << false;
    QTest::newRow("best sellers") << true;
}

// eBay answers 404: one message, the stored tree and records still shown,
// the files untouched, the status saying what happened.
void TestToolPages::failedListRunKeepsShowingStoredData() {
    QFETCH(bool, bestSellers);
    writeFile(values_.AppDir + "catanalysisdata.txt", ListToolCategories);
    // The two list tools keep their files under different prefixes.
    const QString prefix = values_.DataDir + (bestSellers ? "ebaycom_bs" : "ebaycom_ps");
    // One stored record is written with its tree, so the page has stored data to keep showing.
    QVERIFY(WriteListToolFiles(prefix + "cats.qdf", prefix + "data.qdf",
                               bestSellers ? BestsellersHeaders : PopSearchesHeaders,
                               {"old^http://www.ebay.com/x^-^-^-^-^p^T^"})
                .isEmpty());
    // Every request of the chosen tool gets a 404 answer.
    FixtureRoute missing = FixtureRoute::prefix(bestSellers ? "http://www.ebay.com/sch/"
                                                            : SuggestServiceAddress + "?kwd=");
    missing.status = 404;
    server_.addRoute(missing);
    // Both pages are driven through the shared ListToolPage base.
    std::unique_ptr<ListToolPage> page;
    if (bestSellers)
        page = std::make_unique<BestsellersPage>(values_, abort_, dialogs_, *fetcher_,
                                                 ReadListingCards);
    else
        page = std::make_unique<PopularSearchesPage>(values_, abort_, dialogs_, *fetcher_);
    page->LoadStoredData();
    const QStringList shown = NodeTexts(page->TreeView);
    // The stored record's node is the tree's last node.
    QCOMPARE(shown.last(), QString("old"));
    bool siteLocked = false;
    // Each request checks that the site box is locked while the run is going.
    connect(&server_, &FixtureServer::requestReceived, this,
            [&](const FixtureRequest &) { siteLocked = !page->SiteCB->isEnabled(); });
    page->GetDataBtn->click();
    disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);

    QVERIFY(siteLocked);
    const QString host = bestSellers ? "www.ebay.com" : "autosug.ebay.com";
    // A 404 gives exactly one message, naming the host that answered.
    QCOMPARE(dialogs_.texts(), QStringList({"eBay answered 404 Not Found for " + host + "."}));
    // The tree and the records are the same as before the failed run.
    QCOMPARE(NodeTexts(page->TreeView), shown);
    QCOMPARE(page->records(), QStringList({"old^http://www.ebay.com/x^-^-^-^-^p^T^"}));
    QCOMPARE(page->status()->text(bestSellers ? int(BestsellersPanelPhase) : PopSearchesPanelPhase),
             QString("Failed: error from eBay; stored data unchanged"));
    // The stored record still fills the grid after the failure.
    page->TreeViewClick(shown.size() - 1);
    QVERIFY(page->grid()->hasData());
    QVERIFY(page->SiteCB->isEnabled());
}

void TestToolPages::treeAndClearLeaveAnotherRunsAbort_data() {
    QTest::addColumn<bool>("clickTree");
    QTest::addColumn<bool>("clickClear");
    QTest::addColumn<bool>("clickBuyerClear");
    QTest::newRow("tree clicked") << true << false << false;
    QTest::newRow("Clear clicked") << false << true << false;
    QTest::newRow("tree and Clear clicked") << true << true << false;
    QTest::newRow("Buyer Searches' Clear clicked") << false << false << true;
}

// The pages share one abort flag. While the popular searches collection
// runs, Abort is pressed and then the best sellers page's tree or Clear is
// clicked: the collection still stops, with the stored files untouched.
void TestToolPages::treeAndClearLeaveAnotherRunsAbort() {
    QFETCH(bool, clickTree);
    QFETCH(bool, clickClear);
    QFETCH(bool, clickBuyerClear);
    // Both list tools get stored files. The best sellers page has a tree to click, and the popular
    // searches record file is compared byte for byte after the run.
    const QString bestsellers = values_.DataDir + "ebaycom_bs";
    QVERIFY(WriteListToolFiles(bestsellers + "cats.qdf", bestsellers + "data.qdf",
                               BestsellersHeaders, {"old^http://www.ebay.com/x^-^-^-^-^p^T^"})
                .isEmpty());
    const QString popular = values_.DataDir + "ebaycom_ps";
    QVERIFY(WriteListToolFiles(popular + "cats.qdf", popular + "data.qdf", PopSearchesHeaders,
                               {"old^http://www.ebay.com/sch/1^term^x^"})
                .isEmpty());
    QFile storedData(popular + "data.qdf");
    QVERIFY(storedData.open(QIODevice::ReadOnly));
    const QByteArray storedBefore = storedData.readAll();
    storedData.close();
    writeFile(values_.AppDir + "catanalysisdata.txt", ListToolCategories);
    AddSuggestionRoutes(server_);

    BestsellersPage other(values_, abort_, dialogs_, *fetcher_, ReadListingCards);
    other.resize(800, 500);
    other.show();
    other.LoadStoredData();
    QVERIFY(!other.TreeView->isEmpty());
    // The buyer searches page shares the abort flag, so its Clear button is covered too.
    BuyerSearchesPage buyer(abort_, dialogs_, *fetcher_, {});
    PopularSearchesPage running(values_, abort_, dialogs_, *fetcher_);
    running.setDownloadsInFlight(1);
    running.show();
    // Waiting for exposure gives visualItemRect a real, on-screen rectangle to click.
    QVERIFY(QTest::qWaitForWindowExposed(&other));

    bool pressed = false;
    qsizetype requestsWhenPressed = 0;
    connect(&server_, &FixtureServer::requestReceived, this, [&](const FixtureRequest &request) {
        // The `pressed` flag makes the hook act only once, even if more matching requests arrive.
        if (pressed || !request.address.contains("kwd=Antiques%20b&"))
            return;
        pressed = true;
        // The request count at the moment Abort is pressed is the baseline. The run must add no
        // request after it.
        requestsWhenPressed = server_.requests().size();
        running.AbortBtn->click();
        if (clickTree) {
            // Item 0 is the best sellers page's root node.
            const QRect node = other.TreeView->visualItemRect(other.TreeView->itemAtIndex(0));
            QTest::mouseClick(other.TreeView->viewport(), Qt::LeftButton, {}, node.center());
        }
        if (clickClear)
            other.ClearBtn->click();
        if (clickBuyerClear)
            buyer.SuggestClearBtn->click();
    });
    running.GetDataBtn->click();
    disconnect(&server_, &FixtureServer::requestReceived, this, nullptr);

    QVERIFY(pressed);
    // The click reached the other page.
    if (clickClear)
        QVERIFY(other.TreeView->isEmpty());
    else if (clickTree)
        QVERIFY(other.grid()->hasData());
    // The run reports an abort, not a failure, even though the other page was used after Abort was
    // pressed.
    QCOMPARE(running.status()->text(PopSearchesPanelPhase),
             QString("Stopped; stored data unchanged"));
    // Nothing is asked for after Abort.
    QCOMPARE(server_.requests().size(), requestsWhenPressed);
    // The popular searches record file must still hold the bytes it had before the run.
    QVERIFY(storedData.open(QIODevice::ReadOnly));
    QCOMPARE(storedData.readAll(), storedBefore);
    QVERIFY(dialogs_.messages.isEmpty());
}

// The pages are widgets, so the test needs a full GUI application.
QTEST_MAIN(TestToolPages)
#include "test_tool_pages.moc"
