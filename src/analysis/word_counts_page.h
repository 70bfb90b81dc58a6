#pragma once

#include "tables/data_page.h"

class Grid;
class GridView;
class QCheckBox;
class QPushButton;
class StatusPanels;

// The "Word Counts " data page: title words with their bids (and hits) totals.
class WordCountsPage : public DataPage {
    Q_OBJECT
public:
    explicit WordCountsPage(QWidget *parent = nullptr);

    // The empty state with 6 columns in hits mode, 4 otherwise; the last column
    // gets 30 % of `width`, the others share the rest.
    void SetWordGrid(bool hitsMode, int width);

    Grid *WordGrid;
    GridView *wordGridView;
    StatusPanels *WordStatusBar;
    QPushButton *WordLoadBtn;
    QPushButton *GetWordsBtn;
    QPushButton *WordSaveBtn;
    QPushButton *WordAbortBtn;
    QCheckBox *UseHitDataCB;
    QPushButton *WordFindBtn;
    QPushButton *WordDelRowBtn;
    QPushButton *WordClearBtn;
};
