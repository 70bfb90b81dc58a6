#pragma once

#include "search/hot_table.h"
#include "search/page_loop.h"
#include "tables/data_page.h"

#include <memory>

class AbortFlag;
class BusyState;
class Dialogs;
class Grid;
class PageFetcher;
class QPushButton;
class SignInPrompt;
class StatusPanels;
struct SearchPlan;
struct SharedValues;

// What a refused second run is told is going on.
inline const QString HotSearchRunText = QStringLiteral("the hot items search");

// The "Hot Items " data page: the hot items table with its status bar,
// progress bar, toolbars and the place of the filter panel.
class HotItemsPage : public DataPage {
    Q_OBJECT
public:
    HotItemsPage(AbortFlag &abortFlag, Dialogs &dialogs, PageFetcher &fetcher, SignInPrompt &signIn,
                 const SharedValues &values, QWidget *parent = nullptr);
    ~HotItemsPage() override;

    // Resets the table to its empty shape with the captions of the kind.
    void SetHotGrid(ListingKind kind);
    // Puts the filter panel above the table, hidden until "Filter" is pressed.
    void setFilterPanel(QWidget *panel);
    void AbortBtnClick();

    // What the window runs; a search is one run of it (the hot items search).
    void setBusyState(BusyState *busy) { busy_ = busy; }
    BusyState *busyState() const { return busy_; }
    // Before a search, in its busy state: the page is shown, the abort flag
    // reset, panel 0 emptied.
    void prepareSearch();
    // Runs the planned search, then shows "Done" and the time taken. Gives what it came to.
    SearchOutcome runSearch(const SearchPlan &plan);
    // The rows may go: the table holds none that changed since they were last
    // saved or opened, or the user says they may go.
    bool mayDiscardRows();
    // The rows as they are now are in a file (saved, appended, opened).
    void markSaved() { savedVersion_ = HotGrid->version(); }
    // The last search again (Continue in the browser window after a check);
    // nothing while a search runs or before the first one (BadInput). Gives what it came to.
    SearchOutcome repeatLastSearch();
    // The last search and how it ended; null before the first one.
    const SearchPlan *lastPlan() const { return lastPlan_.get(); }
    SearchOutcome lastOutcome() const { return lastOutcome_; }
    Dialogs &dialogs() { return search_->dialogs; }
    SearchContext &searchContext() { return *search_; }

    // The title column never gets less than this many pixels: what it needs
    // to read as a title rather than a few words.
    static constexpr int ReadableTitleWidth = 200;
    // The width of the title column in view; 0 before the table has a title.
    int titleWidth() const;

    Grid *HotGrid;
    Grid *UndoGrid;
    Grid *FilterGrid;
    GridView *hotGridView;
    StatusPanels *HotStatusBar;
    QPushButton *HotLoadBtn;
    QPushButton *HotAbortBtn;
    QPushButton *HotSaveBtn;
    QPushButton *HotFilterBtn;
    QPushButton *HotSummaryBtn;
    QPushButton *HotFindBtn;
    QPushButton *HotDelRowBtn;
    QPushButton *HotClearBtn;

signals:
    void searchStarting();
    // A search has ended and the columns fit its rows.
    void searchFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<int> neededWidths() const;
    void showFromStart();
    void HotGridDrawCell();

    std::unique_ptr<SearchContext> search_;
    BusyState *busy_ = nullptr;
    std::unique_ptr<SearchPlan> lastPlan_;
    SearchOutcome lastOutcome_ = SearchOutcome::Done;
    QWidget *filterPanel_ = nullptr;
    bool refitQueued_ = false;
    quint64 savedVersion_ = 0;
};
