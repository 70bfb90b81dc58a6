/*
 * Builds sort keys for result table columns, choosing by each column's row-0 caption between a
 * markup-free text key and a numeric key.
 */
#include "tables/sort_keys.h"

#include "web/number_text.h"
#include "web/text_helpers.h"

SortKey NumericSortKey(const QString &cell) {
    const double value = NumberValue(cell);
    return SortKey{value >= 0, value, cell};
}

SortKey StrippedSortKey(const QString &cell) {
    return SortKey{false, 0, ShownText(cell)};
}

Grid::SortKeyMaker CaptionSortKeys(const Grid &table, const QStringList &textCaptions) {
    // The lambda holds the table by reference, so the Grid must outlive the returned maker.
    return [&table, textCaptions](int column, const QString &cell) {
        return textCaptions.contains(table.cell(column, 0)) ? StrippedSortKey(cell)
                                                            : NumericSortKey(cell);
    };
}
