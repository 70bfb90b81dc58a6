#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Dialogs;

// What the window is running. Every run shares one abort flag, so one run
// goes on at a time: it is busy from before its first download to its end.
// The window listens to changed() and sets the state of every command from
// it; a run asked to start meanwhile is refused and leaves the abort flag
// alone.
class BusyState : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool isBusy() const { return busy_; }
    // The page whose run goes on (null when idle or when it is gone).
    QObject *owner() const { return owner_; }
    // What runs, as the refusal names it ("the hot items search").
    const QString &running() const { return running_; }

    // Starts a run of `owner`; false (nothing changes) while another goes on.
    bool begin(QObject *owner, const QString &what);
    void end();

signals:
    void changed();

private:
    bool busy_ = false;
    QPointer<QObject> owner_;
    QString running_;
};

// The message of a refused start.
QString BusyRefusedText(const QString &running);

// True, with the message shown, when a run goes on; a null state is never busy.
bool RefuseWhileBusy(const BusyState *state, Dialogs &dialogs);

// Begins (true) or ends (false) a run on a state that may be null.
void SetRunBusy(BusyState *state, QObject *owner, const QString &what, bool busy);

// A run for the life of a scope; without a state it only runs.
class BusyRun {
public:
    BusyRun(BusyState *state, QObject *owner, const QString &what, Dialogs &dialogs);
    ~BusyRun();
    BusyRun(const BusyRun &) = delete;
    BusyRun &operator=(const BusyRun &) = delete;

    // False when the run was refused.
    bool started() const { return started_; }

private:
    BusyState *state_;
    bool started_ = false;
};
