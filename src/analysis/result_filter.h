#pragma once

#include "search/market_columns.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

class Dialogs;
class Grid;
class StatusPanels;

// The condition lists of the numeric rows, in the order the lists show them.
enum class FilterComparison { Greater, Less, Equal };
// The title row's match types, in list order.
enum class TitleMatch { AnyWords, AllWords, ExactMatch };

// The captions of the condition lists and the fixed time limits.
const QStringList &FilterComparisonItems();
const QStringList &TitleMatchItems();
const QStringList &TimeLimitItems();

// One numeric row of the filter panel.
struct NumberFilter {
    bool checked = false;
    FilterComparison comparison = FilterComparison::Greater;
    QString value; // as typed; for the time row whole minutes
};

// A row that keeps the listings with at least its value.
struct AtLeastFilter {
    bool checked = false;
    QString value; // as typed
};

// Everything the filter panel holds.
struct FilterOptions {
    bool titleChecked = false;
    TitleMatch titleMatch = TitleMatch::AnyWords;
    QString titleText;
    bool caseSensitive = false;
    NumberFilter bids;
    NumberFilter sold;     // current listings' quantity sold
    NumberFilter watchers; // current listings' watchers
    NumberFilter price;
    NumberFilter bin;
    NumberFilter ship;
    NumberFilter time;
    // The market rows, on the market columns (market_columns.h).
    bool conditionChecked = false;
    ConditionClass conditionClass = ConditionClass::New;
    bool sellerChecked = false;
    QString sellerText;          // any of its words in the seller's name
    AtLeastFilter feedback;      // percent of positive feedback
    AtLeastFilter feedbackCount; // number of ratings
    bool offerAccepted = false;  // sold with an accepted offer
    bool freeDelivery = false;
};

// The values the numeric rows take: bids a whole number, prices a number or
// an amount as the sites write it ("$25", "25,00 €", "EUR 25", "1.234,56").
bool IsFilterBidsValue(const QString &text);
bool IsFilterNumberValue(const QString &text);
// The number of a price row's value as the filter compares it: its digits
// with "." as the decimal point ("$25" gives "25", "1.234,50 €" "1234.50");
// false when it is none.
bool ReadFilterAmount(const QString &text, QString *number);

// The panel's input checks in their order; the first failure's message, or
// an empty text when the options can run. The time row needs no check: its
// value comes from the fixed list.
QString ValidateFilterOptions(const FilterOptions &options);

// The condition of a numeric row: the operator and the value (">5"); an
// amount ("$25") as its number (">25"). "=" compares the numbers as text, so
// "=5" keeps "$5" and not "$5.00".
QString NumberCondition(const NumberFilter &filter);

// Whether the filter can work on the table: its first columns are those of a
// hot items table (Bids, Item #, Price, BIN, Shipping, Time or Ended). The
// message for a table that is not one.
bool IsFilterableTable(const Grid &table);
QString NotAHotItemsTableText();
// The condition of the title row: the trimmed text without "*?^<>&;" and
// double quotes, its words joined for ANY ("*red* ^ *box*") or ALL
// ("*red* & *box*"), or the words as one quoted phrase for an exact match
// ("*\"red box\"*", so that the blank between them counts).
QString TitleCondition(TitleMatch match, const QString &text);
// Whole minutes of a time limit ("5 hours" gives "300", "2 days" "2880").
QString TimeLimitMinutes(const QString &item);

// The minutes a time cell stands for, as the filter compares them:
// the time-left form ("2d 5h") and the end-date form ("mar-15 14:30") as the
// text helpers convert them, and an end date and time as the minutes from
// `now` until then (0 once it has passed). End dates are read in the user's
// format (the current-listings parser writes them so), else in the format
// of one of the four sites ("12/31/2030 10:22:10 PM", "31/12/2030 22:22:10")
// when those that read it agree on the date. Empty when the cell cannot be
// converted ("-", "not given", a bad or ambiguous date): such a row fails
// every time condition.
QString FilterTimeMinutes(const QString &cell, const QDateTime &now,
                          const QLocale &locale = QLocale::system());

// The working copy the filter runs on: for every row of the hot items table
// the cleaned cells (digits and points of the number columns, the minutes of
// the time column, the visible text of the title), row for row, header
// included. The title is the column captioned "Item Title" (the last one in a
// table without that caption) and the time the one before it.
void BuildFilterGrid(const Grid &hotGrid, Grid &filterGrid, const QDateTime &now);

enum class FilterOutcome {
    Filtered,   // some rows passed; the table holds them
    NoMatch,    // no row passed; the table is empty with its own captions
    EmptyTable, // nothing to filter; warning shown
    BadInput,   // a check failed, a condition names a column the table lacks, or the
                // table is no hot items table; message shown
};

// The whole run of the Execute button: the checks, the copy for Undo, the
// conditions of the checked rows, the table rebuilt from the rows that pass
// (in their order, with their full content). `hotStatus` is the hot items
// status bar, emptied when no row passes. After Filtered or NoMatch the undo
// copy holds the table as it was.
FilterOutcome ExecuteFilter(Grid &hotGrid, Grid &undoGrid, Grid &filterGrid,
                            StatusPanels &hotStatus, const FilterOptions &options, Dialogs &dialogs,
                            const QDateTime &now = QDateTime::currentDateTime());
// Puts the table back as the last run found it.
void UndoFilter(Grid &hotGrid, const Grid &undoGrid);
