/*
 * Lets the user collect the category item counts of one site, browse them as a tree, chart the
 * children of a clicked node and save the tree. A Get Data click clears the view, disables the
 * controls and calls RunCategoryAnalysis with the site, the category list file and the keyword,
 * depth and sold options. When the call returns, the page shows the saved tree after a finished
 * run, the partly collected nodes after an abort, and the stored tree after any other outcome.
 * Clicking a node turns CategoryStatistics into the chart, and chartNode_ keeps that node so a
 * change of unit can redraw it. Changing the site clears the view and loads that site's own tree
 * file.
 */
#include "tools/category_analysis_page.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "tables/named_controls_view.h"
#include "tables/site_box_view.h"
#include "tables/status_bar_view.h"
#include "tools/category_analysis_table.h"
#include "tools/category_chart_view.h"
#include "tools/tool_tree_view.h"
#include "web/site_pages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString SaveHint = QStringLiteral("Save category data to file");
const QString NoDataToSave = QStringLiteral(
    "There is no data to save, please click the \"Get Data\" button in the \"Controls\" menu bar.");

// The tree file keeps the tree to be opened again; CSV holds its values for a
// spreadsheet.
QString DefaultSaveFileChooser(QWidget *parent, const QString &folder) {
    const QString treeFiles = QStringLiteral("QLR Category Data files (*.qcf)");
    const QString csvFiles = QStringLiteral("CSV files (*.csv)");
    QString chosenFilter;
    QString path = QFileDialog::getSaveFileName(
        parent, QStringLiteral("Save file..."), folder + QStringLiteral("untitled.qcf"),
        treeFiles + QStringLiteral(";;") + csvFiles, &chosenFilter);
    // Only a name without any suffix gets one, and the filter picked decides which: "report" saved
    // under the CSV filter becomes "report.csv", and under the other filter "report.qcf". A name
    // that already has a suffix keeps it.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += chosenFilter == csvFiles ? QStringLiteral(".csv") : QStringLiteral(".qcf");
    return path;
}
} // namespace

