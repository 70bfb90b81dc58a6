#include "search/bot_check.h"

#include "web/text_helpers.h"

namespace {
// The text of the page's "title" element, lower case; empty when none.
QStringView TitleOf(QStringView lower) {
    const qsizetype open = lower.indexOf(u"<title");
    if (open < 0)
        return {};
    const qsizetype gt = lower.indexOf(u'>', open);
    if (gt < 0)
        return {};
    const qsizetype close = lower.indexOf(u"</title", gt);
    return close < 0 ? QStringView() : lower.sliced(gt + 1, close - gt - 1).trimmed();
}

// Whether a tag holds the attribute name="value", quoted or not.
bool TagHasAttribute(QStringView tag, QStringView name, QStringView value) {
    for (qsizetype at = 0; (at = tag.indexOf(name, at)) >= 0; ++at) {
        const qsizetype eq = at + name.size();
        if (at == 0 || !tag[at - 1].isSpace() || eq >= tag.size() || tag[eq] != u'=')
            continue;
        QStringView rest = tag.sliced(eq + 1);
        if (!rest.isEmpty() && (rest.front() == u'"' || rest.front() == u'\''))
            rest = rest.sliced(1);
        if (!rest.startsWith(value))
            continue;
        const QChar after = rest.size() > value.size() ? rest[value.size()] : QChar(u' ');
        if (!after.isLetterOrNumber() && after != u'-' && after != u'_')
            return true;
    }
    return false;
}
} // namespace

bool IsBotCheckPage(const QString &page) {
    const QString lower = AsciiLower(page);
    return TitleOf(lower).startsWith(u"pardon our interruption") &&
           lower.contains(QLatin1String("checking your browser before you access ebay"));
}

bool IsSignInWallPage(const QString &page) {
    const QString lower = AsciiLower(page);
    for (qsizetype at = 0; (at = lower.indexOf(u"<form", at)) >= 0; ++at) {
        const qsizetype gt = lower.indexOf(u'>', at);
        const QStringView tag = QStringView(lower).sliced(at, (gt < 0 ? lower.size() : gt) - at);
        if (TagHasAttribute(tag, u"id", u"signin-form"))
            return true;
    }
    return false;
}
