#include "tables/sort_keys.h"

#include "web/date_time_text.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

SortKey NumericSortKey(const QString &cell) {
    // An end date in any site's language sorts by its time, after the
    // time-left texts of running listings.
    if (cell.contains(u':')) {
        const QDateTime end = EndDateInText(ShownText(cell), QDate::currentDate());
        if (end.isValid())
            return SortKey{true, double(end.toSecsSinceEpoch() / 60), cell};
    }
    const double value = NumberValue(cell);
    return SortKey{value >= 0, value, cell};
}

SortKey StrippedSortKey(const QString &cell) {
    return SortKey{false, 0, ShownText(cell)};
}

Grid::SortKeyMaker CaptionSortKeys(const Grid &table, const QStringList &textCaptions) {
    return [&table, textCaptions](int column, const QString &cell) {
        return textCaptions.contains(table.cell(column, 0)) ? StrippedSortKey(cell)
                                                            : NumericSortKey(cell);
    };
}
