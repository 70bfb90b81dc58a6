/*
 * Turns the filter panel's options into conditions on a hot items table and rebuilds the table
 * from the rows that pass them. ExecuteFilter runs the checks first: the options, the table's
 * shape, and the demand and market columns. It then builds one FilterCondition per checked row
 * from TitleCondition or NumberCondition, and FillFilterGrid cleans only the conditioned columns
 * into the working copy, turning prices into plain numbers and time cells into minutes. The table
 * is copied to the undo grid before it changes; rows are tested on their cleaned cells, then on
 * their original cells by the market checks, and rebuilt from the original cells of those that
 * pass.
 */
#include "analysis/result_filter.h"

#include "analysis/filter_condition.h"
#include "analysis/market_filter.h"
#include "analysis/price_text.h"
#include "analysis/summary_sections.h"
#include "base/dialogs.h"
#include "base/shared_values.h"
#include "base/status_panels.h"
#include "search/current_listings_parser.h"
#include "search/hot_table.h"
#include "tables/grid.h"
#include "web/date_time_text.h"
#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QRegularExpression>

namespace {
const QString EmptyTableText =
    QStringLiteral("Table is empty, please select a category to filter.");

// True when any character is an ASCII digit; it tells a count or a time from a placeholder such as
// "-" or "not given" without parsing it.
bool HasDigit(const QString &text) {
    for (const QChar c : text) {
        if (IsAsciiDigit(c))
            return true;
    }
    return false;
}

// Equal leaves the switch and takes the final "=", as would any value the switch does not name.
QString OperatorText(FilterComparison comparison) {
    switch (comparison) {
    case FilterComparison::Greater:
        return QStringLiteral(">");
    case FilterComparison::Less:
        return QStringLiteral("<");
    case FilterComparison::Equal:
        break;
    }
    return QStringLiteral("=");
}

// A condition and the column of the working copy it applies to.
struct ColumnCondition {
    int column;
    FilterCondition condition;
};
} // namespace

// The captions follow FilterComparison's order (Greater, Less, Equal), so a list index and the
// enum's value line up; TitleMatchItems follows TitleMatch in the same way.
const QStringList &FilterComparisonItems() {
    static const QStringList items = {"Greater Than >", "Less Than <", "Equal to ="};
    return items;
}

const QStringList &TitleMatchItems() {
    static const QStringList items = {"ANY Words", "ALL Words", "Exact Match"};
    return items;
}

// Each item is a number, one blank and a unit that TimeLimitMinutes tells by "min", "hour" or
// "day".
const QStringList &TimeLimitItems() {
    static const QStringList items = {
        "5 mins",   "10 mins", "15 mins", "20 mins", "30 mins", "1 hour",  "5 hours", "15 hours",
        "20 hours", "1 day",   "2 days",  "5 days",  "10 days", "15 days", "30 days", "60 days"};
    return items;
}

bool IsFilterBidsValue(const QString &text) {
    return IsValidNumber(text, QStringLiteral("integer"));
}

// A plain number passes as typed. Otherwise ReadPrice, asked for digits, reads an amount the way
// the sites write it, and its digits become the number. A range gives no single value and is
// refused. On refusal, number is left as it was.
bool ReadFilterAmount(const QString &text, QString *number) {
    if (IsValidNumber(text, QStringLiteral("float"))) {
        *number = text;
        return true;
    }
    // "$25", "25,00 €", "EUR 25": an amount as the sites write prices.
    const PriceRead price = ReadPrice(text, true);
    if (!price.ok || price.range)
        return false;
    *number = price.digits;
    return true;
}

bool IsFilterNumberValue(const QString &text) {
    QString number;
    return ReadFilterAmount(text, &number);
}

