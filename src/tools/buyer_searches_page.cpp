/*
 * Shows the buyer searches around a keyword in a table and starts the runs that fill it. Get Data
 * and Count listings each read the inputs, build a ToolRunContext from the page's shared fetcher,
 * dialogs and abort flag, and run synchronously between setBusy(true) and setBusy(false). The runs
 * fill rows_, and showRows rebuilds the grid from it. rowsSite_ keeps the site the rows came from,
 * so counting and comparing use that site even if the site box has changed since. lastInput_ and
 * lastRunCounted_ let repeatLastRun start the same run again after a check page.
 */
#include "tools/buyer_searches_page.h"

#include "base/abort_flag.h"
#include "base/dialogs.h"
#include "base/status_panels.h"
#include "tables/column_widths.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/named_controls_view.h"
#include "tables/site_box_view.h"
#include "tables/sort_keys.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

BuyerSearchesPage::BuyerSearchesPage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                                     ResultCountReader readCount, QWidget *parent)
    : DataPage({QStringLiteral("SuggestGrid"),
                QStringLiteral("SuggestSB"),
                QStringLiteral("SuggestPB"),
                {200, 220, 160}},
               parent),
      abortFlag_(abortFlag), dialogs_(dialogs), fetcher_(fetcher),
      readCount_(std::move(readCount)) {
    setObjectName(QStringLiteral("BuyerSearchesPage"));
    auto *seedLabel = new QLabel(QStringLiteral("&Keyword:"), this);
    SuggestSeedCB = NamedEditBox(QStringLiteral("SuggestSeedCB"), {}, this,
                                 QStringLiteral("The keyword whose buyer searches to get"));
    SuggestSeedCB->setMinimumWidth(220);
    seedLabel->setBuddy(SuggestSeedCB);
    auto *siteLabel = new QLabel(QStringLiteral("eBay &site:"), this);
    SuggestSiteCB = SiteBox(QStringLiteral("SuggestSiteCB"), AllSites(), this);
    SuggestSiteCB->setToolTip(QStringLiteral("Select an ebay site"));
    siteLabel->setBuddy(SuggestSiteCB);
    SuggestExpandChk =
        NamedCheck(QStringLiteral("SuggestExpandChk"), QStringLiteral("Expand a-z"), this,
                   QStringLiteral("Also ask for the keyword followed by a to z and 0 to 9"));
    // The keyword, site and expansion above the table: with the buttons in
    // one row they would not fit a window of 800 pixels.
    auto *inputs = new QWidget(this);
    inputs->setObjectName(QStringLiteral("SuggestInputs"));
    auto *row = new QHBoxLayout(inputs);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget :
         {static_cast<QWidget *>(seedLabel), static_cast<QWidget *>(SuggestSeedCB),
          static_cast<QWidget *>(siteLabel), static_cast<QWidget *>(SuggestSiteCB),
          static_cast<QWidget *>(SuggestExpandChk)})
        row->addWidget(widget);
    row->addStretch(1);
    insertAboveGrid(inputs);
    SuggestGetDataBtn = addButton(QStringLiteral("SuggestGetDataBtn"), QStringLiteral("&Get Data"),
                                  QStringLiteral("Get what buyers search for around the keyword"));
    SuggestAbortBtn =
        addAbortButton(QStringLiteral("SuggestAbortBtn"), QStringLiteral("Abort process"));
    SuggestCountBtn =
        addButton(QStringLiteral("SuggestCountBtn"), QStringLiteral("Count &listings"),
                  QStringLiteral("Count the listings eBay finds for each suggestion"));
    SuggestSaveBtn = addButton(QStringLiteral("SuggestSaveBtn"), QStringLiteral("Save"),
                               QStringLiteral("Save the buyer searches to file"));
    SuggestClearBtn = addButton(QStringLiteral("SuggestClearBtn"), QStringLiteral("Clear"),
                                QStringLiteral("Clear all"));
    SuggestCompareBtn =
        addButton(QStringLiteral("SuggestCompareBtn"), QStringLiteral("Compare"),
                  QStringLiteral("Compare the selected suggestions' listings and sales"));
    // The keyword, site and expansion are locked while a run is busy; a run reads them once when
    // it starts, and repeatLastRun sets them before it clicks Get Data.
    lockWhileBusy(SuggestSeedCB);
    lockWhileBusy(SuggestSiteCB);
    lockWhileBusy(SuggestExpandChk);

    grid()->setSortKeyMaker(
        CaptionSortKeys(*grid(), {QStringLiteral("Suggestion"), QStringLiteral("Category")}));
    // Every column as wide as its text needs; the suggestions take what is left.
    setColumnWidthRule([this](int width) {
        QList<int> needed;
        for (int c = 0; c < grid()->cols(); ++c)
            needed.append(neededWidth(c));
        // The 0 picks column 0 as the one that takes the width left over; it holds the suggestion
        // text, the same cell CompareBtnClick reads as a keyword.
        return FitColumnWidths(width, needed, 0);
    });

    connect(SuggestGetDataBtn, &QPushButton::clicked, this, &BuyerSearchesPage::GetDataBtnClick);
    connect(SuggestAbortBtn, &QPushButton::clicked, this, &BuyerSearchesPage::AbortBtnClick);
    connect(SuggestCountBtn, &QPushButton::clicked, this, &BuyerSearchesPage::CountBtnClick);
    connect(SuggestClearBtn, &QPushButton::clicked, this, &BuyerSearchesPage::ClearBtnClick);
    connect(SuggestCompareBtn, &QPushButton::clicked, this, &BuyerSearchesPage::CompareBtnClick);
    // Enter in the keyword box is Get Data. The key is taken here: the box
    // hands a Return its line edit ignores back to it, a second returnPressed.
    // A key typed reaches the box (its line edit's focus proxy), which hands
    // it to the line edit directly; a key sent to the line edit reaches it.
    SuggestSeedCB->installEventFilter(this);
    SuggestSeedCB->lineEdit()->installEventFilter(this);
    // Tab in reading order: the button row, the keyword row, the table.
    QWidget::setTabOrder(SuggestClearBtn, SuggestCompareBtn);
    QWidget::setTabOrder(SuggestCompareBtn, SuggestSeedCB);
    QWidget::setTabOrder(SuggestSeedCB, SuggestSiteCB);
    QWidget::setTabOrder(SuggestSiteCB, SuggestExpandChk);
    QWidget::setTabOrder(SuggestExpandChk, gridView()->table());
    // Starts with an empty table that has the captions without Listings, so the grid has its
    // columns before any run.
    showRows(false);
}

