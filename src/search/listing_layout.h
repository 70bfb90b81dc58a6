#pragma once

#include "search/hot_table.h"
#include "web/count_heading.h"
#include "web/markup_scanner.h"

#include <QStringView>

#include <functional>
#include <optional>

// Result pages as eBay serves them since 2019: the results are the "li"
// elements of a list of class "srp-results", each with a class of its own
// that names the layout ("s-item" from 2019, "s-card" from 2025), or, from
// 2026, elements of class "su-item-card" anywhere in the results column
// "srp-river-main" (the "search-evo" layout). Every
// marker is a class name, found as a class of an element, never as a word of
// the page's text. A layout is a table of class names; the reading rules
// below are the same for all of them.
//
// Class names are given in lower case (the page is searched through its
// lower-cased copy). A field that lists several names takes the first
// element that has any of them; an empty field means the layout has no
// element of that kind.
struct LayoutMarkers {
    QStringView name;            // the listing class, also the layout's name: "s-card"
    QStringView title;           // the title element
    QStringView titleNoise;      // elements inside the title that are not part of it
    QStringView link;            // the link to the item page
    QStringView price;           // the price elements (a struck-through one is passed over)
    QStringView bids;            // "3 bids"; empty: read from the attribute rows
    QStringView timeLeft;        // "2d 7h left"
    QStringView shipping;        // "+ £8.99 postage"; empty: read from the attribute rows
    QStringView attributeRow;    // plain text rows: bids, delivery, "Buy It Now"...
    QStringView caption;         // completed listings: "Sold  Nov 20, 2025"
    QStringView endedDate;       // completed listings: the end date in an element of its own
    QStringView purchaseOptions; // "Buy It Now", "or Best Offer"
    QStringView demand;          // "1,234 sold", "56 watchers"; attribute rows are read too
    // The element the listings stand in.
    QStringView container = u"srp-results";
    // Listings are the container's "li" items; otherwise every element of
    // the listing class in the container is one, bounded by its own end.
    bool listItems = true;
    // Inside an attribute row: each element of this class is a row of its
    // own ("or Best Offer", "+AU $19.78 delivery"); empty: the row is one.
    QStringView rowPart = u"";
    // Completed listings: a struck-through price inside this element is the
    // price asked before a best offer was accepted.
    QStringView offerMark = u"";
    // The subtitle that begins with the condition: "Pre-Owned · 64 GB".
    QStringView subtitle = u"";
    // Elements of their own for the seller with the feedback and for the
    // place the item is sent from; empty: read from the attribute rows.
    QStringView seller = u"";
    QStringView location = u"";
};

// The layouts known, newest first.
const LayoutMarkers &SearchEvoLayout();
const LayoutMarkers &SCardLayout();
const LayoutMarkers &SItemLayout();

// The layout of a page, told by its markup alone: "search-evo" when an
// element of class "su-item-card" in the results column comes before the
// first listing of an "srp-results" list, else the layout of that first
// listing. A page with that list but no listing counts as "s-card"; a page
// with neither (an earlier year's page) gives nullptr.
const LayoutMarkers *DetectListingLayout(const FoldedText &page);

// Whether a page of that layout lists ended listings: an element of one of
// the layout's caption classes marked sold or unsold ("positive" or
// "negative" on the caption or an element inside it), or an element of its
// ended-date class.
bool LayoutPageShowsEndedListings(const FoldedText &page, const LayoutMarkers &layout);

// Whether an element of the page has the class (among others or alone,
// quoted or not).
bool HasElementOfClass(const FoldedText &page, QStringView className);
// Whether an element of the page has the attribute, with the value when one
// is given (compared in lower case).
bool HasElementWithAttribute(const FoldedText &page, QStringView name, QStringView value = {});

// Calls `visit` for every listing of a page of that layout, in page order.
// Placeholder and empty template items are passed over, and so is every
// listing of a page whose count heading says 0 results (eBay then lists
// other items instead) or that stands after the "results matching fewer
// words" divider.
void ForEachLayoutListing(const FoldedText &page, const LayoutMarkers &layout, ListingKind kind,
                          const std::function<void(const HotListing &listing)> &visit);

// Whether a page of today's layouts lists any listing of the search.
bool HasLayoutListings(const FoldedText &page);
// Whether a page shows results of the search, in any layout, known or not:
// its count heading says more than 0 results (never when it says 0), or an
// element carries a listing id ("data-listingid", a placeholder's passed over). Past a
// "results matching fewer words" divider only the ids before it count: a
// later page may hold nothing but such results. A page that shows results
// and from which no listing is read is a page eBay has changed.
bool PageShowsResultListings(const FoldedText &page);
// The address of the page's link to its next result page (the element of
// class "pagination__next"), character references read; empty when there is
// none or it does not lead to an eBay host over http or https.
QString NextPageLink(const FoldedText &page);

// Field rules, exposed for their tests.
// "2d 7h left" -> "2d 7h": the time-left form of the older pages.
QString TimeLeftText(QStringView shown);
// The bids of a text row: "13 bids" gives "13", "1 bid" "1"; empty when
// the row is not a bids row.
QString BidsOfRow(QStringView rowText);
// "https://www.ebay.com/itm/227439674930?_skw=..." ->
// "https://www.ebay.com/itm/227439674930"; the item number from the
// address's "/itm/" path. Empty when the address has none.
QString ItemNumberOfLink(QStringView address);
QString ItemPageAddress(QStringView address, const QString &item);
// The item number of an id="item34f4760632" value (hexadecimal), empty
// when it is not one.
QString ItemNumberOfHexId(QStringView id);
