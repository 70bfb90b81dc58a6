#include "web/markup_scanner.h"

#include "web/text_helpers.h"

namespace {
QString OpenMarker(QStringView tag) {
    return QStringLiteral("<").append(tag);
}
QString CloseMarker(QStringView tag) {
    return QStringLiteral("</").append(tag);
}

// The text after the first ">" of an element (all of it when there is none),
// up to the last "</" in it; empty when there is no "</".
QStringView InnerOf(QStringView element) {
    const qsizetype gt = element.indexOf(u'>');
    const QStringView rest = gt < 0 ? element : element.sliced(gt + 1);
    const qsizetype close = rest.lastIndexOf(u"</");
    return close < 0 ? QStringView() : rest.first(close);
}
} // namespace

qsizetype LastCloseOf(const FoldedText &t, QStringView tag) {
    return t.lower.lastIndexOf(CloseMarker(tag));
}

// The markers are taken in the order they stand: an opening one raises the
// depth, a closing one lowers it. An opening marker with no closing marker
// anywhere after it ends the scan where it is.
qsizetype ElementEnd(const FoldedText &t, qsizetype loopStart, QStringView tag, qsizetype lastClose,
                     bool *moved) {
    const auto closeFollows = [&](qsizetype at) {
        if (lastClose == UnknownPosition)
            lastClose = LastCloseOf(t, tag);
        return lastClose > at;
    };
    qsizetype cursor = loopStart;
    int depth = 1;
    bool closing = false;
    for (qsizetype at = loopStart; (at = FindTagEdge(t.lower, tag, at, &closing)) >= 0; ++at) {
        if (!closing && !closeFollows(at))
            break;
        depth += closing ? -1 : 1;
        cursor = at + 1;
        if (depth == 0)
            break;
    }
    if (moved != nullptr)
        *moved = cursor != loopStart;
    return std::min(t.size(), cursor + tag.size() + 2);
}

namespace {
// End of the element in "<tag " + t: the made-up opening counts as where the
// scan starts, so a scan that never moves ends one character into t.
qsizetype PrefixedElementEnd(const FoldedText &t, QStringView tag) {
    bool moved = false;
    const qsizetype end = ElementEnd(t, 0, tag, UnknownPosition, &moved);
    return moved ? end : std::min<qsizetype>(t.size(), 1);
}
} // namespace

Span ElementSpan(const FoldedText &t, QStringView tag) {
    const qsizetype start = FindIn(t.lower, OpenMarker(tag));
    if (start < 0)
        return {0, ElementEnd(t, 0, tag)};
    return {start, ElementEnd(t, start + 1, tag)};
}

Span PrefixedElementSpan(const FoldedText &t, QStringView tag) {
    return {0, PrefixedElementEnd(t, tag)};
}

QString ElementText(const FoldedText &t, QStringView tag) {
    const Span span = ElementSpan(t, tag);
    const QStringView element = t.text.sliced(span.start, span.end - span.start);
    if (FindIn(t.lower, OpenMarker(tag)) < 0)
        return QStringLiteral("<").append(element);
    return element.toString();
}

QString PrefixedElementText(const FoldedText &t, QStringView tag) {
    return QString(OpenMarker(tag) + u' ').append(t.text.first(PrefixedElementEnd(t, tag)));
}

QString ElementContent(const FoldedText &t, QStringView tag) {
    const qsizetype start = FindIn(t.lower, OpenMarker(tag));
    if (start < 0)
        return t.text.toString();
    const qsizetype end = ElementEnd(t, start + 1, tag);
    return InnerOf(t.text.sliced(start, end - start)).toString();
}

QString PrefixedElementContent(const FoldedText &t, QStringView tag) {
    const QStringView body = t.text.first(PrefixedElementEnd(t, tag));
    if (body.indexOf(u'>') >= 0)
        return InnerOf(body).toString();
    // No ">" at all: the element keeps its made-up opening.
    const qsizetype close = body.lastIndexOf(u"</");
    return close < 0 ? QString() : QString(OpenMarker(tag) + u' ').append(body.first(close));
}

FoldedPage::FoldedPage(QString text) : text_(std::move(text)), lower_(AsciiLower(text_)) {}