void BuyerSearchesPage::CompareBtnClick() {
    // selectedIndexes gives one index per selected cell. With cells (row 2, col 0), (row 2, col 1)
    // and (row 0, col 0) selected, the list becomes [3, 3, 1], and sort plus unique turn it into
    // [1, 3].
    QList<int> rows;
    for (const QModelIndex &index : gridView()->table()->selectionModel()->selectedIndexes())
        rows.append(index.row() + 1);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QStringList keywords;
    // On a grid without data nothing selected is read, so the warning below is shown.
    if (grid()->hasData()) {
        for (int row : std::as_const(rows))
            keywords.append(ShownText(grid()->cell(0, row)));
    }
    if (keywords.isEmpty()) {
        dialogs_.ShowWarning(QStringLiteral("Please select the suggestions to compare first."));
        return;
    }
    // The site of the rows when a run has filled them; before any run, the site box's current
    // choice.
    emit compareRequested(keywords, rowsSite_.isEmpty() ? SuggestSiteCB->currentText() : rowsSite_);
}

bool BuyerSearchesPage::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == SuggestSeedCB || watched == SuggestSeedCB->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Both the box and its line edit reach this filter, and returning true consumes the key,
        // so one Return gives one run.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Through the button, so that the window's busy state sees the run.
            SuggestGetDataBtn->click();
            return true;
        }
    }
    return DataPage::eventFilter(watched, event);
}

