/*
 * Checks what the keyword and category search pages hold and turns it into a SearchPlan. Each
 * *Error function gives a message or an empty text. KeywordSearchError and CategorySearchError run
 * those checks in order and stop at the first message. MinimumBidsValue and PageLimitValue feed
 * both the checks and the plans, so a plan carries the text that was checked. The address builders
 * assemble the first result page through the site helpers.
 */
#include "search/search_address.h"

#include "base/dialogs.h"
#include "base/shared_values.h"
#include "web/number_text.h"
#include "web/site_pages.h"
#include "web/text_helpers.h"

#include <QStringList>

namespace {
QString IntegerHint(const QString &example) {
    return QStringLiteral("Please enter an integer value, for example: ") + example +
           QStringLiteral(".");
}

} // namespace

QString NoKeywordText() {
    return QStringLiteral("Please enter a keyword or phrase.");
}

QString NoCategoryNumberText() {
    return QStringLiteral("Please enter a category number.");
}

QString MinimumBidsInvalidText() {
    return JoinLines({QStringLiteral("The minimum number of bids is an invalid entry."),
                      IntegerHint(QStringLiteral("20"))});
}

QString PagesInvalidText() {
    return JoinLines({QStringLiteral("The number of pages to search is an invalid entry."),
                      QStringLiteral("Please enter a whole number of pages, for example: 20, or "
                                     "choose All.")});
}

QString CategoryNumberInvalidText() {
    return JoinLines(
        {QStringLiteral("The category number is an invalid entry."), IntegerHint("1")});
}

QString SubMainCategoryWarningText(const QString &site) {
    return JoinLines(
        {QStringLiteral("Sorry, but ") + site + QStringLiteral(" only allows sub-main categories."),
         QStringLiteral("Please go back and enter a sub-main category number.")});
}

QString KeywordError(const QString &keyword) {
    // A keyword of only spaces counts as none.
    return TrimView(keyword).isEmpty() ? NoKeywordText() : QString();
}

// Both searches check as 32-bit numbers: the parsers convert to 32 bits, so
// a larger value is reported here rather than failing later.
QString MinimumBidsError(const QString &text) {
    // The normalized value is the one checked, so an empty entry passes as "0"; the null pointer
    // asks only whether the text parses.
    return ParseWholeNumber(MinimumBidsValue(text), nullptr) ? QString() : MinimumBidsInvalidText();
}

QString PagesError(const QString &text) {
    const QString limit = PageLimitValue(text);
    if (limit == QLatin1String("all"))
        return QString();
    // A limit of no pages (or fewer) would end every search before it began.
    int pages = 0;
    // "0" and "-3" fail; "All pages" passes, since PageLimitValue turns it into "all".
    return ParseWholeNumber(limit, &pages) && pages >= 1 ? QString() : PagesInvalidText();
}

QString CategoryNumberError(const QString &text) {
    const QString number = Trimmed(text);
    if (number.isEmpty())
        return NoCategoryNumberText();
    // Checked as a 64-bit number but not kept; the address uses the trimmed text itself.
    return ParseWholeNumber64(number, nullptr) ? QString() : CategoryNumberInvalidText();
}

QString MinimumBidsValue(const QString &text) {
    const QString trimmed = Trimmed(text);
    return trimmed.isEmpty() ? QStringLiteral("0") : trimmed;
}

QString PageLimitValue(const QString &text) {
    const QString lower = AsciiLower(text);
    // Any text holding those letters, such as "All" or "ALL pages", becomes "all"; other text is
    // only lower-cased and not trimmed.
    return lower.contains(QLatin1String("all")) ? QStringLiteral("all") : lower;
}

QString CategoryFromEntry(const QString &entry) {
    // The number follows the last ": " (a German name holds one too).
    const qsizetype colon = entry.lastIndexOf(QStringLiteral(": "));
    // With no ": " the entry gives "-1"; the text after the colon is neither trimmed nor checked
    // here.
    return colon < 0 ? QStringLiteral("-1") : entry.mid(colon + 2);
}

QString KeywordSearchError(const KeywordSearchInput &input) {
    QString error = MinimumBidsError(input.minimumBids);
    // Minimum bids are checked before pages, and only the first message is returned.
    if (error.isEmpty())
        error = PagesError(input.pages);
    return error;
}

QString CategorySearchError(const CategorySearchInput &input) {
    QString error = MinimumBidsError(input.minimumBids);
    if (error.isEmpty())
        error = PagesError(input.pages);
    // The category number is checked last, so a bad minimum-bids entry is reported before a
    // missing category number.
    if (error.isEmpty())
        error = CategoryNumberError(input.categoryNumber);
    return error;
}

QString KeywordSearchAddress(const KeywordSearchInput &input) {
    // Minimum bids go in normalized, so an empty box is sent as "0".
    return KeywordResultsAddress(input.site, input.keyword, input.category,
                                 MinimumBidsValue(input.minimumBids), input.completed,
                                 input.titlesDesc);
}

QString CategorySearchAddress(const CategorySearchInput &input) {
    // The keyword parameter carries a percent-encoded space; the category comes from the trimmed
    // number that CategoryNumberError accepted.
    const QString terms = QStringLiteral("_nkw=%20&_sacat=") + Trimmed(input.categoryNumber);
    const QString query = ResultsQuery(terms, MinimumBidsValue(input.minimumBids), input.completed);
    return SearchResultsAddress(input.site, input.titlesDesc, query + QStringLiteral("&_sop=1"));
}

// Nothing is checked again here; the inputs must already have passed KeywordError and
// KeywordSearchError.
SearchPlan PlanKeywordSearch(const KeywordSearchInput &input) {
    SearchPlan plan;
    plan.site = input.site;
    plan.address = KeywordSearchAddress(input);
    plan.pageLimit = PageLimitValue(input.pages);
    plan.kind = SearchKind::Keyword;
    plan.minimumBids = MinimumBidsValue(input.minimumBids);
    plan.completed = input.completed;
    // A sold-only tick counts only on a completed search; on a current search it is dropped.
    plan.soldOnly = input.completed && input.soldOnly;
    return plan;
}

SearchPlan PlanCategorySearch(const CategorySearchInput &input) {
    SearchPlan plan;
    plan.site = input.site;
    plan.address = CategorySearchAddress(input);
    plan.pageLimit = PageLimitValue(input.pages);
    plan.kind = SearchKind::Category;
    plan.minimumBids = MinimumBidsValue(input.minimumBids);
    plan.completed = input.completed;
    plan.soldOnly = input.completed && input.soldOnly;
    return plan;
}
