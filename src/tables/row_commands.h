#pragma once

#include <QList>
#include <QString>

#include <functional>

class Dialogs;
class Grid;

// The editing commands of the result tables. Rows are in the table's own
// numbering (row 0 the header, data from row 1).

// Whether the cell (col, row) is selected.
using CellSelected = std::function<bool(int col, int row)>;

// Asks "Delete selected rows?" and removes the data rows that hold a selected
// cell; when that is every data row the table is left in its empty state.
// A table without data is left alone and nothing is asked. True when rows
// were removed.
bool DelRowBtnClick(Grid &table, const QList<int> &selectedRows, Dialogs &dialogs);
// Removes the given data rows; on an empty table "Table is empty." and
// nothing is removed.
void DeleteSelectedRows(Grid &table, QList<int> selectedRows, Dialogs &dialogs);

// Before clearing a table that has data: the question whether to discard it.
// True when the caller should reset the table to its empty state.
bool ConfirmClear(const Grid &table, Dialogs &dialogs);

// The selected cells of each data row, left to right, each cell's readable
// text followed by a tab, every row with a selected cell ending in CR LF.
QString CopySelectedCells(const Grid &table, const CellSelected &selected);
// The link address of the title cell (column "Item Title") of every data row
// with a selected cell, one per line (CR LF); a title without a link gives an
// empty line. A table without a title column gives nothing and says so
// (NoTitleColumnText).
QString CopySelectedLinks(const Grid &table, const CellSelected &selected, Dialogs &dialogs);
QString NoTitleColumnText();
// The address of the first "href" of a link cell; empty without one.
QString LinkOfCell(const QString &cell);