ToolRunContext BuyerSearchesPage::context() {
    // Built fresh for each run, so a count set by setDownloadsInFlight takes effect at the next
    // run.
    return ToolRunContext{fetcher_, dialogs_, abortFlag_, *status(), downloadsInFlight_};
}

void BuyerSearchesPage::showRows(bool listings) {
    const QStringList captions = BuyerSearchesCaptions(listings);
    // The table shows markup; eBay's texts are plain text.
    const QList<QStringList> cells = BuyerSearchesTableCells(rows_, listings);
    // The grid is reset to the caption count first, so switching between the tables with and
    // without Listings never leaves a stale column.
    grid()->resetToEmpty(captions.size());
    grid()->setCaptions(captions);
    // setDataRows is called only when there are rows; with none the table keeps just its captions.
    if (!cells.isEmpty())
        grid()->setDataRows(cells);
    applyColumnWidths();
}

void BuyerSearchesPage::GetDataBtnClick() {
    BuyerSearchesInput input;
    input.seed = SuggestSeedCB->currentText();
    input.site = SuggestSiteCB->currentText();
    input.expand = SuggestExpandChk->isChecked();
    if (input.seed.trimmed().isEmpty()) {
        dialogs_.ShowWarning(NoSeedText);
        SuggestSeedCB->setFocus();
        return;
    }
    // Checked before anything is cleared: if the user declines, the unsaved rows and the last
    // input stay as they were.
    if (!mayDiscardRows())
        return;
    // Kept before the run, so a run that ends at a check page can be repeated with the same
    // keyword, site and expansion.
    lastInput_ = input;
    lastRunCounted_ = false;
    rows_.clear();
    showRows(false);
    setBusy(true);
    ToolRunContext ctx = context();
    // The outcome is not used here. On abort or failure, rows_ still holds what came, and it is
    // shown below like a complete run.
    RunBuyerSearches(ctx, input, rows_, readCount_);
    // Set only after the run, so while it runs a Compare still uses the earlier rows' site.
    rowsSite_ = input.site;
    showRows(false);
    setBusy(false);
}

void BuyerSearchesPage::markSaved() {
    savedVersion_ = grid()->version();
}

bool BuyerSearchesPage::mayDiscardRows() {
    // The unsaved question is asked only when there is data and the grid's version differs from
    // the one markSaved recorded.
    return !grid()->hasData() || grid()->version() == savedVersion_ ||
           dialogs_.AskYesNo(DiscardDataQuestion(BuyerSearchesTableName));
}

void BuyerSearchesPage::CountBtnClick() {
    if (rows_.isEmpty()) {
        dialogs_.ShowWarning(NoSuggestionsText);
        return;
    }
    lastRunCounted_ = true;
    setBusy(true);
    ToolRunContext ctx = context();
    // Uses rowsSite_, not the site box: the listings are counted on the site the suggestions came
    // from.
    RunListingCounts(ctx, rowsSite_, rows_, readCount_);
    showRows(true);
    setBusy(false);
}

void BuyerSearchesPage::ClearBtnClick() {
    // lastInput_ and lastRunCounted_ are kept, so repeatLastRun still works after Clear.
    rows_.clear();
    status()->clearAll();
    // The abort flag is left alone: it belongs to whatever run goes on.
    showRows(false);
}

void BuyerSearchesPage::AbortBtnClick() {
    // Only sets the flag; the running loop checks it and ends with the rows it has so far.
    abortFlag_.requestStop();
}

void BuyerSearchesPage::repeatLastRun() {
    // A counted run is repeated through Count listings on the current rows; if Clear emptied them,
    // that button shows its warning instead.
    if (lastRunCounted_) {
        SuggestCountBtn->click();
        return;
    }
    // lastInput_ gets a seed only after a run passed the blank check, so an empty seed means no
    // Get Data run has started.
    if (lastInput_.seed.isEmpty())
        return;
    SuggestSeedCB->setEditText(lastInput_.seed);
    SuggestSiteCB->setCurrentText(lastInput_.site);
    SuggestExpandChk->setChecked(lastInput_.expand);
    SuggestGetDataBtn->click();
}
