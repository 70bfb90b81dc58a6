#pragma once

#include "web/simd_search.h"

#include <QString>
#include <QStringView>

// The markup scanner: how every page is searched. A page is folded to lower
// case once (ASCII A-Z only, so the copy has the same length) and every
// marker is looked up in that copy; the positions found there cut the
// unchanged text. Results are views into the page, not copies, so a
// downloaded page is folded once and then handed to every check and parser.
//
// Positions are 0-based, -1 means "not found". Markers given to the
// lower-case searches must be lower case themselves.
//
// Elements are found the way ExtractElement (web/text_helpers.h) finds them:
// "<" + tag opens and "</" + tag closes, both plain prefixes ("<b" also
// matches "<br"); nested elements of the same tag are balanced by a depth
// count, and an opening with no closing tag anywhere after it ends the scan.
//
// A marker that means markup is looked up as markup: FindElementWithClass
// reads tags and their attributes, so a class name never matches a word of a
// title or of any other text between tags.

// A text and its folded copy, of the same length. A view: it owns nothing.
struct FoldedText {
    QStringView text;
    QStringView lower;

    qsizetype size() const { return text.size(); }
    FoldedText from(qsizetype pos) const { return {text.sliced(pos), lower.sliced(pos)}; }
    FoldedText part(qsizetype pos, qsizetype n) const {
        return {text.sliced(pos, n), lower.sliced(pos, n)};
    }
};

// A text that owns its folded copy: a downloaded page, or a piece cut out of
// one that the rules go on searching. Folds once, when it is made.
class FoldedPage {
public:
    FoldedPage() = default;
    explicit FoldedPage(QString text);

    const QString &text() const { return text_; }
    FoldedText view() const { return {text_, lower_}; }
    // Lets a FoldedPage go wherever a FoldedText is asked for; the view is
    // valid while the FoldedPage lives.
    operator FoldedText() const { return view(); }

private:
    QString text_;
    QString lower_;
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

// The balancing scan: starts at `loopStart` (just after the "<" of an opening
// tag) with depth 1 and returns where the element ends (exclusive, at most
// the text's size). A caller that scans one text many times passes where its
// last closing tag stands (-1: nowhere), so that it is not looked up for
// every scan. `moved` tells whether the scan found any marker to move to.
qsizetype ElementEnd(const FoldedText &t, qsizetype loopStart, QStringView tag,
                     qsizetype lastClose = UnknownPosition, bool *moved = nullptr);
// Where the last closing tag ("</" + tag) of a text stands, -1 when nowhere.
qsizetype LastCloseOf(const FoldedText &t, QStringView tag);

// The part of t that ExtractElement(t, tag) returns. When t holds no
// opening tag, ExtractElement puts a "<" in front of that part.
Span ElementSpan(const FoldedText &t, QStringView tag);
// The part of t in ExtractElement("text<" + tag + " " + t, tag), which puts
// "<" + tag + " " in front of it: t is taken to start inside an opening tag.
Span PrefixedElementSpan(const FoldedText &t, QStringView tag);

// ExtractElement(t, tag).
QString ElementText(const FoldedText &t, QStringView tag);
// ExtractElement("text<" + tag + " " + t, tag).
QString PrefixedElementText(const FoldedText &t, QStringView tag);
// ExtractElementContent(t, tag).
QString ElementContent(const FoldedText &t, QStringView tag);
// ExtractElementContent("sdf<" + tag + " " + t, tag).
QString PrefixedElementContent(const FoldedText &t, QStringView tag);

// The element whose opening tag starts at `open` (a "<" followed by the tag
// name), up to its balancing closing tag; empty when no tag name follows.
// `lastClose` as for ElementEnd: a caller that has bounded t to one listing
// passes t's size, so that an element left open ends with the listing.
FoldedText ElementAt(const FoldedText &t, qsizetype open, qsizetype lastClose = UnknownPosition);
// The element whose opening tag holds position `at`; empty when there is none.
FoldedText ElementAround(const FoldedText &t, qsizetype at);

// The "<" of the first opening tag at or after `from` whose class attribute
// holds `className` (lower case) as one of its words: class="a tme b",
// class='tme', class=tme. The tag is read attribute by attribute (quoted
// values whole), so the name in the text between tags, in another
// attribute's value or as part of a longer class name never matches. -1 when
// there is none.
qsizetype FindElementWithClass(const FoldedText &t, QStringView className, qsizetype from = 0);
// The "<" of the first opening tag at or after `from` that has the attribute
// `name` (lower case) with a value, and that value (compared in lower case)
// when one is given: id="results", id=Results, timeMs="0". Read as
// FindElementWithClass reads tags, so the name inside a quoted value or in
// the text between tags never matches. -1 when there is none.
qsizetype FindElementWithAttribute(const FoldedText &t, QStringView name, QStringView value = {},
                                   qsizetype from = 0);
// That element (ElementAt); empty when there is none.
FoldedText ElementWithClass(const FoldedText &t, QStringView className, qsizetype from = 0);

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
    // Moves to a position found by the caller (nothing when it is -1 or behind).
    void moveTo(qsizetype pos) {
        if (pos >= pos_)
            pos_ = pos;
    }
    FoldedText before(QStringView marker) const { return upTo(FindIn(t_.lower, marker, pos_), 0); }
    FoldedText beforeExact(QStringView marker) const {
        return upTo(FindIn(t_.text, marker, pos_), 0);
    }
    // The text up to and including the first character of the marker.
    FoldedText throughFirstOf(QStringView marker) const {
        return upTo(FindIn(t_.lower, marker, pos_), 1);
    }
    FoldedText rest() const { return t_.from(pos_); }
    qsizetype position() const { return pos_; }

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
