#pragma once

#include <QString>

// The markup rules done step by step, the slow way: every step cuts a fresh
// copy of the text, as the rules are written. The production scanner
// (web/markup_scanner.h) and the text helpers walk views with moving
// positions instead; the tests compare the two on many texts, odd ones
// included.

// Case-insensitive searches go through a lower-cased copy; positions are 1-based.
QString ReferenceExtractElement(const QString &html, const QString &tag);
QString ReferenceExtractElementContent(const QString &html, const QString &tag);
QString ReferenceStripTags(QString text);
QString ReferenceTagText(const QString &text);
QString ReferenceRemoveAllText(const QString &pattern, QString text);
// ProgramMarkup (web/cell_markup.h) read forward from every "<", as first
// written: the same text, in time that grows with the square of the text.
QString ReferenceProgramMarkup(const QString &text);
