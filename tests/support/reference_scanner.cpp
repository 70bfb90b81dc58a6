/*
 * Slow, step-by-step versions of the markup helpers. Each step searches a copy of the text for a
 * pattern, with positions counted from 1 and 0 meaning absent, then cuts the copy and searches
 * again. Case-insensitive searches go through AsciiLower copies. ReferenceProgramMarkup reads each
 * tag with ReadCellTag and keeps only the allowed tags, with their harmless attributes, through
 * CleanOpeningTag. It escapes all other text with XmlText and keeps a list of open tags so that
 * the output nests properly.
 */
#include "support/reference_scanner.h"

#include "web/text_helpers.h"
#include "web/web_address.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {
// 1-based position of the first occurrence, 0 when absent.
int At(const QString &pattern, const QString &text) {
    return text.indexOf(pattern) + 1;
}
} // namespace

// Returns the first element named tag up to its matching close, counting nested elements of the
// same name. The text is cut through the first '<tag'. Each round then cuts through whichever
// comes first, another '<tag' (one level deeper) or '</tag' (one level up), and adds the cut to
// offset. For "<b>x</b>", input becomes "b>x</b>" and the close is found at 4. The result is
// left(4 + 1 + 2), which is "b>x</b>", after a leading "<".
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
    // When no close is found, b is 0, so the else branch lowers depth without cutting anything and
    // the loop still ends.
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
    // The + 2 covers the '/' and the closing '>' around the name. The '<' of the close is already
    // counted in offset, and the leading '<' was cut off with p.
    return "<" + input.left(offset + tag.size() + 2);
}

QString ReferenceExtractElementContent(const QString &html, const QString &tag) {
    // When there is no '<tag' at all, the text comes back unchanged.
    if (At("<" + tag, AsciiLower(html)) == 0)
        return html;
    QString rest = ReferenceExtractElement(html, tag);
    // Cuts through the first '>', which ends the opening tag, then keeps what lies before the last
    // '</'. For "<b>x</b>", rest is "x</b>", lastClose is 2 and the result is "x".
    rest.remove(0, At(">", rest));
    const int lastClose = rest.lastIndexOf("</") + 1;
    return lastClose == 0 ? QString() : rest.left(lastClose - 1);
}

QString ReferenceStripTags(QString text) {
    // Each round removes the span from the first '<' to the first '>'. For "<i>x</i>", the rounds
    // cut "<i>" and then "</i>", which leaves "x".
    for (int round = 0; text.contains('<'); ++round) {
        const int less = text.indexOf('<') + 1;
        const int greater = text.indexOf('>') + 1;
        // When there is no '>', or the first '>' comes before the first '<', no later round cuts
        // anything either. The size check below then ends the loop once round passes the length,
        // and the text is returned as it stands.
        if (greater - less + 1 > 0)
            text.remove(less - 1, greater - less + 1);
        if (text.size() < round)
            break;
    }
    return text;
}

// Joins, with nothing between them, the CleanTrim of each run of text that follows a '>' and ends
// at the next '<'. Text after the last '>' with no '<' after it adds nothing. For "<b>x</b>", the
// runs are "x" and "", which gives "x".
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
    // indexOf of an empty pattern finds position 0 every time, so without this return the loop
    // below would never end.
    if (pattern.isEmpty())
        return text;
    const QString folded = AsciiLower(pattern);
    // Searches again from the start after every cut, so a match formed by a cut is removed too.
    // For example, "ab" in "aABb" first removes "aB" at 1, which leaves "ab", and then removes
    // that, which leaves "".
    for (int at = AsciiLower(text).indexOf(folded); at >= 0; at = AsciiLower(text).indexOf(folded))
        text.remove(at, pattern.size());
    return text;
}

