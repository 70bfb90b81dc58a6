/*
 * Ties each registered table view to one shared ColumnChoice. The header's right-click menu and a
 * submenu of the table's own context menu list every column as a check item, and toggling one
 * updates the hidden captions for that table's kind and reapplies them. apply runs when a table is
 * added, after read, after each toggle, and whenever the grid resets or changes its columns or
 * header. The kind is derived from the grid's captions each time, so a table can move between
 * kinds as its columns change.
 */
#include "tables/column_chooser_view.h"

#include "tables/grid.h"
#include "tables/grid_view.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

#include <algorithm>

ColumnChoosers::ColumnChoosers(const QStringList &defaultHidden, QObject *parent)
    : QObject(parent), choice_(defaultHidden) {}

void ColumnChoosers::addTable(const QString &name, GridView *view) {
    // Each lambda below holds its own copy of the table's name and view, so the connections do not
    // depend on where the entry sits in tables_.
    const Table table{name, view};
    tables_.append(table);
    QHeaderView *header = view->table()->horizontalHeader();
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this,
            [this, table](const QPoint &pos) { showMenu(table, pos); });
    addKeyboardItem(table);
    // A table that changes its columns (another kind of search, a file
    // opened) shows them as its kind's choice says.
    Grid *grid = view->grid();
    const auto follow = [this, table] { apply(table); };
    connect(grid, &Grid::modelReset, this, follow);
    connect(grid, &Grid::headerDataChanged, this, follow);
    connect(grid, &Grid::columnsInserted, this, follow);
    connect(grid, &Grid::columnsRemoved, this, follow);
    // Applied once now, so a table added after read already shows its kind's choice.
    apply(table);
}

// The header takes no focus: the table's own context menu (the Menu key,
// Shift+F10) holds the same choice as a submenu.
void ColumnChoosers::addKeyboardItem(const Table &table) {
    QTableView *view = table.view->table();
    view->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *submenu = new QMenu(QStringLiteral("Show or Hide &Columns"), view);
    submenu->setObjectName(table.name + QStringLiteral("ColumnsMenu"));
    submenu->menuAction()->setObjectName(table.name + QStringLiteral("ColumnsMI"));
    // The submenu is rebuilt every time it opens, so it lists the columns and their hidden state
    // as they are at that moment.
    connect(submenu, &QMenu::aboutToShow, this, [this, table, submenu] {
        submenu->clear();
        fillMenu(submenu, table);
    });
    auto *separator = new QAction(view);
    separator->setSeparator(true);
    view->addAction(separator);
    view->addAction(submenu->menuAction());
}

void ColumnChoosers::read(const IniFile &ini) {
    QStringList names;
    for (const Table &table : tables_)
        names.append(table.name);
    // The kinds read come from the names of the tables added so far, so tables must be added
    // before read.
    choice_.read(ini, names);
    for (const Table &table : tables_)
        apply(table);
}

void ColumnChoosers::write(IniFile &ini) const {
    choice_.write(ini);
}

void ColumnChoosers::apply(const Table &table) {
    const Grid &grid = *table.view->grid();
    // `hidden` is a copy, so dropping the first caption below changes only this table's view and
    // never the stored choice.
    QStringList hidden = choice_.hidden(ColumnKindOf(table.name, grid));
    // A choice made on a wider table of the kind may name every column of
    // this one: its first column still shows.
    const QStringList captions = grid.row(0);
    const bool every = std::all_of(captions.begin(), captions.end(),
                                   [&hidden](const QString &c) { return hidden.contains(c); });
    if (every && !captions.isEmpty())
        hidden.removeAll(captions.first());
    table.view->setHiddenColumns(hidden);
}

QMenu *ColumnChoosers::menuFor(GridView *view) {
    for (const Table &table : tables_) {
        if (table.view != view)
            continue;
        // One menu at a time, made anew for the table's columns as they are.
        delete menu_;
        menu_ = new QMenu(view);
        menu_->setObjectName(QStringLiteral("ColumnMenu"));
        fillMenu(menu_, table);
        return menu_;
    }
    return nullptr;
}

void ColumnChoosers::showMenu(const Table &table, const QPoint &pos) {
    // menuFor gives null only for a view that was never added, and showMenu is connected only for
    // added tables.
    QMenu *menu = menuFor(table.view);
    QHeaderView *header = table.view->table()->horizontalHeader();
    menu->popup(header->viewport()->mapToGlobal(pos));
}

void ColumnChoosers::fillMenu(QMenu *menu, const Table &table) {
    const Grid &grid = *table.view->grid();
    QTableView *view = table.view->table();
    int shown = 0;
    // Counting the shown columns first lets the single remaining shown column be disabled, so it
    // cannot be unchecked.
    for (int c = 0; c < grid.cols(); ++c)
        shown += view->isColumnHidden(c) ? 0 : 1;
    for (int c = 0; c < grid.cols(); ++c) {
        // "&" in a caption is text, not a menu mnemonic.
        QString caption = grid.cell(c, 0);
        caption.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *item = menu->addAction(caption);
        item->setObjectName(QStringLiteral("Column") + QString::number(c));
        item->setCheckable(true);
        item->setChecked(!view->isColumnHidden(c));
        item->setEnabled(!(item->isChecked() && shown == 1));
        // The item keeps the column index and reads that column's caption only when it is toggled.
        connect(item, &QAction::toggled, this,
                [this, table, c](bool checked) { setShown(table, c, checked); });
    }
}

void ColumnChoosers::setShown(const Table &table, int column, bool shown) {
    const Grid &grid = *table.view->grid();
    const QString kind = ColumnKindOf(table.name, grid);
    QStringList hidden = choice_.hidden(kind);
    const QString caption = grid.cell(column, 0);
    // Removing before appending keeps each caption listed once, however often it is toggled. The
    // choice is stored by caption, so it holds for every table of the kind.
    hidden.removeAll(caption);
    if (!shown)
        hidden.append(caption);
    choice_.setHidden(kind, hidden);
    apply(table);
}
