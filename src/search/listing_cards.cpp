#include "search/listing_cards.h"

#include "search/hot_table.h"
#include "search/listing_layout.h"

namespace {
// The address and the title of a title cell as TitleLink writes it:
// <a href="address">title</a>.
void SplitTitleLink(const QString &cell, QString &address, QString &title) {
    const QString open = QStringLiteral("<a href=\"");
    const qsizetype end = cell.indexOf(QStringLiteral("\">"));
    if (!cell.startsWith(open) || end < 0 || !cell.endsWith(QStringLiteral("</a>")))
        return;
    address = cell.mid(open.size(), end - open.size());
    title = cell.mid(end + 2, cell.size() - end - 2 - 4);
}

ListingCard CardOf(const HotListing &listing) {
    ListingCard card;
    card.item = listing.item;
    SplitTitleLink(listing.titleLink, card.address, card.title);
    card.price = listing.price;
    card.shipping = listing.ship;
    card.sold = listing.quantitySold;
    card.watchers = listing.watchers;
    return card;
}
} // namespace

ListingCards ReadListingCards(const FoldedText &page) {
    ListingCards result;
    if (const LayoutMarkers *layout = DetectListingLayout(page))
        ForEachLayoutListing(page, *layout, ListingKind::Current, [&](const HotListing &listing) {
            result.cards.append(CardOf(listing));
        });
    // No card is read from a result page that shows none (its count heading
    // says so); a page without one is no result page of today's eBay.
    result.readable = !result.cards.isEmpty() ||
                      (CountHeadingTotal(page).has_value() && !PageShowsResultListings(page));
    return result;
}