// The checks run in a fixed order and the first failure wins: no row checked, an empty numeric
// value, an empty title, an invalid numeric value, then the market rows. So an empty field is
// reported as empty, never as invalid.
QString ValidateFilterOptions(const FilterOptions &o) {
    if (!o.titleChecked && !o.bids.checked && !o.sold.checked && !o.watchers.checked &&
        !o.price.checked && !o.bin.checked && !o.ship.checked && !o.time.checked &&
        !AnyMarketRow(o))
        return QStringLiteral("Please select at least one checkbox in the filter options.");
    // One entry per numeric row in panel order, each with its two messages and its validator. Both
    // loops below walk it, so the first failing row in panel order is the one reported.
    const struct {
        const NumberFilter &filter;
        const char *empty;
        const char *invalid;
        bool (*valid)(const QString &);
    } rows[] = {
        {o.bids, "Please enter a value for Bids.",
         "Oops, you entered an invalid entry for Bids.\r\nPlease enter a whole number of bids, "
         "for example: 5.",
         IsFilterBidsValue},
        {o.sold, "Please enter a value for Sold.",
         "Oops, you entered an invalid entry for Sold.\r\nPlease enter a whole number sold, "
         "for example: 5.",
         IsFilterBidsValue},
        {o.watchers, "Please enter a value for Watchers.",
         "Oops, you entered an invalid entry for Watchers.\r\nPlease enter a whole number of "
         "watchers, for example: 5.",
         IsFilterBidsValue},
        {o.price, "Please enter a value for Price.",
         "Oops, you entered an invalid entry for Price.\r\nPlease enter an amount, for "
         "example: 25, 25.50, $25 or 25,00 \u20ac.",
         IsFilterNumberValue},
        {o.bin, "Please enter a value for Buy It Now (BIN) Price.",
         "Oops, you entered an invalid entry for the Buy It Now (BIN) price.\r\nPlease enter an "
         "amount, for example: 25, 25.50, $25 or 25,00 \u20ac.",
         IsFilterNumberValue},
        {o.ship, "Please enter a value for Shipping price.",
         "Oops, you entered an invalid entry for Shipping price.\r\nPlease enter an amount, "
         "for example: 5, 4.99, $4.99 or 4,99 \u20ac.",
         IsFilterNumberValue},
    };
    for (const auto &row : rows) {
        if (row.filter.checked && row.filter.value.isEmpty())
            return QString::fromLatin1(row.empty);
    }
    if (o.titleChecked && o.titleText.isEmpty())
        return QStringLiteral("Please enter enter at least one keyword to filter by title.");
    for (const auto &row : rows) {
        if (row.filter.checked && !row.valid(row.filter.value))
            return QString::fromUtf8(row.invalid);
    }
    return ValidateMarketOptions(o);
}

// A plain number or a site-written amount becomes the number ReadFilterAmount gives, so Less with
// "$25" gives "<25". Any other text follows the operator as typed.
QString NumberCondition(const NumberFilter &filter) {
    QString number;
    if (ReadFilterAmount(filter.value, &number))
        return OperatorText(filter.comparison) + number;
    return OperatorText(filter.comparison) + filter.value;
}

// Reads the captions of row 0 at the fixed positions the filter uses. A caption past the end of
// the row reads as empty, so a narrow table fails the test. The column after Shipping is the time
// column: "Time" for current listings, "Ended" for completed ones.
bool IsFilterableTable(const Grid &table) {
    const QStringList captions = table.row(0);
    const auto is = [&](int column, QLatin1String caption) {
        return captions.value(column) == caption;
    };
    return is(ColBids, QLatin1String("Bids")) && is(ColItem, QLatin1String("Item #")) &&
           is(ColPrice, QLatin1String("Price")) &&
           (is(ColBIN, QLatin1String("BIN")) || is(ColBIN, QLatin1String("BIN Price"))) &&
           is(ColShip, QLatin1String("Shipping")) &&
           (is(ColShip + 1, QLatin1String("Time")) || is(ColShip + 1, QLatin1String("Ended")));
}

QString NotAHotItemsTableText() {
    return QStringLiteral("The filter works on hot items tables only, and this table is not one: "
                          "its first columns are not Bids, Item #, Price, BIN, Shipping and Time "
                          "(or Ended). Search, or open a saved hot items table, first.");
}

// Worked through: " red  *box " with AnyWords trims to "red  *box" and loses the "*" to give "red
// box". It then splits on the blank run into "red" and "box", and ALL would join them with "* & *"
// instead of "* ^ *".
QString TitleCondition(TitleMatch match, const QString &text) {
    QString cleaned = Trimmed(text);
    // A double quote would open a phrase of the condition language.
    static const QRegularExpression special(QStringLiteral("[*?^<>&;\"]"));
    cleaned.remove(special);
    // Runs of blanks (also those a removed character leaves) part words once:
    // an empty word would make "**", which every title matches.
    static const QRegularExpression blanks(QStringLiteral(" +"));
    const QStringList words = cleaned.split(blanks, Qt::SkipEmptyParts);
    switch (match) {
    case TitleMatch::AnyWords:
        return u'*' + words.join(QStringLiteral("* ^ *")) + u'*';
    case TitleMatch::AllWords:
        return u'*' + words.join(QStringLiteral("* & *")) + u'*';
    case TitleMatch::ExactMatch:
        break;
    }
    // Quoted, the blanks between the words are part of the pattern.
    return QStringLiteral("*\"") + words.join(u' ') + QStringLiteral("\"*");
}

