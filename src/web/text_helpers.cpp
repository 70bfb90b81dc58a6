#include "web/text_helpers.h"

#include "web/markup_scanner.h"

#if defined(__SSE2__) && !defined(QUILLORY_PLAIN_SCAN)
#include <emmintrin.h>
#endif

#include <QVector>

// Most helpers below walk the text once with moving indexes instead of
// deleting from the front of a copy: the parsers call them on whole pages.

namespace {

int Sign(int compareResult) {
    return compareResult > 0 ? 1 : (compareResult < 0 ? -1 : 0);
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

} // namespace

QStringView TrimView(QStringView text) {
    int begin = 0;
    int end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString Trimmed(QStringView text) {
    return TrimView(text).toString();
}

QString AsciiLower(QStringView text) {
    const qsizetype n = text.size();
    QString lower(n, Qt::Uninitialized);
    const char16_t *src = text.utf16();
    char16_t *dst = reinterpret_cast<char16_t *>(lower.data());
    qsizetype i = 0;
#if defined(__SSE2__) && !defined(QUILLORY_PLAIN_SCAN)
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
    return ElementText(FoldedPage(html), tag);
}

QString ExtractElementContent(const QString &html, const QString &tag) {
    return ElementContent(FoldedPage(html), tag);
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
    if (top == text.size())
        return text;
    kept.truncate(top);
    return kept;
}

QString StripLineBreaks(const QString &text) {
    QString result = text;
    result.remove(QLatin1Char('\r'));
    result.remove(QLatin1Char('\n'));
    return result;
}

int CompareStripped(const QString &a, const QString &b) {
    return Sign(QString::compare(StripTags(a), StripTags(b), Qt::CaseSensitive));
}