CategoryAnalysisPage::CategoryAnalysisPage(SharedValues &values, AbortFlag &abortFlag,
                                           Dialogs &dialogs, PageFetcher &fetcher, QWidget *parent)
    : QWidget(parent), values_(values), abortFlag_(abortFlag), dialogs_(dialogs),
      fetcher_(fetcher) {
    setObjectName(QStringLiteral("CategoryAnalysisPage"));
    // CatAnSaveBtnClick asks this callable for the path; by default it opens the save dialog in
    // the folder it is given.
    chooseSaveFile_ = [this](const QString &folder) {
        return DefaultSaveFileChooser(this, folder);
    };
    // The panels are indexed by CatAnPanel: LoadSiteTree writes the total into the time panel and
    // the date of the last update into the phase panel.
    CatAnSB = new StatusPanels(CatAnPanelCount, this);
    CatAnSB->setObjectName(QStringLiteral("CatAnSB"));

    auto *row = new QHBoxLayout;
    auto *siteLabel = new QLabel(QStringLiteral("eBay site:"), this);
    CatAnEbaySiteCB = SiteBox(QStringLiteral("CatAnEbaySiteCB"), AllSites(), this);
    CatAnEbaySiteCB->setToolTip(QStringLiteral("Select an ebay site"));
    siteLabel->setBuddy(CatAnEbaySiteCB);
    row->addWidget(siteLabel);
    row->addWidget(CatAnEbaySiteCB);
    CatAnItemCountsRB = new QRadioButton(QStringLiteral("Number of Items"), this);
    CatAnItemCountsRB->setObjectName(QStringLiteral("CatAnItemCountsRB"));
    CatAnItemCountsRB->setChecked(true);
    CatAnPercTotalRB = new QRadioButton(QStringLiteral("Percentage of Total Items"), this);
    CatAnPercTotalRB->setObjectName(QStringLiteral("CatAnPercTotalRB"));
    row->addSpacing(12);
    CatAnGetBtn = PageButton(row, QStringLiteral("CatAnGetBtn"), QStringLiteral("&Get Data"),
                             QStringLiteral("Extract item counts from ebay"), this);
    CatAnAbortBtn = PageButton(row, QStringLiteral("CatAnAbortBtn"), QStringLiteral("Abort"),
                               QStringLiteral("Abort process"), this);
    // CatAnCollapseBtnClick decides what to do from this label, so the starting text "Expand All"
    // makes the first click expand the tree.
    CatAnCollapseBtn =
        PageButton(row, QStringLiteral("CatAnCollapseBtn"), QStringLiteral("Expand All"),
                   QStringLiteral("Expand/Contract all"), this);
    CatAnSaveBtn =
        PageButton(row, QStringLiteral("CatAnSaveBtn"), QStringLiteral("Save"), SaveHint, this);
    CatAnClearBtn = PageButton(row, QStringLiteral("CatAnClearBtn"), QStringLiteral("Clear"),
                               QStringLiteral("Clear all"), this);
    row->addStretch(1);
    // Only setBusy enables it, for the length of a run.
    CatAnAbortBtn->setEnabled(false);
    // The chart's choice on a row of its own: beside the buttons it would be
    // cut at the window's first size.
    auto *chartRow = new QHBoxLayout;
    chartRow->addWidget(CatAnItemCountsRB);
    chartRow->addWidget(CatAnPercTotalRB);
    chartRow->addStretch(1);

    catView = new ToolTreeView(
        {QStringLiteral("Category"), QStringLiteral("Category #"), QStringLiteral("Item Count")},
        this);
    catView->setObjectName(QStringLiteral("catView"));
    catView->setToolTip(
        QStringLiteral("Click a main category to see a plot of the subcategory item counts."));
    catView->fitColumnsToContents();

    body = new QSplitter(Qt::Horizontal, this);
    body->setObjectName(QStringLiteral("CatAnBody"));
    body->addWidget(catView);
    body->addWidget(buildChartSide());
    // The chart side takes any extra width. These starting sizes hold only until fitTreePane sizes
    // the panes to the tree.
    body->setStretchFactor(1, 1);
    body->setSizes({390, 400});
    // Once the user has dragged the divider, fitTreePane no longer touches the sizes.
    connect(body, &QSplitter::splitterMoved, this, [this] { treeWidthChosen_ = true; });
    // Opened nodes may hold longer names: the tree widens for them.
    connect(catView, &QTreeWidget::itemExpanded, this, &CategoryAnalysisPage::fitTreePane);

    // The margins of the other tool pages (the shared data page's).
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row);
    layout->addLayout(buildOptionsRow());
    layout->addLayout(chartRow);
    layout->addWidget(body, 1);
    // The progress view and the status bar both show CatAnSB; the bar's three widths match its
    // three panels.
    auto *progress = new ProgressView(CatAnSB, this);
    progress->setObjectName(QStringLiteral("CatAnProgress"));
    layout->addWidget(progress);
    layout->addWidget(new StatusBarView(CatAnSB, {200, 200, 160}, this));

    // Tab in reading order: the button row, the run's options, the chart's unit, the tree.
    QWidget::setTabOrder(CatAnClearBtn, CatAnKeywordEdit);
    QWidget::setTabOrder(CatAnKeywordEdit, CatAnDepthSE);
    QWidget::setTabOrder(CatAnDepthSE, CatAnSoldCB);
    QWidget::setTabOrder(CatAnSoldCB, CatAnItemCountsRB);
    QWidget::setTabOrder(CatAnItemCountsRB, CatAnPercTotalRB);
    QWidget::setTabOrder(CatAnPercTotalRB, catView);
    connect(CatAnGetBtn, &QPushButton::clicked, this, &CategoryAnalysisPage::CatAnGetBtnClick);
    connect(CatAnAbortBtn, &QPushButton::clicked, this, &CategoryAnalysisPage::ToolsAbort);
    connect(CatAnCollapseBtn, &QPushButton::clicked, this,
            &CategoryAnalysisPage::CatAnCollapseBtnClick);
    connect(CatAnSaveBtn, &QPushButton::clicked, this, &CategoryAnalysisPage::CatAnSaveBtnClick);
    connect(CatAnClearBtn, &QPushButton::clicked, this, &CategoryAnalysisPage::CatAnClearBtnClick);
    connect(CatAnEbaySiteCB, &QComboBox::currentIndexChanged, this,
            &CategoryAnalysisPage::CatAnEbaySiteCBChange);
    connect(catView, &ToolTreeView::nodeClicked, this, &CategoryAnalysisPage::catViewClick);
    // The unit changes the chart shown at once.
    connect(CatAnPercTotalRB, &QRadioButton::toggled, this, [this] { showChart(chartNode_); });
    connect(catView, &ToolTreeView::emptySpaceClicked, this, [this] {
        // Beside the nodes: only an empty tree, or one without a selection, says so.
        if (!catView->currentItem())
            catViewClick(-1);
        else
            showDataDate();
    });
}

void CategoryAnalysisPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    // Once the page has its width.
    QTimer::singleShot(0, this, &CategoryAnalysisPage::fitTreePane);
}

void CategoryAnalysisPage::fitTreePane() {
    const int total = body->width() - body->handleWidth();
    // The user's own width, a hidden page or a width not yet laid out leaves the panes as they
    // are.
    if (treeWidthChosen_ || !body->isVisible() || total <= 0)
        return;
    // The tree gets the width it needs, but at most three fifths of the total: needing 500 of 700
    // pixels gives 420 to the tree (700 * 3 / 5) and 280 to the chart.
    const int tree = qMin(catView->neededWidth(), total * 3 / 5);
    body->setSizes({tree, total - tree});
}

QWidget *CategoryAnalysisPage::buildChartSide() {
    chart = new CategoryChartView(this);
    // The chart view's widgets are copied into page members, so the page can reach them directly.
    CatChartView = chart->CatChartView;
    CatChart = chart->CatChart;
    Series1 = chart->Series1;
    LargestLabel = chart->LargestLabel;
    SmallestLabel = chart->SmallestLabel;
    AverageLabel = chart->AverageLabel;
    return chart;
}

QHBoxLayout *CategoryAnalysisPage::buildOptionsRow() {
    auto *row = new QHBoxLayout;
    auto *keywordLabel = new QLabel(QStringLiteral("&Keyword:"), this);
    CatAnKeywordEdit = new QLineEdit(this);
    CatAnKeywordEdit->setObjectName(QStringLiteral("CatAnKeywordEdit"));
    CatAnKeywordEdit->setToolTip(
        QStringLiteral("Count only the listings of this keyword (empty: all listings)"));
    keywordLabel->setBuddy(CatAnKeywordEdit);
    auto *depthLabel = new QLabel(QStringLiteral("&Depth:"), this);
    CatAnDepthSE = new QSpinBox(this);
    CatAnDepthSE->setObjectName(QStringLiteral("CatAnDepthSE"));
    // Depth runs from 1 (top categories alone) to MaxCategoryDepth and starts at
    // DefaultCategoryDepth.
    CatAnDepthSE->setRange(1, MaxCategoryDepth);
    CatAnDepthSE->setValue(DefaultCategoryDepth);
    CatAnDepthSE->setToolTip(
        QStringLiteral("Levels of categories to count (1: the top categories alone)"));
    depthLabel->setBuddy(CatAnDepthSE);
    CatAnSoldCB = new QCheckBox(QStringLiteral("Count &sold listings"), this);
    CatAnSoldCB->setObjectName(QStringLiteral("CatAnSoldCB"));
    CatAnSoldCB->setToolTip(
        QStringLiteral("Also count sold listings and show their ratio to the listings "
                       "(eBay asks you to sign in for this)"));
    row->addWidget(keywordLabel);
    row->addWidget(CatAnKeywordEdit, 1);
    row->addWidget(depthLabel);
    row->addWidget(CatAnDepthSE);
    row->addWidget(CatAnSoldCB);
    row->addStretch(1);
    return row;
}

CategoryAnalysisOptions CategoryAnalysisPage::options() const {
    CategoryAnalysisOptions options;
    options.keyword = CatAnKeywordEdit->text();
    options.depth = CatAnDepthSE->value();
    options.soldCounts = CatAnSoldCB->isChecked();
    return options;
}

