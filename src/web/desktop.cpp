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

QUrl EbayLinkUrl(const QString &href) {
    QUrl url(href.trimmed(), QUrl::StrictMode);
    if (!IsWebAddress(url) || !url.userInfo().isEmpty())
        return QUrl();
    if (url.scheme() == QLatin1String("http")) {
        if (url.port() != -1 && url.port() != 80)
            return QUrl();
        url.setScheme(QStringLiteral("https"));
        url.setPort(-1);
    }
    if (url.port() != -1 && url.port() != 443)
        return QUrl();
    return IsSecureEbayAddress(url) ? url : QUrl();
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
