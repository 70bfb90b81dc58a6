#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Writes a file whole through QSaveFile: on any failure the previous file is
// left as it was and the error text is returned (empty on success).
QString WriteFileWhole(const QString &path, const QByteArray &bytes);

// Writes several files that belong together: every file is written in full
// before the first one replaces its old version, and a replacement that fails
// puts back the ones made before it, so a failure leaves all of them as they
// were. Returns the first error text, empty on success.
QString WriteFilesWhole(const QList<QPair<QString, QByteArray>> &files);
