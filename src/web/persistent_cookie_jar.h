#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>
#include <QTimer>

// The cookies FetchPage, HttpGetPage and the browser window share. Cookies
// that outlive the session are kept in a file only the user can read; with an
// empty file path they live in memory only. It holds eBay's cookies alone:
// cookies of other domains are refused, and cookies go out only with https
// requests to eBay's hosts.
class PersistentCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    explicit PersistentCookieJar(const QString &filePath, QObject *parent = nullptr);
    ~PersistentCookieJar() override;

    QString filePath() const { return filePath_; }
    QList<QNetworkCookie> cookies() const { return allCookies(); }
    // The user agent of the browser window whose cookies the jar holds (a
    // check eBay's browser check ties its clearance to); empty until a
    // browser window has handed cookies over. Kept in the file with them.
    QString browserUserAgent() const { return browserUserAgent_; }
    void setBrowserUserAgent(const QString &agent);
    // Writes pending changes now.
    void flush();

    // setCookiesFromUrl stores through these three, so every change is saved.
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool updateCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;

signals:
    // The file could not be written (the old one is kept); sent once until a
    // save succeeds again.
    void saveFailed(const QString &message);

protected:
    bool validateCookie(const QNetworkCookie &cookie, const QUrl &url) const override;

private:
    void load();
    void save();
    void scheduleSave();

    QString filePath_;
    QString browserUserAgent_;
    QTimer saveTimer_;
    bool saveFailing_ = false;
};
