#include "search/hot_items_page.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/pump_events.h"
#include "base/status_panels.h"
#include "search/hot_table.h"
#include "search/message_form.h"
#include "search/search_address.h"
#include "search/search_run.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/named_controls_view.h"
#include "tables/status_bar_view.h"
#include "web/page_fetcher.h"
#include "web/text_helpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

HotItemsPage::HotItemsPage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                           const QString &supportAddress, QWidget *parent)
    : QWidget(parent) {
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
    search_.reset(new SearchContext{fetcher, dialogs, abortFlag, *HotStatusBar, supportAddress,
                                    [this](const QString &address) { signIn(address); }});

    // Two groups: "Controls" (open, abort, save) and "Editing".
    auto *bars = new QHBoxLayout;
    HotLoadBtn = PageButton(bars, "HotLoadBtn", "Open", "Open a saved table", this);
    HotAbortBtn = PageButton(bars, "HotAbortBtn", "Abort", "Abort search", this);
    HotSaveBtn = PageButton(bars, "HotSaveBtn", "Save", "Save the table", this);
    HotAbortBtn->setEnabled(false);
    bars->addSpacing(16);
    HotFilterBtn = PageButton(bars, "HotFilterBtn", "Filter", "Filter results", this);
    HotFilterBtn->setCheckable(true);
    HotFindBtn = PageButton(bars, "HotFindBtn", "Find", "Find text in the table", this);
    HotDelRowBtn = PageButton(bars, "HotDelRowBtn", "Row(s)", "Delete the selected rows", this);
    HotClearBtn = PageButton(bars, "HotClearBtn", "Clear", "Clear the table", this);
    bars->addStretch();

    hotGridView = new GridView(HotGrid, this);
    hotGridView->setObjectName("HotGridView");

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
}

void HotItemsPage::SetHotGrid(const QString &kind) {
    ::SetHotGrid(*HotGrid, *HotStatusBar, kind);
    applyColumnWidths();
}

void HotItemsPage::applyColumnWidths() {
    // Before the page is first shown the table has no real width yet.
    widthsPending_ = !hotGridView->isVisible();
    hotGridView->setColumnWidths(HotColumnWidths(hotGridView->table()->viewport()->width()));
}

void HotItemsPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (widthsPending_)
        QTimer::singleShot(0, this, &HotItemsPage::applyColumnWidths);
}

void HotItemsPage::setFilterPanel(QWidget *panel) {
    filterPanel_ = panel;
    panel->setParent(this);
    panel->setVisible(HotFilterBtn->isChecked());
    layout_->insertWidget(1, panel);
}

HotItemsPage::~HotItemsPage() = default;

void HotItemsPage::AbortBtnClick() {
    search_->abortFlag.requestStop();
}

void HotItemsPage::HotGridDrawCell() {
    ::HotGridDrawCell(*HotGrid, *HotStatusBar);
}

void HotItemsPage::addSearchButton(QPushButton *button) {
    searchButtons_.append(button);
}

void HotItemsPage::prepareSearch() {
    emit searchStarting();
    BeginSearch(*search_);
    PumpEvents();
}

void HotItemsPage::runSearch(const SearchPlan &plan) {
    setBusy(true);
    PumpEvents();
    try {
        RunSearch(*HotGrid, plan, *search_);
    } catch (const std::exception &error) {
        // The buttons must never stay disabled; the error is shown, the program goes on.
        search_->status.hideProgress();
        search_->dialogs.ShowError(QString::fromLocal8Bit(error.what()));
    }
    setBusy(false);
}

void HotItemsPage::setBusy(bool busy) {
    HotAbortBtn->setEnabled(busy);
    for (QPushButton *button :
         {HotLoadBtn, HotSaveBtn, HotFindBtn, HotFilterBtn, HotDelRowBtn, HotClearBtn})
        button->setEnabled(!busy);
    // Both searches' buttons: a second search must not start inside the first.
    for (QPushButton *button : searchButtons_)
        button->setEnabled(!busy);
}

void HotItemsPage::signIn(const QString &signInAddress) {
    TMessageForm message(window());
    message.exec();
    if (!signInAddress.isEmpty())
        search_->fetcher.OpenInBrowserWindow(signInAddress);
}
