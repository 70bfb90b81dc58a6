#include "analysis/hit_counts_page.h"

#include "base/status_panels.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/named_controls_view.h"
#include "tables/status_bar_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

HitCountsPage::HitCountsPage(QWidget *parent) : QWidget(parent) {
    setObjectName("HitCountsPage");
    HitGrid = new Grid(this);
    HitGrid->setObjectName("HitGrid");
    HitStatusBar = new StatusPanels(2, this);
    HitStatusBar->setObjectName("HitStatusBar");

    auto *buttons = new QHBoxLayout;
    HitLoadBtn = PageButton(buttons, "HitLoadBtn", "Open", "Open a saved table", this);
    GetHitsBtn =
        PageButton(buttons, "GetHitsBtn", "Get Hits", "Extract hit counts from hot items", this);
    HitSaveBtn = PageButton(buttons, "HitSaveBtn", "Save", "Save the table", this);
    HitAbortBtn = PageButton(buttons, "HitAbortBtn", "Abort", "Abort search", this);
    HitFindBtn = PageButton(buttons, "HitFindBtn", "Find", "Find text in the table", this);
    HitDelRowBtn = PageButton(buttons, "HitDelRowBtn", "Row(s)", "Delete the selected rows", this);
    HitClearBtn = PageButton(buttons, "HitClearBtn", "Clear", "Clear the table", this);
    HitAbortBtn->setEnabled(false);
    buttons->addStretch();

    hitGridView = new GridView(HitGrid, this);
    auto *progress = new ProgressView(HitStatusBar, this);
    progress->setObjectName("HitProgress");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(hitGridView, 1);
    layout->addWidget(progress);
    layout->addWidget(new StatusBarView(HitStatusBar, {200, 250}, this));

    connect(HitFindBtn, &QPushButton::clicked, hitGridView, &GridView::showFindBar);
}

void HitCountsPage::SetHitGrid() {
    HitStatusBar->clearAll();
    HitGrid->resetToEmpty(1);
}
