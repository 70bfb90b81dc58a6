#pragma once

#include <QByteArray>
#include <QString>

// Writes a file whole through QSaveFile: on any failure the previous file is
// left as it was and the error text is returned (empty on success).
QString WriteFileWhole(const QString &path, const QByteArray &bytes);
