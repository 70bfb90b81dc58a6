/*
 * Checks the maker's version page for a newer version. It reads the page with a time-based query
 * that defeats caches, keeps at most seven trimmed characters, and compares both versions as whole
 * numbers with their dots removed. It calls the announce callback when the installed version is
 * smaller. count_ marks a completed check so later calls return AlreadyDone, and running_ turns
 * away calls made while a check is downloading or announcing. download saves and restores the
 * shared abort flag around each read.
 */
#include "notices/version_check.h"

#include "base/abort_flag.h"
#include "web/page_fetcher.h"

namespace {

constexpr int MillisecondsPerDay = 24 * 60 * 60 * 1000;
constexpr int VersionAnswerLength = 7;

// Marks a check as running for as long as the scope lasts.
class RunningGuard {
public:
    explicit RunningGuard(bool &running) : running_(running) { running_ = true; }
    ~RunningGuard() { running_ = false; }

private:
    bool &running_;
};

} // namespace

// Example: at 12:00:00 the fraction is 0.5, written "0.5", which gives "?05"; at 06:00:00 it gives
// "?025".
QString CacheDefeatingSuffix(const QTime &time) {
    const double fraction = double(time.msecsSinceStartOfDay()) / MillisecondsPerDay;
    // Written with "." whatever the user's locale, so the suffix is digits only.
    return QLatin1Char('?') + QString::number(fraction, 'g', 15).remove(QLatin1Char('.'));
}

QString UncachedAddress(const QString &address, const QTime &time) {
    QString suffix = CacheDefeatingSuffix(time);
    // For example, "page?a=1" at noon becomes "page?a=1&05".
    if (address.contains(QLatin1Char('?')))
        suffix[0] = QLatin1Char('&');
    return address + suffix;
}

QString CutVersionAnswer(const QString &answer) {
    return answer.trimmed().left(VersionAnswerLength);
}

bool VersionDigits(const QString &version, qint64 *value) {
    const QString digits = QString(version).remove(QLatin1Char('.'));
    if (digits.isEmpty())
        return false;
    // The characters are checked by hand because toLongLong alone would also accept a sign or
    // surrounding spaces.
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok, 10);
    // ok is false when the digits overflow a qint64, so very long answers count as no version.
    if (ok && value)
        *value = number;
    return ok;
}

VersionCheck::VersionCheck(PageFetcher &fetcher, AbortFlag &abortFlag,
                           const MakerAddresses &addresses, const QString &appVersion)
    : fetcher_(fetcher), abortFlag_(abortFlag), addresses_(addresses), appVersion_(appVersion) {}

VersionCheckOutcome VersionCheck::CheckVersion(const QString &mode) {
    Q_UNUSED(mode)
    if (addresses_.VersionPageAddress.isEmpty())
        return VersionCheckOutcome::Off;
    // count_ rises only after a comparison, so NoAnswer and NotANumber leave it at 0 and the next
    // call reads the page again.
    if (count_ != 0)
        return VersionCheckOutcome::AlreadyDone;
    // The download and the window process events; an activation of the main
    // window meanwhile must not start a second check.
    if (running_)
        return VersionCheckOutcome::Busy;
    // The guard clears running_ on every return, and also when an exception leaves this method, as
    // FormActivate allows.
    RunningGuard guard(running_);

    QString answer;
    if (!download(UncachedAddress(addresses_.VersionPageAddress), false, answer))
        return VersionCheckOutcome::NoAnswer;
    // The answer is kept before it is validated, so AvailableVersion shows a non-numeric answer
    // too.
    availableVersion_ = CutVersionAnswer(answer);
    qint64 available = 0;
    qint64 installed = 0;
    if (!VersionDigits(availableVersion_, &available) || !VersionDigits(appVersion_, &installed))
        return VersionCheckOutcome::NotANumber;
    VersionCheckOutcome outcome = VersionCheckOutcome::UpToDate;
    // An equal or newer installed version gives UpToDate and shows nothing.
    if (installed < available) {
        if (announce_)
            announce_();
        outcome = VersionCheckOutcome::NewerShown;
    }
    ++count_;
    return outcome;
}

QString VersionCheck::VersionMessageText() {
    if (addresses_.VersionMessageAddress.isEmpty())
        return QString();
    QString text;
    // The message page is always read quietly, so it never adds a connection message of its own.
    if (!download(UncachedAddress(addresses_.VersionMessageAddress), true, text))
        return QString();
    return text.trimmed();
}

bool VersionCheck::download(const QString &address, bool quiet, QString &text) {
    const int previous = abortFlag_.value();
    // The flag is cleared so that a stop set earlier cannot fail this read; previous is restored
    // afterwards.
    abortFlag_.reset();
    bool ok = false;
    // Once a loud read has failed, connectionFailureShown_ stays set, because only the loud branch
    // assigns it, so every later read is quiet.
    if (quiet || connectionFailureShown_) {
        ok = fetcher_.ReadUrlToText(address, text) && !abortFlag_.isStopRequested();
    } else {
        text = fetcher_.HttpGetPage(address);
        // HttpGetPage reports a failed download and raises the flag.
        ok = !abortFlag_.isStopRequested();
        connectionFailureShown_ = !ok;
    }
    abortFlag_.set(previous);
    if (!ok)
        text.clear();
    return ok;
}
