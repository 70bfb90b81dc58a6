#pragma once

#include <QString>

// What the keyword search page holds when its button is pressed.
struct KeywordSearchInput {
    QString site;
    QString keyword;     // as typed; trimmed and percent-encoded here
    QString category;    // CategoryFromEntry of the category box, or a checked number
    QString minimumBids; // as typed
    QString pages;       // as typed
    bool titlesDesc = false;
    bool completed = false;
    bool soldOnly = false;
};

// What the category search page holds (titlesDesc comes from the keyword page).
struct CategorySearchInput {
    QString site;
    QString categoryNumber; // as typed
    QString minimumBids;
    QString pages;
    bool titlesDesc = false;
    bool completed = false;
    bool soldOnly = false;
};

// Which search page started a run; only a category search makes the page
// loop check that eBay knows the category.
enum class SearchKind { Keyword, Category };

// A checked search, ready for the parsers.
struct SearchPlan {
    QString site;
    QString address;   // the first result page
    QString pageLimit; // "all" or a whole number
    SearchKind kind = SearchKind::Keyword;
    QString minimumBids; // a whole number
    bool completed = false;
    bool soldOnly = false;
};

// The checks' messages (two-line messages joined by CR LF).
QString NoKeywordText();
QString NoCategoryNumberText();
QString MinimumBidsInvalidText();
QString PagesInvalidText();
QString CategoryNumberInvalidText();
QString SubMainCategoryWarningText(const QString &site);

// Each check gives its message, or an empty text when the input passes.
QString KeywordError(const QString &keyword);
QString MinimumBidsError(const QString &text);
QString PagesError(const QString &text);
QString CategoryNumberError(const QString &text);

// Minimum bids as sent: trimmed, "0" when empty.
QString MinimumBidsValue(const QString &text);
// "all" when the lower-cased text holds "all", otherwise the lower-cased text.
QString PageLimitValue(const QString &text);
// The number of a category box entry ("Antiques: 20081" gives "20081"); "-1"
// for an entry without ":" ("All Categories").
QString CategoryFromEntry(const QString &entry);

// The checks the searches make after the keyword test and the question about
// the table's data, in their order: minimum bids, pages (and for the category
// search the category number). The first message, or an empty text.
QString KeywordSearchError(const KeywordSearchInput &input);
QString CategorySearchError(const CategorySearchInput &input);

QString KeywordSearchAddress(const KeywordSearchInput &input);
QString CategorySearchAddress(const CategorySearchInput &input);

// Plans for inputs that passed their checks.
SearchPlan PlanKeywordSearch(const KeywordSearchInput &input);
SearchPlan PlanCategorySearch(const CategorySearchInput &input);
