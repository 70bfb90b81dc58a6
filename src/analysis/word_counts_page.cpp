#include "analysis/word_counts_page.h"

#include "base/status_panels.h"
#include "tables/column_widths.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/named_controls_view.h"

#include <QCheckBox>
#include <QPushButton>

WordCountsPage::WordCountsPage(QWidget *parent)
    : DataPage({"WordGrid", "WordStatusBar", "WordProgress", {200, 250}}, parent) {
    setObjectName("WordCountsPage");
    WordGrid = grid();
    WordStatusBar = status();
    wordGridView = gridView();

    WordLoadBtn = addButton("WordLoadBtn", "Open", "Open a saved table");
    GetWordsBtn = addButton("GetWordsBtn", "Get Words", "Generate word counts");
    WordSaveBtn = addButton("WordSaveBtn", "Save", "Save the table");
    WordAbortBtn = addAbortButton("WordAbortBtn", "Abort process");
    UseHitDataCB = NamedCheck("UseHitDataCB", "Use hits data", this, "Use the hit counts");
    UseHitDataCB->setChecked(true);
    addToButtonRow(UseHitDataCB);
    WordFindBtn = addButton("WordFindBtn", "Find", "Find text in the table");
    WordDelRowBtn = addButton("WordDelRowBtn", "Row(s)", "Delete the selected rows");
    WordClearBtn = addButton("WordClearBtn", "Clear", "Clear the table");
    setColumnWidthRule([this](int width) { return ColumnWidths(width, WordGrid->cols()); });

    connect(WordFindBtn, &QPushButton::clicked, wordGridView, &GridView::showFindBar);
}

void WordCountsPage::SetWordGrid(bool hitsMode, int width) {
    static const QStringList captions = {"Word",          "Occurrences in Title",
                                         "Bids Per Word", "Bids/Occurrences",
                                         "Hits Per Word", "Hits/Occurrences"};
    const int cols = hitsMode ? 6 : 4;
    WordStatusBar->clearAll();
    WordGrid->resetToEmpty(cols);
    WordGrid->setCaptions(captions.mid(0, cols));
    applyColumnWidths(width);
}
