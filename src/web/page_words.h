#pragma once

#include "web/markup_scanner.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <cstddef>
#include <utility>

// What result pages and item pages say, one table per language (the files of
// web/words/). The readers find an element by its markup and read its words
// through the table of the page's language; a new language is one table and
// the fixture (tests/fixtures/search/) that shows its words. Words are
// compared without regard to case; a no-break space counts as a blank.

// The class a listing's condition belongs to; the table keeps the page's
// words ("Brand New", "Neu", "Occasion") and filters use the class.
enum class ConditionClass { New, Used, Refurbished, OpenBox, ForParts, Other };

// A word of the pages and the fixture that shows it.
struct PageWord {
    QStringView text;
    QStringView fixture;
};

// Words around a number or a name: "13 bids" has "" before and "bids" after,
// "Suivi par 43 personnes" "Suivi par" and "personnes", "입찰 0건" "입찰" and
// "건"; "Located in United States" "Located in" and "".
struct FramedWord {
    QStringView before;
    QStringView after;
    QStringView fixture;
};

// A unit of a time left: "Std" is an hour ('h').
struct TimeUnitWord {
    QStringView text;
    QChar unit; // d, h, m or s
    QStringView fixture;
};

// A condition as a card's subtitle begins: "Pre-Owned", "Neu", "Occasion".
struct ConditionWord {
    QStringView text;
    ConditionClass conditionClass;
    QStringView fixture;
};

// A read-only view of one of a table's lists.
template <typename T> struct WordList {
    const T *first = nullptr;
    std::size_t count = 0;
    const T *begin() const { return first; }
    const T *end() const { return first + count; }
};
template <typename T, std::size_t N> constexpr WordList<T> WordsOf(const T (&words)[N]) {
    return {words, N};
}

// One language's words. A list a language's pages never show stays empty;
// its cells are then "-", never read with another language's words.
struct LanguageWords {
    QStringView language;              // the page's "lang" before any "-": "en", "de", "zh"
    WordList<PageWord> results;        // count heading: "1,800+ results"
    WordList<FramedWord> bids;         // "13 bids"
    WordList<PageWord> timeLeftFrames; // "left", "Il reste", "Noch"
    WordList<TimeUnitWord> timeUnits;  // "d", "Std", "時間"
    WordList<FramedWord> sold;         // "1,234 sold"
    WordList<FramedWord> watchers;     // "56 watchers", "Suivi par 43 personnes"
    WordList<PageWord> soldCaptions;   // "Sold  19 Apr 2026"
    WordList<PageWord> endedCaptions;  // "Ended  2 Jul 2026"
    // The words a row holds anywhere (shipping to offerAccepted) are written
    // in lower case: the row is lowered once, not compared without case
    // word by word.
    WordList<PageWord> shipping;         // "+$10.57 delivery", "Free delivery"
    WordList<PageWord> returns;          // "Free returns"
    WordList<PageWord> buyItNow;         // "Buy It Now"
    WordList<PageWord> bestOffer;        // "or Best Offer"
    WordList<PageWord> offerAccepted;    // "Best offer accepted"
    WordList<ConditionWord> conditions;  // "Pre-Owned"
    WordList<FramedWord> locations;      // "Located in United States"
    WordList<PageWord> positiveFeedback; // "100% positive (39)"
    WordList<PageWord> views;            // item pages: "164 viewed in the last 24 hours"
    WordList<PageWord> available;        // item pages: "10 available"
    WordList<PageWord> moreThan;         // item pages: "More than 10 available"
    WordList<PageWord> freeShipping;     // lower case, in a shipping row: "free", "gratis"
};

// The tables a page is read with: its own language's, or, when the page
// names no language that has a table, every table.
class PageWords {
public:
    PageWords();                                    // every table
    explicit PageWords(const LanguageWords &words); // one language's

    const LanguageWords *const *begin() const { return tables_.begin(); }
    const LanguageWords *const *end() const { return tables_.end(); }

private:
    QVarLengthArray<const LanguageWords *, 12> tables_;
};

// Every language's table.
const PageWords &AllPageWords();
// The tables of a page by the "lang" attribute of its "html" element.
PageWords WordsOfPage(const FoldedText &page);
// The table of a language code ("en", "de-AT", "zh-HK"); nullptr when none.
const LanguageWords *LanguageWordsOf(QStringView language);

// Whether `text` begins with the word (any case), the word not running on
// into a letter; a CJK word stands without blanks.
bool BeginsWithWord(QStringView text, QStringView word);
// Whether `text` ends with the word (any case), not preceded by a letter
// unless the word is CJK.
bool EndsWithWord(QStringView text, QStringView word);
// Blanks (spaces, no-break spaces) skipped or trimmed.
QStringView SkipBlanks(QStringView text);
QStringView TrimBlanks(QStringView text);

// Every word of every table with the fixture that shows it, for the test
// that each word stands in its fixture.
QList<std::pair<QString, QString>> PageWordFixtures();
