/*
 * Builds the "Hit Counts" page and connects its "Get Hits" button to RunHitCount. Its data comes
 * from the hot items table, fetcher, dialogs and abort flag handed over by setSources. That call
 * has to come first: the click returns early only when no fetcher is set, and it dereferences the
 * other pointers as they are. Each change to the table repaints panel 0 with its row count, except
 * while the running flag set by the run's busy callback is on. Column widths copy the hot items
 * table's view whenever the table holds the columns HitCaptions gives.
 */
#include "analysis/hit_counts_page.h"

#include "analysis/hit_counter.h"
#include "base/busy_state.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "tables/column_widths.h"
#include "tables/grid.h"
#include "tables/grid_view.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableView>

#include <exception>

namespace {
const QString HitCountRunText = QStringLiteral("the hit count");
} // namespace

HitCountsPage::HitCountsPage(QWidget *parent)
    : DataPage({"HitGrid", "HitStatusBar", "HitProgress", {200, 250}}, parent) {
    setObjectName("HitCountsPage");
    HitGrid = grid();
    HitStatusBar = status();
    hitGridView = gridView();

    HitLoadBtn = addButton("HitLoadBtn", "Open", "Open a saved table");
    GetHitsBtn = addButton("GetHitsBtn", "Get H&its", "Extract hit counts from hot items");
    HitSaveBtn = addButton("HitSaveBtn", "Save", "Save the table");
    HitAbortBtn = addAbortButton("HitAbortBtn", "Abort search");
    HitFindBtn = addButton("HitFindBtn", "Find", "Find text in the table");
    HitDelRowBtn = addButton("HitDelRowBtn", "Row(s)", "Delete the selected rows");
    HitClearBtn = addButton("HitClearBtn", "Clear", "Clear the table");

    // Rows sort by the same keys a hot items table uses, since the columns after the counts are
    // the hot items table's own.
    HitGrid->setSortKeyMaker(HotGridSortKeys(*HitGrid));
    setColumnWidthRule([this](int width) { return columnWidths(width); });

    connect(GetHitsBtn, &QPushButton::clicked, this, &HitCountsPage::HitCountBtnClick);
    // A reset table lays out its columns again.
    connect(HitGrid, &Grid::modelReset, this, qOverload<>(&DataPage::applyColumnWidths));
    // Each reset, insert, removal or cell change calls the member HitGridDrawCell, which does
    // nothing during a run.
    connect(HitGrid, &Grid::modelReset, this, &HitCountsPage::HitGridDrawCell);
    connect(HitGrid, &Grid::rowsInserted, this, &HitCountsPage::HitGridDrawCell);
    connect(HitGrid, &Grid::rowsRemoved, this, &HitCountsPage::HitGridDrawCell);
    connect(HitGrid, &Grid::dataChanged, this, &HitCountsPage::HitGridDrawCell);
}

void HitCountsPage::setSources(Grid *hotGrid, const GridView *hotGridView, PageFetcher *fetcher,
                               Dialogs *dialogs, AbortFlag *abortFlag) {
    hotGrid_ = hotGrid;
    hotGridView_ = hotGridView;
    fetcher_ = fetcher;
    dialogs_ = dialogs;
    abortFlag_ = abortFlag;
}

// The counts column 60 pixels wide, the hot items table's columns as wide as
// they are there, and the counts the item pages add at least 60 pixels wide,
// wide enough for their captions.
QList<int> HitCountsPage::columnWidths(int tableWidth) const {
    // Row 0 of the hot items table holds its captions. When the column count differs from what
    // those captions give, the widths fall back to an even spread. Example: ten hot columns that
    // already include Sold and Watchers give 12 columns, namely Hits, the ten, and Views.
    if (hotGrid_ == nullptr || HitGrid->cols() != HitCaptions(hotGrid_->row(0)).size())
        return ColumnWidths(tableWidth, HitGrid->cols());
    QList<int> widths = {HitsColumnWidth};
    const QHeaderView *header = hotGridView_->table()->horizontalHeader();
    for (int c = 0; c < hotGrid_->cols(); ++c)
        widths.append(header->sectionSize(c));
    const QHeaderView *ownHeader = hitGridView->table()->horizontalHeader();
    // Padding around a caption: twice the style's header margin plus 8 pixels.
    const int margins =
        2 * ownHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, ownHeader) + 8;
    // Only the columns the item pages add are left. In the 12-column example the list holds 11
    // widths here, and one more is added for "Views (24 h)".
    while (widths.size() < HitGrid->cols()) {
        const QString caption = HitGrid->cell(int(widths.size()), 0);
        widths.append(
            qMax(HitsColumnWidth, ownHeader->fontMetrics().horizontalAdvance(caption) + margins));
    }
    return widths;
}

void HitCountsPage::HitGridDrawCell() {
    // During a run panel 0 shows the progress.
    if (!running_)
        ::HitGridDrawCell(*HitGrid, *HitStatusBar);
}

void HitCountsPage::HitCountBtnClick() {
    // Another run in progress, or a page never given a fetcher, starts nothing.
    if (fetcher_ == nullptr || RefuseWhileBusy(busy_, *dialogs_))
        return;
    HitCountContext ctx{*fetcher_,
                        *dialogs_,
                        *abortFlag_,
                        *HitStatusBar,
                        [this](bool busy) {
                            // While this is true, panel 0 shows progress rather than the row
                            // count. runStarting is emitted only on entering the busy state, not
                            // on leaving it.
                            running_ = busy;
                            SetRunBusy(busy_, this, HitCountRunText, busy);
                            if (busy)
                                emit runStarting();
                        },
                        downloadsInFlight_};
    try {
        // The outcome is not used here.
        RunHitCount(*hotGrid_, *HitGrid, ctx);
    } catch (const std::exception &error) {
        // The run has left its busy state; the program goes on.
        dialogs_->ShowError(QString::fromLocal8Bit(error.what()));
    }
}

void HitCountsPage::SetHitGrid() {
    ::SetHitGrid(*HitGrid, *HitStatusBar);
    // The empty table already names the columns a run fills.
    if (hotGrid_ != nullptr) {
        // The hot items table's row 0 gives the captions. Setting the matching column count lets
        // applyColumnWidths copy the hot items table's widths rather than spread them evenly.
        const QStringList captions = HitCaptions(hotGrid_->row(0));
        HitGrid->setCols(int(captions.size()));
        HitGrid->setCaptions(captions);
        applyColumnWidths();
    }
}
