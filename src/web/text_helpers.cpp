#include "web/text_helpers.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QLocale>
#include <QStringView>
#include <QVector>

#include <climits>
#include <cmath>
#include <limits>

// Most helpers below walk the text once with moving indexes instead of
// deleting from the front of a copy: the parsers call them on whole pages.

namespace {

bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int HexDigitValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

int Sign(int compareResult) {
    return compareResult > 0 ? 1 : (compareResult < 0 ? -1 : 0);
}

// Characters at or below U+0020 removed from both ends.
QStringView TrimView(QStringView text) {
    int begin = 0;
    int end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString Trim(const QString &text) {
    return TrimView(text).toString();
}

QStringView CleanTrimView(QStringView text) {
    int begin = 0;
    int end = text.size();
    while (begin < end && (text[begin].unicode() == 0x20 ||
                           (text[begin].unicode() >= 0xA0 && text[begin].unicode() <= 0xFF)))
        ++begin;
    while (end > begin && text[end - 1].unicode() == 0x20)
        --end;
    return TrimView(text.mid(begin, end - begin));
}

// Digits with an optional "." and fraction digits, an optional exponent.
// Returns false for anything else, including a lone "." and trailing text.
bool ParseDecimal(QStringView text, double *value) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const int numberStart = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int mantissaDigits = 0;
    while (i < n && IsAsciiDigit(text[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsAsciiDigit(text[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        int exponentDigits = 0;
        while (i < n && IsAsciiDigit(text[i])) {
            ++i;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double parsed = QLocale::c().toDouble(text.mid(numberStart), &ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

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
    qint64 value = 0;
    for (; i < n && IsAsciiDigit(text[i]); ++i)
        value = qMin<qint64>(value * 10 + (text[i].unicode() - '0'), INT_MAX);
    return negative ? -value : value;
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
    if (!ParseWholeNumber(Trim(text), &value))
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

QString Count(double value, const char *unit) {
    return QString::number(static_cast<qint64>(value)) + QLatin1String(unit);
}

} // namespace

QString AsciiLower(QStringView text) {
    const qsizetype n = text.size();
    QString lower(n, Qt::Uninitialized);
    const char16_t *src = text.utf16();
    char16_t *dst = reinterpret_cast<char16_t *>(lower.data());
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight code units at a time: pages of a megabyte are folded often.
    const __m128i belowA = _mm_set1_epi16('A' - 1);
    const __m128i aboveZ = _mm_set1_epi16('Z' + 1);
    const __m128i caseBit = _mm_set1_epi16(0x20);
    for (; i + 8 <= n; i += 8) {
        const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(src + i));
        // Signed compares: code units from U+8000 count as negative and stay.
        const __m128i upper =
            _mm_and_si128(_mm_cmpgt_epi16(chars, belowA), _mm_cmplt_epi16(chars, aboveZ));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(dst + i),
                         _mm_or_si128(chars, _mm_and_si128(upper, caseBit)));
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = src[i];
        dst[i] = (c >= u'A' && c <= u'Z') ? char16_t(c | 0x20) : c;
    }
    return lower;
}

int Pos(const QString &pattern, const QString &text) {
    if (pattern.isEmpty())
        return 0;
    return text.indexOf(pattern) + 1;
}

int LastPos(const QString &pattern, const QString &text) {
    if (pattern.isEmpty())
        return text.size();
    return text.lastIndexOf(pattern) + 1;
}

QString ExtractElement(const QString &html, const QString &tag) {
    const QString lower = AsciiLower(html);
    const QString open = QLatin1Char('<') + tag;
    const QString close = QLatin1String("</") + tag;

    // The element starts right after the "<" of the first opening marker.
    const int start = lower.indexOf(open) + 1;
    int cursor = start;
    int nextOpen = lower.indexOf(open, cursor);
    int nextClose = lower.indexOf(close, cursor);
    int depth = 1;
    while (depth > 0) {
        if (nextOpen >= 0 && nextClose >= 0 && nextOpen < nextClose) {
            ++depth;
            cursor = nextOpen + 1;
            nextOpen = lower.indexOf(open, cursor);
            continue;
        }
        // Without a closing marker the depth still falls but the scan stays.
        --depth;
        if (nextClose >= 0) {
            cursor = nextClose + 1;
            nextClose = lower.indexOf(close, cursor);
            if (nextOpen >= 0 && nextOpen < cursor)
                nextOpen = lower.indexOf(open, cursor);
        }
    }
    const int offset = cursor - start;
    return QLatin1Char('<') + html.mid(start, offset + tag.size() + 2);
}

QString ExtractElementContent(const QString &html, const QString &tag) {
    if (Pos(QLatin1Char('<') + tag, AsciiLower(html)) == 0)
        return html;
    const QString element = ExtractElement(html, tag);
    const QString rest = element.mid(element.indexOf(QLatin1Char('>')) + 1);
    const int lastClose = LastPos(QStringLiteral("</"), rest);
    return lastClose == 0 ? QString() : rest.left(lastClose - 1);
}

QString CleanTrim(const QString &text) {
    return CleanTrimView(text).toString();
}

QString TagText(const QString &text) {
    const QString cleaned = CleanTrim(text);
    if (!cleaned.contains(QLatin1Char('>')))
        return cleaned;
    QString result;
    int position = 0;
    int nextLess = cleaned.indexOf(QLatin1Char('<'));
    for (;;) {
        const int greater = cleaned.indexOf(QLatin1Char('>'), position);
        if (greater < 0)
            break;
        position = greater + 1;
        if (nextLess >= 0 && nextLess < position)
            nextLess = cleaned.indexOf(QLatin1Char('<'), position);
        if (nextLess < 0)
            break; // every later run is empty
        result += CleanTrimView(QStringView(cleaned).mid(position, nextLess - position));
    }
    return result;
}

QString StripTags(const QString &text) {
    // Each round removes the first "<" through the first ">" of what is
    // left. Everything before the removed tag holds neither character, so
    // the rounds can be followed with two forward-moving indexes.
    QString result;
    int scan = 0;
    int length = text.size();
    int lessAt = text.indexOf(QLatin1Char('<'));
    int greaterAt = text.indexOf(QLatin1Char('>'));
    for (int round = 0; lessAt >= 0; ++round) {
        if (greaterAt < lessAt)
            break; // nothing is removed, so every later round is the same
        result += QStringView(text).mid(scan, lessAt - scan);
        length -= greaterAt - lessAt + 1;
        scan = greaterAt + 1;
        if (length < round)
            break;
        lessAt = text.indexOf(QLatin1Char('<'), scan);
        greaterAt = text.indexOf(QLatin1Char('>'), scan);
    }
    result += QStringView(text).mid(scan);
    return result;
}

QString DecodeEntities(const QString &text) {
    QString result = ReplaceAll(text, QStringLiteral("/"), QStringLiteral("/ "));
    result = ReplaceAll(result, QStringLiteral(":"), QStringLiteral("-"));
    result = ReplaceAll(result, QStringLiteral("&lt;"), QStringLiteral("<"));
    result = ReplaceAll(result, QStringLiteral("&gt;"), QStringLiteral(">"));
    return ReplaceAll(result, QStringLiteral("&#39;"), QStringLiteral("'"));
}

QString ReplaceAll(const QString &text, const QString &pattern, const QString &replacement) {
    if (pattern.isEmpty())
        return text;
    const QString lowerText = AsciiLower(text);
    const QString lowerPattern = AsciiLower(pattern);
    QString result;
    int scan = 0;
    for (int found = lowerText.indexOf(lowerPattern); found >= 0;
         found = lowerText.indexOf(lowerPattern, scan)) {
        result += QStringView(text).mid(scan, found - scan);
        result += replacement;
        scan = found + pattern.size();
    }
    result += QStringView(text).mid(scan);
    return result;
}

QString RemoveAllText(const QString &pattern, const QString &text) {
    // Deleting the first occurrence and searching again from the start is
    // the same as keeping a stack of the characters read so far and dropping
    // the pattern whenever the stack ends with it (the first occurrence is
    // always the one that ends first). The matcher state is kept per stack
    // character so a drop can resume matching where the stack now ends.
    const QString folded = AsciiLower(pattern);
    const int m = folded.size();
    if (m == 0)
        return text;
    QVector<int> failure(m, 0);
    for (int i = 1, k = 0; i < m; ++i) {
        while (k > 0 && folded[i] != folded[k])
            k = failure[k - 1];
        if (folded[i] == folded[k])
            ++k;
        failure[i] = k;
    }
    if (!AsciiLower(text).contains(folded))
        return text;
    QString kept(text.size(), Qt::Uninitialized);
    QChar *out = kept.data();
    QVector<int> states(text.size());
    int top = 0;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        const QChar lower = (u >= 'A' && u <= 'Z') ? QChar(u + ('a' - 'A')) : c;
        int k = top == 0 ? 0 : states[top - 1];
        while (k > 0 && folded[k] != lower)
            k = failure[k - 1];
        if (folded[k] == lower)
            ++k;
        out[top] = c;
        states[top] = k;
        ++top;
        if (k == m)
            top -= m;
    }
    kept.truncate(top);
    return kept;
}

QString StripLineBreaks(const QString &text) {
    QString result = text;
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

bool ParseWholeNumber64(const QString &text, qint64 *value) {
    int i = 0;
    const int n = text.size();
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') ||
                  text[i] == QLatin1Char('X'))) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i == n)
        return false;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 magnitude = 0;
    for (; i < n; ++i) {
        const int digit = HexDigitValue(text[i]);
        if (digit < 0 || digit >= base)
            return false;
        if (magnitude > (limit - quint64(digit)) / quint64(base))
            return false;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (value)
        *value = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

bool ParseWholeNumber(const QString &text, int *value) {
    qint64 wide = 0;
    if (!ParseWholeNumber64(text, &wide) || wide < INT_MIN || wide > INT_MAX)
        return false;
    if (value)
        *value = static_cast<int>(wide);
    return true;
}

bool IsValidNumber(const QString &text, const QString &kind) {
    if (kind == QLatin1String("integer"))
        return ParseWholeNumber(text, nullptr);
    if (kind == QLatin1String("float"))
        return ParseDecimal(text, nullptr);
    return false;
}

double NumberValue(const QString &text) {
    const QString stripped = StripTags(text);
    QString kept;
    for (const QChar c : stripped) {
        if (IsAsciiDigit(c) || c == QLatin1Char('.'))
            kept.append(c);
    }
    double value = -1;
    if (!ParseDecimal(kept, &value))
        return -1;
    return value;
}

QString KeepDigits(const QString &text) {
    QString kept;
    for (const QChar c : text) {
        if (IsAsciiDigit(c) || c == QLatin1Char('.'))
            kept.append(c);
    }
    return kept.isEmpty() ? QStringLiteral("0") : kept;
}

int CompareNumeric(const QString &a, const QString &b) {
    const double x = NumberValue(a);
    const double y = NumberValue(b);
    if (x >= 0 && y >= 0)
        return x > y ? 1 : (x < y ? -1 : 0);
    if (x < 0 && y >= 0)
        return -1;
    if (x >= 0 && y < 0)
        return 1;
    return Sign(QString::compare(a, b, Qt::CaseSensitive));
}

int CompareStripped(const QString &a, const QString &b) {
    return Sign(QString::compare(StripTags(a), StripTags(b), Qt::CaseSensitive));
}

QString MonthNumber(const QString &abbreviation) {
    static const char *const months[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    for (int i = 0; i < 12; ++i) {
        if (abbreviation == QLatin1String(months[i]))
            return QString::number(i + 1);
    }
    return QString();
}

QString TimeToMinutes(const QString &text, const QDateTime &now) {
    const QString folded = AsciiLower(Trim(text));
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
