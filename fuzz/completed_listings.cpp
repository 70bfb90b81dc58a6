// The completed listings parser on a downloaded page, decoded as the fetcher
// decodes one: every layout it knows, the old list and table layouts included.
#include "fuzz_input.h"
#include "hot_rows_check.h"

#include "base/status_panels.h"
#include "search/completed_listings_parser.h"
#include "search/hot_table.h"
#include "web/page_decoding.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const FoldedPage page(DecodePageBytes(FuzzBytes(data, size)));
    IsCompletedListingsPage(page);
    const bool mentionsSold = FirstPageMentionsSold(page);
    int listings = 0;
    ForEachCompletedListing(page, mentionsSold, [&listings](const HotListing *listing) {
        if (listing == nullptr)
            return;
        ++listings;
        CheckListingCells(*listing);
    });
    FUZZ_CHECK(ReadCompletedListings(page).size() == listings);

    for (const bool soldOnly : {false, true}) {
        Grid table;
        StatusPanels status(HotPanelCount);
        SetHotGrid(table, status, ListingKind::Completed);
        const int columns = table.cols();
        ParseCompletedListingsPage(page, table, 0, soldOnly);
        CheckHotTable(table, columns, listings);
    }
    return 0;
}
