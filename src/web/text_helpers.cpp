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

namespace {
struct NamedEntity {
    const char *name;
    char16_t character;
};

// The references of HTML 4: what pages and tables write besides numbers.
constexpr NamedEntity NamedEntities[] = {
    {"amp", u'&'},      {"lt", u'<'},       {"gt", u'>'},       {"quot", u'"'},
    {"apos", u'\''},    {"nbsp", 0xA0},     {"iexcl", 0xA1},    {"cent", 0xA2},
    {"pound", 0xA3},    {"curren", 0xA4},   {"yen", 0xA5},      {"brvbar", 0xA6},
    {"sect", 0xA7},     {"uml", 0xA8},      {"copy", 0xA9},     {"ordf", 0xAA},
    {"laquo", 0xAB},    {"not", 0xAC},      {"shy", 0xAD},      {"reg", 0xAE},
    {"macr", 0xAF},     {"deg", 0xB0},      {"plusmn", 0xB1},   {"sup2", 0xB2},
    {"sup3", 0xB3},     {"acute", 0xB4},    {"micro", 0xB5},    {"para", 0xB6},
    {"middot", 0xB7},   {"cedil", 0xB8},    {"sup1", 0xB9},     {"ordm", 0xBA},
    {"raquo", 0xBB},    {"frac14", 0xBC},   {"frac12", 0xBD},   {"frac34", 0xBE},
    {"iquest", 0xBF},   {"Agrave", 0xC0},   {"Aacute", 0xC1},   {"Acirc", 0xC2},
    {"Atilde", 0xC3},   {"Auml", 0xC4},     {"Aring", 0xC5},    {"AElig", 0xC6},
    {"Ccedil", 0xC7},   {"Egrave", 0xC8},   {"Eacute", 0xC9},   {"Ecirc", 0xCA},
    {"Euml", 0xCB},     {"Igrave", 0xCC},   {"Iacute", 0xCD},   {"Icirc", 0xCE},
    {"Iuml", 0xCF},     {"ETH", 0xD0},      {"Ntilde", 0xD1},   {"Ograve", 0xD2},
    {"Oacute", 0xD3},   {"Ocirc", 0xD4},    {"Otilde", 0xD5},   {"Ouml", 0xD6},
    {"times", 0xD7},    {"Oslash", 0xD8},   {"Ugrave", 0xD9},   {"Uacute", 0xDA},
    {"Ucirc", 0xDB},    {"Uuml", 0xDC},     {"Yacute", 0xDD},   {"THORN", 0xDE},
    {"szlig", 0xDF},    {"agrave", 0xE0},   {"aacute", 0xE1},   {"acirc", 0xE2},
    {"atilde", 0xE3},   {"auml", 0xE4},     {"aring", 0xE5},    {"aelig", 0xE6},
    {"ccedil", 0xE7},   {"egrave", 0xE8},   {"eacute", 0xE9},   {"ecirc", 0xEA},
    {"euml", 0xEB},     {"igrave", 0xEC},   {"iacute", 0xED},   {"icirc", 0xEE},
    {"iuml", 0xEF},     {"eth", 0xF0},      {"ntilde", 0xF1},   {"ograve", 0xF2},
    {"oacute", 0xF3},   {"ocirc", 0xF4},    {"otilde", 0xF5},   {"ouml", 0xF6},
    {"divide", 0xF7},   {"oslash", 0xF8},   {"ugrave", 0xF9},   {"uacute", 0xFA},
    {"ucirc", 0xFB},    {"uuml", 0xFC},     {"yacute", 0xFD},   {"thorn", 0xFE},
    {"yuml", 0xFF},     {"OElig", 0x152},   {"oelig", 0x153},   {"Scaron", 0x160},
    {"scaron", 0x161},  {"Yuml", 0x178},    {"fnof", 0x192},    {"circ", 0x2C6},
    {"tilde", 0x2DC},   {"ensp", 0x2002},   {"emsp", 0x2003},   {"thinsp", 0x2009},
    {"zwnj", 0x200C},   {"zwj", 0x200D},    {"ndash", 0x2013},  {"mdash", 0x2014},
    {"lsquo", 0x2018},  {"rsquo", 0x2019},  {"sbquo", 0x201A},  {"ldquo", 0x201C},
    {"rdquo", 0x201D},  {"bdquo", 0x201E},  {"dagger", 0x2020}, {"Dagger", 0x2021},
    {"bull", 0x2022},   {"hellip", 0x2026}, {"permil", 0x2030}, {"prime", 0x2032},
    {"lsaquo", 0x2039}, {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122},
    {"larr", 0x2190},   {"rarr", 0x2192},   {"hearts", 0x2665}, {"diams", 0x2666},
};

// Longest reference body looked at: the longest name above, or "#x10FFFF".
constexpr int MaxReferenceLength = 8;

// The character of a reference body (between "&" and ";"), or none.
QString ReferenceCharacter(QStringView body) {
    if (body.startsWith(u'#')) {
        const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
        const QStringView digits = body.mid(hex ? 2 : 1);
        bool ok = false;
        const uint code = digits.isEmpty() || digits[0] == u'+' || digits[0] == u'-'
                              ? 0
                              : digits.toUInt(&ok, hex ? 16 : 10);
        // Character 0, surrogates and what lies beyond Unicode are no characters.
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return QString();
        const char32_t c = code;
        return QString::fromUcs4(&c, 1);
    }
    for (const NamedEntity &entity : NamedEntities) {
        if (body == QLatin1String(entity.name))
            return QString(QChar(entity.character));
    }
    return QString();
}
} // namespace

QString DecodeHtmlEntities(const QString &text) {
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype scan = 0;
    // The first ";" after the "&" at hand, kept from one "&" to the next: a
    // search for each "&" would go to the end of a text of "&" without ";".
    qsizetype semicolon = -2; // not looked for yet; -1: there is none
    while (amp >= 0) {
        if (semicolon != -1 && semicolon < amp)
            semicolon = text.indexOf(u';', amp + 1);
        QString character;
        if (semicolon > amp + 1 && semicolon - amp - 1 <= MaxReferenceLength)
            character = ReferenceCharacter(QStringView(text).mid(amp + 1, semicolon - amp - 1));
        if (character.isEmpty()) {
            amp = text.indexOf(u'&', amp + 1);
            continue;
        }
        result += QStringView(text).mid(scan, amp - scan);
        result += character;
        scan = semicolon + 1;
        amp = text.indexOf(u'&', scan);
    }
    result += QStringView(text).mid(scan);
    return result;
}

QString ShownText(const QString &markup) {
    if (!markup.contains(u'<') && !markup.contains(u'&'))
        return markup;
    QString text = DecodeHtmlEntities(StripTags(markup));
    text.replace(QChar::Nbsp, u' ');
    return text;
}

QString EscapedPageText(const QString &pageText) {
    return DecodeHtmlEntities(pageText).toHtmlEscaped();
}
