#pragma once

#include "tables/data_page.h"
#include "web/ordered_pages.h"

class AbortFlag;
class BusyState;
class Dialogs;
class Grid;
class GridView;
class PageFetcher;
class QPushButton;
class StatusPanels;

// The "Hit Counts " data page: each hot item's page-view count in front of its
// row, the views of the last day, watchers and sold of its item page after it.
class HitCountsPage : public DataPage {
    Q_OBJECT
public:
    explicit HitCountsPage(QWidget *parent = nullptr);

    // The empty state: one column, one empty data row, status texts cleared.
    void SetHitGrid();

    // What a run reads and uses: the hot items table and its view (for the
    // column widths), the fetcher, the message boxes and the abort flag.
    // A complete run writes the item pages' watchers and sold into the hot
    // items table.
    void setSources(Grid *hotGrid, const GridView *hotGridView, PageFetcher *fetcher,
                    Dialogs *dialogs, AbortFlag *abortFlag);
    // How many item pages a run keeps on their way at once.
    void setDownloadsInFlight(int count) { downloadsInFlight_ = count; }
    // "Get Hits": one counter page per hot item into the table, the item page
    // of each without a counter.
    void HitCountBtnClick();

    Grid *HitGrid;
    GridView *hitGridView;
    StatusPanels *HitStatusBar;
    QPushButton *HitLoadBtn;
    QPushButton *GetHitsBtn;
    QPushButton *HitSaveBtn;
    QPushButton *HitAbortBtn;
    QPushButton *HitFindBtn;
    QPushButton *HitDelRowBtn;
    QPushButton *HitClearBtn;

    // What the window runs; a count is one run of it.
    void setBusyState(BusyState *busy) { busy_ = busy; }

signals:
    // A run passed its checks; the window shows this page.
    void runStarting();

private:
    QList<int> columnWidths(int tableWidth) const;
    void HitGridDrawCell();

    Grid *hotGrid_ = nullptr;
    const GridView *hotGridView_ = nullptr;
    PageFetcher *fetcher_ = nullptr;
    Dialogs *dialogs_ = nullptr;
    AbortFlag *abortFlag_ = nullptr;
    BusyState *busy_ = nullptr;
    bool running_ = false;
    int downloadsInFlight_ = DefaultDownloadsInFlight;
};
