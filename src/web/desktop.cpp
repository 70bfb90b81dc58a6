#include "web/desktop.h"

#include "web/web_address.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void DesktopShell::openUrl(const QUrl &url) {
    QDesktopServices::openUrl(url);
}

void ShellOpen(Shell &shell, const QString &address) {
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
    if (owner)
        area = owner->frameGeometry();
    else if (QScreen *screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    else
        return;
    const QSize size = window->frameGeometry().size();
    window->move(area.left() + area.width() / 2 - size.width() / 2,
                 area.top() + area.height() / 2 - size.height() / 2);
}