// Takes the number before the first blank and multiplies it by the unit, looked for as "min", then
// "hour", then "day": "15 hours" is 15 × 60 = "900". The product is taken in 64 bits. An item with
// no known unit, or no leading number, gives "0".
QString TimeLimitMinutes(const QString &item) {
    const int space = item.indexOf(QLatin1Char(' '));
    const int number = (space < 0 ? item : item.left(space)).toInt();
    int factor = 0;
    if (item.contains(QLatin1String("min")))
        factor = 1;
    else if (item.contains(QLatin1String("hour")))
        factor = 60;
    else if (item.contains(QLatin1String("day")))
        factor = 1440;
    return QString::number(qint64(number) * factor);
}

namespace {
// An end date of the sites' forms: the date as month/day/year (United States),
// day/month/year (United Kingdom, Australia, Canada) or year-month-day, then
// perhaps a time with an AM or PM mark. Found when it is a date in one of them
// and every reading there is gives the same date.
enum class SiteDate { None, Read, Unreadable };

// A four-digit first group can only be year-month-day. Otherwise the third group is the year, with
// two digits meaning 20xx, and both month/day and day/month are tried. "31/12/2030" gives only 31
// December and "05/05/2030" gives one date twice, while "01/02/2030" gives two dates and is
// Unreadable. A three-digit year gives no reading, so it is Unreadable too.
SiteDate ReadSiteDateTime(const QString &text, QDate *date, QTime *time) {
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,4})[/.-](\\d{1,2})[/.-](\\d{2,4})"
                       "(?:,?\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?(?:\\s*([ap])\\.?m\\.?)?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return SiteDate::None;
    const auto number = [&m](int group) { return m.captured(group).toInt(); };
    QList<QDate> readings;
    if (m.capturedLength(1) == 4) {
        readings.append(QDate(number(1), number(2), number(3)));
    } else if (m.capturedLength(3) != 3) {
        const int year = number(3) + (m.capturedLength(3) == 2 ? 2000 : 0);
        readings.append(QDate(year, number(1), number(2)));
        readings.append(QDate(year, number(2), number(1)));
    }
    QDate found;
    for (const QDate &reading : std::as_const(readings)) {
        if (!reading.isValid())
            continue;
        if (found.isValid() && found != reading)
            return SiteDate::Unreadable;
        found = reading;
    }
    // Without a time, the hour, minute and second groups are empty and read as 0, so a bare date
    // means midnight. With an AM or PM mark the hour must be 1 to 12: 12 AM becomes 0, 12 PM stays
    // 12 and 3 PM becomes 15.
    int hour = number(4);
    const QString mark = m.captured(7).toLower();
    if (!mark.isEmpty()) {
        if (hour < 1 || hour > 12)
            return SiteDate::Unreadable;
        hour = hour % 12 + (mark == QLatin1String("p") ? 12 : 0);
    }
    const QTime readTime(hour, number(5), number(6));
    if (!found.isValid() || !readTime.isValid())
        return SiteDate::Unreadable;
    *date = found;
    *time = readTime;
    return SiteDate::Read;
}

// Days between the dates times 86400, plus the seconds between the times of day, with no time zone
// or daylight saving shift. Whole minutes are cut down, and an end already past gives 0. From
// 10:00 to 12:30 on the same day is 9000 seconds, "150".
QString MinutesUntil(const QDate &endDate, const QTime &endTime, const QDateTime &now) {
    // Wall-clock arithmetic, as for the end-date form.
    const qint64 seconds = now.date().daysTo(endDate) * 86400 + now.time().secsTo(endTime);
    return QString::number(qMax<qint64>(0, seconds / 60));
}

// The forms are tried in order: the user's date format, the sites' date forms, then the time-left
// forms through TimeToMinutes, whose ConversionError means no time. An ambiguous site date stops
// the search at once, so it is never read again as time left.
QString TimeMinutes(const QString &cell, const QDateTime &now, const LocalDateTimeFormat &format) {
    const QString text = Trimmed(cell);
    // "-", "not given" and other texts without a number stand for no time.
    if (!HasDigit(text))
        return QString();
    QDate endDate;
    QTime endTime;
    if (format.parse(text, &endDate, &endTime))
        return MinutesUntil(endDate, endTime, now);
    switch (ReadSiteDateTime(text, &endDate, &endTime)) {
    case SiteDate::Read:
        return MinutesUntil(endDate, endTime, now);
    case SiteDate::Unreadable:
        return QString();
    case SiteDate::None:
        break;
    }
    // A date of another form is no time left ("12/31/2030" is no 12 minutes).
    if (text.contains(u'/'))
        return QString();
    try {
        return TimeToMinutes(text, now);
    } catch (const ConversionError &) {
        return QString();
    }
}
} // namespace