QString CategoryAnalysisPage::treePath() const {
    // Each site has its own tree file, named from the site and the shared file name in the data
    // folder.
    return SiteFileName(CatAnEbaySiteCB->currentText(), values_.DataDir + CatsFileName);
}

bool CategoryAnalysisPage::loadTree(const QString &path) {
    TreeLines nodes;
    const bool loaded = LoadTreeFile(path, nodes);
    // The nodes are shown even when loading fails, and the root (node 0) is charted at once. The
    // result is true only for a file that was read and holds nodes.
    catView->setNodes(nodes);
    catView->expandTopNode();
    showChart(0);
    return loaded && !nodes.isEmpty();
}

void CategoryAnalysisPage::LoadOlderTree() {
    const QString older = values_.DataDir + CatsFileName;
    // A tree file without a site in its name is shown when it exists; the result of loading it is
    // ignored.
    if (QFile::exists(older))
        loadTree(older);
}

void CategoryAnalysisPage::LoadSiteTree() {
    const QString path = treePath();
    if (!QFile::exists(path))
        return;
    // An unreadable or empty file leaves no tree and no status text behind.
    if (!loadTree(path)) {
        CatAnClearBtnClick();
        return;
    }
    // The first node is the root, and its text carries the total; NodeTotal gives 0 when no count
    // can be read from it.
    CatAnSB->setText(CatAnPanelTime, QStringLiteral("Total: ") +
                                         QString::number(NodeTotal(catView->nodes().first().text)));
    CatAnSB->setText(CatAnPanelPhase, LastUpdatedText(path));
}

void CategoryAnalysisPage::setBusy(bool busy) {
    // The site box too: the tree shown and saved belongs to the site of the run.
    for (QWidget *control : std::initializer_list<QWidget *>{
             CatAnGetBtn, CatAnCollapseBtn, CatAnSaveBtn, CatAnClearBtn, CatAnEbaySiteCB,
             CatAnKeywordEdit, CatAnDepthSE, CatAnSoldCB})
        control->setEnabled(!busy);
    CatAnAbortBtn->setEnabled(busy);
}

void CategoryAnalysisPage::CatAnGetBtnClick() {
    // Kept for repeatLastRun, which restores these values and starts the same run again.
    lastSite_ = CatAnEbaySiteCB->currentText();
    lastOptions_ = options();
    // The old tree is cleared first, so nothing from the previous run stays on view while this one
    // runs.
    CatAnClearBtnClick();
    setBusy(true);
    ToolRunContext ctx{fetcher_, dialogs_, abortFlag_, *CatAnSB, downloadsInFlight_};
    const QString path = treePath();
    TreeLines collected;
    // The call returns only when the run has ended; its outcome decides what the tree shows
    // afterwards.
    const CollectionOutcome outcome =
        RunCategoryAnalysis(ctx, CatAnEbaySiteCB->currentText(), values_.categoryListFile(), path,
                            &collected, options());
    switch (outcome) {
    case CollectionOutcome::Done:
        // The tree is shown from the file the run has just written; a file that cannot be read or
        // holds no nodes clears the view instead.
        if (!loadTree(path))
            CatAnClearBtnClick();
        break;
    case CollectionOutcome::Aborted:
        // The counts read so far, as the status says: not saved.
        catView->setNodes(collected);
        catView->expandTopNode();
        break;
    // Every other outcome, a failed run included, lands here.
    default:
        // The stored tree, which the run left as it was.
        if (QFile::exists(path))
            loadTree(path);
        break;
    }
    // Reached after every outcome, so the controls are always released and Abort disabled again.
    setBusy(false);
}

void CategoryAnalysisPage::repeatLastRun() {
    // Until a Get Data click has recorded a site, there is nothing to repeat.
    if (lastSite_.isEmpty())
        return;
    CatAnEbaySiteCB->setCurrentText(lastSite_);
    CatAnKeywordEdit->setText(lastOptions_.keyword);
    CatAnDepthSE->setValue(lastOptions_.depth);
    CatAnSoldCB->setChecked(lastOptions_.soldCounts);
    // click() does nothing while the button is disabled, so no second run can start during a run.
    CatAnGetBtn->click();
}

