/*
 * Reads completed-listing result pages into HotListing rows. A page in a layout
 * DetectListingLayout knows goes through ForEachLayoutListing; any other page is cut to its result
 * region and split into item blocks, each read as a list block or, when it has a "ttl" cell, as a
 * table row. Every listing passes through SealedListing before a visitor sees it, and a block
 * without a listing reaches the visitor as nullptr. An unmarked listing counts as sold when the
 * run's first page mentions "sold", so page loops carry that flag from their first page. The
 * sign-in form and its address are found here too.
 */
#include "search/completed_listings_parser.h"

#include "base/pump_events.h"
#include "search/listing_blocks.h"
#include "search/listing_layout.h"
#include "web/text_helpers.h"

#include <algorithm>

namespace {
// Counts every block, empty ones included: a page of 240 blocks handles window messages 24 times.
constexpr int BlocksPerPump = 10;

// CutNewResultRegion first; failing that, the first div after the words "date ended", searched
// from just past their start, or the page's first div when the words are absent.
Span CutCompletedRegion(const FoldedText &page) {
    Span region;
    if (CutNewResultRegion(page, region))
        return region;
    const qsizetype ended = FindIn(page.lower, u"date ended");
    return CutElementFrom(page, ended < 0 ? 0 : ended + 1, u"div");
}

// An element of class "item-status" tells: the listing sold when one of
// them also has the class "sold".
bool Sold(const FoldedText &block, bool firstPageMentionsSold) {
    qsizetype status = FindElementWithClass(block, u"item-status");
    if (status < 0)
        return firstPageMentionsSold;
    for (; status >= 0; status = FindElementWithClass(block, u"item-status", status + 1)) {
        // A search starting at the status element finds that same element only when it also
        // carries class "sold"; a "sold" element further on gives a larger position and does not
        // count.
        if (FindElementWithClass(block, u"sold", status) == status)
            return true;
    }
    return false;
}

// A listing without a price shows "-".
QString PriceCell(const QString &price, bool sold) {
    return price.isEmpty() ? QStringLiteral("-") : ColouredPrice(price, sold);
}

QString ListTitle(const FoldedText &block) {
    Cursor c(block);
    ThroughClass(c, u"lvtitle");
    c.through(u"<a");
    c.through(u">");
    const QString title = c.before(u"</a").text.toString();
    return AfterFirstGreater(StripLineBreaks(Trimmed(Decoded(title))));
}

QString ListBids(const FoldedText &block) {
    Cursor c(block);
    if (!ThroughClass(c, u"lvformat"))
        return QStringLiteral("0");
    // The span's tag-stripped text is folded again so BeforeFirstB can search it.
    const FoldedPage format(StripTags(ElementContent(c.rest(), u"span")));
    return BidsOrZero(BeforeFirstB(format.view()));
}

QString ListPrice(const FoldedText &block) {
    Cursor c(block);
    if (!ThroughClass(c, u"prc"))
        return QString();
    c.through(u">");
    return Trimmed(StripTags(ElementContent(c.rest(), u"span")));
}

QString ListShipping(const FoldedText &block) {
    Cursor c(block);
    if (!ThroughClass(c, u"lvshipping"))
        return QStringLiteral("-");
    c.through(u">");
    const QString ship = Trimmed(TagText(ElementContent(c.rest(), u"span")));
    return ship.isEmpty() ? QStringLiteral("-") : ship;
}

// A block without an element of class "tme" has no end date.
QString ListTime(const FoldedText &block) {
    const qsizetype tme = FindElementWithClass(block, u"tme");
    if (tme < 0)
        return QStringLiteral("not given");
    Cursor c(block);
    c.moveTo(tme);
    c.through(u">");
    const QString time = Decoded(StripTags(ElementContent(c.rest(), u"span")));
    // An empty time cell also reads "not given".
    return time.isEmpty() ? QStringLiteral("not given") : time;
}

HotListing ReadListBlock(const FoldedText &block, bool firstPageMentionsSold) {
    HotListing listing;
    listing.kind = ListingKind::Completed;
    listing.item = ListingIdNumber(block);
    // The item number here comes from the block itself; table rows take it from the title link's
    // address.
    listing.titleLink = TitleLink(HrefAddress(Cursor(block)), ListTitle(block), listing.item);
    listing.bids = ListBids(block);
    // Buy It Now is told by the "binsold" class alone.
    listing.bin = HasClass(block, u"binsold") ? BuyItNowMark() : QStringLiteral("-");
    listing.sold = Sold(block, firstPageMentionsSold);
    listing.price = PriceCell(ListPrice(block), listing.sold);
    listing.ship = ListShipping(block);
    listing.time = ListTime(block);
    return listing;
}

// The row after its title cell.
Cursor AfterTitleCell(const FoldedText &row) {
    Cursor c(row);
    ThroughClass(c, u"ttl");
    c.through(u"</td");
    return c;
}

QString TableTitle(const FoldedText &row) {
    Cursor c(row);
    ThroughClass(c, u"ttl");
    c.through(u"href");
    c.through(u">");
    // The link text keeps the "<" of its closing tag; TagText drops it only
    // when the text holds markup.
    const QString title = TagText(c.throughFirstOf(u"</a").text.toString());
    return AfterFirstGreater(StripLineBreaks(Trimmed(Decoded(title))));
}

QString TableBids(const FoldedText &row) {
    Cursor c(row);
    if (!ThroughClass(c, u"bids"))
        return QStringLiteral("0");
    c.through(u"<div");
    c.through(u">");
    return BidsOrZero(BeforeFirstB(c.rest()));
}

QString TablePrice(const FoldedText &row) {
    const qsizetype tag = FindElementWithAttribute(row, u"itemprop", u"price");
    if (tag < 0)
        return QString();
    Cursor c(row);
    c.moveTo(tag);
    c.through(u">");
    return Trimmed(StripTags(c.before(u"</div").text.toString()));
}

QString TableShipping(const FoldedText &row) {
    Cursor c = AfterTitleCell(row);
    ThroughClass(c, u"prc");
    if (!ThroughClass(c, u"ship"))
        return QStringLiteral("-");
    c.through(u">");
    const QString ship = Trimmed(TagText(c.throughFirstOf(u"</").text.toString()));
    return ship.isEmpty() ? QStringLiteral("-") : ship;
}

QString TableTime(const FoldedText &row) {
    Cursor c = AfterTitleCell(row);
    // The "tme" search starts after the title cell, so that class inside the title cell is not
    // taken.
    const qsizetype tme = FindElementWithClass(row, u"tme", c.position());
    if (tme < 0)
        return QStringLiteral("not given");
    c.moveTo(tme);
    c.through(u":");
    const QString time = Decoded(TagText(c.beforeExact(u"</td").text.toString()));
    return time.isEmpty() ? QStringLiteral("not given") : time;
}

// Title, address and item number all come from the "ttl" cell.
HotListing ReadTableRow(const FoldedText &row, bool firstPageMentionsSold) {
    HotListing listing;
    listing.kind = ListingKind::Completed;
    Cursor address(row);
    ThroughClass(address, u"ttl");
    const QString link = HrefAddress(address);
    listing.item = ItemFromAddress(link);
    listing.titleLink = TitleLink(link, TableTitle(row), listing.item);
    listing.bids = TableBids(row);
    // "buy it now" is looked for only after the title cell, so those words in a title do not mark
    // the listing.
    const bool buyItNow = Has(AfterTitleCell(row).rest(), u"buy it now");
    listing.bin = buyItNow ? BuyItNowMark() : QStringLiteral("-");
    listing.sold = Sold(row, firstPageMentionsSold);
    listing.price = PriceCell(TablePrice(row), listing.sold);
    listing.ship = TableShipping(row);
    listing.time = TableTime(row);
    return listing;
}
} // namespace

