#include "analysis/hit_counts_page.h"

#include "base/status_panels.h"
#include "tables/grid.h"
#include "tables/grid_view.h"

#include <QPushButton>

HitCountsPage::HitCountsPage(QWidget *parent)
    : DataPage({"HitGrid", "HitStatusBar", "HitProgress", {200, 250}}, parent) {
    setObjectName("HitCountsPage");
    HitGrid = grid();
    HitStatusBar = status();
    hitGridView = gridView();

    HitLoadBtn = addButton("HitLoadBtn", "Open", "Open a saved table");
    GetHitsBtn = addButton("GetHitsBtn", "Get Hits", "Extract hit counts from hot items");
    HitSaveBtn = addButton("HitSaveBtn", "Save", "Save the table");
    HitAbortBtn = addAbortButton("HitAbortBtn", "Abort search");
    HitFindBtn = addButton("HitFindBtn", "Find", "Find text in the table");
    HitDelRowBtn = addButton("HitDelRowBtn", "Row(s)", "Delete the selected rows");
    HitClearBtn = addButton("HitClearBtn", "Clear", "Clear the table");

    connect(HitFindBtn, &QPushButton::clicked, hitGridView, &GridView::showFindBar);
}

void HitCountsPage::SetHitGrid() {
    HitStatusBar->clearAll();
    HitGrid->resetToEmpty(1);
}
