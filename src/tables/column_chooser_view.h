#pragma once

#include "tables/column_choice.h"

#include <QObject>
#include <QPointer>

class GridView;
class IniFile;
class QMenu;

// The column chooser of the result tables: a right-click on a table's header
// opens a menu ("ColumnMenu") with one check item per column, named
// "Column<n>" and captioned with the column's caption; unchecking one hides
// the column, checking it shows it again. The last shown column cannot be
// hidden, and a choice that names every column of a table leaves its first
// one shown. The choice holds per kind of table (ColumnKindOf) and is kept in
// the settings; hidden columns are still saved in files. The table's own
// context menu, which the keyboard opens, holds the same items in its last
// submenu ("Show or Hide Columns", "<name>ColumnsMI"): add the table after
// its other context menu items.
//
//   choosers = new ColumnChoosers(MarketCaptions(), this);
//   choosers->addTable("HotGrid", hotGridView);
//   choosers->read(ini);   // at start-up, before the tables are filled
//   choosers->write(ini);  // with the other settings
class ColumnChoosers : public QObject {
    Q_OBJECT
public:
    ColumnChoosers(const QStringList &defaultHidden, QObject *parent);

    void addTable(const QString &name, GridView *view);
    void read(const IniFile &ini);
    void write(IniFile &ini) const;

    // The menu for a table's header, as a right-click opens it.
    QMenu *menuFor(GridView *view);

private:
    struct Table {
        QString name;
        GridView *view;
    };
    void apply(const Table &table);
    void addKeyboardItem(const Table &table);
    void showMenu(const Table &table, const QPoint &pos);
    void fillMenu(QMenu *menu, const Table &table);
    void setShown(const Table &table, int column, bool shown);

    ColumnChoice choice_;
    QList<Table> tables_;
    QPointer<QMenu> menu_;
};