void CategoryAnalysisPage::ToolsAbort() {
    // Only the shared flag is set; the run sees it through the abort flag passed in its
    // ToolRunContext.
    abortFlag_.requestStop();
}

void CategoryAnalysisPage::CatAnCollapseBtnClick() {
    // The label stands for the tree's state: "Expand All" expands every node and offers "Collapse
    // All", and the other way round.
    if (!CatAnCollapseBtn->text().contains(QStringLiteral("Collapse"))) {
        catView->expandAll();
        CatAnCollapseBtn->setText(QStringLiteral("Collapse All"));
    } else {
        catView->collapseAll();
        CatAnCollapseBtn->setText(QStringLiteral("Expand All"));
    }
}

void CategoryAnalysisPage::CatAnSaveBtnClick() {
    if (catView->isEmpty()) {
        dialogs_.ShowWarning(NoDataToSave);
        return;
    }
    // An empty path means the user cancelled the chooser.
    const QString path = chooseSaveFile_(values_.WorkingDir);
    if (path.isEmpty())
        return;
    // The trailing slash matters: the chooser appends "untitled.qcf" straight onto the folder it
    // gets.
    values_.WorkingDir = QFileInfo(path).absolutePath() + u'/';
    // An empty error text means the save succeeded; anything else is shown to the user.
    const QString error = SaveCategoryTree(path, catView->nodes());
    if (!error.isEmpty())
        dialogs_.ShowError(error);
}

void CategoryAnalysisPage::CatAnClearBtnClick() {
    catView->clearNodes();
    // Without a charted node, a change of unit has nothing to redraw.
    chartNode_ = -1;
    chart->clear();
    CatAnSB->setText(CatAnPanelTime, QString());
    CatAnSB->setText(CatAnPanelPhase, QString());
}

void CategoryAnalysisPage::CatAnEbaySiteCBChange() {
    CatAnClearBtnClick();
    LoadSiteTree();
}

void CategoryAnalysisPage::showDataDate() {
    const QString date = LastUpdatedText(treePath());
    // When the tree file gives no date, the panel keeps its old text.
    if (!date.isEmpty())
        CatAnSB->setText(CatAnPanelPhase, date);
}

void CategoryAnalysisPage::catViewClick(int index) {
    // -1 comes from a click on empty space with no current item, and is also treated as an empty
    // tree.
    if (index < 0 || catView->isEmpty()) {
        dialogs_.ShowWarning(EmptyCategoryTreeText);
        showDataDate();
        return;
    }
    CategoryStats stats;
    // Shown records the node for later redraws; Unchanged (a subcategory) keeps the current chart
    // and chartNode_; Failed shows an error and returns without refreshing the date.
    switch (CategoryStatistics(catView->nodes(), index, CatAnPercTotalRB->isChecked(), stats)) {
    case StatsResult::Shown:
        chartNode_ = index;
        showStats(stats);
        break;
    case StatsResult::Unchanged:
        break;
    case StatsResult::Failed:
        dialogs_.ShowError(StatsErrorText);
        return;
    }
    showDataDate();
}

void CategoryAnalysisPage::showStats(const CategoryStats &stats) {
    chart->showStats(stats, CatAnPercTotalRB->isChecked());
}

// The chart of a node's children without a word to the user: at start-up,
// after a run and when the unit changes.
void CategoryAnalysisPage::showChart(int index) {
    CategoryStats stats;
    // An index outside the tree, such as -1 after Clear, and any result other than Shown leave the
    // current chart as it is and show no message.
    if (index >= 0 && index < catView->nodes().size() &&
        CategoryStatistics(catView->nodes(), index, CatAnPercTotalRB->isChecked(), stats) ==
            StatsResult::Shown) {
        chartNode_ = index;
        showStats(stats);
    }
}

// These three read back what the chart view is showing now.
QList<double> CategoryAnalysisPage::chartValues() const {
    return chart->values();
}

QStringList CategoryAnalysisPage::chartLabels() const {
    return chart->labels();
}

QString CategoryAnalysisPage::chartTitle() const {
    return chart->title();
}
