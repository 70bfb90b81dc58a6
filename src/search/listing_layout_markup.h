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

// Inline: the layout reader asks these of every character it scans.
inline bool IsClassChar(QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
}

inline bool IsBlank(QChar ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\f';
}

// Where the class token that holds `at` ends.
inline qsizetype ClassTokenEnd(QStringView lower, qsizetype at) {
    while (at < lower.size() && IsClassChar(lower[at]))
        ++at;
    return at;
}

// Whether the text at `at` begins a token of a tag's class attribute
// (class="a b", class='a', class=a). Gives the position of the tag's "<".
inline bool StartsClassToken(QStringView lower, qsizetype at, qsizetype *tagStart) {
    if (at > 0 && IsClassChar(lower[at - 1]))
        return false;
    qsizetype i = at - 1;
    bool blanks = false;
    while (i >= 0 && (IsClassChar(lower[i]) || IsBlank(lower[i]))) {
        blanks = blanks || IsBlank(lower[i]);
        --i;
    }
    if (i < 0)
        return false;
    if (lower[i] == u'"' || lower[i] == u'\'') {
        --i;
    } else if (blanks) {
        return false; // an unquoted value ends at its first blank
    }
    if (i < 6 || lower[i] != u'=' || lower.sliced(i - 5, 5) != u"class" || !IsBlank(lower[i - 6]))
        return false;
    const qsizetype open = lower.lastIndexOf(u'<', i - 6);
    // Inside the tag: no ">" between its "<" and the attribute.
    if (open < 0 || lower.sliced(open, i - open).contains(u'>'))
        return false;
    *tagStart = open;
    return true;
}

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
