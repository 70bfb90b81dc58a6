// The tree file reader of the tools (a category analysis count tree, a list
// tool's category file) and what a click on a node of the count tree reads
// from it: the statistics of its children and the totals in the node texts.
#include "fuzz_input.h"

#include "tools/category_analysis.h"
#include "tools/tool_files.h"

#include <algorithm>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    TreeLines nodes;
    ParseTreeText(DecodeToolText(FuzzBytes(data, size)), nodes);
    // Each node at most one level below the one before it, the first at the top.
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        FUZZ_CHECK(nodes[i].depth >= 0);
        FUZZ_CHECK(i > 0 || nodes[i].depth == 0);
        FUZZ_CHECK(i == 0 || nodes[i].depth <= nodes[i - 1].depth + 1);
        FUZZ_CHECK(!nodes[i].text.contains(u'\r') && !nodes[i].text.contains(u'\n'));
    }
    // A click on each of the first nodes and on the last one (each reads all
    // of the node's children, so every node would make a long tree quadratic).
    const int shown = int(std::min<qsizetype>(nodes.size(), 64));
    for (int index = -1; index <= shown; ++index) {
        const int node = index == shown ? int(nodes.size()) - 1 : index;
        NodeTotal(node >= 0 && node < nodes.size() ? nodes[node].text : QString());
        for (const bool percentages : {false, true}) {
            CategoryStats stats;
            if (CategoryStatistics(nodes, node, percentages, stats) != StatsResult::Shown)
                continue;
            for (const ChartBar &bar : stats.bars)
                FUZZ_CHECK(std::isfinite(bar.value));
        }
    }
    return 0;
}
