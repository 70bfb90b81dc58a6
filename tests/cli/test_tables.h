#pragma once

#include "tables/table_files.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

// A table file in `dir` for a command to read, written as the window saves it
// (the type by the name's extension); the test ends at once when it cannot be.
inline QString WriteTestTable(const QTemporaryDir &dir, const QString &name,
                              const QList<QStringList> &rows) {
    const QString path = dir.filePath(name);
    const TableContent content{int(rows.first().size()), rows, {}};
    const QString error =
        WriteTableFile(path, content, TableFileTypeOfName(path), TableFileAction::Save);
    if (!error.isEmpty())
        qFatal("%s", qPrintable(error));
    return path;
}
