#pragma once

#include "base/run_clock.h"

#include <QDateTime>
#include <QString>

#include <stdexcept>

// End dates, time-left texts and elapsed-time texts.

// Raised by TimeToMinutes when an end date cannot be converted.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "jan" ... "dec" to "1" ... "12"; empty for anything else.
QString MonthNumber(const QString &abbreviation);
// The month (1 to 12) a month name or its short form names in the sites'
// languages ("Dez.", "déc", "dic", "mrt", "paź", "March"); 0 for none.
int MonthOfName(const QString &name);
// An end date as the sites write it, day before month or month before day,
// perhaps a year, then the time: "15. Dez. 14:30", "15 déc. 2026 14:30",
// "15 dic, 14:30", "Dec-15 14:30", "12月15日 14:30". Without a year, the year
// of `today`, but across the turn of the year (late in the year "2 Jan" is
// next year's; early in it "28 Dec" last year's).
// Invalid when the text holds none.
QDateTime EndDateInText(const QString &text, const QDate &today);

// Minutes in a time-left text ("1d 2h 3m") or until an end date
// ("mar-15 14:30", "15-mar 14:30", "15. Dez. 14:30") seen from `now`.
// Throws ConversionError for an end-date text that cannot be converted.
QString TimeToMinutes(const QString &text, const QDateTime &now = QDateTime::currentDateTime());
QString FormatElapsed(const QDateTime &start, const QDateTime &now = QDateTime::currentDateTime());
// The run's own time so far, without its waits for the user.
QString FormatElapsed(const RunClock &clock);
// A QLocale date format with every two-letter year ("yy") widened to "yyyy";
// quoted text is left alone.
QString WithFourDigitYear(const QString &format);
// `average` is the caller's running average in seconds; it is updated.
QString EstimateTimeLeft(int total, int done, double &average, const QDateTime &stepStart,
                         const QDateTime &now = QDateTime::currentDateTime());
