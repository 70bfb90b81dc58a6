#include "web/unreadable_page.h"

#include "base/save_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

SavedPage SaveUnreadablePage(const QString &folder, const QString &page) {
    SavedPage saved;
    if (folder.isEmpty())
        return saved;
    if (!QDir().mkpath(folder)) {
        saved.error = CannotCreateFileText(QDir::toNativeSeparators(folder),
                                           QStringLiteral("The folder could not be made."));
        return saved;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QDir(folder).filePath(QStringLiteral("unreadable-page-") + stamp);
    // Two pages in the same second keep both.
    QString path = base + QStringLiteral(".html");
    for (int n = 2; QFile::exists(path); ++n)
        path = base + u'-' + QString::number(n) + QStringLiteral(".html");
    // The page may be a signed-in one: the file is its owner's alone, from
    // before its first byte is written.
    if (const QString error = WriteFileWhole(path, page.toUtf8(), FileAccess::OwnerOnly);
        !error.isEmpty())
        saved.error = CannotCreateFileText(QDir::toNativeSeparators(path), error);
    else
        saved.path = QDir::toNativeSeparators(path);
    return saved;
}

QString UnreadablePageText(const SavedPage &saved, const QString &supportAddress) {
    QString text = QStringLiteral("Quillory could not read eBay's page: eBay may have changed it.");
    if (saved.path.isEmpty()) {
        text += QStringLiteral(" The page could not be saved for a fault report.");
        if (!saved.error.isEmpty())
            text += u' ' + saved.error;
    } else {
        text += QStringLiteral(" The page is saved as ") + saved.path +
                QStringLiteral(" for a fault report.");
    }
    if (!supportAddress.isEmpty())
        text += QStringLiteral(" Please send it to ") + supportAddress + u'.';
    return text;
}
