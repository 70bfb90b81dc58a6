#include "notices/welcome_view.h"

#include "notices/welcome_page.h"
#include "web/desktop.h"
#include "web/sealed_text_view.h"
#include "web/web_address.h"

#include <QFile>
#include <QStackedLayout>
#include <QStringDecoder>
#include <QTextBrowser>
#include <QWebEngineView>

namespace {

// The bundled page is a few kilobytes; anything much larger is not one.
constexpr qint64 MaxLocalPageBytes = 1 << 20;

QString ReadLocalPage(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxLocalPageBytes)
        return QString();
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(
        QStringConverter::encodingForHtml(bytes).value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

} // namespace

WelcomeView::WelcomeView(Shell &shell, QWidget *parent) : QWidget(parent), shell_(shell) {
    text_ = new QTextBrowser(this);
    text_->setObjectName("WelcomeText");
    // The page is shown with its text and its own markup only: nothing it
    // refers to (pictures, style sheets, local files) is loaded.
    text_->setDocument(new SealedTextDocument(text_));
    text_->setOpenLinks(false);
    text_->setFrameShape(QFrame::NoFrame);
    connect(text_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &url) { ShellOpen(shell_, url); });
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(text_);
}

QString WelcomeView::LocalFile(const QUrl &url) {
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    if (url.isLocalFile())
        return url.toLocalFile();
    return QString();
}

void WelcomeView::showHtml(const QString &html) {
    text_->setHtml(html);
    stack_->setCurrentWidget(text_);
}

void WelcomeView::setUrl(const QUrl &url) {
    const QString file = LocalFile(url);
    if (!file.isEmpty())
        showHtml(ReadLocalPage(file));
    else if (IsWebAddress(url))
        showWebPage(url);
    else
        showHtml(QString());
}

// The text shown so far stays until the web page has loaded.
void WelcomeView::showWebPage(const QUrl &url) {
    if (web_ == nullptr) {
        web_ = new QWebEngineView(this);
        web_->setObjectName("WelcomeWeb");
        web_->setPage(new WelcomePage(shell_, web_));
        stack_->addWidget(web_);
        connect(web_, &QWebEngineView::loadFinished, this,
                [this] { stack_->setCurrentWidget(web_); });
    }
    web_->setUrl(url);
}

QString WelcomeView::title() const {
    if (stack_->currentWidget() == web_)
        return web_->title();
    return text_->documentTitle();
}
