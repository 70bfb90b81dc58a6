#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class FindBarView;
class Grid;
class HtmlCellDelegate;
class QTableView;
class QUrl;

// A Grid on screen: a table with HTML cells, header-click sorting through the
// Grid's comparer, cell selection with Ctrl-click, clickable web links, and a
// find bar under it that stays hidden until asked for (Ctrl+F or showFindBar).
class GridView : public QWidget {
    Q_OBJECT
public:
    using LinkOpener = std::function<void(const QUrl &url)>;

    explicit GridView(Grid *grid, QWidget *parent = nullptr);

    Grid *grid() const { return grid_; }
    QTableView *table() const { return table_; }
    FindBarView *findBar() const { return findBar_; }
    HtmlCellDelegate *cellDelegate() const { return delegate_; }

    void showFindBar();
    void hideFindBar();
    void toggleFindBar();
    bool isFindBarShown() const;

    // Widths in pixels from the first column on; the last column stretches.
    void setColumnWidths(const QList<int> &widths);
    // Hides the columns of these captions and shows every other one;
    // columnsShownChanged() follows a change.
    void setHiddenColumns(const QStringList &captions);

    // Replaces what a click on a link does (the system browser by default).
    // Only links to eBay's sites are opened, over https (EbayLinkUrl).
    void setLinkOpener(LinkOpener opener);

signals:
    void columnsShownChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpTable();
    void setSelectionColours();
    void hideBlankRow();
    bool tableKeyEvent(QEvent *event);
    void viewportMouseEvent(QEvent *event);
    QString anchorAt(const QPoint &pos) const;
    void openLink(const QString &href);

    Grid *grid_;
    QTableView *table_;
    HtmlCellDelegate *delegate_;
    FindBarView *findBar_;
    LinkOpener linkOpener_;
    QString pressedAnchor_;
};
