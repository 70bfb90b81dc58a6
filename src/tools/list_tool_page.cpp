/*
 * A shared page for the list tools, popular searches and best sellers: a site box and button row,
 * with a category tree beside a grid. ListToolKind supplies the object-name prefix, the site list,
 * the tree and record file names, the status panels and the captions, so the two subclasses differ
 * mainly in runCollection, nodeTable and oneCategoryLayout. Get Data resets the grid, locks the
 * page and runs runCollection; only a complete run replaces records_ and reloads the tree.
 * Clicking a tree node builds the grid from records_ through nodeTable. BestsellersPage adds a
 * request row and keeps the last request, so repeatLastRun can replay it through the Get Data
 * button.
 */
#include "tools/list_tool_page.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "tables/column_widths.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/named_controls_view.h"
#include "tables/site_box_view.h"
#include "tables/sort_keys.h"
#include "tools/best_sellers.h"
#include "tools/category_list_file.h"
#include "tools/popular_searches.h"
#include "tools/tool_files.h"
#include "tools/tool_tree_view.h"
#include "web/site_pages.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>

#include <algorithm>

// Object names come from the kind's prefix, "PopSearchesGrid" for one kind and "BestsellersGrid"
// for the other, so the two pages keep distinct names.
ListToolPage::ListToolPage(const ListToolKind &kind, const SharedValues &values,
                           AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                           QWidget *parent)
    : DataPage({kind.prefix + QStringLiteral("Grid"), kind.prefix + QStringLiteral("SB"),
                kind.prefix + QStringLiteral("PB"), kind.panelWidths},
               parent),
      values_(values), kind_(kind), abortFlag_(abortFlag), dialogs_(dialogs), fetcher_(fetcher) {
    const QString &p = kind.prefix;
    auto *siteLabel = new QLabel(QStringLiteral("eBay site:"), this);
    SiteCB = SiteBox(p + QStringLiteral("SiteCB"), kind.sites, this);
    SiteCB->setToolTip(kind.siteHint);
    siteLabel->setBuddy(SiteCB);
    addToButtonRow(siteLabel);
    addToButtonRow(SiteCB);
    GetDataBtn =
        addButton(p + QStringLiteral("GetDataBtn"), QStringLiteral("&Get Data"), kind.getDataHint);
    AbortBtn = addAbortButton(p + QStringLiteral("AbortBtn"), QStringLiteral("Abort process"));
    SaveBtn = addButton(p + QStringLiteral("SaveBtn"), QStringLiteral("Save"), kind.saveHint);
    ClearBtn = addButton(p + QStringLiteral("ClearBtn"), QStringLiteral("Clear"),
                         QStringLiteral("Clear all"));

    TreeView = new ToolTreeView({QStringLiteral("Category")}, this);
    TreeView->setObjectName(p + QStringLiteral("TreeView"));
    TreeView->setMinimumWidth(160);
    addSideWidget(TreeView);
    // Starting sizes only; fitTreeWidth reshapes them each time a tree loads.
    body()->setSizes({220, 560});
    // The tree and the site box, like the request row's controls, are put under lockWhileBusy.
    lockWhileBusy(TreeView);
    lockWhileBusy(SiteCB);

    // Markup-stripped text for the text columns, numbers for the others.
    grid()->setSortKeyMaker(
        CaptionSortKeys(*grid(), {QStringLiteral("Title"), QStringLiteral("Category"),
                                  QStringLiteral("Popular Search Terms")}));
    // Two-word captions in two lines leave the category names their room.
    setWrappedHeaders();
    // The grid's widths are recomputed through fitWidths for whatever width the page gives.
    setColumnWidthRule([this](int width) { return fitWidths(width); });

    connect(GetDataBtn, &QPushButton::clicked, this, &ListToolPage::GetDataBtnClick);
    connect(AbortBtn, &QPushButton::clicked, this, &ListToolPage::ToolsAbort);
    connect(ClearBtn, &QPushButton::clicked, this, &ListToolPage::ClearBtnClick);
    // A new site clears the tree and loads that site's stored files.
    connect(SiteCB, &QComboBox::currentIndexChanged, this, &ListToolPage::SiteCBChange);
    connect(TreeView, &ToolTreeView::nodeClicked, this, &ListToolPage::TreeViewClick);
    // Sorting keeps the rows; a later paint would show the same count.
    connect(grid(), &QAbstractItemModel::modelReset, this, &ListToolPage::showRowCount);
    // Inserted and removed rows refresh the count as well.
    connect(grid(), &QAbstractItemModel::rowsInserted, this, &ListToolPage::showRowCount);
    connect(grid(), &QAbstractItemModel::rowsRemoved, this, &ListToolPage::showRowCount);
}

