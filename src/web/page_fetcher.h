#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AbortFlag;
class Dialogs;
class QNetworkCookieJar;

// The one download gateway: every page the program reads comes through here.
class PageFetcher : public QObject {
    Q_OBJECT
public:
    PageFetcher(AbortFlag &abortFlag, Dialogs &dialogs, QObject *parent = nullptr);
    ~PageFetcher() override;

    // Chunked download that keeps the window responsive; shows the connection
    // message and sets the abort flag on failure. Mode is always "NORMAL".
    QString FetchPage(const QString &mode, const QString &address);
    // The same download without any message.
    bool ReadUrlToText(const QString &address, QString &text);
    // Browser-like client with time-outs, falling back to FetchPage.
    QString HttpGetPage(const QString &address);
    // Opens the address in a visible browser window whose cookies this fetcher shares.
    void OpenInBrowserWindow(const QString &address);

    // The ui layer installs the window that OpenInBrowserWindow shows.
    void setBrowserWindowOpener(std::function<void(const QString &)> opener);
    // Cookies shared by FetchPage, the signed-in HttpGetPage and the browser window.
    QNetworkCookieJar *cookieJar() const;

private:
    struct Private;
    Private *d;
};
