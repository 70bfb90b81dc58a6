#include "web/browser_view.h"

#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A page that has not loaded by then is left to finish on its own.
constexpr int LoadWaitMilliseconds = 5000;

const char FindDialogName[] = "BrowserFindDialog";

class BrowserFindDialog : public QDialog {
public:
    explicit BrowserFindDialog(QWebEngineView *browser) : QDialog(browser), browser_(browser) {
        setObjectName(FindDialogName);
        setWindowTitle(tr("Find"));
        textEdit_ = new QLineEdit(this);
        textEdit_->setObjectName("FindTextEdit");
        auto *nextButton = new QPushButton(tr("Next"), this);
        nextButton->setObjectName("FindNextBtn");
        nextButton->setDefault(true);
        auto *previousButton = new QPushButton(tr("Previous"), this);
        previousButton->setObjectName("FindPreviousBtn");
        previousButton->setAutoDefault(false);
        matchCase_ = new QCheckBox(tr("Match case"), this);
        matchCase_->setObjectName("MatchCaseCB");
        resultLabel_ = new QLabel(this);
        resultLabel_->setObjectName("FindResultLabel");
        resultLabel_->setTextFormat(Qt::PlainText);

        auto *layout = new QHBoxLayout(this);
        layout->addWidget(textEdit_, 1);
        layout->addWidget(previousButton);
        layout->addWidget(nextButton);
        layout->addWidget(matchCase_);
        layout->addWidget(resultLabel_);

        connect(nextButton, &QPushButton::clicked, this, [this] { find(false); });
        connect(previousButton, &QPushButton::clicked, this, [this] { find(true); });
        // The engine keeps searching the same text with its old case rule,
        // so a change of rule ends the running search first.
        connect(matchCase_, &QCheckBox::toggled, this, [this] { stopFinding(); });
        connect(this, &QDialog::finished, this, [this] { stopFinding(); });
    }

    void showAndFocus() {
        show();
        raise();
        activateWindow();
        textEdit_->setFocus();
        textEdit_->selectAll();
    }

private:
    // Ends the search and clears the highlighted matches.
    void stopFinding() {
        if (browser_)
            browser_->findText(QString());
        resultLabel_->clear();
    }

    void find(bool backward) {
        if (!browser_ || textEdit_->text().isEmpty())
            return;
        QWebEnginePage::FindFlags flags;
        if (backward)
            flags |= QWebEnginePage::FindBackward;
        if (matchCase_->isChecked())
            flags |= QWebEnginePage::FindCaseSensitively;
        QPointer<QLabel> label = resultLabel_;
        browser_->findText(
            textEdit_->text(), flags, [label](const QWebEngineFindTextResult &result) {
                if (!label)
                    return;
                if (result.numberOfMatches() == 0)
                    label->setText(tr("No matches"));
                else
                    label->setText(
                        tr("%1 of %2").arg(result.activeMatch()).arg(result.numberOfMatches()));
            });
    }

    QPointer<QWebEngineView> browser_;
    QLineEdit *textEdit_;
    QCheckBox *matchCase_;
    QLabel *resultLabel_;
};

} // namespace

QString DocumentText(const QString &html) {
    QString text;
    text.reserve(html.size() + html.size() / 32);
    int lineStart = 0;
    for (int i = 0; i < html.size(); ++i) {
        const QChar c = html[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        text += QStringView(html).mid(lineStart, i - lineStart);
        text += QLatin1String("\r\n");
        if (c == QLatin1Char('\r') && i + 1 < html.size() && html[i + 1] == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < html.size()) {
        text += QStringView(html).mid(lineStart);
        text += QLatin1String("\r\n");
    }
    return text;
}

void ShowHtml(QWebEngineView *browser, const QString &html) {
    if (!browser)
        return;
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(browser, &QWebEngineView::loadFinished, &loop, [&](bool ok) {
        // A load that this one cut short also reports, unsuccessfully.
        if (ok) {
            loaded = true;
            loop.quit();
        }
    });
    QObject::connect(browser, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(LoadWaitMilliseconds, &loop, &QEventLoop::quit);
    browser->setContent(DocumentText(html).toUtf8(), QStringLiteral("text/html;charset=UTF-8"));
    if (!loaded)
        loop.exec();
}

void ShowBrowserFind(QWebEngineView *browser) {
    if (!browser)
        return;
    auto *dialog = static_cast<BrowserFindDialog *>(
        browser->findChild<QDialog *>(FindDialogName, Qt::FindDirectChildrenOnly));
    if (!dialog)
        dialog = new BrowserFindDialog(browser);
    dialog->showAndFocus();
}
