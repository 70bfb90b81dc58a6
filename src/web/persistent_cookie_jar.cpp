/*
 * Keeps eBay's cookies across runs in a file of their own. Only cookies whose domain is an eBay
 * site or a shared eBay domain are inserted or loaded, and cookies are sent and accepted only for
 * addresses IsSecureEbayAddress allows. Each change starts a zero-interval single-shot timer, so a
 * burst of changes in one pass of the event loop ends in a single save; flush and the destructor
 * write a pending save at once. The file holds one cookie per line in raw form, plus an optional
 * line naming the browser's user agent, and the constructor reads it back.
 */
#include "web/persistent_cookie_jar.h"

#include "base/save_file.h"
#include "web/web_address.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// A larger file is not read at all and the jar starts empty.
constexpr qint64 MaxCookieFileBytes = 1024 * 1024;
// The cookie file's line that names the browser the cookies came from.
constexpr char BrowserAgentLine[] = "#browser-user-agent ";
} // namespace

PersistentCookieJar::PersistentCookieJar(const QString &filePath, QObject *parent)
    : QNetworkCookieJar(parent), filePath_(filePath) {
    saveTimer_.setSingleShot(true);
    // Interval 0 fires once control returns to the event loop, after every change made in the
    // meantime.
    saveTimer_.setInterval(0);
    connect(&saveTimer_, &QTimer::timeout, this, &PersistentCookieJar::save);
    load();
}

PersistentCookieJar::~PersistentCookieJar() {
    flush();
}

void PersistentCookieJar::flush() {
    // No save pending means nothing has changed since the last write.
    if (!saveTimer_.isActive())
        return;
    saveTimer_.stop();
    save();
}

namespace {
bool IsEbayCookie(const QNetworkCookie &cookie) {
    // Cookies of other domains are refused on insert and update and dropped on load.
    return !SiteOfHost(cookie.domain()).isEmpty() || IsSharedEbayDomain(cookie.domain());
}
} // namespace

bool PersistentCookieJar::insertCookie(const QNetworkCookie &cookie) {
    if (!IsEbayCookie(cookie))
        return false;
    const bool changed = QNetworkCookieJar::insertCookie(cookie);
    if (changed)
        scheduleSave();
    return changed;
}

bool PersistentCookieJar::updateCookie(const QNetworkCookie &cookie) {
    if (!IsEbayCookie(cookie))
        return false;
    const bool changed = QNetworkCookieJar::updateCookie(cookie);
    if (changed)
        scheduleSave();
    return changed;
}

// No domain check: deleting can only shrink the jar.
bool PersistentCookieJar::deleteCookie(const QNetworkCookie &cookie) {
    const bool changed = QNetworkCookieJar::deleteCookie(cookie);
    if (changed)
        scheduleSave();
    return changed;
}

QList<QNetworkCookie> PersistentCookieJar::cookiesForUrl(const QUrl &url) const {
    // Any address IsSecureEbayAddress rejects gets no cookies at all.
    return IsSecureEbayAddress(url) ? QNetworkCookieJar::cookiesForUrl(url)
                                    : QList<QNetworkCookie>();
}

bool PersistentCookieJar::validateCookie(const QNetworkCookie &cookie, const QUrl &url) const {
    return IsSecureEbayAddress(url) && QNetworkCookieJar::validateCookie(cookie, url);
}

void PersistentCookieJar::setBrowserUserAgent(const QString &agent) {
    // One line of the file: no line breaks in it.
    const QString line = QString(agent).remove(u'\r').remove(u'\n');
    // An unchanged agent schedules no save.
    if (line == browserUserAgent_)
        return;
    browserUserAgent_ = line;
    scheduleSave();
}

void PersistentCookieJar::load() {
    QList<QNetworkCookie> loaded;
    // Cleared first, so a missing or unreadable file leaves no agent from before.
    browserUserAgent_.clear();
    QFile file(filePath_);
    // An empty path, a failed open or an oversized file all leave the jar empty.
    if (!filePath_.isEmpty() && file.open(QIODevice::ReadOnly) &&
        file.size() <= MaxCookieFileBytes) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (line.startsWith(BrowserAgentLine)) {
                browserUserAgent_ = QString::fromUtf8(line.mid(qstrlen(BrowserAgentLine)));
                continue;
            }
            for (const QNetworkCookie &cookie : QNetworkCookie::parseCookies(line)) {
                // Session cookies, expired ones and those of other domains are dropped; expiry is
                // compared in UTC.
                if (!cookie.isSessionCookie() && cookie.expirationDate() > now &&
                    IsEbayCookie(cookie))
                    loaded.append(cookie);
            }
        }
    }
    // setAllCookies does not go through insertCookie, so loading schedules no save.
    setAllCookies(loaded);
}

// Only cookies meant to outlive the session are written; the file is the
// user's alone.
void PersistentCookieJar::save() {
    if (filePath_.isEmpty())
        return;
    QByteArray data;
    if (!browserUserAgent_.isEmpty())
        data += BrowserAgentLine + browserUserAgent_.toUtf8() + '\n';
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QNetworkCookie &cookie : allCookies()) {
        if (!cookie.isSessionCookie() && cookie.expirationDate() > now)
            data += cookie.toRawForm(QNetworkCookie::Full) + '\n';
    }
    // The folder is created first, so a first save into a new profile directory can succeed.
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    const QString error = WriteFileWhole(filePath_, data, FileAccess::OwnerOnly);
    // One message for a run of failed saves, not one per cookie.
    if (!error.isEmpty() && !saveFailing_)
        emit saveFailed(QStringLiteral("eBay's cookies could not be saved. ") +
                        CannotCreateFileText(filePath_, error));
    // Stays true until a save succeeds, so a failure after a success is reported again.
    saveFailing_ = !error.isEmpty();
}

void PersistentCookieJar::scheduleSave() {
    // Restarting an active timer only moves the one save to the next pass, so several calls
    // collapse into one.
    saveTimer_.start();
}
