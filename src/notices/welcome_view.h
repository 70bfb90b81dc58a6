#pragma once

#include <QUrl>
#include <QWidget>

class QStackedLayout;
class QTextBrowser;
class QWebEngineView;
class Shell;

// The main window's welcome page. The page that ships with the program is
// local HTML and shows in a text view that loads nothing else (no pictures,
// no style sheets); only a welcome page on the web starts the browser engine.
// Either way a followed link opens in the user's web browser.
class WelcomeView : public QWidget {
    Q_OBJECT
public:
    WelcomeView(Shell &shell, QWidget *parent = nullptr);

    // Shows the HTML text in the text view.
    void showHtml(const QString &html);
    // Shows the page at the address: a local page (qrc: or file:) in the text
    // view, a page on the web in the web view.
    void setUrl(const QUrl &url);
    // The title of the page shown.
    QString title() const;

    QTextBrowser *textView() const { return text_; }
    // Null until a page on the web was shown.
    QWebEngineView *webView() const { return web_; }

    // The file behind a local address (":/..." for qrc:), empty for any other.
    static QString LocalFile(const QUrl &url);

private:
    void showWebPage(const QUrl &url);

    Shell &shell_;
    QStackedLayout *stack_;
    QTextBrowser *text_;
    QWebEngineView *web_ = nullptr;
};
