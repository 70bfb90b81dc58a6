// The GRD table file reader: its header's counts, the width lines and the
// cells, each a "col,row,text" line.
#include "fuzz_input.h"
#include "table_shape_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const ParsedTable parsed = ParseGrd(FuzzBytes(data, size));
    CheckReadTable(parsed);
    if (parsed.status == ReadStatus::Ok)
        FUZZ_CHECK(parsed.table.widths.size() == parsed.table.cols);
    return 0;
}
