#pragma once

#include <QWebEnginePage>

class Shell;

// The welcome browser's page: a link the user follows opens in the user's web
// browser and the page stays where it is; the program's own loads (the
// welcome page, the loading text) stay inside.
class WelcomePage : public QWebEnginePage {
    Q_OBJECT
public:
    WelcomePage(Shell &shell, QObject *parent = nullptr);

    // False (the page does not navigate) for a followed link.
    bool WelcomeBrowserBeforeNavigate2(const QUrl &url, NavigationType type, bool isMainFrame);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    // A link that asks for a new window opens in the user's browser as well.
    QWebEnginePage *createWindow(WebWindowType type) override;

private:
    Shell &shell_;
};
