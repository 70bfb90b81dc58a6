// The CSV table file reader: the delimiter it detects, quoted cells that
// span lines, the bounds it checks before it keeps any cell, and the cell
// form every CSV writer writes (control characters left out, a formula
// behind an apostrophe), which the reader gives back; and the table a plain
// file's State and Link columns are read back into.
#include "fuzz_input.h"
#include "table_shape_check.h"

#include "tables/table_file_form.h"

namespace {
// What CsvCellText leaves out or makes a blank.
bool HoldsControls(const QString &text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0x7F && u <= 0x9F))
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes = FuzzBytes(data, size);
    const ParsedTable parsed = ParseCsv(bytes);
    CheckReadTable(parsed);
    if (parsed.status == ReadStatus::Ok)
        CheckReadTable(ParsedTable{ReadStatus::Ok, TableOfFileForm(parsed.table)});
    DetectCsvDelimiter(DecodeText(bytes).text);
    // Every cell read, written as a CSV writer writes it, reads back the same
    // (without its control characters), and writing that again gives the same.
    for (const QStringList &row : parsed.table.rows) {
        for (const QString &cell : row) {
            const QString written = CsvCellText(cell);
            FUZZ_CHECK(!HoldsControls(written));
            const QString back = CsvCellOfField(written);
            FUZZ_CHECK(CsvCellText(back) == written);
            if (!HoldsControls(cell))
                FUZZ_CHECK(back == cell);
        }
    }
    return 0;
}
