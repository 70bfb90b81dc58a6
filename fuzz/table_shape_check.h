#pragma once

#include "fuzz_input.h"

#include "tables/table_formats.h"

// A table a file reader gave: within the readers' bounds, every row as wide
// as the table.
inline void CheckReadTable(const ParsedTable &parsed) {
    if (parsed.status != ReadStatus::Ok)
        return;
    const TableContent &table = parsed.table;
    FUZZ_CHECK(table.cols >= 0 && table.cols <= MaxFileColumns);
    FUZZ_CHECK(table.rows.size() <= MaxFileRows);
    FUZZ_CHECK(qint64(table.cols) * table.rows.size() <= MaxFileCells);
    for (const QStringList &row : table.rows)
        FUZZ_CHECK(row.size() == table.cols);
}
