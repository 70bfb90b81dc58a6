/*
 * Opens web addresses for the program's windows and places windows on screen. DesktopShell hands
 * each address to its launcher, by default QDesktopServices, and warns through Dialogs when that
 * fails. DemoShell sends addresses that IsBrowserWindowAddress accepts to the PageFetcher's
 * browser window, and only names any other address in a message. ShellOpen parses and filters
 * addresses before calling either shell.
 */
#include "web/desktop.h"

#include "base/dialogs.h"
#include "web/browser_window_form.h"
#include "web/page_fetcher.h"
#include "web/web_address.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// The address as a user reads it, without a password.
QString ShownAddress(const QUrl &url) {
    return url.adjusted(QUrl::RemoveUserInfo).toDisplayString();
}
} // namespace

DesktopShell::DesktopShell(Dialogs &dialogs)
    : DesktopShell(dialogs, [](const QUrl &url) { return QDesktopServices::openUrl(url); }) {}

DesktopShell::DesktopShell(Dialogs &dialogs, Launcher launcher)
    : dialogs_(dialogs), launcher_(std::move(launcher)) {}

void DesktopShell::openUrl(const QUrl &url) {
    // A false result from the launcher becomes one warning naming the address, and nothing is
    // retried.
    if (!launcher_(url))
        dialogs_.ShowWarning(CannotOpenLinkText(url));
}

DemoShell::DemoShell(PageFetcher &fetcher, Dialogs &dialogs)
    : fetcher_(fetcher), dialogs_(dialogs) {}

void DemoShell::openUrl(const QUrl &url) {
    // eBay's links are written with http here and there; the window reads https.
    const QUrl page(WithHttps(url.toString()));
    if (IsBrowserWindowAddress(page))
        fetcher_.OpenInBrowserWindow(page.toString(), BrowserWindowPurpose::Page);
    else
        dialogs_.ShowInformation(DemoLinkText(url));
}

QString CannotOpenLinkText(const QUrl &url) {
    return QStringLiteral("No web browser could be started to open %1. Copy the address into "
                          "a web browser, or set one as this computer's default browser.")
        .arg(ShownAddress(url));
}

QString DemoLinkText(const QUrl &url) {
    return QStringLiteral("The demo opens no pages outside it. Outside the demo this would open "
                          "%1 in your web browser.")
        .arg(ShownAddress(url));
}

void ShellOpen(Shell &shell, const QString &address) {
    // Trimming first means blanks copied from a page do not spoil the strict parse.
    ShellOpen(shell, QUrl(address.trimmed(), QUrl::StrictMode));
}

void ShellOpen(Shell &shell, const QUrl &url) {
    if (IsWebAddress(url))
        shell.openUrl(url);
}

void CentreOnWindow(QWidget *window, const QWidget *owner) {
    if (!window)
        return;
    QRect area;
    // If there is no owner and no primary screen, the window stays where it is.
    if (owner)
        area = owner->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    const QSize size = window->frameGeometry().size();
    // Example: owner left 100, width 800, window width 200 gives x = 100 + 400 - 100 = 400, so the
    // window's centre sits at 500.
    window->move(area.left() + area.width() / 2 - size.width() / 2,
                 area.top() + area.height() / 2 - size.height() / 2);
}
