#include "support/reference_scanner.h"

#include "web/text_helpers.h"

namespace {
// 1-based position of the first occurrence, 0 when absent.
int At(const QString &pattern, const QString &text) {
    return text.indexOf(pattern) + 1;
}
} // namespace

QString ReferenceExtractElement(const QString &html, const QString &tag) {
    QString input = html;
    QString work = AsciiLower(html);
    const QString open = "<" + tag;
    const QString close = "</" + tag;
    const int p = At(open, work);
    input.remove(0, p);
    work.remove(0, p);
    int depth = 1;
    int offset = 0;
    while (depth > 0) {
        const int a = At(open, work);
        const int b = At(close, work);
        if (a > 0 && b > a) {
            ++depth;
            work.remove(0, a);
            offset += a;
        } else {
            --depth;
            work.remove(0, b);
            offset += b;
        }
    }
    return "<" + input.left(offset + tag.size() + 2);
}

QString ReferenceExtractElementContent(const QString &html, const QString &tag) {
    if (At("<" + tag, AsciiLower(html)) == 0)
        return html;
    QString rest = ReferenceExtractElement(html, tag);
    rest.remove(0, At(">", rest));
    const int lastClose = rest.lastIndexOf("</") + 1;
    return lastClose == 0 ? QString() : rest.left(lastClose - 1);
}

QString ReferenceStripTags(QString text) {
    for (int round = 0; text.contains('<'); ++round) {
        const int less = text.indexOf('<') + 1;
        const int greater = text.indexOf('>') + 1;
        if (greater - less + 1 > 0)
            text.remove(less - 1, greater - less + 1);
        if (text.size() < round)
            break;
    }
    return text;
}

QString ReferenceTagText(const QString &text) {
    QString rest = CleanTrim(text);
    if (!rest.contains('>'))
        return rest;
    QString result;
    while (rest.contains('>')) {
        rest.remove(0, rest.indexOf('>') + 1);
        const int less = rest.indexOf('<');
        result += CleanTrim(less < 0 ? QString() : rest.left(less));
    }
    return result;
}

QString ReferenceRemoveAllText(const QString &pattern, QString text) {
    if (pattern.isEmpty())
        return text;
    const QString folded = AsciiLower(pattern);
    for (int at = AsciiLower(text).indexOf(folded); at >= 0; at = AsciiLower(text).indexOf(folded))
        text.remove(at, pattern.size());
    return text;
}
