#include "analysis/ended_dates.h"

#include "web/text_helpers.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// The month words of the sites' languages, by month: the start of each word
// is enough ("sept." and "sep", "juil." and "juillet", "mär" and "märz").
struct MonthWord {
    const char *word; // UTF-8, lower case
    int month;
};
const MonthWord MonthWords[] = {
    // English
    {"jan", 1},
    {"feb", 2},
    {"mar", 3},
    {"apr", 4},
    {"may", 5},
    {"jun", 6},
    {"jul", 7},
    {"aug", 8},
    {"sep", 9},
    {"oct", 10},
    {"nov", 11},
    {"dec", 12},
    // German
    {"mär", 3},
    {"mai", 5},
    {"okt", 10},
    {"dez", 12},
    // French
    {"janv", 1},
    {"févr", 2},
    {"fevr", 2},
    {"mars", 3},
    {"avr", 4},
    {"juin", 6},
    {"juil", 7},
    {"août", 8},
    {"aout", 8},
    {"déc", 12},
    // Italian
    {"gen", 1},
    {"mag", 5},
    {"giu", 6},
    {"lug", 7},
    {"ago", 8},
    {"set", 9},
    {"ott", 10},
    {"dic", 12},
    // Spanish
    {"ene", 1},
    {"abr", 4},
    {"dic", 12},
    // Dutch
    {"mrt", 3},
    {"mei", 5},
    {"okt", 10},
    // Polish
    {"sty", 1},
    {"lut", 2},
    {"kwi", 4},
    {"cze", 6},
    {"lip", 7},
    {"sie", 8},
    {"wrz", 9},
    {"paź", 10},
    {"lis", 11},
    {"gru", 12},
};

// The month of a word; 0 when it names none. The longest matching start
// wins ("juin" before "jun", "mars" before "mar").
int MonthOfWord(const QString &word) {
    const QString lower = word.toLower();
    int month = 0;
    qsizetype longest = 0;
    for (const MonthWord &entry : MonthWords) {
        const QString start = QString::fromUtf8(entry.word);
        if (lower.startsWith(start) && start.size() > longest) {
            month = entry.month;
            longest = start.size();
        }
    }
    return month;
}

QDate DateOf(int year, int month, int day) {
    const QDate date(year, month, day);
    return date.isValid() ? date : QDate();
}
} // namespace

QDate EndedDate(const QString &cell) {
    const QString text = Trimmed(ShownText(cell));
    // "2026-07-04"
    static const QRegularExpression iso(QStringLiteral("(\\d{4})-(\\d{1,2})-(\\d{1,2})"));
    if (const QRegularExpressionMatch m = iso.match(text); m.hasMatch())
        return DateOf(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // "Nov 20, 2025", "Nov 18–20, 2025": the month word first.
    static const QRegularExpression monthFirst(
        QStringLiteral(
            "([^\\W\\d_]{3,})\\.?[\\s-]+(?:\\d{1,2}\\s*[–-]\\s*)?(\\d{1,2}),?[\\s-]+(\\d{4})"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (const QRegularExpressionMatch m = monthFirst.match(text); m.hasMatch()) {
        if (const int month = MonthOfWord(m.captured(1)))
            return DateOf(m.captured(3).toInt(), month, m.captured(2).toInt());
    }
    // "4 Jul 2026", "4. Jul 2026", "2–4 Jul 2026", "20-nov-2025", "4 juil. 2026".
    static const QRegularExpression dayFirst(
        QStringLiteral("(\\d{1,2})\\.?[\\s-]+([^\\W\\d_]{3,})\\.?[\\s-]+(\\d{4})"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (const QRegularExpressionMatch m = dayFirst.match(text); m.hasMatch()) {
        if (const int month = MonthOfWord(m.captured(2)))
            return DateOf(m.captured(3).toInt(), month, m.captured(1).toInt());
    }
    return QDate();
}

QDate WeekStart(const QDate &date, Qt::DayOfWeek firstDay) {
    const int back = (date.dayOfWeek() - int(firstDay) + 7) % 7;
    return date.addDays(-back);
}
