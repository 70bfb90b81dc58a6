#pragma once

#include "web/markup_scanner.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

// The count heading of a result page, in every language eBay serves it in:
// read by the searches and by the research tools alike.

// The total of the count heading ("185,510 results for ..."; "1,800+
// results"): nullopt when the page has no count heading, -1 when it holds
// no number that fits a 32-bit whole number.
std::optional<int> CountHeadingTotal(const FoldedText &page);

// Whether the text of the count heading after a number begins with the word
// for results ("results", "resultados", "件"...), a "+" before it allowed.
bool BeginsWithResultsWord(QStringView text);

// Whether `text` begins with the word (any case), the word not running on
// into a letter; a CJK word stands without blanks.
bool BeginsWithWord(QStringView text, QStringView word);

// The words for results with the fixture (tests/fixtures/search/) that
// shows each, for the test that each word stands in its fixture.
QList<std::pair<QString, QString>> ResultsWordFixtures();
