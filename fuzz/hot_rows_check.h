#pragma once

#include "fuzz_input.h"

#include "tables/grid.h"

// A hot items table after a page went in: its shape kept, every row as wide
// as the table, one row at most per listing besides the header (and the
// empty first row when none was added).
inline void CheckHotTable(const Grid &table, int columns, int listings) {
    FUZZ_CHECK(table.cols() == columns);
    FUZZ_CHECK(table.rows() >= 2);
    FUZZ_CHECK(table.rows() <= listings + 2);
    for (const QStringList &row : table.allRows())
        FUZZ_CHECK(row.size() == columns);
}
