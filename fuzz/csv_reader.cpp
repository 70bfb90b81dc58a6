// The CSV table file reader: the delimiter it detects, quoted cells that
// span lines, and the bounds it checks before it keeps any cell.
#include "fuzz_input.h"
#include "table_shape_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const ParsedTable parsed = ParseCsv(bytes);
    CheckReadTable(parsed);
    DetectCsvDelimiter(DecodeText(bytes).text);
    return 0;
}
