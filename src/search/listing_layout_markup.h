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

// Tells of class names found in a page, asked in page order, whether each
// begins a token of a tag's class attribute (class="a b", class='a',
// class=a). Reads the page forward once however many names it is asked
// about, so a page of nothing but class names is read in linear time.
class ClassTokens {
public:
    explicit ClassTokens(QStringView lower) : lower_(lower) {}
    // Whether the text at `at` begins such a token; gives the position of
    // the tag's "<". Positions asked for go forward.
    bool startsClassToken(qsizetype at, qsizetype *tagStart);

private:
    // The last "<" and ">" before `end`.
    void scanTo(qsizetype end);

    QStringView lower_;
    // The run of class characters and blanks the last token asked stands in:
    // where that token began, the character before the run (-1: none), and
    // whether blanks stand between the two.
    qsizetype lastAt_ = -1;
    qsizetype runBefore_ = -1;
    bool runBlanks_ = false;
    // How far the forward scan for "<" and ">" has read, and what it found.
    qsizetype scanned_ = 0;
    qsizetype lastOpen_ = -1;
    qsizetype lastClose_ = -1;
};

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
