#pragma once

#include <QList>

// Column widths of a table `width` pixels wide with `count` columns: the last
// column gets width x 30 / 100, every other column an equal share of the rest
// (whole-number division throughout). One column takes the whole width; no
// columns give an empty list. The view lets the last column stretch.
QList<int> ColumnWidths(int width, int count);
