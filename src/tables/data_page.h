#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class Grid;
class GridView;
class ProgressView;
class QHBoxLayout;
class QPushButton;
class QSplitter;
class QVBoxLayout;
class StatusBarView;
class StatusPanels;

// The shape every page that shows a table shares, from top to bottom:
//
//   button row     addButton(), addAbortButton(), addToButtonRow(), addButtonGap()
//   (above grid)   insertAboveGrid(): a panel such as the result filter
//   body           gridView() with its find bar; addSideWidget() puts a tree or a
//                  chart beside it in a splitter
//   progress bar   progressView(): follows status(), hidden at rest
//   status panels  status(): the panel texts and the progress state;
//                  statusBarView() shows them
//
// The page owns its Grid (grid()) and its StatusPanels (status()); the
// operations of a page work on those two and never on the widgets.
//
// A page class derives from DataPage and keeps the controls under their own
// names, for example:
//
//   HitCountsPage::HitCountsPage(QWidget *parent)
//       : DataPage({"HitGrid", "HitStatusBar", "HitProgress", {200, 250}}, parent) {
//       GetHitsBtn = addButton("GetHitsBtn", "Get Hits", "Extract hit counts from hot items");
//       HitAbortBtn = addAbortButton("HitAbortBtn", "Abort search");
//       setColumnWidthRule([this](int width) { return ColumnWidths(width, grid()->cols()); });
//   }
//
// Column widths: a page gives a rule from the table's width in pixels to the
// widths of its columns (ColumnWidths in column_widths.h is the common one)
// and calls applyColumnWidths() whenever it resets the table. Before the page
// is first shown the table has no real width yet; the rule then runs again once
// the page is on screen. Without a rule the page leaves the widths alone.
// Hidden columns (GridView::setHiddenColumns) take no room: the rule runs
// again with their width added, and again whenever columns are shown or hidden.
//
// A page whose columns should fit their content uses FitColumnWidths with
// neededWidth() in its rule; a cell that is still cut short shows its whole
// text as a tooltip.
//
// Buttons of the row are as wide as their captions need when space is short,
// so that a row of eight controls fits the smallest window.
//
// Busy state: setBusy(true) enables the abort button and disables every other
// button of the row and every widget passed to lockWhileBusy(); setBusy(false)
// turns it around and gives the focus back to the control of the page that
// had it (disabling it sent the focus on along the window's tab chain).
class DataPage : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        QString gridName;       // object name of the Grid, e.g. "HotGrid"
        QString statusName;     // object name of the StatusPanels, e.g. "HotStatusBar"
        QString progressName;   // object name of the progress bar, e.g. "HotProgressBar"
        QList<int> panelWidths; // one width in pixels per status panel
    };
    using WidthRule = std::function<QList<int>(int tableWidth)>;

    explicit DataPage(const Parts &parts, QWidget *parent = nullptr);

    Grid *grid() const { return grid_; }
    GridView *gridView() const { return gridView_; }
    StatusPanels *status() const { return status_; }
    ProgressView *progressView() const { return progress_; }
    StatusBarView *statusBarView() const { return statusBar_; }

    // A button with caption and hint, appended to the button row.
    QPushButton *addButton(const QString &name, const QString &caption, const QString &hint);
    // The "Abort" button, appended to the row: disabled at rest, enabled while busy.
    QPushButton *addAbortButton(const QString &name, const QString &hint);
    // Any other control of the row (a check box, a site box); the page takes it.
    void addToButtonRow(QWidget *widget);
    // A gap between two groups of buttons.
    void addButtonGap();
    QHBoxLayout *buttonRow() const { return buttons_; }
    // The buttons of the row in the order they were added (the abort button included).
    const QList<QPushButton *> &buttons() const { return rowButtons_; }

    // A panel between the button row and the table; the page takes it.
    void insertAboveGrid(QWidget *widget);
    // A widget beside the table (left of it by default) in a splitter; the page takes it.
    void addSideWidget(QWidget *widget, bool left = true);
    QSplitter *body() const { return body_; }

    void setColumnWidthRule(WidthRule rule);
    // Applies the rule to the table's present width (or to `width`), and again
    // once the page is first shown if it is not on screen yet.
    void applyColumnWidths();
    void applyColumnWidths(int width);
    // The width of the table's cell area in pixels.
    int tableWidth() const;
    // The width column `column` needs to show its caption, each of `samples`
    // and its first `maxRows` data cells whole, as the cells are drawn.
    int neededWidth(int column, const QStringList &samples = {}, int maxRows = 500) const;
    // Long captions break into two lines (at blanks and after a slash), so a
    // column needs only the width of the longest piece of its caption.
    void setWrappedHeaders();

    void lockWhileBusy(QWidget *widget);
    void setBusy(bool busy);

protected:
    void showEvent(QShowEvent *event) override;

private:
    int captionWidth(int column) const;

    Grid *grid_;
    StatusPanels *status_;
    GridView *gridView_;
    ProgressView *progress_;
    StatusBarView *statusBar_;
    QVBoxLayout *layout_;
    QHBoxLayout *buttons_;
    QSplitter *body_;
    QPushButton *abortButton_ = nullptr;
    QList<QPushButton *> rowButtons_;
    QList<QWidget *> busyLocked_;
    QPointer<QWidget> focusBeforeBusy_;
    WidthRule widthRule_;
    bool widthsPending_ = false;
    bool wrappedHeaders_ = false;
};
