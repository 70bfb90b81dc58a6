#include "search/hot_items_page.h"

#include "base/abort_flag.h"
#include "base/busy_state.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/search_address.h"
#include "search/search_run.h"
#include "tables/column_widths.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "web/page_fetcher.h"
#include "web/text_helpers.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

HotItemsPage::HotItemsPage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                           SignInPrompt &signIn, const SharedValues &values, QWidget *parent)
    : DataPage({"HotGrid", "HotStatusBar", "HotProgressBar", {105, 165, 175, 82}}, parent) {
    setObjectName("HotItemsDataPage");
    HotGrid = grid();
    HotGrid->setSortKeyMaker(HotGridSortKeys(*HotGrid));
    UndoGrid = new Grid(this);
    UndoGrid->setObjectName("UndoGrid");
    FilterGrid = new Grid(this);
    FilterGrid->setObjectName("FilterGrid");
    HotStatusBar = status();
    hotGridView = gridView();
    search_.reset(new SearchContext{fetcher, dialogs, abortFlag, *HotStatusBar,
                                    values.SupportAddress, signIn, values.DataDir});

    // Two groups: "Controls" (open, abort, save) and "Editing".
    HotLoadBtn = addButton("HotLoadBtn", "Open", "Open a saved table");
    HotAbortBtn = addAbortButton("HotAbortBtn", "Abort search");
    HotSaveBtn = addButton("HotSaveBtn", "Save", "Save the table");
    addButtonGap();
    HotFilterBtn = addButton("HotFilterBtn", "&Filter", "Filter results");
    HotFilterBtn->setCheckable(true);
    HotSummaryBtn = addButton("HotSummaryBtn", "Summar&y", "Sell-through and prices of the table");
    HotFindBtn = addButton("HotFindBtn", "Find", "Find text in the table");
    HotDelRowBtn = addButton("HotDelRowBtn", "Row(s)", "Delete the selected rows");
    HotClearBtn = addButton("HotClearBtn", "Clear", "Clear the table");
    // Every column shows its texts whole; short of room the table scrolls
    // sideways rather than cut a price or a shipping text.
    setColumnWidthRule(
        [this](int width) { return FitColumnWidths(width, neededWidths(), ColTitle); });

    hotGridView->table()->viewport()->installEventFilter(this);

    connect(HotAbortBtn, &QPushButton::clicked, this, &HotItemsPage::AbortBtnClick);
    connect(HotFilterBtn, &QPushButton::toggled, this, [this](bool on) {
        if (filterPanel_ != nullptr)
            filterPanel_->setVisible(on);
    });
    connect(HotGrid, &Grid::dataChanged, this, &HotItemsPage::HotGridDrawCell);
    connect(HotGrid, &Grid::rowsInserted, this, &HotItemsPage::HotGridDrawCell);
    connect(HotGrid, &Grid::rowsRemoved, this, &HotItemsPage::HotGridDrawCell);
    connect(HotGrid, &Grid::modelReset, this, &HotItemsPage::HotGridDrawCell);
}

// Every column but the title as wide as its caption and its cells need (and,
// while the table is empty, typical texts); the title takes the rest. Columns
// after the seven of every table (counts a layout adds) fit their numbers.
QList<int> HotItemsPage::neededWidths() const {
    static const QList<QStringList> samples = {{"9999"},
                                               {"888888888888"},
                                               {"$1,234.56"},
                                               {"Buy It Now", "$1,234.56"},
                                               {"+$14.95 shipping", "Free shipping"},
                                               {"12/31/2016 10:22:10 PM", "Dec-31 22-22"},
                                               {},
                                               {"99999"},
                                               {"9999"}};
    const bool empty = !HotGrid->hasData();
    QList<int> widths;
    for (int column = 0; column < HotGrid->cols(); ++column)
        widths.append(column == ColTitle
                          ? qMax(ReadableTitleWidth, neededWidth(column, {}, 0))
                          : neededWidth(column, empty ? samples.value(column) : QStringList()));
    return widths;
}

int HotItemsPage::titleWidth() const {
    if (HotGrid->cols() <= ColTitle)
        return 0;
    const QTableView *table = hotGridView->table();
    const int left = table->columnViewportPosition(ColTitle);
    const int right = qMin(left + table->columnWidth(ColTitle), table->viewport()->width());
    return qMax(0, right - qMax(0, left));
}

// A new width of the cell area goes to the title, wherever it stands (count
// columns may follow it); once per burst of resizes. The cell area narrows
// also without the page: the vertical scroll bar comes once the rows fill it,
// after the widths were fitted, and would cut the last column.
bool HotItemsPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == hotGridView->table()->viewport() && event->type() == QEvent::Resize &&
        !refitQueued_) {
        refitQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refitQueued_ = false;
            applyColumnWidths();
        });
    }
    return DataPage::eventFilter(watched, event);
}

void HotItemsPage::SetHotGrid(ListingKind kind) {
    ::SetHotGrid(*HotGrid, *HotStatusBar, kind);
    applyColumnWidths();
}

void HotItemsPage::setFilterPanel(QWidget *panel) {
    filterPanel_ = panel;
    insertAboveGrid(panel);
    panel->setVisible(HotFilterBtn->isChecked());
}

HotItemsPage::~HotItemsPage() = default;

void HotItemsPage::AbortBtnClick() {
    search_->abortFlag.requestStop();
    // Acknowledged at once; the run ends at its next check, "Done" follows.
    if (HotAbortBtn->isEnabled())
        HotStatusBar->setText(HotPanelPage, AbortingText);
}

void HotItemsPage::HotGridDrawCell() {
    ::HotGridDrawCell(*HotGrid, *HotStatusBar);
}

void HotItemsPage::prepareSearch() {
    emit searchStarting();
    showFromStart();
    BeginSearch(*search_);
    PumpEvents();
}

// A new table starts at its first column, in the order it comes in: no sort
// mark of the last table's order is left on a column.
void HotItemsPage::showFromStart() {
    QTableView *table = hotGridView->table();
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->horizontalScrollBar()->setValue(0);
}

SearchOutcome HotItemsPage::runSearch(const SearchPlan &plan) {
    lastPlan_ = std::make_unique<SearchPlan>(plan);
    SearchOutcome outcome = SearchOutcome::ConnectionFailed;
    try {
        outcome = lastOutcome_ = RunSearch(*HotGrid, plan, *search_);
    } catch (const std::exception &error) {
        outcome = lastOutcome_ = SearchOutcome::PageUnreadable;
        // The buttons must never stay disabled; the error is shown, the program goes on.
        search_->status.hideProgress();
        search_->dialogs.ShowError(QString::fromLocal8Bit(error.what()));
    }
    // The columns fit what the search found.
    applyColumnWidths();
    emit searchFinished();
    return outcome;
}

bool HotItemsPage::mayDiscardRows() {
    return !HotGrid->hasData() || HotGrid->version() == savedVersion_ ||
           search_->dialogs.AskYesNo(DiscardDataQuestion(HotItemsTableName));
}

SearchOutcome HotItemsPage::repeatLastSearch() {
    if (!lastPlan_ || RefuseWhileBusy(busy_, search_->dialogs))
        return SearchOutcome::BadInput;
    if (!mayDiscardRows())
        return SearchOutcome::BadInput;
    const SearchPlan plan = *lastPlan_;
    const BusyRun run(busy_, this, HotSearchRunText, search_->dialogs);
    if (!run.started())
        return SearchOutcome::BadInput;
    prepareSearch();
    return runSearch(plan);
}
