#pragma once

#include "search/hot_table.h"
#include "web/markup_scanner.h"

#include <QString>

#include <functional>

// What the current- and completed-listings parsers share: the clean-up and
// splitting of a page's result region, and field steps both use.

// The result region of a page: the part the span covers. Pages come decoded
// (web/page_decoding.h), so their letters are kept as they are.
inline FoldedText ResultRegion(const FoldedText &page, Span span) {
    return page.part(span.start, span.end - span.start);
}

// The part of the page that ExtractElement(page from `from` on, tag) returns
// (without the "<" it adds when no opening tag follows).
Span CutElementFrom(const FoldedText &page, qsizetype from, QStringView tag);
// The same for ExtractElement("text<" + tag + " " + page from `from` on, tag).
Span CutPrefixedElementFrom(const FoldedText &page, qsizetype from, QStringView tag);
// The region cuts both parsers try first: after `id="results"`, or after
// "sort by". Returns false when the page has neither marker. The made-up
// openings the cuts put in front can hold no item block, so the region is
// the part of the page behind them.
bool CutNewResultRegion(const FoldedText &page, Span &region);

// Calls `visit` for every item block of a region in page order: "li" elements
// opened by `<li id="item`, or else table rows. `listItem` tells which.
void ForEachItemBlock(const FoldedText &region,
                      const std::function<void(const FoldedText &block, bool listItem)> &visit);

// The field rules' "remove through the class": moves the cursor to just
// inside the opening tag of the next element whose class attribute holds the
// name (FindElementWithClass), as removing through the name in that tag
// would. False, and the cursor stays, when there is none.
bool ThroughClass(Cursor &cursor, QStringView className);
// Whether the text has an element of the class.
inline bool HasClass(const FoldedText &t, QStringView className) {
    return FindElementWithClass(t, className) >= 0;
}

// The address a listing's title links to: the page's address when it is
// an https address on the hosts of eBay's four sites on the standard port (an
// http one is read as https: EbayLinkUrl, web/web_address.h); for any other
// address (another host or port, a user name, "javascript:", none) the
// item's page on eBay, "https://www.ebay.com/itm/" + the item number, as the
// newest layouts' rows link to it; empty when the item number is not a
// number either.
QString TitleAddress(const QString &address, const QString &item);
// "<a href=" + quoted TitleAddress + ">" + title + "</a>", the title's
// character references read and the title written as text, escaped, so
// that "Lamp shades <set> of 3" shows as it reads; the title alone, as
// text, when there is no address for it.
QString TitleLink(const QString &address, const QString &title, const QString &item);
// Page text as a cell holds it: every "<" and ">" written as a character
// reference, so that the cell shows them and holds no markup of the page.
// Readers take the tags out of a field first (StripTags, TagText); what is
// left of an odd page ("<" that opens no tag, "&lt;" decoded) shows as text.
QString CellText(QString pageText);
// A listing's cells as every layout's reader gives them: the page's text
// only (CellText), with the program's own markup: the title link
// (TitleLink), a completed listing's coloured price (ColouredPrice) and its
// Buy It Now mark.
HotListing SealedListing(HotListing listing);
// Character references read: "&amp;", "&quot;", "&nbsp;", "&#39;", "&#x20AC;".
QString DecodeCharacterReferences(const QString &text);

// The Buy It Now column's mark of completed listings: "Buy It" in black and
// "Now" in red, bold italics.
QString BuyItNowMark();
// A price in green when the listing sold, in red when it did not; the price
// as text (CellText).
QString ColouredPrice(const QString &price, bool sold);
// The item number of a table row's address: the text between "QQitemZ" and
// the next "QQ", or else the last path part before the "?".
QString ItemFromAddress(const QString &address);
// Bids as a cell: tags out, trimmed, "0" when empty or holding "-".
QString BidsOrZero(QStringView text);
// The text before the character that precedes the first "b" ("12 bids" gives
// "12"), empty when that leaves nothing.
QStringView BeforeFirstB(const FoldedText &text);
// A title from the text that follows a "title=" attribute.
QString AttributeTitle(QStringView attribute);
// The item page address after the next "href" of the cursor's text.
QString HrefAddress(Cursor cursor);
// The text of the next "listingid" attribute, trimmed.
QString ListingIdNumber(const FoldedText &block);
// DecodeEntities, done directly for texts without "&".
QString Decoded(const QString &text);
// "If a ">" remains, remove through the first ">"".
QString AfterFirstGreater(const QString &text);
