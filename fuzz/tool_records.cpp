// The record file readers of the list tools: the lines of a data file, the
// fields of each record, and the tables the popular searches and the best
// sellers show for the nodes of their trees.
#include "fuzz_input.h"

#include "base/shared_values.h"
#include "tools/best_sellers.h"
#include "tools/popular_searches.h"
#include "tools/tool_files.h"

#include <algorithm>

namespace {
void CheckTable(const ToolTable &table) {
    for (const QStringList &row : table.rows)
        FUZZ_CHECK(row.size() == table.captions.size());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QStringList records = SplitToolLines(DecodeToolText(FuzzBytes(data, size)));
    for (const QString &record : records) {
        FUZZ_CHECK(!record.contains(u'\r') && !record.contains(u'\n'));
        RecordFields(record);
    }
    // The header nodes (each reads every record), the first record nodes and
    // the nodes past the records.
    const int nodes = int(std::min<qsizetype>(records.size(), 32)) + 4;
    for (int node = -1; node < nodes; ++node) {
        ToolTable table;
        QString panelText;
        if (PopSearchesNodeTable(records, node, table, panelText))
            CheckTable(table);
        ToolTable bestsellers;
        if (BestsellersNodeTable(records, node, bestsellers, panelText))
            CheckTable(bestsellers);
    }
    return 0;
}
