// The summary of a hot items table read from a CSV file, as the Summary
// window and `quillory-cli summary` compute it from a loaded table: the
// prices, counts and sold states of its cells, the spreads and the histogram.
#include "fuzz_input.h"

#include "analysis/search_summary.h"
#include "tables/grid.h"
#include "tables/table_formats.h"

#include <cmath>

namespace {
void CheckSpread(const Spread &spread) {
    FUZZ_CHECK(spread.count >= 0);
    if (spread.count == 0)
        return;
    for (const double value : {spread.lowest, spread.lowerQuartile, spread.median,
                               spread.upperQuartile, spread.highest, spread.mean})
        FUZZ_CHECK(std::isfinite(value));
    FUZZ_CHECK(spread.lowest <= spread.lowerQuartile && spread.lowerQuartile <= spread.median);
    FUZZ_CHECK(spread.median <= spread.upperQuartile && spread.upperQuartile <= spread.highest);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ParsedTable parsed = ParseCsv(FuzzBytes(data, size));
    if (parsed.status != ReadStatus::Ok || parsed.table.cols <= 0)
        return 0;
    Grid table;
    table.setTable(parsed.table.cols, std::move(parsed.table.rows));
    const SearchSummary summary = SummarizeTable(table);
    SummaryText(summary);
    Grid lines;
    FillSummaryGrid(lines, summary);

    const CompletedFigures &completed = summary.completed;
    FUZZ_CHECK(completed.sold + completed.unsold + completed.stateUnknown <= completed.listings);
    for (const Spread &spread :
         {completed.soldPrices, completed.auctionPrices, completed.fixedPrices,
          summary.current.askingPrices, summary.current.bids})
        CheckSpread(spread);
    // Every sold price lands in one bin of the histogram.
    int binned = 0;
    for (const PriceBin &bin : completed.bins) {
        FUZZ_CHECK(std::isfinite(bin.low) && bin.low < bin.high && bin.count >= 0);
        binned += bin.count;
    }
    FUZZ_CHECK(completed.bins.isEmpty() || binned == completed.soldPrices.count);
    FUZZ_CHECK(completed.bins.size() <= 16);

    // The sections count listings of the table, each once.
    const MarketFigures &market = summary.market;
    int byCondition = 0;
    for (const ConditionFigures &c : market.conditions)
        byCondition += c.listings;
    const int listings =
        summary.kind == SummaryKind::Completed ? completed.listings : summary.current.listings;
    FUZZ_CHECK(market.conditions.isEmpty() || byCondition == listings);
    int byWeek = 0;
    for (const WeekFigures &w : market.weeks)
        byWeek += w.sold;
    FUZZ_CHECK(byWeek <= completed.sold);
    int bySeller = 0;
    for (const SellerFigures &f : market.sellers)
        bySeller += f.sold;
    FUZZ_CHECK(bySeller <= completed.sold);
    for (const std::optional<Share> &share :
         {market.offersAccepted, market.freeShipping, market.abroad})
        FUZZ_CHECK(!share || (share->part >= 0 && share->part <= share->whole));
    return 0;
}
