#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/inotify.h>
#include <unistd.h>

// Watches a folder for files being opened: the spy on what a window loads
// when it lays out text that names a file.
class OpenSpy {
public:
    explicit OpenSpy(const QString &folder)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(fd_ < 0 ? -1
                         : inotify_add_watch(fd_, QFile::encodeName(folder).constData(),
                                             IN_OPEN | IN_ACCESS)) {}
    ~OpenSpy() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OpenSpy(const OpenSpy &) = delete;
    OpenSpy &operator=(const OpenSpy &) = delete;

    bool isWatching() const { return watch_ >= 0; }
    // The names of the files opened or read since the last call.
    QStringList opened() {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t size = ::read(fd_, buffer, sizeof buffer);
            if (size <= 0)
                return names;
            for (ssize_t at = 0; at < size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QString name =
                    event->len > 0 ? QString::fromLocal8Bit(event->name) : QStringLiteral(".");
                if (!names.contains(name))
                    names.append(name);
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
    int watch_;
};