// A known layout decides alone; the countdown and class rules below apply only to the older
// layouts.
bool IsCompletedListingsPage(const FoldedText &page) {
    if (const LayoutMarkers *layout = DetectListingLayout(page))
        return LayoutPageShowsEndedListings(page, *layout);
    // A countdown belongs to a listing still running.
    if (HasElementWithAttribute(page, u"timems"))
        return false;
    return HasElementOfClass(page, u"item-status") || HasElementOfClass(page, u"bidsold") ||
           HasElementOfClass(page, u"binsold") ||
           HasElementWithAttribute(page, u"itemprop", u"price");
}

bool IsCompletedListingsPage(const QString &page) {
    return IsCompletedListingsPage(FoldedPage(page).view());
}

bool FirstPageMentionsSold(const FoldedText &firstPage) {
    return Has(firstPage, u"sold");
}

namespace {
void ForEachListingIn(const FoldedText &page, bool firstPageMentionsSold,
                      const std::function<void(const HotListing *listing)> &visit) {
    if (const LayoutMarkers *layout = DetectListingLayout(page)) {
        ForEachLayoutListing(page, *layout, ListingKind::Completed, [&](const HotListing &listing) {
            // The sealed copy lives only for this call: a visitor that keeps a listing must copy
            // it, as ReadCompletedListings does.
            const HotListing sealed = SealedListing(listing);
            visit(&sealed);
        });
        return;
    }
    const FoldedText region = ResultRegion(page, CutCompletedRegion(page));
    ForEachItemBlock(region, [&](const FoldedText &block, bool listItem) {
        if (listItem) {
            const HotListing listing = SealedListing(ReadListBlock(block, firstPageMentionsSold));
            visit(&listing);
        } else if (HasClass(block, u"ttl")) {
            const HotListing listing = SealedListing(ReadTableRow(block, firstPageMentionsSold));
            visit(&listing);
        } else {
            // A block with neither list markup nor a title cell still reaches the visitor, as
            // nullptr, so per-block counting sees it.
            visit(nullptr);
        }
    });
}

// The page read as the first page of its run.
void ForEachListingOfFirstPage(const FoldedText &page,
                               const std::function<void(const HotListing *listing)> &visit) {
    // The sold flag is taken from this very page.
    ForEachListingIn(page, FirstPageMentionsSold(page), visit);
}
} // namespace

