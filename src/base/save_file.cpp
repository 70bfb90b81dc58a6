#include "base/save_file.h"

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

QString WriteFilesWhole(const QList<QPair<QString, QByteArray>> &files) {
    std::vector<std::unique_ptr<QSaveFile>> written;
    for (const auto &[path, bytes] : files) {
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
    for (const auto &file : written) {
        if (!file->commit())
            return file->errorString();
    }
    return QString();
}
