#pragma once

#include "web/markup_scanner.h"
#include "web/page_words.h"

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

// Whether the text of the count heading after a number begins with a word
// for results of the tables ("results", "resultados", "件"...), a "+" before
// it allowed.
bool BeginsWithResultsWord(QStringView text, const PageWords &words = AllPageWords());
