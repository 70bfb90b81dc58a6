/*
 * Table edits and copies on a Grid whose row 0 is the header. The selection arrives either as row
 * numbers or as a CellSelected predicate, and questions and warnings go through Dialogs. Deletion
 * sorts and deduplicates the rows, then removes runs from the bottom up. Copying walks the data
 * rows from top to bottom and turns markup cells into readable text.
 */
#include "tables/row_commands.h"

#include "base/dialogs.h"
#include "base/shared_values.h"
#include "tables/grid.h"
#include "tables/result_cells.h"
#include "web/text_helpers.h"

#include <algorithm>

namespace {
bool RowHasSelection(const Grid &table, const CellSelected &selected, int row) {
    for (int col = 0; col < table.cols(); ++col) {
        if (selected(col, row))
            return true;
    }
    return false;
}
} // namespace

bool DelRowBtnClick(Grid &table, const QList<int> &selectedRows, Dialogs &dialogs) {
    if (!table.hasData())
        return false;
    if (!dialogs.AskYesNo(QStringLiteral("Delete selected rows?")))
        return false;
    const int before = table.rows();
    DeleteSelectedRows(table, selectedRows, dialogs);
    // True when the row count changed, and also when the table has no data afterwards.
    return table.rows() != before || !table.hasData();
}

void DeleteSelectedRows(Grid &table, QList<int> selectedRows, Dialogs &dialogs) {
    if (!table.hasData()) {
        dialogs.ShowWarning(QStringLiteral("Table is empty."));
        return;
    }
    // Example: rows {5, 3, 4, 9, 3} become 3, 4, 5, 9. Row 9 is removed alone first, then rows 3
    // to 5 in one call with a count of three.
    std::sort(selectedRows.begin(), selectedRows.end());
    selectedRows.erase(std::unique(selectedRows.begin(), selectedRows.end()), selectedRows.end());
    // From the bottom up, one removal per run of neighbouring rows, so the
    // numbers of the rows still to go stay right.
    int i = int(selectedRows.size()) - 1;
    while (i >= 0) {
        const int last = selectedRows[i];
        int first = last;
        while (i > 0 && selectedRows[i - 1] == first - 1)
            first = selectedRows[--i];
        --i;
        // A run that includes the header or reaches past the last row is skipped whole, not
        // trimmed.
        if (first >= 1 && last < table.rows())
            table.removeDataRows(first, last - first + 1);
    }
}

bool ConfirmClear(const Grid &table, Dialogs &dialogs) {
    return table.hasData() && dialogs.AskYesNo(DiscardDataQuestion());
}

QString CopySelectedCells(const Grid &table, const CellSelected &selected) {
    QString text;
    for (int row = 1; row < table.rows(); ++row) {
        QString line;
        bool any = false;
        for (int col = 0; col < table.cols(); ++col) {
            if (!selected(col, row))
                continue;
            any = true;
            const QString cell = table.cell(col, row);
            // Only a cell holding '>' counts as markup and goes through TagText and
            // DecodeHtmlEntities. A plain cell containing '&' is copied verbatim.
            line += cell.contains(QLatin1Char('>')) ? DecodeHtmlEntities(TagText(cell)) : cell;
            // Every copied cell, the last one included, is followed by a tab, so each line ends in
            // a tab before CR LF.
            line += QLatin1Char('\t');
        }
        if (any)
            text += line + QLatin1String("\r\n");
    }
    return text;
}

// Takes the text between the first two double quotes after the first "href" in the cell. This fits
// the form TitleCell writes, whose address holds no double quote.
QString LinkOfCell(const QString &cell) {
    const qsizetype href = cell.indexOf(QLatin1String("href"));
    if (href < 0)
        return QString();
    const qsizetype open = cell.indexOf(QLatin1Char('"'), href + 1);
    if (open < 0)
        return QString();
    const qsizetype close = cell.indexOf(QLatin1Char('"'), open + 1);
    return close < 0 ? QString() : cell.mid(open + 1, close - open - 1);
}

QString NoTitleColumnText() {
    return QStringLiteral("This table has no ") + TitleColumnCaption +
           QStringLiteral(" column, so it holds no item links to copy.");
}

QString CopySelectedLinks(const Grid &table, const CellSelected &selected, Dialogs &dialogs) {
    const int column = ColumnOfCaption(table, TitleColumnCaption);
    if (column < 0) {
        dialogs.ShowWarning(NoTitleColumnText());
        return QString();
    }
    QString text;
    for (int row = 1; row < table.rows(); ++row) {
        // A selected row whose title has no link still adds an empty line, so the line count
        // equals the number of selected rows.
        if (RowHasSelection(table, selected, row))
            text += LinkOfCell(table.cell(column, row)) + QLatin1String("\r\n");
    }
    return text;
}
