#include "search/hot_items_page.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/message_form.h"
#include "search/search_address.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/status_bar_view.h"
#include "web/page_fetcher.h"
#include "web/text_helpers.h"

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

HotItemsPage::HotItemsPage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                           QWidget *parent)
    : QWidget(parent), abortFlag_(abortFlag), dialogs_(dialogs), fetcher_(fetcher)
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

void HotItemsPage::addSearchButton(QPushButton *button) { searchButtons_.append(button); }

void HotItemsPage::prepareSearch()
{
    emit searchStarting();
    abortFlag_.reset();
    HotStatusBar->setText(HotPanelItems, QString());
    PumpEvents();
}

void HotItemsPage::runSearch(const SearchPlan &plan)
{
    setBusy(true);
    PumpEvents();
    const QDateTime start = QDateTime::currentDateTime();
    try {
        runParser(plan);
    } catch (const std::exception &error) {
        dialogs_.ShowError(QString::fromLocal8Bit(error.what()));
    }
    HotStatusBar->setText(HotPanelPage, "Done");
    HotStatusBar->setText(HotPanelTime, "Processing Time: " + FormatElapsed(start));
    setBusy(false);
}

void HotItemsPage::setBusy(bool busy)
{
    HotAbortBtn->setEnabled(busy);
    for (QPushButton *button :
         {HotLoadBtn, HotSaveBtn, HotFindBtn, HotFilterBtn, HotDelRowBtn, HotClearBtn})
        button->setEnabled(!busy);
    // Both searches' buttons: a second search must not start inside the first.
    for (QPushButton *button : searchButtons_)
        button->setEnabled(!busy);
}

void HotItemsPage::signIn(const QString &signInAddress)
{
    TMessageForm message(window());
    message.exec();
    if (!signInAddress.isEmpty())
        fetcher_.OpenInBrowserWindow(signInAddress);
}
