#pragma once

#include "base/save_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>

// The ways a write fails in the write-failure tests: the disk is full after
// some bytes (RLIMIT_FSIZE, which also holds for root, unlike a read-only
// folder), or the last step, the new file replacing the old one, fails.
enum class WriteFault { FullAfterBytes, CommitFails };

inline const QList<QPair<const char *, WriteFault>> WriteFaults = {
    {"full after 64 bytes", WriteFault::FullAfterBytes},
    {"commit fails", WriteFault::CommitFails},
};

// While it lives, every write of this process fails in the given way: files
// cannot grow past `bytes`, or every commit after `commitsBefore` successful
// ones fails.
class WriteFailure {
public:
    explicit WriteFailure(WriteFault fault, rlim_t bytes = 64, int commitsBefore = 0)
        : fault_(fault) {
        if (fault_ == WriteFault::CommitFails) {
            FailCommitsForTesting(commitsBefore);
            return;
        }
        // A write past the limit then fails (EFBIG) instead of ending the process.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~WriteFailure() {
        if (fault_ == WriteFault::CommitFails) {
            FailCommitsForTesting(-1);
            return;
        }
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    WriteFailure(const WriteFailure &) = delete;
    WriteFailure &operator=(const WriteFailure &) = delete;

private:
    WriteFault fault_;
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

inline QByteArray FileBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Writes a file directly, past the save layer (an old file to keep).
inline bool PutFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The names of the files in a folder, to see that a failure left nothing behind.
inline QStringList FilesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}