QString ListToolPage::sitePath(const QString &baseName) const {
    // The file lies in DataDir under baseName, made site-specific by SiteFileName from the site
    // box's current text.
    return SiteFileName(SiteCB->currentText(), values_.DataDir + baseName);
}

void ListToolPage::setTable(const ToolTable &table) {
    status()->clearAll();
    // The grid is reset to as many columns as there are captions before captions and rows are set;
    // a table without rows leaves only the caption row.
    grid()->resetToEmpty(table.captions.size());
    grid()->setCaptions(table.captions);
    if (!table.rows.isEmpty())
        grid()->setDataRows(table.rows);
    // Widths are refitted for the new columns.
    applyColumnWidths();
}

// Every column as wide as its cells, the last one (the title or the search
// term) takes the rest; short of room the others give way down to their
// captions (a cut cell shows its text as a tooltip).
QList<int> ListToolPage::fitWidths(int width) const {
    const int last = grid()->cols() - 1;
    QList<int> needed;
    QList<int> floors;
    for (int column = 0; column <= last; ++column) {
        const int caption = neededWidth(column, {}, 0);
        // The last column's need is its caption width, raised to at least MinimumLastColumnWidth,
        // not its cells' width, so long titles do not crowd the others; FitColumnWidths gives it
        // what remains.
        needed.append(column == last ? qMax(caption, MinimumLastColumnWidth) : neededWidth(column));
        floors.append(caption);
    }
    return FitColumnWidths(width, needed, last, floors);
}

void ListToolPage::SetOneCategoryGrid() {
    setTable(oneCategoryLayout());
}

void ListToolPage::showRowCount() {
    // Row 0 holds the captions: the count is shown only when there is a data row whose second cell
    // is filled, so an empty layout leaves the panel alone. With 26 rows the panel reads "Search
    // Terms: 25".
    if (grid()->rows() > 1 && !grid()->cell(0, 1).isEmpty())
        status()->setText(kind_.countPanel,
                          kind_.countCaption + QString::number(grid()->rows() - 1));
}

void ListToolPage::lock(bool busy) {
    setBusy(busy);
}

void ListToolPage::loadTree() {
    TreeLines nodes;
    QString error;
    // A tree file that fails to load empties the tree rather than leaving the previous site's
    // nodes, and the error is shown.
    const bool loaded = LoadTreeFile(sitePath(kind_.categoryFile), nodes, &error);
    TreeView->setNodes(loaded ? nodes : TreeLines());
    if (!loaded)
        dialogs_.ShowError(error);
    // The tree's width is refitted after every load, successful or not.
    fitTreeWidth();
}

// The tree as wide as its longest category, up to 40 % of the page.
void ListToolPage::fitTreeWidth() {
    QList<int> sizes = body()->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    // Before the splitter is laid out its sizes may be zero, and then nothing is changed.
    if (sizes.size() != 2 || total <= 0)
        return;
    TreeView->resizeColumnToContents(0);
    const int wanted = TreeView->columnWidth(0) + 2 * TreeView->frameWidth() +
                       TreeView->verticalScrollBar()->sizeHint().width();
    // The wanted width is the column plus both frame sides plus a scroll bar. With a total of 1000
    // and a wanted 500 the tree gets 400 (40 %) and the grid 600.
    sizes[0] = std::clamp(wanted, TreeView->minimumWidth(), total * 40 / 100);
    sizes[1] = total - sizes[0];
    body()->setSizes(sizes);
}

bool ListToolPage::loadFiles() {
    const QString recordPath = sitePath(kind_.recordFile);
    // A site without a record file returns quietly, and no tree is loaded.
    if (!QFile::exists(recordPath))
        return false;
    QString error;
    // An unreadable record file shows its error, and the tree is not loaded.
    if (!LoadDataList(recordPath, records_, &error)) {
        dialogs_.ShowError(error);
        return false;
    }
    loadTree();
    return true;
}

void ListToolPage::LoadStoredData() {
    // The date panel is set only when both the records and the tree were loaded.
    if (loadFiles())
        status()->setText(kind_.datePanel,
                          LastUpdatedText(sitePath(kind_.recordFile), kind_.datePrefix));
}

void ListToolPage::GetDataBtnClick() {
    SetOneCategoryGrid();
    lock(true);
    // The run gets the fetcher, dialogs, abort flag, this page's status panels and the number of
    // downloads kept in flight.
    ToolRunContext ctx{fetcher_, dialogs_, abortFlag_, *status(), downloadsInFlight_};
    // The run collects apart: the tree and records shown stay those of the
    // stored files until a complete run has replaced them.
    QStringList collected;
    // Only a Done outcome replaces records_ and the tree; any other outcome leaves the stored data
    // shown.
    if (runCollection(ctx, SiteCB->currentText(), collected) == CollectionOutcome::Done) {
        records_ = collected;
        loadTree();
    }
    // The page is unlocked after the run, whatever its outcome.
    lock(false);
}

