#include "web/unreadable_page.h"

#include "base/save_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

QString SaveUnreadablePage(const QString &folder, const QString &page) {
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QDir(folder).filePath(QStringLiteral("unreadable-page-") + stamp);
    // Two pages in the same second keep both.
    QString path = base + QStringLiteral(".html");
    for (int n = 2; QFile::exists(path); ++n)
        path = base + u'-' + QString::number(n) + QStringLiteral(".html");
    if (!WriteFileWhole(path, page.toUtf8()).isEmpty())
        return QString();
    return QDir::toNativeSeparators(path);
}

QString UnreadablePageText(const QString &savedPath, const QString &supportAddress) {
    QString text = QStringLiteral("Quillory could not read eBay's page: eBay may have changed it.");
    if (savedPath.isEmpty())
        text += QStringLiteral(" The page could not be saved for a fault report.");
    else
        text += QStringLiteral(" The page is saved as ") + savedPath +
                QStringLiteral(" for a fault report.");
    if (!supportAddress.isEmpty())
        text += QStringLiteral(" Please send it to ") + supportAddress + u'.';
    return text;
}
