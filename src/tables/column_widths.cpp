#include "tables/column_widths.h"

QList<int> ColumnWidths(int width, int count) {
    if (count <= 0)
        return {};
    if (count == 1)
        return {width};
    const int last = width * 30 / 100;
    QList<int> widths(count, (width - last) / (count - 1));
    widths.last() = last;
    return widths;
}

QList<int> FitColumnWidths(int width, const QList<int> &needed, int stretch) {
    QList<int> widths = needed;
    if (stretch < 0 || stretch >= widths.size())
        return widths;
    int others = 0;
    for (int column = 0; column < widths.size(); ++column) {
        if (column != stretch)
            others += widths[column];
    }
    widths[stretch] = qMax(needed[stretch], width - others);
    return widths;
}
