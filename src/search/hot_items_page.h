#pragma once

#include <QWidget>

class AbortFlag;
class Grid;
class GridView;
class QPushButton;
class QVBoxLayout;
class StatusPanels;

// The "Hot Items " data page: the hot items table with its status bar,
// progress bar, toolbars and the place of the filter panel.
class HotItemsPage : public QWidget {
    Q_OBJECT
public:
    HotItemsPage(AbortFlag &abortFlag, QWidget *parent = nullptr);

    // Resets the table to its empty shape: "COM" gives the completed-listings
    // headers, any other kind those of current listings.
    void SetHotGrid(const QString &kind);
    // Puts the filter panel above the table, hidden until "Filter" is pressed.
    void setFilterPanel(QWidget *panel);
    void AbortBtnClick();

    Grid *HotGrid;
    Grid *UndoGrid;
    Grid *FilterGrid;
    GridView *hotGridView;
    StatusPanels *HotStatusBar;
    QPushButton *HotLoadBtn;
    QPushButton *HotAbortBtn;
    QPushButton *HotSaveBtn;
    QPushButton *HotFilterBtn;
    QPushButton *HotFindBtn;
    QPushButton *HotDelRowBtn;
    QPushButton *HotClearBtn;

private:
    void HotGridDrawCell();

    AbortFlag &abortFlag_;
    QVBoxLayout *layout_;
    QWidget *filterPanel_ = nullptr;
};
