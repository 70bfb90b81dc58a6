// The search-evo, s-card and s-item layout reader: the layout a page is taken
// for, every listing of each layout as current and as completed listings,
// whether the page shows results, the link to the next page, and the field
// rules on the input's first line.
#include "fuzz_input.h"

#include "search/listing_layout.h"
#include "search/listing_words.h"
#include "web/page_decoding.h"

namespace {
void ReadFieldRules(QStringView line) {
    TimeLeftText(line);
    const QString timeLeft = TimeLeftOfRow(line);
    for (const QChar ch : timeLeft)
        FUZZ_CHECK(ch == u' ' || (ch >= u'0' && ch <= u'9') || QStringView(u"dhms").contains(ch));
    IsSoldCaption(line);
    IsEndedCaption(line);
    BidsOfRow(line);
    const QString item = ItemNumberOfLink(line);
    for (const QChar ch : item)
        FUZZ_CHECK(ch >= u'0' && ch <= u'9');
    if (!item.isEmpty())
        FUZZ_CHECK(ItemPageAddress(line, item).endsWith(QStringLiteral("/itm/") + item));
    ItemNumberOfHexId(line);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = DecodePageBytes(FuzzBytes(data, size));
    const FoldedPage page(text);
    const LayoutMarkers *detected = DetectListingLayout(page);
    FUZZ_CHECK(detected == nullptr || detected == &SearchEvoLayout() ||
               detected == &SCardLayout() || detected == &SItemLayout());
    for (const LayoutMarkers *layout : {&SearchEvoLayout(), &SCardLayout(), &SItemLayout()}) {
        LayoutPageShowsEndedListings(page, *layout);
        for (const ListingKind kind : {ListingKind::Current, ListingKind::Completed})
            ForEachLayoutListing(page, *layout, kind, [](const HotListing &) {});
    }
    HasLayoutListings(page);
    PageShowsResultListings(page);
    const QString next = NextPageLink(page);
    FUZZ_CHECK(next.isEmpty() || next.startsWith(u"https://") || next.startsWith(u"http://"));
    ReadFieldRules(SplitFuzzText(text).first);
    return 0;
}
