#include "web/date_time_text.h"

#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QDate>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTime>

#include <climits>
#include <cmath>
#include <tuple>

namespace {

// Value of the leading digits after optional spaces and sign; 0 without digits.
qint64 LeadingInteger(const QString &text) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    const qint64 value = qint64(ReadDigits(text, i, 10, INT_MAX).magnitude);
    return negative ? -qMin<qint64>(value, INT_MAX) : qMin<qint64>(value, INT_MAX);
}

// One unit of the time-left form ("2d", "05h"); the "0" rule turns "05" into "5".
QString TimeLeftPart(const QString &text, int unitIndex) {
    QString part = text.left(unitIndex);
    if (part.startsWith(QLatin1Char('0')))
        part = part.mid(1, 1);
    return part;
}

qint64 TimeLeftMinutes(QString text) {
    qint64 total = 0;
    const struct {
        QChar unit;
        int minutes;
    } cutUnits[] = {{QLatin1Char('d'), 1440}, {QLatin1Char('h'), 60}};
    for (const auto &unit : cutUnits) {
        const int index = text.indexOf(unit.unit);
        if (index < 0)
            continue;
        const QString part = TimeLeftPart(text, index);
        text = text.mid(index + 2);
        total += LeadingInteger(part) * unit.minutes;
    }
    const int minuteIndex = text.indexOf(QLatin1Char('m'));
    if (minuteIndex >= 0)
        total += LeadingInteger(TimeLeftPart(text, minuteIndex));
    return total;
}

int StrictWholeNumber(const QString &text) {
    int value = 0;
    if (!ParseWholeNumber(Trimmed(text), &value))
        throw ConversionError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    return value;
}

qint64 EndDateMinutes(const QString &text, const QDate &today) {
    const int dash = text.indexOf(QLatin1Char('-'));
    const QString first = text.left(dash);
    QString rest = text.mid(dash + 1);
    QString day;
    QString month;
    if (first.size() >= 3) {
        month = MonthNumber(first);
        day = rest.left(2);
        rest = rest.mid(3);
    } else {
        day = first;
        month = MonthNumber(rest.left(3));
        rest = rest.mid(4);
    }
    int split = rest.indexOf(QLatin1Char(':'));
    if (split < 0)
        split = rest.indexOf(QLatin1Char('-'));
    const QString hour = split < 0 ? QString() : rest.left(split);
    const QString minute = split < 0 ? rest : rest.mid(split + 1);

    const QDate date(today.year(), StrictWholeNumber(month), StrictWholeNumber(day));
    const QTime time(StrictWholeNumber(hour), StrictWholeNumber(minute));
    if (!date.isValid() || !time.isValid())
        throw ConversionError("'" + text.toStdString() + "' is not a valid date and time");
    // Calendar arithmetic on wall-clock times: a daylight-saving change
    // between the two dates does not shift the result.
    const qint64 minutes = today.daysTo(date) * 1440 + time.hour() * 60 + time.minute();
    return minutes < 0 ? -minutes : minutes;
}

// A name folded for matching: lower case, accents and a final dot gone.
QString FoldedMonthName(const QString &name) {
    QString folded;
    for (const QChar c : name.toLower().normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing && c != u'.')
            folded += c;
    }
    // "ł" has no decomposed form.
    return folded.replace(QChar(0x0142), u'l');
}

qint64 MinutesFromToday(const QDateTime &end, const QDate &today) {
    // Calendar arithmetic on wall-clock times, as for the end-date form.
    const qint64 minutes =
        today.daysTo(end.date()) * 1440 + end.time().hour() * 60 + end.time().minute();
    return minutes < 0 ? -minutes : minutes;
}

QString Count(double value, const char *unit) {
    return QString::number(static_cast<qint64>(value)) + QLatin1String(unit);
}

} // namespace

QString MonthNumber(const QString &abbreviation) {
    static const char *const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i) {
        if (abbreviation == QLatin1String(months[i]))
            return QString::number(i + 1);
    }
    return QString();
}

int MonthOfName(const QString &name) {
    // The short forms of the months in English, German, French, Italian,
    // Spanish, Dutch and Polish; a name counts when it starts with one.
    static const QList<QStringList> months = {
        {"jan", "gen", "ene", "sty"},
        {"feb", "fev", "lut"},
        {"mar", "mrt"},
        {"apr", "avr", "abr", "kwi"},
        {"may", "mai", "mag", "mei", "maj"},
        {"jun", "juin", "giu", "cze"},
        {"jul", "juil", "lug", "lip"},
        {"aug", "aou", "ago", "sie"},
        {"sep", "set", "wrz"},
        {"oct", "okt", "ott", "paz"},
        {"nov", "lis"},
        {"dec", "dez", "dic", "gru"},
    };
    const QString folded = FoldedMonthName(name);
    if (folded.size() < 3)
        return 0;
    for (int m = 0; m < months.size(); ++m) {
        for (const QString &start : months[m]) {
            if (folded.startsWith(start))
                return m + 1;
        }
    }
    return 0;
}

