#pragma once

#include "search/folded_text.h"

#include <QString>

#include <functional>

// What the current- and completed-listings parsers share: the clean-up and
// splitting of a page's result region, and field steps both use.

// The result region cut out of a page, after the clean-up, with its folded copy.
class ResultRegion {
public:
    explicit ResultRegion(QString region);
    FoldedText view() const { return {text_, lower_}; }

private:
    QString text_;
    QString lower_;
};

// The region cuts both parsers try first: after `id="results"`, or after
// "sort by". Returns false when the page has neither marker.
bool CutNewResultRegion(const FoldedText &page, QString &region);

// Calls `visit` for every item block of a region in page order: "li" elements
// opened by `<li id="item`, or else table rows. `listItem` tells which.
void ForEachItemBlock(const FoldedText &region,
                      const std::function<void(const FoldedText &block, bool listItem)> &visit);

// The element whose opening tag holds position `at`; empty when there is none.
FoldedText ElementAround(const FoldedText &t, qsizetype at);

// "<a href=" + quoted address + ">" + title + "</a>".
QString TitleLink(const QString &address, const QString &title);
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
// "If a ">" remains, remove through the first ">"".
QString AfterFirstGreater(const QString &text);
