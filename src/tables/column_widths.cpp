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
