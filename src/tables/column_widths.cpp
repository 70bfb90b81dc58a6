/*
 * Computes column widths for table pages. One way is an even split with the last column taking 30
 * percent. The other fits measured needs, shrinking the other columns toward their floors to keep
 * one stretch column in view.
 */
#include "tables/column_widths.h"

QList<int> ColumnWidths(int width, int count) {
    if (count <= 0)
        return {};
    if (count == 1)
        return {width};
    // For a width of 1000 and 4 columns, the last column gets 300 and each other column gets (1000
    // - 300) / 3 = 233.
    const int last = width * 30 / 100;
    QList<int> widths(count, (width - last) / (count - 1));
    widths.last() = last;
    return widths;
}

QList<int> FitColumnWidths(int width, const QList<int> &needed, int stretch,
                           const QList<int> &floors) {
    QList<int> widths = needed;
    if (stretch < 0 || stretch >= widths.size())
        return widths;
    int total = 0;
    int canGive = 0;
    for (int column = 0; column < widths.size(); ++column) {
        total += needed[column];
        if (column != stretch && column < floors.size())
            canGive += qMax(0, needed[column] - floors[column]);
    }
    // excess is zero or negative when everything fits, and then no column shrinks.
    const int excess = qMin(total - width, canGive);
    int others = 0;
    for (int column = 0; column < widths.size(); ++column) {
        if (column == stretch)
            continue;
        if (excess > 0 && column < floors.size()) {
            const int give = qMax(0, needed[column] - floors[column]);
            // Each share is rounded up but never exceeds what the column can give, since excess <=
            // canGive; canGive is positive whenever excess is.
            widths[column] -= int((qint64(excess) * give + canGive - 1) / canGive);
        }
        others += widths[column];
    }
    widths[stretch] = qMax(needed[stretch], width - others);
    return widths;
}