void ListToolPage::TreeViewClick(int node) {
    // Only a node of the tree shown leads to the records.
    if (node < 0 || node >= TreeView->nodes().size())
        return;
    // The abort flag is left alone: it belongs to whatever run goes on.
    lock(true);
    ToolTable table;
    QString panelText;
    // With no records, or a node nodeTable cannot build, the grid keeps what it shows.
    if (!records_.isEmpty() && nodeTable(node, table, panelText)) {
        setTable(table);
        showRowCount();
        status()->setText(kind_.nodePanel, panelText);
        const QString date = LastUpdatedText(sitePath(kind_.recordFile), kind_.datePrefix);
        // The date panel is overwritten only when a date text was found.
        if (!date.isEmpty())
            status()->setText(kind_.datePanel, date);
    }
    lock(false);
}

void ListToolPage::SiteCBChange() {
    // The old site's tree and grid go first, so a site without stored files shows neither.
    TreeView->clearNodes();
    SetOneCategoryGrid();
    loadFiles();
}

void ListToolPage::ClearBtnClick() {
    SetOneCategoryGrid();
    // records_ is kept, but with the tree empty no node click reaches it.
    TreeView->clearNodes();
}

void ListToolPage::ToolsAbort() {
    // Only sets the stop request on the shared flag, which the running collection was handed in
    // its context.
    abortFlag_.requestStop();
}

namespace {
ListToolKind PopSearchesKind() {
    ListToolKind kind;
    kind.prefix = QStringLiteral("PopSearches");
    // The widths of the three status panels.
    kind.panelWidths = {200, 200, 220};
    kind.sites = AllSites();
    kind.siteHint = QStringLiteral("Select an ebay site");
    kind.getDataHint = QStringLiteral("Extract popular search terms from ebay");
    kind.saveHint = QStringLiteral("Save search terms to file");
    kind.categoryFile = PopSearchesCatsFileName;
    kind.recordFile = PopSearchesDataFileName;
    kind.headers = PopSearchesHeaders;
    kind.countPanel = PopSearchesPanelCount;
    kind.countCaption = QStringLiteral("Search Terms: ");
    kind.nodePanel = PopSearchesPanelPhase;
    kind.datePanel = PopSearchesPanelDate;
    kind.datePrefix = QStringLiteral("Data last updated: ");
    return kind;
}

ListToolKind BestsellersKind() {
    ListToolKind kind;
    kind.prefix = QStringLiteral("Bestsellers");
    kind.panelWidths = {200, 220, 300};
    kind.sites = BestsellersSites();
    kind.siteHint = QStringLiteral("Select an ebay site");
    kind.getDataHint = QStringLiteral("Extract best-selling products from ebay");
    kind.saveHint = QStringLiteral("Save best sellers to file");
    kind.categoryFile = BestsellersCatsFileName;
    kind.recordFile = BestsellersDataFileName;
    kind.headers = BestsellersHeaders;
    kind.countPanel = BestsellersPanelCount;
    kind.countCaption = QStringLiteral("Products: ");
    kind.nodePanel = BestsellersPanelCategory;
    kind.datePanel = BestsellersPanelPhase;
    kind.datePrefix = BestsellersDatePrefix;
    return kind;
}
} // namespace

PopularSearchesPage::PopularSearchesPage(const SharedValues &values, AbortFlag &abortFlag,
                                         Dialogs &dialogs, PageFetcher &fetcher, QWidget *parent)
    : ListToolPage(PopSearchesKind(), values, abortFlag, dialogs, fetcher, parent) {
    setObjectName(QStringLiteral("PopularSearchesPage"));
    // Fixed row height for the search-term grid.
    gridView()->table()->verticalHeader()->setDefaultSectionSize(18);
    // The grid starts in the one-category layout until data is loaded.
    SetOneCategoryGrid();
}

CollectionOutcome PopularSearchesPage::runCollection(ToolRunContext &ctx, const QString &site,
                                                     QStringList &records) {
    return RunPopularSearches(ctx, site, values_.categoryListFile(), values_.DataDir, records);
}

bool PopularSearchesPage::nodeTable(int node, ToolTable &table, QString &panelText) const {
    return PopSearchesNodeTable(records_, node, table, panelText);
}

ToolTable PopularSearchesPage::oneCategoryLayout() const {
    return PopSearchesLayout(false);
}

