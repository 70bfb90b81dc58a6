/*
 * Wires a GridView's table to the row commands. It builds and connects the context-menu actions,
 * the three page buttons and two table shortcuts to slots that read the Qt selection and call the
 * Grid-level functions. Model rows are one less than Grid rows, because Grid row 0 is the header,
 * and SelectionOf and SelectedRows add that one back. The find button and menu item mirror the
 * find bar through followFindBar. setLocked disables the row deletion and clearing commands, and
 * both slots refuse while locked; find and copy stay available.
 */
#include "tables/row_commands_view.h"

#include "tables/find_bar_view.h"
#include "tables/grid.h"
#include "tables/grid_view.h"
#include "tables/row_commands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSet>
#include <QShortcut>
#include <QTableView>

#include <utility>

namespace {
CellSelected SelectionOf(QTableView *table) {
    QItemSelectionModel *selection = table->selectionModel();
    return [selection, table](int col, int row) {
        // Grid row r is model row r - 1, so the header row 0 is never reported as selected.
        return row >= 1 && selection->isSelected(table->model()->index(row - 1, col));
    };
}

QList<int> SelectedRows(QTableView *table) {
    QSet<int> rows;
    // The set collapses the many selected cells of one row into a single row number. The order is
    // arbitrary, which DeleteSelectedRows handles by sorting.
    for (const QModelIndex &index : table->selectionModel()->selectedIndexes())
        rows.insert(index.row() + 1);
    return QList<int>(rows.begin(), rows.end());
}

void SetClipboard(const QString &text) {
    // An empty result, such as no selection or a table without a title column, leaves the
    // clipboard as it was.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}
} // namespace

RowCommandsView::RowCommandsView(GridView *view, const QString &prefix, Buttons buttons,
                                 Dialogs &dialogs, std::function<void()> resetTable, bool withCopy)
    : QObject(view), view_(view), buttons_(buttons), dialogs_(dialogs),
      resetTable_(std::move(resetTable)) {
    QTableView *table = view->table();
    // With ActionsContextMenu the table's action list is its right-click menu, so the order of the
    // item() calls below is the menu order.
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    if (withCopy) {
        connect(item("Copy selected items", prefix + "CopyMI"), &QAction::triggered, this,
                &RowCommandsView::CopySelectedCells);
        connect(item("Copy selected item links", prefix + "CopyLinksMI"), &QAction::triggered, this,
                &RowCommandsView::CopySelectedLinks);
        // An empty caption makes this action a separator.
        item(QString(), QString());
    }
    findItem_ = item("Find Text", prefix + "FindMI");
    findItem_->setCheckable(true);
    // With copy items, a separator before Delete becomes the point where the filter item is
    // inserted, so the filter lands after Find Text and before that separator. Without copy items
    // the filter goes straight before Delete.
    if (withCopy)
        beforeDelete_ = item(QString(), QString());
    delRowItem_ = item("Delete Selected Row(s)", prefix + "DelRowMI");
    if (beforeDelete_ == nullptr)
        beforeDelete_ = delRowItem_;
    clearItem_ = item("Clear All Data", prefix + "ClearAllMI");

    connect(findItem_, &QAction::triggered, this, &RowCommandsView::FindBtnClick);
    connect(delRowItem_, &QAction::triggered, this, &RowCommandsView::DelRowBtnClick);
    connect(clearItem_, &QAction::triggered, this, &RowCommandsView::ClearBtnClick);

    buttons_.find->setToolTip("Find a keyword or phrase");
    // Checkable so the button can show whether the find bar is open.
    buttons_.find->setCheckable(true);
    buttons_.delRow->setToolTip("Delete row(s)");
    buttons_.clear->setToolTip("Clear all");
    connect(buttons_.find, &QPushButton::clicked, this, &RowCommandsView::FindBtnClick);
    connect(buttons_.delRow, &QPushButton::clicked, this, &RowCommandsView::DelRowBtnClick);
    connect(buttons_.clear, &QPushButton::clicked, this, &RowCommandsView::ClearBtnClick);
    connect(view->findBar(), &FindBarView::visibilityChanged, this,
            &RowCommandsView::followFindBar);

    // Keys on the table; a busy page (buttons disabled) ignores them.
    auto *remove = new QShortcut(QKeySequence::Delete, table, nullptr, nullptr, Qt::WidgetShortcut);
    // Looks at the button's enabled state. DelRowBtnClick then checks locked_ as well.
    connect(remove, &QShortcut::activated, this, [this] {
        if (buttons_.delRow->isEnabled())
            DelRowBtnClick();
    });
    auto *copy = new QShortcut(QKeySequence::Copy, table, nullptr, nullptr, Qt::WidgetShortcut);
    // Copy is not tied to the lock, so it still works during a run.
    connect(copy, &QShortcut::activated, this, &RowCommandsView::CopySelectedCells);
}

QAction *RowCommandsView::item(const QString &caption, const QString &name) {
    // Parented to the table, so the actions are deleted with it.
    auto *action = new QAction(caption, view_->table());
    action->setObjectName(name);
    action->setSeparator(caption.isEmpty());
    view_->table()->addAction(action);
    return action;
}

void RowCommandsView::placeFilterItem(QAction *filterItem) {
    QTableView *table = view_->table();
    // Removing the item first keeps it in the menu once, at the new place just before
    // beforeDelete_.
    table->removeAction(filterItem);
    table->insertAction(beforeDelete_, filterItem);
}

void RowCommandsView::followFindBar(bool shown) {
    buttons_.find->setChecked(shown);
    findItem_->setChecked(shown);
}

void RowCommandsView::FindBtnClick() {
    // Reads the shown state back from the view instead of trusting the click, because a checkable
    // button has already toggled itself. This keeps the button and the menu item in step with the
    // bar.
    view_->toggleFindBar();
    followFindBar(view_->isFindBarShown());
}

void RowCommandsView::setLocked(bool locked) {
    locked_ = locked;
    // Find and the copy items stay enabled.
    for (QPushButton *button : {buttons_.delRow, buttons_.clear})
        button->setEnabled(!locked);
    for (QAction *action : {delRowItem_, clearItem_})
        action->setEnabled(!locked);
}

void RowCommandsView::DelRowBtnClick() {
    if (locked_)
        return;
    ::DelRowBtnClick(*view_->grid(), SelectedRows(view_->table()), dialogs_);
}

void RowCommandsView::ClearBtnClick() {
    if (locked_)
        return;
    // When resetTable_ is empty, a confirmed clear changes nothing.
    if (ConfirmClear(*view_->grid(), dialogs_) && resetTable_)
        resetTable_();
}

void RowCommandsView::CopySelectedCells() {
    SetClipboard(::CopySelectedCells(*view_->grid(), SelectionOf(view_->table())));
}

void RowCommandsView::CopySelectedLinks() {
    SetClipboard(::CopySelectedLinks(*view_->grid(), SelectionOf(view_->table()), dialogs_));
}
