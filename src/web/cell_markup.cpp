#include "web/cell_markup.h"

#include "web/web_address.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <array>
#include <vector>

// Every step below is linear in the text: a cell of a megabyte (a title or
// a loaded file may hold one) is read in one pass back and one pass forward
// (bench/bench_markup.cpp).

namespace {
const QStringList AllowedCellTags = {"a", "b", "i", "u", "font", "br"};

bool IsEntityAt(QStringView text, qsizetype i) {
    qsizetype end = i + 1;
    if (end < text.size() && text[end] == QLatin1Char('#'))
        ++end;
    while (end < text.size() && end - i < 12 && text[end].isLetterOrNumber())
        ++end;
    return end > i + 1 && end < text.size() && text[end] == QLatin1Char(';');
}

// Text for an XHTML document: "&" kept where it starts a reference, the
// markup characters escaped, control characters (not allowed in XML) as blanks.
void AppendXmlText(QString &out, QStringView text, bool inAttribute) {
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
}

QString XmlText(QStringView text, bool inAttribute) {
    QString out;
    out.reserve(text.size() + 8);
    AppendXmlText(out, text, inAttribute);
    return out;
}

bool IsTagNameChar(QChar c) {
    return c.isLetterOrNumber() && c.unicode() < 0x80;
}

struct CellTag {
    bool closing = false;
    QString name;                              // lower case
    QList<QPair<QString, QString>> attributes; // names in lower case
    qsizetype end = -1;                        // index of the closing ">"
};

// Reads the tag that starts at text[at] == '<'; false when none does.
bool ReadCellTag(const QString &text, qsizetype at, CellTag &tag) {
    qsizetype i = at + 1;
    const qsizetype n = text.size();
    tag = CellTag();
    if (i < n && text[i] == QLatin1Char('/')) {
        tag.closing = true;
        ++i;
    }
    const qsizetype nameStart = i;
    while (i < n && IsTagNameChar(text[i]))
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

// The "<" of a text that ReadCellTag reads as a tag, all found in one pass
// from the end. Reading a tag's attributes is a walk through a few states
// (between attributes, in a name, just after "=", in a quoted or unquoted
// value), one character a step, and whether the walk reaches a ">" from a
// state at a position does not depend on where it began. So the ">" it
// reaches is known for every state at a position once it is known for every
// state at the next one; a "<" starts a tag when the walk from just behind
// its name reaches one. Reading every "<" forward instead goes to the end of
// the text for each "<" of a text like "<a <a <a ...".
class TagStarts {
public:
    explicit TagStarts(const QString &text) {
        const qsizetype n = text.size();
        // The ">" the walk reaches from each state at the position after
        // the one at hand, -1 for none (the end of the text).
        qsizetype between = -1;  // between attributes: blanks and "/" passed over
        qsizetype name = -1;     // in an attribute's name
        qsizetype afterEq = -1;  // just after "="
        qsizetype unquoted = -1; // in an unquoted value
        qsizetype inDouble = -1; // in a value quoted with '"'
        qsizetype inSingle = -1; // in a value quoted with "'"
        // The same from inside a tag's name, at the next position and the
        // one after: the walk begins where the name's letters end.
        qsizetype inTagName1 = -1;
        qsizetype inTagName2 = -1;
        for (qsizetype p = n - 1; p >= 0; --p) {
            const QChar c = text[p];
            const bool blank = c.isSpace();
            const bool close = c == QLatin1Char('>');
            // A name ends at a blank (then between attributes), at ">" (the
            // tag's end) or at "=" (then the value).
            const qsizetype nameHere = blank                   ? between
                                       : close                 ? p
                                       : c == QLatin1Char('=') ? afterEq
                                                               : name;
            // Between attributes, blanks and "/" are passed over, ">" ends
            // the tag and anything else begins a name.
            const qsizetype betweenHere =
                (blank || c == QLatin1Char('/')) ? between : (close ? p : nameHere);
            const qsizetype unquotedHere = blank ? between : (close ? p : unquoted);
            const qsizetype inDoubleHere = c == QLatin1Char('"') ? between : inDouble;
            const qsizetype inSingleHere = c == QLatin1Char('\'') ? between : inSingle;
            const qsizetype afterEqHere = c == QLatin1Char('"')    ? inDouble
                                          : c == QLatin1Char('\'') ? inSingle
                                                                   : unquotedHere;
            const qsizetype inTagNameHere = IsTagNameChar(c) ? inTagName1 : betweenHere;
            if (c == QLatin1Char('<') && p + 1 < n) {
                // "<" or "</", then at least one letter or digit.
                const bool closing = text[p + 1] == QLatin1Char('/');
                const qsizetype nameAt = closing ? p + 2 : p + 1;
                if (nameAt < n && IsTagNameChar(text[nameAt]) &&
                    (closing ? inTagName2 : inTagName1) >= 0)
                    starts_.push_back(p);
            }
            between = betweenHere;
            name = nameHere;
            afterEq = afterEqHere;
            unquoted = unquotedHere;
            inDouble = inDoubleHere;
            inSingle = inSingleHere;
            inTagName2 = inTagName1;
            inTagName1 = inTagNameHere;
        }
        std::reverse(starts_.begin(), starts_.end());
    }

    // Whether a tag starts at `less`; asked for positions going forward.
    bool at(qsizetype less) {
        while (next_ < starts_.size() && starts_[next_] < less)
            ++next_;
        return next_ < starts_.size() && starts_[next_] == less;
    }

private:
    std::vector<qsizetype> starts_; // in text order
    size_t next_ = 0;
};

// Whether the name of the tag at `less` is one of the allowed ones. Names
// are runs of letters and digits that follow a "<" or "</": no two overlap.
bool IsAllowedName(const QString &text, qsizetype less) {
    qsizetype start = less + 1;
    if (start < text.size() && text[start] == QLatin1Char('/'))
        ++start;
    qsizetype end = start;
    while (end < text.size() && IsTagNameChar(text[end]))
        ++end;
    return end - start <= 4 && AllowedCellTags.contains(text.sliced(start, end - start).toLower());
}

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
        if (plainColor.match(color).hasMatch())
            attribute = QStringLiteral(" color=\"") + color + u'"';
    }
    return u'<' + tag.name + attribute + u'>';
}

} // namespace

