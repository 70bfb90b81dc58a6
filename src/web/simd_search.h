#pragma once

#include <QString>
#include <QStringView>

#include <initializer_list>

// The scans every result page goes through many times, eight characters at a
// time with SSE2: a 1 MB page is searched dozens of times per listing rule.
// bench_parsers measures each against the plain scan it replaces
// (QStringView::indexOf, QStringMatcher, a loop over "<"); they stay only
// while they pay. Building with QUILLORY_PLAIN_SCAN defined turns the SSE2
// paths off, for comparing whole parses.

// QStringView::indexOf(needle, from) for a case-sensitive search, 0 <= from.
// Candidates are filtered eight characters at a time on the needle's first
// and last character.
qsizetype FindIn(QStringView haystack, QStringView needle, qsizetype from = 0);

// The first place at or after `from` where one of up to four needles of two
// or more characters starts, in one pass over the haystack (several markers
// of a page at the price of one scan); -1 when there is none. `which`
// receives the index of the needle found there (the first one listed when
// several start there).
qsizetype FindFirstOf(QStringView haystack, std::initializer_list<QStringView> needles,
                      qsizetype from, int *which);

// The first opening "<" + tag or closing "</" + tag at or after `from` in a
// lower-case text (a plain prefix: "<b" also matches "<br"); -1 when there
// is none. `closing` tells which one it is.
qsizetype FindTagEdge(QStringView lower, QStringView tag, qsizetype from, bool *closing);

// The first place at or after `from` where one of the clean-up patterns of a
// result region could start ("&#", "&at", "&ac", U+00C3 or U+00C2); -1 when
// there is none. Every "&amp;" and "&quot;" of a page is passed over.
qsizetype FindCleanupCandidate(QStringView lower, qsizetype from = 0);