namespace {
// ProgramMarkup as it was first written: every "<" read forward to its tag's
// end, every closing tag looked up among the open ones.
const QStringList AllowedCellTags = {"a", "b", "i", "u", "font", "br"};

// True when the '&' at i starts a reference: an optional '#', then letters or digits, then a ';'
// at most 12 places after the '&'. "&amp;" passes, while "& x" and an "&amp" that ends the text do
// not.
bool IsEntityAt(const QString &text, qsizetype i) {
    qsizetype end = i + 1;
    if (end < text.size() && text[end] == QLatin1Char('#'))
        ++end;
    while (end < text.size() && end - i < 12 && text[end].isLetterOrNumber())
        ++end;
    return end > i + 1 && end < text.size() && text[end] == QLatin1Char(';');
}

// Text for an XHTML document: "&" kept where it starts a reference, the
// markup characters escaped, control characters (not allowed in XML) as blanks.
QString XmlText(const QString &text, bool inAttribute) {
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('&'))
            out += IsEntityAt(text, i) ? QStringLiteral("&") : QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            out += QLatin1String("&lt;");
        else if (c == QLatin1Char('>'))
            out += QLatin1String("&gt;");
        else if (inAttribute && c == QLatin1Char('"'))
            out += QLatin1String("&quot;");
        else if (c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\r') &&
                 c != QLatin1Char('\n'))
            out += QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

struct CellTag {
    bool closing = false;
    QString name;                              // lower case
    QList<QPair<QString, QString>> attributes; // names in lower case
    qsizetype end = -1;                        // index of the closing ">"
};

// Reads the tag that starts at text[at] == '<'; false when none does.
bool ReadCellTag(const QString &text, qsizetype at, CellTag &tag) {
    // A name is one or more ASCII letters or digits right after '<' or '</'. Attributes follow
    // until '>', and the spaces and '/' between them are skipped, so "<br/>" reads as br. A quoted
    // value runs to the same quote, an unquoted one runs to a space or '>', and a name without '='
    // gets an empty value. Reaching the end of the text first, or meeting an unclosed quote, means
    // there is no tag. For example, "<a href='x' id=y>" gives a with (href, x) and (id, y).
    qsizetype i = at + 1;
    const qsizetype n = text.size();
    tag = CellTag();
    if (i < n && text[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && text[i].isLetterOrNumber() && text[i].unicode() < 0x80)
        ++i;
    if (i == nameStart)
        return false;
    tag.name = text.mid(nameStart, i - nameStart).toLower();
    for (;;) {
        while (i < n && (text[i].isSpace() || text[i] == QLatin1Char('/')))
            ++i;
        if (i >= n)
            return false;
        if (text[i] == QLatin1Char('>')) {
            tag.end = i;
            return true;
        }
        const qsizetype attrStart = i;
        while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('=') &&
               text[i] != QLatin1Char('>'))
            ++i;
        const QString name = text.mid(attrStart, i - attrStart).toLower();
        QString value;
        if (i < n && text[i] == QLatin1Char('=')) {
            ++i;
            if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
                const qsizetype close = text.indexOf(text[i], i + 1);
                if (close < 0)
                    return false;
                value = text.mid(i + 1, close - i - 1);
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !text[i].isSpace() && text[i] != QLatin1Char('>'))
                    ++i;
                value = text.mid(valueStart, i - valueStart);
            }
        }
        tag.attributes.append({name, value});
    }
}

// Returns the first match, or an empty QString when there is none. Names were lower-cased on
// reading, so the name passed in must be lower case.
QString AttributeValue(const CellTag &tag, const QString &name) {
    for (const auto &[attribute, value] : tag.attributes) {
        if (attribute == name)
            return value;
    }
    return QString();
}

// The allowed tag written anew with only its harmless attribute: a link's
// web address, a font's colour.
QString CleanOpeningTag(const CellTag &tag) {
    // b, i and u come out bare, with every attribute dropped. br is written self-closed, which is
    // why ReferenceProgramMarkup never adds it to its open list.
    if (tag.name == QLatin1String("br"))
        return QStringLiteral("<br />");
    QString attribute;
    if (tag.name == QLatin1String("a")) {
        const QString href = AttributeValue(tag, QStringLiteral("href")).trimmed();
        if (IsWebAddress(QUrl(href)))
            attribute = QStringLiteral(" href=\"") + XmlText(href, true) + u'"';
    } else if (tag.name == QLatin1String("font")) {
        const QString color = AttributeValue(tag, QStringLiteral("color")).trimmed();
        static const QRegularExpression plainColor(QStringLiteral("^#?[A-Za-z0-9]{1,20}$"));
        // A colour that matches this pattern holds only letters, digits and at most one leading
        // '#', so it is written without escaping.
        if (plainColor.match(color).hasMatch())
            attribute = QStringLiteral(" color=\"") + color + u'"';
    }
    return u'<' + tag.name + attribute + u'>';
}

} // namespace

// scan marks the first character not yet copied.
QString ReferenceProgramMarkup(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    QStringList open; // allowed tags not closed yet
    qsizetype scan = 0;
    for (qsizetype less = text.indexOf(u'<'); less >= 0; less = text.indexOf(u'<', scan)) {
        CellTag tag;
        // A '<' that does not start an allowed tag, such as the one in "<script>", is copied
        // escaped as "&lt;". The search then resumes one character later, so a failed read is
        // followed by reading forward again from the next '<'.
        if (!ReadCellTag(text, less, tag) || !AllowedCellTags.contains(tag.name)) {
            out += XmlText(text.mid(scan, less + 1 - scan), false);
            scan = less + 1;
            continue;
        }
        out += XmlText(text.mid(scan, less - scan), false);
        scan = tag.end + 1;
        // A closing tag with no open tag of its name, "</br>" included, is dropped. For example,
        // "<b><i>x</b>y</i>" gives "<b><i>x</i></b>y": the "</b>" closes i first, and the later
        // "</i>" finds nothing open.
        if (!tag.closing) {
            out += CleanOpeningTag(tag);
            if (tag.name != QLatin1String("br"))
                open.append(tag.name);
        } else if (open.contains(tag.name)) {
            // Closing an outer tag closes the ones inside it too, as XHTML needs.
            while (open.last() != tag.name)
                out += QStringLiteral("</") + open.takeLast() + u'>';
            out += QStringLiteral("</") + open.takeLast() + u'>';
        }
    }
    // The text after the last tag is copied, and any tags still open are closed innermost first.
    out += XmlText(text.mid(scan), false);
    while (!open.isEmpty())
        out += QStringLiteral("</") + open.takeLast() + u'>';
    return out;
}
