#include "base/save_file.h"

#include <QFile>
#include <QSaveFile>

#include <memory>
#include <vector>

QString WriteFileWhole(const QString &path, const QByteArray &bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

namespace {
// A file as it was before a commit replaced it: its bytes, or that it did not exist.
struct Previous {
    QString path;
    bool existed = false;
    QByteArray bytes;
};

bool ReadPrevious(const QString &path, Previous &previous) {
    previous.path = path;
    QFile file(path);
    previous.existed = file.exists();
    if (!previous.existed)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    previous.bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Puts back the files a failed set of commits had already replaced.
void Restore(const QList<Previous> &committed) {
    for (const Previous &previous : committed) {
        if (previous.existed)
            WriteFileWhole(previous.path, previous.bytes);
        else
            QFile::remove(previous.path);
    }
}
} // namespace

QString WriteFilesWhole(const QList<QPair<QString, QByteArray>> &files) {
    std::vector<std::unique_ptr<QSaveFile>> written;
    QList<Previous> previous;
    for (const auto &[path, bytes] : files) {
        Previous old;
        if (!ReadPrevious(path, old))
            return QFile(path).errorString();
        previous.append(old);
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly))
            return file->errorString();
        if (file->write(bytes) != bytes.size() || !file->flush()) {
            const QString error = file->errorString();
            file->cancelWriting();
            return error;
        }
        written.push_back(std::move(file));
    }
    // All old or all new: a commit that fails puts back the files committed before it.
    for (size_t i = 0; i < written.size(); ++i) {
        if (!written[i]->commit()) {
            const QString error = written[i]->errorString();
            for (size_t j = i + 1; j < written.size(); ++j)
                written[j]->cancelWriting();
            Restore(previous.mid(0, qsizetype(i)));
            return error;
        }
    }
    return QString();
}