QString ProgramMarkup(const QString &text) {
    QString out;
    out.reserve(text.size() + 8);
    qsizetype less = text.indexOf(u'<');
    if (less < 0) {
        AppendXmlText(out, text, false);
        return out;
    }
    TagStarts tags(text);
    QStringList open; // allowed tags not closed yet
    // How many of each allowed tag are open, by its place in AllowedCellTags.
    std::array<qsizetype, 6> openCount{};
    qsizetype scan = 0;
    for (; less >= 0; less = text.indexOf(u'<', scan)) {
        CellTag tag;
        if (!tags.at(less) || !IsAllowedName(text, less) || !ReadCellTag(text, less, tag)) {
            AppendXmlText(out, QStringView(text).sliced(scan, less + 1 - scan), false);
            scan = less + 1;
            continue;
        }
        AppendXmlText(out, QStringView(text).sliced(scan, less - scan), false);
        scan = tag.end + 1;
        const qsizetype kind = AllowedCellTags.indexOf(tag.name);
        if (!tag.closing) {
            out += CleanOpeningTag(tag);
            if (tag.name != QLatin1String("br")) {
                open.append(tag.name);
                ++openCount[kind];
            }
        } else if (openCount[kind] > 0) {
            // Closing an outer tag closes the ones inside it too, as XHTML needs.
            QString closed;
            do {
                closed = open.takeLast();
                --openCount[AllowedCellTags.indexOf(closed)];
                out += QStringLiteral("</") + closed + u'>';
            } while (closed != tag.name);
        }
    }
    AppendXmlText(out, QStringView(text).sliced(scan), false);
    while (!open.isEmpty())
        out += QStringLiteral("</") + open.takeLast() + u'>';
    return out;
}