BestsellersPage::BestsellersPage(const SharedValues &values, AbortFlag &abortFlag, Dialogs &dialogs,
                                 PageFetcher &fetcher, ListingCardReader readCards, QWidget *parent)
    : ListToolPage(BestsellersKind(), values, abortFlag, dialogs, fetcher, parent),
      readCards_(std::move(readCards)) {
    setObjectName(QStringLiteral("BestsellersPage"));
    // The category, keyword and pages row sits between the button row and the grid.
    insertAboveGrid(requestRow());
    // Tab in reading order: the button row, the request row, then the tree.
    QWidget::setTabOrder(ClearBtn, CategoryCB);
    QWidget::setTabOrder(CategoryCB, KeywordEdit);
    QWidget::setTabOrder(KeywordEdit, PagesSE);
    QWidget::setTabOrder(PagesSE, TreeView);
    SetOneCategoryGrid();
    // Categories for the starting site. The connection below was made after the base class's own,
    // so on a site change SiteCBChange runs first and LoadCategories after it.
    LoadCategories();
    connect(SiteCB, &QComboBox::currentIndexChanged, this, &BestsellersPage::LoadCategories);
}

// The category, the optional keyword and the number of result pages a run reads.
QWidget *BestsellersPage::requestRow() {
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto addLabelled = [&](const QString &caption, QWidget *control) {
        auto *label = new QLabel(caption, row);
        label->setBuddy(control);
        layout->addWidget(label);
        layout->addWidget(control);
        // Each request control is put under lockWhileBusy as well.
        lockWhileBusy(control);
    };
    CategoryCB = NamedList(QStringLiteral("BestsellersCategoryCB"), {}, row);
    CategoryCB->setToolTip(QStringLiteral("The category whose best sellers are read"));
    // The box widens to fit its longest category name.
    CategoryCB->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    addLabelled(QStringLiteral("Category:"), CategoryCB);
    KeywordEdit = new QLineEdit(row);
    KeywordEdit->setObjectName(QStringLiteral("BestsellersKeywordEdit"));
    KeywordEdit->setPlaceholderText(QStringLiteral("optional"));
    KeywordEdit->setToolTip(QStringLiteral("Only listings that match this keyword"));
    addLabelled(QStringLiteral("Keyword:"), KeywordEdit);
    PagesSE = new QSpinBox(row);
    PagesSE->setObjectName(QStringLiteral("BestsellersPagesSE"));
    // At least one result page, at most MaxBestsellerPages.
    PagesSE->setRange(1, MaxBestsellerPages);
    PagesSE->setValue(DefaultBestsellerPages);
    PagesSE->setToolTip(QStringLiteral("How many result pages of the category are read"));
    addLabelled(QStringLiteral("Pages:"), PagesSE);
    layout->addStretch(1);
    return row;
}

void BestsellersPage::LoadCategories() {
    CategoryCB->clear();
    SiteCategoryList list;
    // Without a readable list the box stays empty and a run says so.
    if (!ReadCategoryListFile(values_.categoryListFile(), SiteCB->currentText(), list))
        return;
    for (const CategoryListLine &line : list.lines)
        CategoryCB->addItem(line.name, line.number);
}

CollectionOutcome BestsellersPage::runCollection(ToolRunContext &ctx, const QString &site,
                                                 QStringList &records) {
    // The request is taken from the controls as they stand when the run starts.
    const BestsellersRequest request{site, CategoryCB->currentData().toString(),
                                     CategoryCB->currentText(), KeywordEdit->text(),
                                     PagesSE->value()};
    // The request is remembered before the run, so it can be repeated even if the run did not
    // complete.
    lastRequest_ = request;
    return RunBestsellers(ctx, request, values_.DataDir, records, readCards_);
}

void BestsellersPage::repeatLastRun() {
    if (!lastRequest_)
        return;
    const BestsellersRequest request = *lastRequest_;
    // The site is set first: a change reloads CategoryCB through LoadCategories, so findData
    // searches the site's own list. The same site emits no change and keeps the list.
    SiteCB->setCurrentText(request.site);
    const int category = CategoryCB->findData(request.category);
    // The site's list no longer holds the category: nothing to repeat.
    if (category < 0)
        return;
    CategoryCB->setCurrentIndex(category);
    KeywordEdit->setText(request.keyword);
    PagesSE->setValue(request.pages);
    // The repeat goes through the button, so GetDataBtnClick does the work, and a disabled button
    // ignores click().
    GetDataBtn->click();
}

bool BestsellersPage::nodeTable(int node, ToolTable &table, QString &panelText) const {
    return BestsellersNodeTable(records_, node, table, panelText);
}

ToolTable BestsellersPage::oneCategoryLayout() const {
    return BestsellersLayout(false);
}
