#include "base/save_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {
int commitsBeforeFailure = -1;

// QSaveFile::commit, or the failure the test seam asks for.
bool Commit(QSaveFile &file, QString &error) {
    if (commitsBeforeFailure > 0) {
        --commitsBeforeFailure;
    } else if (commitsBeforeFailure == 0) {
        file.cancelWriting();
        error = QStringLiteral("The new file could not replace the old one.");
        return false;
    }
    if (file.commit())
        return true;
    error = file.errorString();
    return false;
}

QByteArray NativePath(const QString &path) {
    return QFile::encodeName(path);
}
} // namespace

QString WriteFileWhole(const QString &path, const QByteArray &bytes, FileAccess access) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (access == FileAccess::OwnerOnly &&
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    // commit() does not notice that the last buffered bytes failed to reach
    // the disk (a full disk), so the buffer is flushed and checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    QString error;
    Commit(file, error);
    return error;
}

namespace {
// One file of a set: its new version waiting to be committed, and its old
// version kept aside (a second name of the same file) until the set is done.
struct Pending {
    QString path;
    std::unique_ptr<QSaveFile> file;
    QString target; // the file a commit replaces: the path, or where its link points
    QString aside;  // empty when there was no old file
    bool committed = false;
};

QString AsidePath(const QString &path) {
    return path + QStringLiteral(".previous");
}

// Keeps the old file under a second name; it costs no space when the file
// system has hard links, else it is copied.
bool KeepAside(Pending &pending) {
    const QFileInfo info(pending.path);
    if (!info.exists())
        return true;
    // QSaveFile writes through a symbolic link to the file it names.
    pending.target = info.isSymLink() ? info.canonicalFilePath() : pending.path;
    const QString aside = AsidePath(pending.target);
    QFile::remove(aside);
    if (::link(NativePath(pending.target).constData(), NativePath(aside).constData()) != 0 &&
        !QFile::copy(pending.target, aside))
        return false;
    pending.aside = aside;
    return true;
}

// Puts every file of the set back as it was before the set was committed.
void PutBack(std::vector<Pending> &set) {
    for (Pending &pending : set) {
        if (!pending.committed) {
            pending.file->cancelWriting();
            if (!pending.aside.isEmpty())
                QFile::remove(pending.aside);
        } else if (pending.aside.isEmpty()) {
            QFile::remove(pending.path);
        } else {
            // rename() replaces the new file in one step and needs no space.
            std::rename(NativePath(pending.aside).constData(),
                        NativePath(pending.target).constData());
        }
    }
}
} // namespace

QString WriteFilesWhole(const QList<QPair<QString, QByteArray>> &files) {
    std::vector<Pending> set;
    for (const auto &[path, bytes] : files) {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size() ||
            !file->flush()) {
            const QString error = file->errorString();
            file->cancelWriting();
            PutBack(set);
            return CannotCreateFileText(path, error);
        }
        set.push_back({path, std::move(file), QString(), QString(), false});
    }
    for (Pending &pending : set) {
        if (!KeepAside(pending)) {
            PutBack(set);
            return CannotCreateFileText(pending.path,
                                        QStringLiteral("The old file could not be kept aside."));
        }
    }
    // All old or all new: a commit that fails puts back the files committed before it.
    for (Pending &pending : set) {
        QString error;
        if (!Commit(*pending.file, error)) {
            PutBack(set);
            return CannotCreateFileText(pending.path, error);
        }
        pending.committed = true;
    }
    for (const Pending &pending : set) {
        if (!pending.aside.isEmpty())
            QFile::remove(pending.aside);
    }
    return QString();
}

QString CannotCreateFileText(const QString &path, const QString &reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, reason);
}

void FailCommitsForTesting(int commitsBefore) {
    commitsBeforeFailure = commitsBefore;
}
