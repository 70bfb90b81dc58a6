#pragma once

#include "search/hot_table.h"
#include "web/markup_scanner.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QTimeZone>

#include <functional>

// Reading result pages of current (active) listings. Pages come folded
// (web/markup_scanner.h): a page is folded once per download.

// Calls `visit` once for every item block of the page, in page order, with
// the listing the block holds, or nullptr for a block that holds none (a
// header or spacer row).
void ForEachCurrentListing(const FoldedText &page,
                           const std::function<void(const HotListing *listing)> &visit);
// Every listing of a page, before the row-adding rule.
QList<HotListing> ReadCurrentListings(const FoldedText &page);
// Adds a page's listings to the table through the row-adding rule. Gives
// how many listings the page held, before the rule.
int ParseCurrentListingsPage(const FoldedText &page, Grid &table, int minimumBids);
// The same inside a page loop: window messages are processed after every
// 20th block.
int ParseCurrentListingsPage(const FoldedText &page, HotRowAdder &rows);

// The local date and time `milliseconds` after 1970-01-01 00:00 UTC.
QDateTime UnixMillisToLocal(qint64 milliseconds);
// Dates and times as the time column shows them: the short date, a blank and
// the time with seconds in the formats of the user's own locale settings
// (QLocale::system(), which follows LC_TIME and LANG); the time is left out at
// exactly midnight. A two-digit year is written with four digits, so that
// saved tables stay unambiguous. The formats are looked up once, when it is
// made.
class LocalDateTimeFormat {
public:
    explicit LocalDateTimeFormat(const QLocale &locale = QLocale::system());
    QString text(const QDateTime &time) const;
    // The text of UnixMillisToLocal(milliseconds); empty when out of range.
    QString millisText(qint64 milliseconds) const;
    // The local date and time a text of this format stands for, as wall-clock
    // parts (no time zone lookups); false when the text is not of this format.
    bool parse(const QString &text, QDate *date, QTime *time) const;

private:
    QTime readTime(const QString &text) const;

    QTimeZone zone_;
    QLocale locale_;
    QString date_;
    QString time_;
    // The listings of a page end on few days.
    mutable QDate lastDate_;
    mutable QString lastDateText_;
    // parse(): the dates last read back, by their text.
    mutable QHash<QString, QDate> parsedDates_;
};
QString LocalDateTimeText(const QDateTime &time);
