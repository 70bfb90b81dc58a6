#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP, as a session's end (a logout, a shutdown) sends them,
// turned into a signal of the event loop: the handler only writes a byte to
// a pipe, whose reading end the loop watches. The window then closes as
// after Exit, so its settings are written. A signal the program was started
// ignoring (SIGHUP under nohup) stays ignored. One object per program; the
// signals' earlier actions come back when it goes.
class SessionEndSignals : public QObject {
    Q_OBJECT
public:
    explicit SessionEndSignals(QObject *parent = nullptr);
    ~SessionEndSignals() override;
    SessionEndSignals(const SessionEndSignals &) = delete;
    SessionEndSignals &operator=(const SessionEndSignals &) = delete;

    // False when the pipe or a handler could not be set up; the signals then
    // end the program as they always did.
    bool isActive() const { return notifier_ != nullptr; }

signals:
    // The session is ending (the signal's number).
    void received(int signalNumber);

private:
    void readPipe();

    QSocketNotifier *notifier_ = nullptr;
};
