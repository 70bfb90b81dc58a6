#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Who may read a file written here: everyone the folder lets, or its owner
// alone (cookies and other secrets).
enum class FileAccess { Shared, OwnerOnly };

// Writes a file whole through QSaveFile: on any failure the previous file is
// left as it was and the error text is returned (empty on success).
QString WriteFileWhole(const QString &path, const QByteArray &bytes,
                       FileAccess access = FileAccess::Shared);

// Writes several files that belong together: every file is written in full
// before the first one replaces its old version, and the old versions are
// kept aside until the last replacement succeeded, so a failure at any step
// leaves all of them as they were. Returns CannotCreateFileText for the file
// that failed, empty on success.
QString WriteFilesWhole(const QList<QPair<QString, QByteArray>> &files);

// The message of a file that could not be written: "Cannot create file
// "path". reason".
QString CannotCreateFileText(const QString &path, const QString &reason);

// For tests: the replacement of the old file by the new one (the last step of
// every write here) fails as a rename onto a full or read-only disk does,
// every time once `commitsBefore` replacements succeeded; a negative number
// ends it.
void FailCommitsForTesting(int commitsBefore);
