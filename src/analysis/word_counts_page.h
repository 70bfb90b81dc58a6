#pragma once

#include "tables/data_page.h"

class AbortFlag;
class BusyState;
class Dialogs;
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
    // gets 30 % of `width`, the others share the rest, each at least as wide as
    // its caption needs.
    void SetWordGrid(bool hitsMode, int width);

    // What a run reads: the hot items and hit counts tables; and the message
    // boxes and the abort flag it uses.
    void setSources(const Grid *hotGrid, const Grid *hitGrid, Dialogs *dialogs,
                    AbortFlag *abortFlag);
    // "Get Words": the word counts of the hit counts table ("Use hits data")
    // or of the hot items table; a table with a Sold column is weighed by the
    // quantities sold too, a hit counts table with a Views (24 h) column by
    // the views.
    void WordCountBtnClick();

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

    // What the window runs; a count is one run of it.
    void setBusyState(BusyState *busy) { busy_ = busy; }

signals:
    // A run passed its checks; the window shows this page.
    void runStarting();

private:
    void WordGridDrawCell();
    void followHitsTable();

    const Grid *hotGrid_ = nullptr;
    const Grid *hitGrid_ = nullptr;
    Dialogs *dialogs_ = nullptr;
    AbortFlag *abortFlag_ = nullptr;
    BusyState *busy_ = nullptr;
    // Whether the hits table held rows when it was last looked at; at the
    // start as if it did, so that an empty one unticks the box.
    bool hadHits_ = true;
};
