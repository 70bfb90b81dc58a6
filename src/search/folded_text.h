#pragma once

#include "search/simd_search.h"
#include "web/text_helpers.h"

#include <QString>
#include <QStringView>

// The listing parsers' string search, on views instead of copies. A page is
// searched through its ASCII-lower-cased copy and cut by the positions found
// there, so every step that "removes through a marker" only moves a position.
// The element functions give exactly the results of ExtractElement and
// ExtractElementContent (web/text_helpers.h) without copying the rest of the
// page for every call.

// A text and its ASCII-lower-cased copy, of the same length.
struct FoldedText {
    QStringView text;
    QStringView lower;

    qsizetype size() const { return text.size(); }
    FoldedText from(qsizetype pos) const { return {text.sliced(pos), lower.sliced(pos)}; }
    FoldedText part(qsizetype pos, qsizetype n) const {
        return {text.sliced(pos, n), lower.sliced(pos, n)};
    }
};

// Whether the folded copy holds a lower-case marker.
inline bool Has(const FoldedText &t, QStringView marker) {
    return FindIn(t.lower, marker) >= 0;
}

// Where an element lies in a text, as [start, end).
struct Span {
    qsizetype start = 0;
    qsizetype end = 0;
};

// A position not looked up yet.
constexpr qsizetype UnknownPosition = -2;

// The balancing scan of ExtractElement: starts at `loopStart` (just after the
// "<" of an opening tag) with depth 1 and returns where the element ends
// (exclusive, at most the text's size). A caller that scans one text many
// times passes where its last closing tag stands (-1: nowhere), so that it is
// not looked up for every scan. `moved` tells whether the scan found any
// marker to move to.
qsizetype ElementEnd(const FoldedText &t, qsizetype loopStart, QStringView tag,
                     qsizetype lastClose = UnknownPosition, bool *moved = nullptr);
// Where the last closing tag ("</" + tag) of a text stands, -1 when nowhere.
qsizetype LastCloseOf(const FoldedText &t, QStringView tag);

// The part of t that ExtractElement(t, tag) returns. When t holds no
// opening tag, ExtractElement puts a "<" in front of that part.
Span ElementSpan(const FoldedText &t, QStringView tag);
// The part of t in ExtractElement("text<" + tag + " " + t, tag), which puts
// "<" + tag + " " in front of it.
Span PrefixedElementSpan(const FoldedText &t, QStringView tag);

// ExtractElement(t, tag).
QString ElementText(const FoldedText &t, QStringView tag);
// ExtractElement("text<" + tag + " " + t, tag): the text is taken to start
// inside an opening tag of that element.
QString PrefixedElementText(const FoldedText &t, QStringView tag);
// ExtractElementContent(t, tag).
QString ElementContent(const FoldedText &t, QStringView tag);
// ExtractElementContent("sdf<" + tag + " " + t, tag).
QString PrefixedElementContent(const FoldedText &t, QStringView tag);

// Removes every occurrence of a lower-case pattern, ignoring the case of A-Z,
// until none is left (pieces that meet after a removal go too), as
// RemoveAllText does. Returns whether anything was removed.
bool RemoveAllFolded(QString &text, QStringView lowerPattern);

// A position in a folded text that the field rules move forward.
// "through" removes up to and including the first character of a marker
// (nothing when it is absent); "before" takes the text up to a marker (empty
// when it is absent). Lower-case markers search the folded copy, the Exact
// variants the text itself.
class Cursor {
public:
    explicit Cursor(const FoldedText &t) : t_(t) {}

    bool has(QStringView marker) const { return FindIn(t_.lower, marker, pos_) >= 0; }
    bool hasExact(QStringView marker) const { return FindIn(t_.text, marker, pos_) >= 0; }
    void through(QStringView marker) { moveThrough(FindIn(t_.lower, marker, pos_), 1); }
    void throughExact(QStringView marker) { moveThrough(FindIn(t_.text, marker, pos_), 1); }
    // Removes up to and including the whole marker.
    void past(QStringView marker) { moveThrough(FindIn(t_.lower, marker, pos_), marker.size()); }
    FoldedText before(QStringView marker) const { return upTo(FindIn(t_.lower, marker, pos_), 0); }
    FoldedText beforeExact(QStringView marker) const {
        return upTo(FindIn(t_.text, marker, pos_), 0);
    }
    // The text up to and including the first character of the marker.
    FoldedText throughFirstOf(QStringView marker) const {
        return upTo(FindIn(t_.lower, marker, pos_), 1);
    }
    FoldedText rest() const { return t_.from(pos_); }

private:
    void moveThrough(qsizetype found, qsizetype extra) {
        if (found >= 0)
            pos_ = found + extra;
    }
    FoldedText upTo(qsizetype found, qsizetype extra) const {
        return found < 0 ? FoldedText() : t_.part(pos_, found - pos_ + extra);
    }

    FoldedText t_;
    qsizetype pos_ = 0;
};

// A piece of text with its own folded copy, for the field rules that work on
// a cut-out piece (a table cell, a title attribute).
class OwnedFolded {
public:
    explicit OwnedFolded(QString text);
    FoldedText view() const { return {text_, lower_}; }

private:
    QString text_;
    QString lower_;
};
