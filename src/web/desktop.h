#pragma once

#include "web/web_address.h"

#include <QString>
#include <QUrl>

class QWidget;

// What the windows ask of the desktop: opening a web address in the user's
// default web browser. Windows hold a Shell; tests record instead.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void openUrl(const QUrl &url) = 0;
};

// The real one: the desktop's "open" action (QDesktopServices).
class DesktopShell : public Shell {
public:
    void openUrl(const QUrl &url) override;
};

// Opens the address in the user's web browser. Anything but an http or https
// address ("file:", "javascript:", an empty text) is ignored, so a page
// cannot make the desktop open local files or programs. Failures are not
// reported.
void ShellOpen(Shell &shell, const QString &address);
void ShellOpen(Shell &shell, const QUrl &url);
// The links a table or a tree opens pass EbayLinkUrl (web/web_address.h).

// Centres the window on its owner window (on the screen when there is none).
void CentreOnWindow(QWidget *window, const QWidget *owner);
