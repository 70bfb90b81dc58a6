#include "notices/welcome_page.h"

#include "web/desktop.h"

namespace {

// Stands in for the new window a link asks for: hands the link's address to
// the user's browser instead of loading it, then goes away.
class LinkHandOffPage : public QWebEnginePage {
public:
    LinkHandOffPage(Shell &shell, QObject *parent) : QWebEnginePage(parent), shell_(shell) {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override {
        ShellOpen(shell_, url);
        deleteLater();
        return false;
    }

private:
    Shell &shell_;
};

} // namespace

WelcomePage::WelcomePage(Shell &shell, QObject *parent) : QWebEnginePage(parent), shell_(shell) {}

bool WelcomePage::WelcomeBrowserBeforeNavigate2(const QUrl &url, NavigationType type,
                                                bool isMainFrame) {
    Q_UNUSED(isMainFrame)
    if (type != NavigationTypeLinkClicked)
        return true;
    ShellOpen(shell_, url);
    return false;
}

bool WelcomePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) {
    return WelcomeBrowserBeforeNavigate2(url, type, isMainFrame);
}

QWebEnginePage *WelcomePage::createWindow(WebWindowType type) {
    Q_UNUSED(type)
    return new LinkHandOffPage(shell_, this);
}
