// The search-evo, s-card and s-item layout reader: the layout a page is taken
// for, every listing of each layout as current and as completed listings
// with their market cells, whether the page shows results, the link to the
// next page, and the field rules on the input's first line.
#include "fuzz_input.h"

#include "search/listing_layout.h"
#include "search/listing_words.h"
#include "search/market_columns.h"
#include "web/page_decoding.h"

#include <algorithm>

namespace {
// Accepts only a non-empty run of ASCII digits, so "120" passes while "", "1.5" and "-3" fail;
// callers test the "-" placeholder separately.
bool IsWholeNumber(const QString &text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

// A percent of feedback: digits with at most one point, 0 to 100.
bool IsPercent(const QString &text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value >= 0 && value <= 100 && text.count(u'.') <= 1 && !text.contains(u'e');
}

// Called for every listing that ForEachLayoutListing yields, for each layout and each kind; a
// feedback or offer cell is either "-" or one of the forms read.
void CheckMarketCells(const HotListing &listing) {
    FUZZ_CHECK(listing.feedbackCount == QLatin1String("-") || IsWholeNumber(listing.feedbackCount));
    FUZZ_CHECK(listing.feedback == QLatin1String("-") || IsPercent(listing.feedback));
    FUZZ_CHECK(listing.offer == QLatin1String("-") || listing.offer == BestOfferCell ||
               listing.offer == OfferAcceptedCell);
    FUZZ_CHECK(!listing.condition.isEmpty() && !listing.location.isEmpty() &&
               !listing.seller.isEmpty());
}

void ReadMarketRules(QStringView line) {
    SellerFeedback feedback;
    if (SellerFeedbackInText(line, &feedback)) {
        FUZZ_CHECK(IsWholeNumber(feedback.count));
        FUZZ_CHECK(IsPercent(feedback.percent));
    }
    const QString condition = ConditionInText(line);
    // A condition or location that is read must be text taken from the line itself, not built from
    // other text.
    FUZZ_CHECK(condition.isEmpty() || line.contains(condition));
    // Results that are not checked are still computed, so a crash or hang in that reader is still
    // a finding.
    ConditionClassOf(line.toString());
    const QString location = LocationInText(line);
    FUZZ_CHECK(location.isEmpty() || line.contains(location));
    OfferInText(line);
}

void ReadFieldRules(QStringView line) {
    TimeLeftText(line);
    const QString timeLeft = TimeLeftOfRow(line);
    // Time left may hold only spaces, digits and d, h, m, s, as in "2d 5h".
    for (const QChar ch : timeLeft)
        FUZZ_CHECK(ch == u' ' || (ch >= u'0' && ch <= u'9') || QStringView(u"dhms").contains(ch));
    IsSoldCaption(line);
    IsEndedCaption(line);
    BidsOfRow(line);
    const QString item = ItemNumberOfLink(line);
    for (const QChar ch : item)
        FUZZ_CHECK(ch >= u'0' && ch <= u'9');
    // The address test runs only once an item number is read: item "123" needs an address ending
    // "/itm/123".
    if (!item.isEmpty())
        FUZZ_CHECK(ItemPageAddress(line, item).endsWith(QStringLiteral("/itm/") + item));
    ItemNumberOfHexId(line);
    ReadMarketRules(line);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString text = DecodePageBytes(FuzzBytes(data, size));
    const FoldedPage page(text);
    const LayoutMarkers *detected = DetectListingLayout(page);
    // Layouts are compared by address, so the reader must return one of the three shared
    // instances.
    FUZZ_CHECK(detected == nullptr || detected == &SearchEvoLayout() ||
               detected == &SCardLayout() || detected == &SItemLayout());
    // Every layout runs on every page, whichever one was detected, so each reader also meets pages
    // of other layouts.
    for (const LayoutMarkers *layout : {&SearchEvoLayout(), &SCardLayout(), &SItemLayout()}) {
        LayoutPageShowsEndedListings(page, *layout);
        for (const ListingKind kind : {ListingKind::Current, ListingKind::Completed})
            ForEachLayoutListing(page, *layout, kind, CheckMarketCells);
    }
    HasLayoutListings(page);
    PageShowsResultListings(page);
    const QString next = NextPageLink(page);
    FUZZ_CHECK(next.isEmpty() || next.startsWith(u"https://") || next.startsWith(u"http://"));
    // Only the text before the first line feed goes in, or the whole text when there is none.
    ReadFieldRules(SplitFuzzText(text).first);
    return 0;
}
