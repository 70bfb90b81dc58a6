#pragma once

#include "tables/data_page.h"

class Grid;
class GridView;
class QPushButton;
class StatusPanels;

// The "Hit Counts " data page: each hot item's page-view count in front of its row.
class HitCountsPage : public DataPage {
    Q_OBJECT
public:
    explicit HitCountsPage(QWidget *parent = nullptr);

    // The empty state: one column, one empty data row, status texts cleared.
    void SetHitGrid();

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
};
