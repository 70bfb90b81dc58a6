#include "search/hot_items_page.h"

#include "base/abort_flag.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/status_bar_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
QPushButton *ToolButton(QToolBar *bar, const QString &name, const QString &caption,
                        const QString &hint)
{
    auto *button = new QPushButton(caption, bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    bar->addWidget(button);
    return button;
}
} // namespace

HotItemsPage::HotItemsPage(AbortFlag &abortFlag, QWidget *parent)
    : QWidget(parent), abortFlag_(abortFlag)
{
    setObjectName("HotItemsDataPage");
    HotGrid = new Grid(this);
    HotGrid->setObjectName("HotGrid");
    HotGrid->setComparer(HotGridRawCompare(*HotGrid));
    UndoGrid = new Grid(this);
    UndoGrid->setObjectName("UndoGrid");
    FilterGrid = new Grid(this);
    FilterGrid->setObjectName("FilterGrid");
    HotStatusBar = new StatusPanels(4, this);
    HotStatusBar->setObjectName("HotStatusBar");

    auto *controls = new QToolBar("Controls", this);
    HotLoadBtn = ToolButton(controls, "HotLoadBtn", "Open", "Open a saved table");
    HotAbortBtn = ToolButton(controls, "HotAbortBtn", "Abort", "Abort search");
    HotSaveBtn = ToolButton(controls, "HotSaveBtn", "Save", "Save the table");
    HotAbortBtn->setEnabled(false);
    auto *editing = new QToolBar("Editing", this);
    HotFilterBtn = ToolButton(editing, "HotFilterBtn", "Filter", "Filter results");
    HotFilterBtn->setCheckable(true);
    HotFindBtn = ToolButton(editing, "HotFindBtn", "Find", "Find text in the table");
    HotDelRowBtn = ToolButton(editing, "HotDelRowBtn", "Row(s)", "Delete the selected rows");
    HotClearBtn = ToolButton(editing, "HotClearBtn", "Clear", "Clear the table");

    hotGridView = new GridView(HotGrid, this);
    hotGridView->setObjectName("HotGridView");

    auto *bars = new QHBoxLayout;
    bars->addWidget(controls);
    bars->addWidget(editing);
    bars->addStretch();
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addLayout(bars);
    layout_->addWidget(hotGridView, 1);
    auto *progress = new ProgressView(HotStatusBar, this);
    progress->setObjectName("HotProgressBar");
    layout_->addWidget(progress);
    layout_->addWidget(new StatusBarView(HotStatusBar, {105, 165, 175, 82}, this));

    connect(HotAbortBtn, &QPushButton::clicked, this, &HotItemsPage::AbortBtnClick);
    connect(HotFindBtn, &QPushButton::clicked, hotGridView, &GridView::showFindBar);
    connect(HotFilterBtn, &QPushButton::toggled, this, [this](bool on) {
        if (filterPanel_ != nullptr)
            filterPanel_->setVisible(on);
    });
    connect(HotGrid, &Grid::dataChanged, this, &HotItemsPage::HotGridDrawCell);
    connect(HotGrid, &Grid::rowsInserted, this, &HotItemsPage::HotGridDrawCell);
    connect(HotGrid, &Grid::rowsRemoved, this, &HotItemsPage::HotGridDrawCell);
    connect(HotGrid, &Grid::modelReset, this, &HotItemsPage::HotGridDrawCell);
    SetHotGrid("CUR");
}

void HotItemsPage::SetHotGrid(const QString &kind)
{
    ::SetHotGrid(*HotGrid, *HotStatusBar, kind);
    hotGridView->setColumnWidths(HotColumnWidths(hotGridView->table()->viewport()->width()));
}

void HotItemsPage::setFilterPanel(QWidget *panel)
{
    filterPanel_ = panel;
    panel->setParent(this);
    panel->setVisible(HotFilterBtn->isChecked());
    layout_->insertWidget(1, panel);
}

void HotItemsPage::AbortBtnClick() { abortFlag_.requestStop(); }

void HotItemsPage::HotGridDrawCell() { ::HotGridDrawCell(*HotGrid, *HotStatusBar); }
