#pragma once

#include <QWidget>

class AbortFlag;
class Dialogs;
class Grid;
class GridView;
class PageFetcher;
class QPushButton;
class QVBoxLayout;
class StatusPanels;
struct SearchPlan;

// The "Hot Items " data page: the hot items table with its status bar,
// progress bar, toolbars and the place of the filter panel.
class HotItemsPage : public QWidget {
    Q_OBJECT
public:
    HotItemsPage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher,
                 QWidget *parent = nullptr);

    // Resets the table to its empty shape: "COM" gives the completed-listings
    // headers, any other kind those of current listings.
    void SetHotGrid(const QString &kind);
    // Puts the filter panel above the table, hidden until "Filter" is pressed.
    void setFilterPanel(QWidget *panel);
    void AbortBtnClick();

    // Search buttons that the busy state disables besides the page's own.
    void addSearchButton(QPushButton *button);
    // Before a search: the page is shown, the abort flag reset, panel 0 emptied.
    void prepareSearch();
    // Runs the planned search in the busy state, then shows "Done" and the time taken.
    void runSearch(const SearchPlan &plan);
    // eBay asked for a sign-in: explain, then open the browser at its sign-in page.
    void signIn(const QString &signInAddress);
    Dialogs &dialogs() { return dialogs_; }
    PageFetcher &fetcher() { return fetcher_; }

signals:
    void searchStarting();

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
    void setBusy(bool busy);
    void runParser(const SearchPlan &plan);

    AbortFlag &abortFlag_;
    Dialogs &dialogs_;
    PageFetcher &fetcher_;
    QList<QPushButton *> searchButtons_;
    QVBoxLayout *layout_;
    QWidget *filterPanel_ = nullptr;
};