// The locale only chooses the user's date format; FillFilterGrid instead builds one default
// LocalDateTimeFormat and calls TimeMinutes for every cell.
QString FilterTimeMinutes(const QString &cell, const QDateTime &now, const QLocale &locale) {
    return TimeMinutes(cell, now, LocalDateTimeFormat(locale));
}

namespace {
// A price or shipping cell as the number the filter compares: the amount in
// the site's form ("EUR 1.234,56" gives "1234.56"), free delivery 0; other
// cells their digits and points.
QString AmountCell(const QString &cell, bool shipping) {
    // Free delivery is checked first, so a "Free" cell compares as 0 instead of falling to the
    // digit fallback.
    if (shipping && IsFreeShipping(cell))
        return QStringLiteral("0");
    // Shipping cells carry words around the amount ("+$4.99 shipping"), which ReadPrice refuses,
    // so they are read by AmountInText; a price cell must be the amount alone.
    const PriceRead price = shipping ? AmountInText(cell) : ReadPrice(cell, true);
    if (price.ok)
        return price.digits;
    return KeepDigits(StripTags(cell));
}

// What a command that needs the Sold or Watchers column says of a table
// without it: completed listings never have one.
QString NoDemandColumnText(const Grid &table, const QString &caption) {
    // An "Ended" column marks a completed-listings table, which gets its own explanation; any
    // other table gets the general missing-column text.
    if (HotColumnOf(table, QStringLiteral("Ended")) >= 0)
        return QStringLiteral("This table holds completed listings, which have no ") + caption +
               QStringLiteral(" column: eBay shows it for current listings only.");
    return NoHotColumnText(caption);
}

// The working copy; only the columns marked in `wanted` (all when empty) are
// cleaned, the others stay empty.
void FillFilterGrid(const Grid &hotGrid, Grid &filterGrid, const QDateTime &now,
                    const QList<bool> &wanted) {
    const int cols = hotGrid.cols();
    const int titleColumn = HotTitleColumn(hotGrid);
    // The time column is the one just before the title column, found by position rather than by
    // caption.
    const int timeColumn = titleColumn - 1;
    // A count the card did not show ("-") is no number: it passes no condition.
    const int soldColumn = HotColumnOf(hotGrid, SoldCaption);
    const int watchersColumn = HotColumnOf(hotGrid, WatchersCaption);
    const LocalDateTimeFormat format;
    QList<QStringList> rows;
    rows.reserve(hotGrid.rows() - 1);
    for (int r = 1; r < hotGrid.rows(); ++r) {
        const QStringList cells = hotGrid.row(r);
        QStringList cleaned;
        cleaned.reserve(cols);
        // The branches are tried in order: an unwanted column stays empty whatever it holds, and
        // the title and time columns are matched before the fixed price columns.
        for (int c = 0; c < cols; ++c) {
            // Each data row must hold at least cols cells, since at does not fall back to an empty
            // text as value would.
            const QString &cell = cells.at(c);
            if (!wanted.isEmpty() && !wanted.value(c))
                cleaned.append(QString());
            else if (c == titleColumn)
                cleaned.append(Trimmed(ShownText(cell)));
            else if (c == timeColumn)
                cleaned.append(TimeMinutes(cell, now, format));
            else if ((c == soldColumn || c == watchersColumn) && !HasDigit(cell))
                cleaned.append(QString());
            else if (c == ColPrice || c == ColBIN || c == ColShip)
                cleaned.append(AmountCell(cell, c == ColShip));
            else
                cleaned.append(KeepDigits(StripTags(cell)));
        }
        rows.append(std::move(cleaned));
    }
    // The working copy takes the same captions and row order, so its row r is row r of the hot
    // table; ExecuteFilter pairs them by that index.
    filterGrid.resetToEmpty(cols);
    filterGrid.setCaptions(hotGrid.row(0));
    filterGrid.setDataRows(rows);
}
} // namespace

void BuildFilterGrid(const Grid &hotGrid, Grid &filterGrid, const QDateTime &now) {
    FillFilterGrid(hotGrid, filterGrid, now, {});
}

