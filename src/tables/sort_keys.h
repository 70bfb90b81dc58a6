#pragma once

#include "tables/grid.h"

#include <QStringList>

// Sort keys of the result tables: the number a cell holds (markup and
// currency signs ignored, every site's amounts; an end date in any site's
// language by its time; cells without one first, among themselves by text),
// or a cell's text without its markup.
SortKey NumericSortKey(const QString &cell);
SortKey StrippedSortKey(const QString &cell);

// Columns whose caption (row 0) is one of `textCaptions` sort by their text
// without markup, every other column by the number it holds.
Grid::SortKeyMaker CaptionSortKeys(const Grid &table, const QStringList &textCaptions);
