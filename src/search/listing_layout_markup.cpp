#include "search/listing_layout_markup.h"

#include "web/text_helpers.h"

#include <QList>

#include <algorithm>

namespace listing_markup {
bool ClassTokens::startsClassToken(qsizetype at, qsizetype *tagStart) {
    const QStringView lower = lower_;
    if (at > 0 && IsClassChar(lower[at - 1]))
        return false;
    // The run of class characters and blanks before the token, read back no
    // further than the last token asked: when the run reaches it, it is that
    // token's run, so no run is read twice.
    const qsizetype floor = lastAt_ >= 0 && at >= lastAt_ ? lastAt_ : 0;
    qsizetype i = at - 1;
    bool blanks = false;
    while (i >= floor && (IsClassChar(lower[i]) || IsBlank(lower[i]))) {
        blanks = blanks || IsBlank(lower[i]);
        --i;
    }
    if (i < floor && floor > 0) {
        i = runBefore_;
        blanks = blanks || runBlanks_;
    }
    lastAt_ = at;
    runBefore_ = i;
    runBlanks_ = blanks;
    if (i < 0)
        return false;
    if (lower[i] == u'"' || lower[i] == u'\'') {
        --i;
    } else if (blanks) {
        return false; // an unquoted value ends at its first blank
    }
    if (i < 6 || lower[i] != u'=' || lower.sliced(i - 5, 5) != u"class" || !IsBlank(lower[i - 6]))
        return false;
    // Inside the tag: no ">" between its "<" and the attribute.
    scanTo(i);
    if (lastOpen_ < 0 || lastClose_ > lastOpen_)
        return false;
    *tagStart = lastOpen_;
    return true;
}

void ClassTokens::scanTo(qsizetype end) {
    if (end < scanned_) {
        // Asked behind the scan: looked up directly.
        lastOpen_ = lower_.lastIndexOf(u'<', end - 1);
        lastClose_ = lower_.lastIndexOf(u'>', end - 1);
        scanned_ = end;
        return;
    }
    // Only the text not yet scanned is read, from its end back to the last
    // "<" and ">" in it: usually a few characters, never a character twice.
    const QStringView fresh = lower_.sliced(scanned_, end - scanned_);
    if (const qsizetype open = fresh.lastIndexOf(u'<'); open >= 0)
        lastOpen_ = scanned_ + open;
    if (const qsizetype close = fresh.lastIndexOf(u'>'); close >= 0)
        lastClose_ = scanned_ + close;
    scanned_ = end;
}

// Whether a space-separated list of class names holds the token.
bool ListHas(QStringView list, QStringView token) {
    for (qsizetype at = 0; (at = list.indexOf(token, at)) >= 0; at += token.size()) {
        const qsizetype end = at + token.size();
        if ((at == 0 || list[at - 1] == u' ') && (end == list.size() || list[end] == u' '))
            return true;
    }
    return false;
}

// The class attribute's value of a tag that starts at `tagStart` (lower
// case), for tests of further classes of the same element.
QStringView ClassValue(const FoldedText &t, qsizetype tagStart) {
    const qsizetype gt = t.lower.indexOf(u'>', tagStart);
    const QStringView tag = t.lower.sliced(tagStart, (gt < 0 ? t.size() : gt) - tagStart);
    for (qsizetype at = 0; (at = tag.indexOf(u"class=", at)) >= 0; ++at) {
        if (at == 0 || !IsBlank(tag[at - 1]))
            continue;
        QStringView value = tag.sliced(at + 6);
        if (!value.isEmpty() && (value.front() == u'"' || value.front() == u'\'')) {
            const qsizetype end = value.indexOf(value.front(), 1);
            return end < 0 ? value.sliced(1) : value.sliced(1, end - 1);
        }
        qsizetype end = 0;
        while (end < value.size() && !IsBlank(value[end]) && value[end] != u'/')
            ++end;
        return value.first(end);
    }
    return {};
}

// The value of an attribute of the tag at `tagStart`, quoted or not, in the
// page's own case; empty when the tag has none.
QStringView AttributeValue(const FoldedText &t, qsizetype tagStart, QStringView name) {
    const qsizetype gt = t.lower.indexOf(u'>', tagStart);
    const qsizetype tagEnd = gt < 0 ? t.size() : gt;
    const QStringView tag = t.lower.sliced(tagStart, tagEnd - tagStart);
    for (qsizetype at = 0; (at = tag.indexOf(name, at)) >= 0; ++at) {
        const qsizetype eq = at + name.size();
        if (!IsBlank(tag[at - 1]) || eq >= tag.size() || tag[eq] != u'=')
            continue;
        const qsizetype valueAt = tagStart + eq + 1;
        const QStringView rest = t.text.sliced(valueAt, tagEnd - valueAt);
        if (!rest.isEmpty() && (rest.front() == u'"' || rest.front() == u'\'')) {
            const qsizetype end = rest.indexOf(rest.front(), 1);
            return end < 0 ? rest.sliced(1) : rest.sliced(1, end - 1);
        }
        qsizetype end = 0;
        while (end < rest.size() && !IsBlank(rest[end]))
            ++end;
        return rest.first(end);
    }
    return {};
}

// The element whose tag starts at `tagStart`, balanced within t. Callers
// bound t to one listing, so an element left open ends with it.
FoldedText CardElement(const FoldedText &t, qsizetype tagStart) {
    return ElementAt(t, tagStart, t.size());
}

// An element's text: tags and comments out, blanks trimmed.
QString ElementTextOf(const FoldedText &element) {
    return Trimmed(StripTags(element.text.toString()));
}

// Whether a host is one of eBay's: "ebay.com", "www.ebay.co.uk", "m.ebay.de".
bool IsEbayHost(QStringView host) {
    const qsizetype ebay = host.startsWith(u"ebay.") ? 0 : host.indexOf(u".ebay.");
    if (ebay < 0)
        return false;
    const QStringView suffix = host.sliced(host.indexOf(u"ebay.", ebay) + 5);
    // "com", "co.uk", "com.au": one or two short labels.
    const QList<QStringView> labels = suffix.split(u'.');
    if (labels.isEmpty() || labels.size() > 2)
        return false;
    for (const QStringView label : labels) {
        if (label.size() < 2 || label.size() > 3)
            return false;
        for (const QChar ch : label) {
            if (ch < u'a' || ch > u'z')
                return false;
        }
    }
    return true;
}

} // namespace listing_markup
