#pragma once

#include "web/markup_scanner.h"

#include <QString>
#include <QStringView>

// The markup rules the layout reader and its card reader share: classes and
// attributes of tags, read on the lower-cased copy of a page.
namespace listing_markup {
// Classes every layout's cards share.
inline constexpr QStringView StruckClass = u"strikethrough";
inline constexpr QStringView SoldClass = u"positive";
inline constexpr QStringView UnsoldClass = u"negative";
// eBay's hidden "Shop on eBay" template cards link to this item.
inline constexpr QStringView PlaceholderItem = u"123456";

bool IsClassChar(QChar ch);
bool IsBlank(QChar ch);
// Where the class token that holds `at` ends.
qsizetype ClassTokenEnd(QStringView lower, qsizetype at);
// Whether the text at `at` begins a token of a tag's class attribute
// (class="a b", class='a', class=a). Gives the position of the tag's "<".
bool StartsClassToken(QStringView lower, qsizetype at, qsizetype *tagStart);
// Whether a space-separated list of class names holds the token.
bool ListHas(QStringView list, QStringView token);
// The class attribute's value of a tag that starts at `tagStart` (lower
// case), for tests of further classes of the same element.
QStringView ClassValue(const FoldedText &t, qsizetype tagStart);
// The value of an attribute of the tag at `tagStart`, quoted or not, in the
// page's own case; empty when the tag has none.
QStringView AttributeValue(const FoldedText &t, qsizetype tagStart, QStringView name);
// The element whose tag starts at `tagStart`, balanced within t. Callers
// bound t to one listing, so an element left open ends with it.
FoldedText CardElement(const FoldedText &t, qsizetype tagStart);
// An element's text: tags and comments out, blanks trimmed.
QString ElementTextOf(const FoldedText &element);
// Whether a host is one of eBay's: "ebay.com", "www.ebay.co.uk", "m.ebay.de".
bool IsEbayHost(QStringView host);
} // namespace listing_markup
