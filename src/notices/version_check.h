#pragma once

#include "notices/maker_addresses.h"

#include <QString>
#include <QTime>

#include <functional>

class AbortFlag;
class PageFetcher;

// "?" and the time of day as a fraction of a day, digits only, so that no
// cache on the way answers for the maker's pages.
QString CacheDefeatingSuffix(const QTime &time = QTime::currentTime());
// The address with that suffix; its "?" becomes "&" when the address already
// has a query.
QString UncachedAddress(const QString &address, const QTime &time = QTime::currentTime());

// The version page's answer as it is kept: trimmed, at most seven characters.
QString CutVersionAnswer(const QString &answer);

// A version text with every "." removed, read as a whole decimal number
// ("2.1.2.0" gives 2120). False for anything else, an empty text included.
bool VersionDigits(const QString &version, qint64 *value);

enum class VersionCheckOutcome {
    Off,         // the build has no version page
    AlreadyDone, // a check has completed in this run
    Busy,        // a check is running (its download or its window)
    NoAnswer,    // the page could not be read: the next call tries again
    NotANumber,  // the answer is not a version: the next call tries again
    UpToDate,    // completed: the installed version is not older
    NewerShown,  // completed: the new-version window was shown
};

// The check for a newer version on the maker's version page. At most one
// check completes per run; a failed one is tried again at the next call.
class VersionCheck {
public:
    VersionCheck(PageFetcher &fetcher, AbortFlag &abortFlag, const MakerAddresses &addresses,
                 const QString &appVersion);

    // Shows the new-version window modally; installed by the window layer.
    void setAnnounce(std::function<void()> announce) { announce_ = std::move(announce); }

    // The mode text ("AUTO" at the first showing, empty at activations) does
    // not change what the check does.
    VersionCheckOutcome CheckVersion(const QString &mode);

    int VersionCheckCount() const { return count_; }
    // The last answer read (also from a check that did not complete).
    QString AvailableVersion() const { return availableVersion_; }
    const MakerAddresses &addresses() const { return addresses_; }
    QString appVersion() const { return appVersion_; }

    // The version message page, trimmed; empty when the build has none or it
    // cannot be read. Never shows a message.
    QString VersionMessageText();

private:
    // Reads a maker page. The connection message is shown at most once per
    // run: once shown, later downloads stay quiet. The shared abort flag is
    // left as it was, so a failed check stops no running operation.
    bool download(const QString &address, bool quiet, QString &text);

    PageFetcher &fetcher_;
    AbortFlag &abortFlag_;
    MakerAddresses addresses_;
    QString appVersion_;
    std::function<void()> announce_;
    int count_ = 0;
    QString availableVersion_;
    bool running_ = false;
    bool connectionFailureShown_ = false;
};
