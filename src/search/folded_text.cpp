#include "search/folded_text.h"

#include "web/text_helpers.h"

namespace {
inline char16_t FoldChar(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c;
}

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

bool RemoveAllFolded(QString &text, QStringView lowerPattern) {
    const qsizetype m = lowerPattern.size();
    if (m == 0 || text.size() < m)
        return false;
    const char16_t last = lowerPattern[m - 1].unicode();
    QString out;
    out.reserve(text.size());
    bool removed = false;
    for (const QChar ch : std::as_const(text)) {
        out.append(ch);
        if (FoldChar(ch.unicode()) != last || out.size() < m)
            continue;
        const qsizetype start = out.size() - m;
        bool match = true;
        for (qsizetype i = 0; i < m - 1 && match; ++i)
            match = FoldChar(out[start + i].unicode()) == lowerPattern[i].unicode();
        if (match) {
            out.chop(m);
            removed = true;
        }
    }
    if (removed)
        text = out;
    return removed;
}

OwnedFolded::OwnedFolded(QString text) : text_(std::move(text)), lower_(AsciiLower(text_)) {}
