#pragma once

#include "web/web_address.h"

#include <QString>
#include <QUrl>

#include <functional>

class Dialogs;
class PageFetcher;
class QWidget;

// What the windows ask of the desktop: opening a web address. Windows hold a
// Shell; tests record instead.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void openUrl(const QUrl &url) = 0;
};

// The real one: the user's default web browser, through the desktop's "open"
// action (QDesktopServices). When no browser can be started it says so in one
// message (CannotOpenLinkText) instead of doing nothing.
class DesktopShell : public Shell {
public:
    // Starts the browser; false when none could be started.
    using Launcher = std::function<bool(const QUrl &url)>;

    explicit DesktopShell(Dialogs &dialogs);
    DesktopShell(Dialogs &dialogs, Launcher launcher);
    void openUrl(const QUrl &url) override;

private:
    Dialogs &dialogs_;
    Launcher launcher_;
};

// The demo's: nothing leaves the machine. eBay's pages open in the program's
// own browser window, whose requests go to the fixture server like every
// other download of the demo; any other address is only named in a message
// (DemoLinkText).
class DemoShell : public Shell {
public:
    DemoShell(PageFetcher &fetcher, Dialogs &dialogs);
    void openUrl(const QUrl &url) override;

private:
    PageFetcher &fetcher_;
    Dialogs &dialogs_;
};

// The message when no web browser could be started for the address.
QString CannotOpenLinkText(const QUrl &url);
// What the demo says instead of opening an address that is not eBay's.
QString DemoLinkText(const QUrl &url);

// Opens the address through the shell. Anything but an http or https
// address ("file:", "javascript:", an empty text) is ignored, so a page
// cannot make the desktop open local files or programs.
void ShellOpen(Shell &shell, const QString &address);
void ShellOpen(Shell &shell, const QUrl &url);
// The links a table or a tree opens pass EbayLinkUrl (web/web_address.h).

// Centres the window on its owner window (on the screen when there is none).
void CentreOnWindow(QWidget *window, const QWidget *owner);
