/*
 * Keeps one clock source, one total of waited time and one count of open waits for the whole
 * program. Each RunClock records the total at its start, and each UserWait adds its time on screen
 * only when the outermost open wait ends.
 */
#include "base/run_clock.h"

#include <algorithm>
#include <utility>

namespace {
RunClock::Source &ClockSource() {
    static RunClock::Source source;
    return source;
}

qint64 &Waited() {
    static qint64 waited = 0;
    return waited;
}

// Message boxes open inside message boxes' event loops count once.
int &OpenWaits() {
    static int open = 0;
    return open;
}
} // namespace

RunClock::RunClock() : start_(Now()), waitedAtStart_(Waited()) {}

QDateTime RunClock::workStart() const {
    // Example: a clock started at 10:00:00 with 5000 ms waited, now at 35000 ms waited, gives a
    // work start of 10:00:30.
    return start_.addMSecs(Waited() - waitedAtStart_);
}

QDateTime RunClock::Now() {
    const Source &source = ClockSource();
    return source ? source() : QDateTime::currentDateTime();
}

void RunClock::SetSource(Source source) {
    ClockSource() = std::move(source);
}

qint64 RunClock::WaitedMilliseconds() {
    return Waited();
}

UserWait::UserWait() : begin_(RunClock::Now()) {
    ++OpenWaits();
}

UserWait::~UserWait() {
    if (--OpenWaits() == 0)
        Waited() += std::max<qint64>(0, begin_.msecsTo(RunClock::Now()));
}
