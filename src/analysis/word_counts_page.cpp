#include "analysis/word_counts_page.h"

#include "analysis/hit_counter.h"
#include "analysis/word_analysis.h"
#include "base/busy_state.h"
#include "base/dialogs.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "tables/column_widths.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/named_controls_view.h"

#include <QCheckBox>
#include <QPushButton>

#include <exception>

namespace {
const QString WordCountRunText = QStringLiteral("the word count");
} // namespace

WordCountsPage::WordCountsPage(QWidget *parent)
    : DataPage({"WordGrid", "WordStatusBar", "WordProgress", {200, 250}}, parent) {
    setObjectName("WordCountsPage");
    WordGrid = grid();
    WordStatusBar = status();
    wordGridView = gridView();

    WordLoadBtn = addButton("WordLoadBtn", "Open", "Open a saved table");
    GetWordsBtn = addButton("GetWordsBtn", "Get Wo&rds", "Generate word counts");
    WordSaveBtn = addButton("WordSaveBtn", "Save", "Save the table");
    WordAbortBtn = addAbortButton("WordAbortBtn", "Abort process");
    UseHitDataCB = NamedCheck("UseHitDataCB", "&Use hits data", this, "Use the hit counts");
    addToButtonRow(UseHitDataCB);
    WordFindBtn = addButton("WordFindBtn", "Find", "Find text in the table");
    WordDelRowBtn = addButton("WordDelRowBtn", "Row(s)", "Delete the selected rows");
    WordClearBtn = addButton("WordClearBtn", "Clear", "Clear the table");
    // The last column 30 %, the others equal shares of the rest, but never
    // narrower than their (two-line) captions; the last column gives way first.
    setWrappedHeaders();
    setColumnWidthRule([this](int width) {
        QList<int> needed = ColumnWidths(width, WordGrid->cols());
        for (int column = 0; column < needed.size(); ++column) {
            const int own = neededWidth(column);
            needed[column] = column + 1 < needed.size() ? qMax(needed[column], own) : own;
        }
        return FitColumnWidths(width, needed, needed.size() - 1);
    });

    // Every column sorts by the number it holds; words without one as text.
    WordGrid->setSortKeyMaker(HotGridSortKeys(*WordGrid));

    connect(GetWordsBtn, &QPushButton::clicked, this, &WordCountsPage::WordCountBtnClick);
    connect(WordGrid, &Grid::modelReset, this, qOverload<>(&DataPage::applyColumnWidths));
    connect(WordGrid, &Grid::modelReset, this, &WordCountsPage::WordGridDrawCell);
    connect(WordGrid, &Grid::rowsInserted, this, &WordCountsPage::WordGridDrawCell);
    connect(WordGrid, &Grid::rowsRemoved, this, &WordCountsPage::WordGridDrawCell);
    connect(WordGrid, &Grid::dataChanged, this, &WordCountsPage::WordGridDrawCell);
}

void WordCountsPage::setSources(const Grid *hotGrid, const Grid *hitGrid, Dialogs *dialogs,
                                AbortFlag *abortFlag) {
    hotGrid_ = hotGrid;
    hitGrid_ = hitGrid;
    dialogs_ = dialogs;
    abortFlag_ = abortFlag;
    connect(hitGrid_, &Grid::modelReset, this, &WordCountsPage::followHitsTable);
    connect(hitGrid_, &Grid::rowsInserted, this, &WordCountsPage::followHitsTable);
    connect(hitGrid_, &Grid::rowsRemoved, this, &WordCountsPage::followHitsTable);
    connect(hitGrid_, &Grid::dataChanged, this, &WordCountsPage::followHitsTable);
    followHitsTable();
}

// "Use hits data" is ticked while there are hit counts to use and unticked
// while there are none, so that the first Get Words counts the hot items
// instead of asking for a table nobody has made yet. The user's own choice
// holds until the hits table gains or loses its rows.
void WordCountsPage::followHitsTable() {
    const bool hasHits = hitGrid_->hasData();
    if (hasHits == hadHits_)
        return;
    hadHits_ = hasHits;
    UseHitDataCB->setChecked(hasHits);
}

void WordCountsPage::WordGridDrawCell() {
    ::WordGridDrawCell(*WordGrid, *WordStatusBar);
}

void WordCountsPage::WordCountBtnClick() {
    if (hotGrid_ == nullptr || RefuseWhileBusy(busy_, *dialogs_))
        return;
    const bool hitsMode = UseHitDataCB->isChecked();
    const Grid &source = hitsMode ? *hitGrid_ : *hotGrid_;
    // A table with a Sold column (today's current listings) is weighed by it
    // too, a hit counts table with views by them.
    const WordWeights weights{hitsMode ? WordMode::Hits : WordMode::Normal,
                              HotColumnOf(source, SoldCaption) >= 0,
                              hitsMode && HotColumnOf(source, ViewsCaption) >= 0};
    WordCountContext ctx{*dialogs_, *abortFlag_, *WordStatusBar, [this](bool busy) {
                             SetRunBusy(busy_, this, WordCountRunText, busy);
                             if (busy)
                                 emit runStarting();
                         }};
    try {
        RunWordCount(source, weights, *WordGrid, ctx);
    } catch (const std::exception &error) {
        // The run has left its busy state; the program goes on.
        dialogs_->ShowError(QString::fromLocal8Bit(error.what()));
    }
    WordGridDrawCell();
}

void WordCountsPage::SetWordGrid(bool hitsMode, int width) {
    ::SetWordGrid(*WordGrid, *WordStatusBar, hitsMode ? WordMode::Hits : WordMode::Normal);
    applyColumnWidths(width);
}