// Each check returns before any grid is touched, so a run ending in EmptyTable or BadInput leaves
// the table and the undo copy as they were.
FilterOutcome ExecuteFilter(Grid &hotGrid, Grid &undoGrid, Grid &filterGrid,
                            StatusPanels &hotStatus, const FilterOptions &options, Dialogs &dialogs,
                            const QDateTime &now) {
    if (!hotGrid.hasData()) {
        dialogs.ShowWarning(EmptyTableText);
        return FilterOutcome::EmptyTable;
    }
    const QString problem = ValidateFilterOptions(options);
    if (!problem.isEmpty()) {
        dialogs.ShowError(problem);
        return FilterOutcome::BadInput;
    }
    if (!IsFilterableTable(hotGrid)) {
        dialogs.ShowError(NotAHotItemsTableText());
        return FilterOutcome::BadInput;
    }
    const int cols = hotGrid.cols();
    const int titleColumn = HotTitleColumn(hotGrid);
    // Tables saved before the demand columns existed have none to filter.
    const struct {
        const NumberFilter &filter;
        QString caption;
    } demandRows[] = {{options.sold, SoldCaption}, {options.watchers, WatchersCaption}};
    // Sold and Watchers have no fixed position and are found by caption; a checked row whose
    // column is absent stops the run here.
    for (const auto &row : demandRows) {
        if (row.filter.checked && HotColumnOf(hotGrid, row.caption) < 0) {
            dialogs.ShowError(NoDemandColumnText(hotGrid, row.caption));
            return FilterOutcome::BadInput;
        }
    }
    QString missing;
    // Gives one test per checked market row, and writes in missing the message for a row whose
    // column the table lacks.
    const std::vector<RowCheck> checks = MarketChecks(hotGrid, options, &missing);
    if (!missing.isEmpty()) {
        dialogs.ShowError(missing);
        return FilterOutcome::BadInput;
    }
    std::vector<ColumnCondition> conditions;
    if (options.titleChecked) {
        conditions.push_back(
            {titleColumn, FilterCondition(TitleCondition(options.titleMatch, options.titleText),
                                          options.caseSensitive)});
    }
    // An unchecked Sold or Watchers row may carry -1 here. Only checked rows become conditions,
    // and the loop above ensured their columns exist.
    const struct {
        const NumberFilter &filter;
        int column;
    } numberRows[] = {{options.bids, ColBids},
                      {options.sold, HotColumnOf(hotGrid, SoldCaption)},
                      {options.watchers, HotColumnOf(hotGrid, WatchersCaption)},
                      {options.price, ColPrice},
                      {options.bin, ColBIN},
                      {options.ship, ColShip},
                      {options.time, titleColumn - 1}};
    for (const auto &row : numberRows) {
        if (row.filter.checked)
            conditions.push_back({row.column, FilterCondition(NumberCondition(row.filter), false)});
    }

    // Only the columns that have a condition are cleaned: a time cell that
    // cannot be converted matters only to a time condition.
    QList<bool> wanted(cols, false);
    // Every condition's column is 0 or more here, so wanted can be indexed by it.
    for (const ColumnCondition &c : conditions)
        wanted[c.column] = true;
    FillFilterGrid(hotGrid, filterGrid, now, wanted);
    // The copy is taken after the working copy is built and before the table changes. Passing rows
    // are read from it, so they keep their full original cells, not the cleaned ones.
    undoGrid.copyFrom(hotGrid);

    QList<QStringList> kept;
    for (int r = 1; r < filterGrid.rows(); ++r) {
        bool passes = true;
        for (const ColumnCondition &c : conditions) {
            // Conditions test the cleaned cells of the working copy; a row failing one skips the
            // market checks, which test the original cells.
            if (!c.condition.matches(filterGrid.cell(c.column, r))) {
                passes = false;
                break;
            }
        }
        // Both grids keep the caption row at index 0, so index r names the same listing in each.
        const QStringList &cells = undoGrid.allRows().at(r);
        for (size_t i = 0; passes && i < checks.size(); ++i)
            passes = checks[i](cells);
        if (passes)
            kept.append(cells);
    }
    filterGrid.resetToEmpty(1);
    if (kept.isEmpty()) {
        // The table keeps its captions (a completed-listings table stays one)
        // and its columns.
        const QStringList captions = undoGrid.row(0);
        hotStatus.clearAll();
        hotGrid.resetToEmpty(cols);
        hotGrid.setCaptions(captions);
        return FilterOutcome::NoMatch;
    }
    hotGrid.setDataRows(kept);
    return FilterOutcome::Filtered;
}

// Copies the saved table back whole. A run stopped by a check saves nothing, so the copy is still
// the one the last completed run made.
void UndoFilter(Grid &hotGrid, const Grid &undoGrid) {
    hotGrid.copyFrom(undoGrid);
}
