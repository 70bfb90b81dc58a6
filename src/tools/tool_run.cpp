#include "tools/tool_run.h"

#include "web/text_helpers.h"
#include "web/web_address.h"

#include <QUrl>

bool IsSiteAddress(const QString &address, const QString &site) {
    const QUrl url(address.trimmed());
    if (!IsWebAddress(url))
        return false;
    const QString host = url.host().toLower();
    return !site.isEmpty() && (host == site || host.endsWith(u'.' + site));
}

QString TrimText(const QString &text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString CleanField(const QString &text) {
    return StripLineBreaks(TrimText(text));
}

void CutThrough(QString &text, const QString &marker) {
    const int at = Pos(marker, AsciiLower(text));
    if (at > 0)
        text.remove(0, at);
}

void DeleteThrough(QString &text, const QString &marker) {
    const int at = Pos(marker, AsciiLower(text));
    if (at > 0)
        text.remove(0, at - 1 + marker.size());
}

QString TakeUpTo(const QString &text, const QString &marker) {
    const int at = Pos(marker, AsciiLower(text));
    return at > 0 ? text.left(at - 1) : QString();
}
