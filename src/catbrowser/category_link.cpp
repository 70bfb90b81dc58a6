#include "catbrowser/category_link.h"

#include "web/text_helpers.h"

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
    const QString s = statusText.trimmed();
    const QString lower = s.toLower();
    if (!lower.contains(QLatin1String("/chp/")) && !lower.contains(QLatin1String("/sch/")))
        return false;
    const QString marker = QStringLiteral("-/");
    const int markerAt = s.indexOf(marker);
    // Without the marker only the first character goes, which leaves no number.
    QString t = markerAt >= 0 ? s.mid(markerAt + marker.size()) : s.mid(1);
    const int slash = t.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        t = t.left(slash);
    t = t.trimmed();
    if (!IsWholeNumber(t))
        return false;

    QString label = markerAt >= 0 ? s.left(markerAt) : s;
    label = label.mid(LastPos(QStringLiteral("/"), label));
    if (number)
        *number = t;
    if (name)
        *name = ReplaceAll(label, QStringLiteral("-"), QStringLiteral(" "));
    return true;
}
