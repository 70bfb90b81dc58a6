#pragma once

#include <QList>

// Column widths of a table `width` pixels wide with `count` columns: the last
// column gets width x 30 / 100, every other column an equal share of the rest
// (whole-number division throughout). One column takes the whole width; no
// columns give an empty list. The view lets the last column stretch.
QList<int> ColumnWidths(int width, int count);

// Column widths that give every column the width it needs (`needed`, one
// entry per column) and the column `stretch` whatever is left of `width`, but
// never less than it needs itself. When the needs add up to more than
// `width`, the columns that may give way (a `floors` entry below their need)
// give up to that much, each in proportion to what it can give, to keep the
// stretch column in view; what is still too much makes the table scroll
// sideways.
QList<int> FitColumnWidths(int width, const QList<int> &needed, int stretch,
                           const QList<int> &floors = {});
