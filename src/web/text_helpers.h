#pragma once

#include <QString>
#include <QStringView>

// The string and markup toolbox of the page parsers, tables and tools.
// Positions are 1-based and 0 means "not found". Markers are searched as
// plain substrings, case-insensitively on an ASCII-lower-cased copy of the
// same length. Numbers are in web/number_text.h, dates and times in
// web/date_time_text.h.

// Copy with only A-Z turned into a-z; same length as the input.
QString AsciiLower(QStringView text);
// Every character at or below U+0020 removed from both ends.
QStringView TrimView(QStringView text);
QString Trimmed(QStringView text);
// 1-based position of the first occurrence of `pattern` in `text`, 0 when
// absent or when the pattern is empty.
int Pos(const QString &pattern, const QString &text);

int LastPos(const QString &pattern, const QString &text);
QString ExtractElement(const QString &html, const QString &tag);
QString ExtractElementContent(const QString &html, const QString &tag);
QString CleanTrim(const QString &text);
QString TagText(const QString &text);
QString StripTags(const QString &text);
QString DecodeEntities(const QString &text);
QString ReplaceAll(const QString &text, const QString &pattern, const QString &replacement);
QString RemoveAllText(const QString &pattern, const QString &text);
QString StripLineBreaks(const QString &text);
// Texts compared by character code once their tags are stripped: -1, 0 or 1.
int CompareStripped(const QString &a, const QString &b);

// Character references turned into their characters: "&#233;", "&#x20AC;"
// and the named ones pages use ("&amp;", "&lt;", "&nbsp;", "&eacute;"...).
// A reference that names no character stays as written.
QString DecodeHtmlEntities(const QString &text);
// What a cell or node shows: its tags removed, then its character references
// decoded, non-breaking spaces as blanks. "Lamp &lt;set&gt;" shows "Lamp <set>".
QString ShownText(const QString &markup);
// Text as a page writes it (character references included, no tags) in the
// form that markup shows as the same text: decoded, then escaped.
QString EscapedPageText(const QString &pageText);