namespace {
bool IsNameChar(QChar ch) {
    return (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
}
} // namespace

FoldedText ElementAt(const FoldedText &t, qsizetype open, qsizetype lastClose) {
    if (open < 0 || open >= t.size() || t.lower[open] != u'<')
        return {};
    qsizetype nameEnd = open + 1;
    while (nameEnd < t.size() && IsNameChar(t.lower[nameEnd]))
        ++nameEnd;
    const QStringView tag = t.lower.sliced(open + 1, nameEnd - open - 1);
    if (tag.isEmpty())
        return {};
    return t.part(open, ElementEnd(t, open + 1, tag, lastClose) - open);
}

FoldedText ElementAround(const FoldedText &t, qsizetype at) {
    return ElementAt(t, t.lower.lastIndexOf(u'<', at));
}

namespace {
// The blanks that separate attributes and the words of a class list.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Whether a class attribute's value holds the name as one of its words.
bool HoldsWord(QStringView value, QStringView word) {
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n) {
        while (i < n && IsBlank(value[i].unicode()))
            ++i;
        const qsizetype start = i;
        while (i < n && !IsBlank(value[i].unicode()))
            ++i;
        if (i > start && value.sliced(start, i - start) == word)
            return true;
    }
    return false;
}

// Reads the opening tag whose "<" stands at `open`, attribute by attribute
// (quoted values whole): true when `test` (name, value) holds for one of its
// attributes with a value and the tag ends with a ">". `end` is set to where
// the tag ends (after its ">", or the end of the text).
template <typename Test>
bool TagHasAttribute(QStringView lower, qsizetype open, const Test &test, qsizetype &end) {
    const qsizetype n = lower.size();
    qsizetype i = open + 1;
    while (i < n && !IsBlank(lower[i].unicode()) && lower[i] != u'/' && lower[i] != u'>')
        ++i; // the tag name
    bool found = false;
    for (;;) {
        while (i < n && (IsBlank(lower[i].unicode()) || lower[i] == u'/'))
            ++i;
        if (i >= n) {
            end = n;
            return false; // cut short: not a tag
        }
        if (lower[i] == u'>')
            break;
        const qsizetype nameStart = i;
        do
            ++i; // at least one character, so that a stray "=" or quote moves on
        while (i < n && !IsBlank(lower[i].unicode()) && lower[i] != u'/' && lower[i] != u'>' &&
               lower[i] != u'=');
        const QStringView name = lower.sliced(nameStart, i - nameStart);
        qsizetype after = i;
        while (after < n && IsBlank(lower[after].unicode()))
            ++after;
        if (after >= n || lower[after] != u'=')
            continue; // an attribute without a value
        i = after + 1;
        while (i < n && IsBlank(lower[i].unicode()))
            ++i;
        qsizetype valueStart = i;
        qsizetype valueEnd = i;
        if (i < n && (lower[i] == u'"' || lower[i] == u'\'')) {
            const qsizetype close = lower.indexOf(lower[i], i + 1);
            valueStart = i + 1;
            valueEnd = close < 0 ? n : close;
            i = close < 0 ? n : close + 1;
        } else {
            while (i < n && !IsBlank(lower[i].unicode()) && lower[i] != u'>')
                ++i;
            valueEnd = i;
        }
        if (!found)
            found = test(name, lower.sliced(valueStart, valueEnd - valueStart));
    }
    end = i + 1;
    return found;
}
} // namespace

// The "<" of the first opening tag at or after `from` for which `test`
// holds. Only the tags that hold `needle` somewhere are read.
template <typename Test>
qsizetype FindTag(const FoldedText &t, QStringView needle, qsizetype from, const Test &test) {
    const QStringView lower = t.lower;
    for (qsizetype at = FindIn(lower, needle, from); at >= 0; at = FindIn(lower, needle, at + 1)) {
        const qsizetype open = lower.lastIndexOf(u'<', at);
        if (open >= from && open + 1 < lower.size() && lower[open + 1] >= u'a' &&
            lower[open + 1] <= u'z') {
            qsizetype end = open;
            const bool holds = TagHasAttribute(lower, open, test, end);
            if (at < end) {
                if (holds)
                    return open;
                at = end - 1; // the rest of this tag was read
                continue;
            }
        }
        // The name stands in text, in a closing tag or a comment, or in a tag
        // that starts before `from`; so does every later one up to the next
        // "<". The search goes on from there, so that a long script full of
        // the name is not walked back over once for each of them.
        const qsizetype next = lower.indexOf(u'<', at + 1);
        if (next < 0)
            break;
        at = next - 1;
    }
    return -1;
}

qsizetype FindElementWithClass(const FoldedText &t, QStringView className, qsizetype from) {
    return FindTag(t, className, from, [className](QStringView name, QStringView value) {
        return name == u"class" && HoldsWord(value, className);
    });
}

qsizetype FindElementWithAttribute(const FoldedText &t, QStringView name, QStringView value,
                                   qsizetype from) {
    return FindTag(t, name, from, [name, value](QStringView found, QStringView foundValue) {
        return found == name && (value.isEmpty() || foundValue == value);
    });
}

FoldedText ElementWithClass(const FoldedText &t, QStringView className, qsizetype from) {
    return ElementAt(t, FindElementWithClass(t, className, from));
}