void ForEachCompletedListing(const FoldedText &page, bool firstPageMentionsSold,
                             const std::function<void(const HotListing *listing)> &visit) {
    ForEachListingIn(page, firstPageMentionsSold, visit);
}

QList<HotListing> ReadCompletedListings(const FoldedText &page) {
    QList<HotListing> listings;
    ForEachListingOfFirstPage(page, [&](const HotListing *listing) {
        if (listing != nullptr)
            listings.append(*listing);
    });
    return listings;
}

int ParseCompletedListingsPage(const FoldedText &page, Grid &table, int minimumBids,
                               bool soldOnly) {
    HotRowAdder rows(table, minimumBids, soldOnly);
    int read = 0;
    // Empty blocks are not counted, so read is the number of listings, before HotRowAdder's
    // minimum-bids and sold-only rule.
    ForEachListingOfFirstPage(page, [&](const HotListing *listing) {
        if (listing == nullptr)
            return;
        rows.add(*listing);
        ++read;
    });
    return read;
}

int ParseCompletedListingsPage(const FoldedText &page, bool firstPageMentionsSold,
                               HotRowAdder &rows) {
    int blocks = 0;
    int read = 0;
    ForEachCompletedListing(page, firstPageMentionsSold, [&](const HotListing *listing) {
        if (listing != nullptr) {
            rows.add(*listing);
            ++read;
        }
        // Counts empty blocks too, so pumping keeps pace with the page's length, not with its
        // listings.
        if (++blocks % BlocksPerPump == 0)
            PumpEvents();
    });
    return read;
}

namespace {
// The sign-in form: an element whose id or name is "SignInForm", found as
// markup, so that the word in a listing's title is not taken for it.
qsizetype SignInForm(const FoldedText &page) {
    const qsizetype byId = FindElementWithAttribute(page, u"id", u"signinform");
    const qsizetype byName = FindElementWithAttribute(page, u"name", u"signinform");
    // With only one of id and name found, max picks the found one (name at 120, id at -1 gives
    // 120); with neither, -1; with both, min picks the earlier.
    if (byId < 0 || byName < 0)
        return std::max(byId, byName);
    return std::min(byId, byName);
}
} // namespace

bool IsSignInPage(const FoldedText &page) {
    return SignInForm(page) >= 0;
}

QString SignInAddress(const FoldedText &page) {
    const qsizetype form = SignInForm(page);
    if (form < 0)
        return QString();
    // Positions in the lower-cased copy and in the text match, so "https" found in the copy is
    // sliced from the text.
    const qsizetype https = FindIn(page.lower, u"https", form + 1);
    if (https < 0)
        return QString();
    const qsizetype question = page.text.indexOf(u'?', https);
    if (question < 0)
        return QString();
    // With "https" at 500 and "?" at 540, the slice is 41 characters, ending with the "?", before
    // the fixed sign-in query is appended.
    return page.text.sliced(https, question - https + 1).toString() +
           QStringLiteral("SignIn&UsingSSL=1&co_partnerId=2");
}
