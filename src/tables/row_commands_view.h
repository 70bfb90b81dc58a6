#pragma once

#include <QObject>

#include <functional>

class Dialogs;
class GridView;
class QAction;
class QPushButton;

// The editing commands of a result table on screen: the Find, Row(s) and
// Clear buttons, the table's context menu and the keys a user expects
// (Ctrl+F find bar, Delete the selected rows, Ctrl+C copy the selected
// cells). The context menu of a table "Hot" holds, in order:
//
//   [Copy selected items, Copy selected item links, separator,]   withCopy
//   Find Text, [Filter Results,] [separator,] Delete Selected Row(s), Clear All Data
//
// `prefix` names the menu items ("HotFindMI", "HotDelRowMI", "HotClearAllMI").
class RowCommandsView : public QObject {
    Q_OBJECT
public:
    struct Buttons {
        QPushButton *find;
        QPushButton *delRow;
        QPushButton *clear;
    };
    // `resetTable` puts the table in its empty state after a confirmed Clear.
    RowCommandsView(GridView *view, const QString &prefix, Buttons buttons, Dialogs &dialogs,
                    std::function<void()> resetTable, bool withCopy);

    // Places the filter item ("Filter Results") after "Find Text".
    void placeFilterItem(QAction *filterItem);

    QAction *findItem() const { return findItem_; }

    // While a run goes on the commands that change the table (Row(s), Clear,
    // their menu items and the Delete key) are disabled and refused.
    void setLocked(bool locked);

    void FindBtnClick();
    void DelRowBtnClick();
    void ClearBtnClick();
    void CopySelectedCells();
    void CopySelectedLinks();

private:
    QAction *item(const QString &caption, const QString &name);
    void followFindBar(bool shown);

    GridView *view_;
    Buttons buttons_;
    Dialogs &dialogs_;
    std::function<void()> resetTable_;
    QAction *findItem_ = nullptr;
    QAction *beforeDelete_ = nullptr;
    QAction *delRowItem_ = nullptr;
    QAction *clearItem_ = nullptr;
    bool locked_ = false;
};