namespace {
QDateTime DateAndTime(int year, int month, int day, int hour, int minute) {
    const QDate date(year, month, day);
    const QTime time(hour, minute);
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

// A date the page gives without a year: in today's year, but across the
// turn of the year an end early in the year seen late in the year is next
// year's, and one late in the year seen early in the year last year's. The
// rule goes by months, not by the distance to today, so that two dates of
// one season always keep their order.
QDateTime DateWithoutYear(int month, int day, int hour, int minute, const QDate &today) {
    int year = today.year();
    if (month <= 3 && today.month() >= 10)
        ++year;
    else if (month >= 10 && today.month() <= 3)
        --year;
    return DateAndTime(year, month, day, hour, minute);
}

// "12月15日 14:30" and "2026年12月15日 14:30", as the Hong Kong site writes them.
QDateTime ChineseEndDate(const QString &text, const QDate &today) {
    static const QRegularExpression form(
        QString::fromUtf8("(?:(\\d{4})年)?(\\d{1,2})月(\\d{1,2})日\\D{0,4}?(\\d{1,2}):(\\d{2})"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QDateTime();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    if (m.captured(1).isEmpty())
        return DateWithoutYear(month, day, hour, minute, today);
    return DateAndTime(m.captured(1).toInt(), month, day, hour, minute);
}
} // namespace

namespace {
// "2:30 PM" -> 14, "12:10 AM" -> 0: the English sites' twelve-hour clock.
// `marker` is the "a" or "p" after the minutes, empty for a 24-hour time;
// an hour past 12 is on a 24-hour clock whatever follows it ("14:30 am
// Montag").
int HourOfDay(int hour, const QString &marker) {
    if (marker.isEmpty() || hour < 1 || hour > 12)
        return hour;
    const bool afternoon = marker.compare(u"p", Qt::CaseInsensitive) == 0;
    return hour % 12 + (afternoon ? 12 : 0);
}
} // namespace

QDateTime EndDateInText(const QString &text, const QDate &today) {
    static const QRegularExpression dayFirst(QStringLiteral(
        "(\\d{1,2})\\.?[\\s-]*(\\p{L}+)\\.?,?\\s*(?:(\\d{4}),?\\s*)?(\\d{1,2})[:h](\\d{2})"
        "(?:\\s*([AaPp])\\.?[Mm]\\b)?"));
    static const QRegularExpression monthFirst(QStringLiteral(
        "(\\p{L}+)\\.?[\\s-]*(\\d{1,2}),?\\s*(?:(\\d{4}),?\\s*)?(\\d{1,2})[:h](\\d{2})"
        "(?:\\s*([AaPp])\\.?[Mm]\\b)?"));
    if (const QDateTime chinese = ChineseEndDate(text, today); chinese.isValid())
        return chinese;
    for (const auto &[form, dayGroup, monthGroup] :
         {std::tuple{&dayFirst, 1, 2}, std::tuple{&monthFirst, 2, 1}}) {
        auto matches = form->globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch m = matches.next();
            const int month = MonthOfName(m.captured(monthGroup));
            if (month == 0)
                continue;
            const int day = m.captured(dayGroup).toInt();
            const int hour = HourOfDay(m.captured(4).toInt(), m.captured(6));
            const int minute = m.captured(5).toInt();
            const QDateTime end =
                m.captured(3).isEmpty()
                    ? DateWithoutYear(month, day, hour, minute, today)
                    : DateAndTime(m.captured(3).toInt(), month, day, hour, minute);
            if (end.isValid())
                return end;
        }
    }
    return QDateTime();
}

QString TimeToMinutes(const QString &text, const QDateTime &now) {
    const QDateTime end = EndDateInText(text, now.date());
    if (end.isValid())
        return QString::number(MinutesFromToday(end, now.date()));
    const QString folded = AsciiLower(TrimView(text));
    if (!folded.contains(QLatin1Char('-')))
        return QString::number(TimeLeftMinutes(folded));
    return QString::number(EndDateMinutes(folded, now.date()));
}

QString FormatElapsed(const QDateTime &start, const QDateTime &now) {
    const qint64 seconds = start.msecsTo(now) / 1000;
    if (seconds <= 60)
        return QString::number(seconds) + QLatin1String(" secs");
    return QString::number(seconds / 60) + QLatin1String(" mins");
}

QString FormatElapsed(const RunClock &clock) {
    return FormatElapsed(clock.workStart(), RunClock::Now());
}

QString EstimateTimeLeft(int total, int done, double &average, const QDateTime &stepStart,
                         const QDateTime &now) {
    const double step = stepStart.msecsTo(now) / 1000.0;
    average = (average + step) / 2;
    double left = (total - done) * average;
    const char *unit = " secs";
    if (left > 60) {
        left /= 60;
        unit = " mins";
    }
    return Count(std::round(left), unit);
}

QString WithFourDigitYear(const QString &format) {
    QString widened;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u'y') {
            widened += c;
            ++i;
            continue;
        }
        qsizetype run = 0;
        while (i + run < format.size() && format[i + run] == u'y')
            ++run;
        widened += QString(run == 2 ? 4 : run, u'y');
        i += run;
    }
    return widened;
}
