#pragma once

#include <QDateTime>

#include <functional>

// The clock of a run's processing time. The time the user spends answering a
// message box in the middle of a run is not the run's work, so it is left out:
// every wait for the user is counted (UserWait), and a run's clock subtracts
// the waits since its start.
class RunClock {
public:
    using Source = std::function<QDateTime()>;

    // Starts now.
    RunClock();

    QDateTime start() const { return start_; }
    // The start moved on by the time spent waiting for the user since: the
    // time from it to now is the run's own.
    QDateTime workStart() const;

    // The time now, from the system clock unless a test set another source.
    static QDateTime Now();
    // Replaces the clock's time source (tests); an empty source restores the
    // system clock.
    static void SetSource(Source source);
    // Milliseconds spent waiting for the user so far in this program.
    static qint64 WaitedMilliseconds();

private:
    QDateTime start_;
    qint64 waitedAtStart_;
};

// Counts its lifetime as a wait for the user: a message box's time on screen.
class UserWait {
public:
    UserWait();
    ~UserWait();
    UserWait(const UserWait &) = delete;
    UserWait &operator=(const UserWait &) = delete;

private:
    QDateTime begin_;
};
