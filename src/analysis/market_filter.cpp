/*
 * Turns the checked market rows of the filter options into row checks on the hot items table.
 * ValidateMarketOptions rejects bad entries first. MarketChecks then finds each needed column by
 * caption and keeps only the first missing-column message, returning no checks when any column is
 * missing. The cell readers give -1 for a cell without a number, so such a cell never passes an
 * at-least check.
 */
#include "analysis/market_filter.h"

#include "analysis/filter_condition.h"
#include "analysis/result_filter.h"
#include "analysis/summary_sections.h"
#include "search/hot_table.h"
#include "search/market_columns.h"
#include "tables/grid.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <memory>

namespace {
// "99.8", "99,8 %", "100%": the percent as a number; -1 for none.
double PercentOf(const QString &cell) {
    // Example: "99,8 %" becomes "99,8 " once the sign is removed, then "99.8 ", then 99.8. A cell
    // with both a comma and a point, such as "1,234.5", becomes "1.234.5" and reads as -1.
    QString text = Trimmed(ShownText(cell));
    text.remove(u'%');
    text.replace(u',', u'.');
    bool ok = false;
    const double value = Trimmed(text).toDouble(&ok);
    return ok ? value : -1;
}

// "1,234", "1.234", "(1 234)": the digits as a count; -1 for none.
double CountOf(const QString &cell) {
    const QString text = ShownText(cell);
    double value = 0;
    bool digits = false;
    // Every ASCII digit is appended in order and anything else is skipped: "(1 234)" and "1.234"
    // both give 1234, and "4.5" gives 45.
    for (const QChar c : text) {
        if (IsAsciiDigit(c)) {
            value = value * 10 + (c.unicode() - '0');
            digits = true;
        }
    }
    return digits ? value : -1;
}

bool ReadLeast(const AtLeastFilter &filter, double *value) {
    bool ok = false;
    *value = Trimmed(filter.value).replace(u',', u'.').toDouble(&ok);
    return ok && *value >= 0;
}

// The check of an at-least row on the column's cells read by `read`.
RowCheck AtLeast(int column, double least, double (*read)(const QString &)) {
    return [column, least, read](const QStringList &cells) {
        const double value = read(cells.value(column));
        // The first test rejects the -1 of an unreadable cell even when the least is 0.
        return value >= 0 && value >= least;
    };
}
} // namespace

bool AnyMarketRow(const FilterOptions &o) {
    return o.conditionChecked || o.sellerChecked || o.feedback.checked || o.feedbackCount.checked ||
           o.offerAccepted || o.freeDelivery;
}

QString ValidateMarketOptions(const FilterOptions &o) {
    double value = 0;
    if (o.sellerChecked && Trimmed(o.sellerText).isEmpty())
        return QStringLiteral("Please enter at least one word of the seller's name.");
    // The percent must parse, be at least 0 and be no more than 100.
    if (o.feedback.checked && (!ReadLeast(o.feedback, &value) || value > 100))
        return QStringLiteral("Oops, you entered an invalid entry for Feedback.\r\nPlease enter "
                              "the least percent of positive feedback, for example: 98.5.");
    if (o.feedbackCount.checked && (!IsFilterBidsValue(Trimmed(o.feedbackCount.value))))
        return QStringLiteral("Oops, you entered an invalid entry for Feedback count.\r\nPlease "
                              "enter the least number of ratings, for example: 100.");
    return QString();
}

std::vector<RowCheck> MarketChecks(const Grid &table, const FilterOptions &o, QString *error) {
    std::vector<RowCheck> checks;
    // A missing caption gives -1, which the check still captures. Only the first missing caption's
    // message is kept, and the checks are dropped at the end.
    const auto columnOf = [&](const QString &caption) {
        const int column = HotColumnOf(table, caption);
        if (column < 0 && error->isEmpty())
            *error = NoHotColumnText(caption);
        return column;
    };
    if (o.conditionChecked) {
        const int column = columnOf(ConditionCaption);
        const ConditionClass wanted = o.conditionClass;
        checks.push_back([column, wanted](const QStringList &cells) {
            return ConditionClassOf(ShownText(cells.value(column))) == wanted;
        });
    }
    if (o.sellerChecked) {
        const int column = columnOf(SellerCaption);
        // Matches any of the entered words in the seller cell. The condition is shared, so every
        // copy of the check uses the same one.
        auto words = std::make_shared<FilterCondition>(
            TitleCondition(TitleMatch::AnyWords, o.sellerText), false);
        checks.push_back([column, words](const QStringList &cells) {
            return words->matches(Trimmed(ShownText(cells.value(column))));
        });
    }
    // The same variable serves both at-least rows. A row whose entry ReadLeast rejects adds no
    // check at all.
    double least = 0;
    if (o.feedback.checked && ReadLeast(o.feedback, &least))
        checks.push_back(AtLeast(columnOf(FeedbackCaption), least, PercentOf));
    if (o.feedbackCount.checked && ReadLeast(o.feedbackCount, &least))
        checks.push_back(AtLeast(columnOf(FeedbackCountCaption), least, CountOf));
    if (o.offerAccepted) {
        const int column = columnOf(OfferCaption);
        checks.push_back([column](const QStringList &cells) {
            return Trimmed(cells.value(column)) == OfferAcceptedCell;
        });
    }
    if (o.freeDelivery) {
        const int column = columnOf(QStringLiteral("Shipping"));
        checks.push_back(
            [column](const QStringList &cells) { return IsFreeShipping(cells.value(column)); });
    }
    // A caller never gets a partial set of checks: either all checked rows apply or none do.
    if (!error->isEmpty())
        checks.clear();
    return checks;
}
