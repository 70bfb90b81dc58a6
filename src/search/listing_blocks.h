#pragma once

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

// "<a href=" + quoted address + ">" + title + "</a>", the title's
// character references read and the title written as text, escaped, so
// that "Lamp shades <set> of 3" shows as it reads.
QString TitleLink(const QString &address, const QString &title);
// Character references read: "&amp;", "&quot;", "&nbsp;", "&#39;", "&#x20AC;".
QString DecodeCharacterReferences(const QString &text);

// The Buy It Now column's mark of completed listings: "Buy It" in black and
// "Now" in red, bold italics.
QString BuyItNowMark();
// A price in green when the listing sold, in red when it did not.
QString ColouredPrice(const QString &price, bool sold);
// The item number of a table row's address: the text between "QQitemZ" and
// the next "QQ", or else the last path part before the "?".
QString ItemFromAddress(const QString &address);
// Bids as a cell: trimmed, "0" when empty or holding "-".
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
