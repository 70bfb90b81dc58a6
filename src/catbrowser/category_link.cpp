/*
 * Finds a category number, and a name where the link carries one, in the address of a link, trying
 * the current eBay link forms first and then the older overview forms. Only Found writes the
 * outputs, and it runs only on success, so a failed parse leaves them untouched.
 */
#include "catbrowser/category_link.h"

#include "web/number_text.h"
#include "web/text_helpers.h"

#include <QUrl>

namespace {
// A category number in a link: decimal digits only, in range.
bool IsCategoryId(QStringView text) {
    // The whole text must be digits read from position 0, with the reader's overLimit flag unset;
    // a sign, a space or an empty text fails.
    const DigitsRead read = ReadDigits(text, 0);
    return read.digits > 0 && read.end == text.size() && !read.overLimit;
}

// Sets whichever outputs are non-null and returns true, so a parser can end with return
// Found(...).
bool Found(const QString &foundNumber, const QString &foundName, QString *number, QString *name) {
    if (number)
        *number = foundNumber;
    if (name)
        *name = foundName;
    return true;
}

// Today's links: "/b/<name>/<id>/bn_<n>" and "/sch/<id>/...".
bool ParseTodaysLink(const QString &address, QString *number, QString *name) {
    const QUrl url(address);
    if (!url.isValid())
        return false;
    // "/b/Cell-Phones-Smartphones/9355/bn_320094" splits into "b", "Cell-Phones-Smartphones",
    // "9355" and "bn_320094"; "/sch/9355/i.html" gives "9355" as parts[1].
    const QStringList parts = url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
    if (parts.size() >= 2 && parts[0].compare(u"sch", Qt::CaseInsensitive) == 0 &&
        IsCategoryId(parts[1]))
        return Found(parts[1], QString(), number, name);
    // The bound i + 3 < size keeps parts[i + 3] inside the list. The "b" form may start at any
    // segment, but "sch" is taken only as the first.
    for (qsizetype i = 0; i + 3 < parts.size(); ++i) {
        if (parts[i].compare(u"b", Qt::CaseInsensitive) != 0 || !IsCategoryId(parts[i + 2]) ||
            !parts[i + 3].startsWith(u"bn_", Qt::CaseInsensitive))
            continue;
        // The path was kept percent-encoded so that a "/" inside the name cannot split it. The
        // name is decoded here, then each dash becomes a space.
        const QString label = QUrl::fromPercentEncoding(parts[i + 1].toUtf8());
        return Found(parts[i + 2], ReplaceAll(label, QStringLiteral("-"), QStringLiteral(" ")),
                     number, name);
    }
    return false;
}

// The links of the retired overview: "/chp/<name>-/<id>", "/sch/<name>-/<id>/i.html".
bool ParseOverviewLink(const QString &s, QString *number, QString *name) {
    const QString lower = s.toLower();
    if (!lower.contains(QLatin1String("/chp/")) && !lower.contains(QLatin1String("/sch/")))
        return false;
    const QString marker = QStringLiteral("-/");
    // The first "-/" in the whole text is used. For ".../chp/Cell-Phones-Accessories-/15032" the
    // number text becomes "15032".
    const int markerAt = s.indexOf(marker);
    // Without the marker only the first character goes, which leaves no number.
    QString t = markerAt >= 0 ? s.mid(markerAt + marker.size()) : s.mid(1);
    // Anything from the next slash on is cut, so "9355/i.html" leaves "9355".
    const int slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        t = t.left(slash);
    t = t.trimmed();
    if (!IsWholeNumber(t))
        return false;

    // The name is the text before the marker from the last "/" on. Without a marker no number is
    // left, so this line is never reached that way.
    QString label = markerAt >= 0 ? s.left(markerAt) : s;
    label = label.mid(LastPos(QStringLiteral("/"), label));
    return Found(t, ReplaceAll(label, QStringLiteral("-"), QStringLiteral(" ")), number, name);
}
} // namespace

// Empty or sign-only text fails the size check. The digit loop refuses spaces and other
// characters, and toLongLong then refuses values too large for a qlonglong, such as twenty nines.
bool IsWholeNumber(const QString &text) {
    int start = 0;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')))
        start = 1;
    if (text.size() <= start)
        return false;
    for (int i = start; i < text.size(); ++i) {
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    text.toLongLong(&ok, 10);
    return ok;
}

bool ParseCategoryLink(const QString &statusText, QString *number, QString *name) {
    // A "/sch/Name-/9355/i.html" link fails the current form because "Name-" is no number, so it
    // falls through to the overview parser, which gives "9355".
    const QString s = statusText.trimmed();
    return ParseTodaysLink(s, number, name) || ParseOverviewLink(s, number, name);
}
