/*
 * Checks three helpers around a web view. DocumentText turns every line break into CR LF and ends
 * a non-empty text with one. ShowHtml must leave the view loaded before it returns and must accept
 * a null view. ShowBrowserFind opens a find dialog whose named child widgets the test drives
 * directly. PlainText reads the page back through the asynchronous toPlainText callback, so each
 * check sees what the page shows and not only the markup it was given.
 */
#include "web/browser_view.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Starts the page's asynchronous toPlainText and spins the event loop for up to 5000 ms until the
// callback has stored its result. On timeout it returns a marker that matches no expected text, so
// the comparison fails instead of hanging.
QString PlainText(QWebEngineView &view) {
    QString text;
    bool done = false;
    view.page()->toPlainText([&](const QString &result) {
        text = result;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 5000))
        return QStringLiteral("<no answer>");
    return text;
}

} // namespace

class TestBrowserView : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the application object, and Qt WebEngine needs
    // shared OpenGL contexts requested that early.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    // Traced rows: "a\rb" gives "a\r\nb\r\n", because a lone CR counts as one break and a final
    // break is added. "a\n\rb" counts LF and then CR as two breaks. Empty input stays empty, while
    // "\n" yields a single CR LF and not two.
    void documentText_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << "a\nb"
                            << "a\r\nb\r\n";
        QTest::newRow("CR LF kept, no extra line") << "a\r\nb\r\n"
                                                   << "a\r\nb\r\n";
        QTest::newRow("lone CR") << "a\rb"
                                 << "a\r\nb\r\n";
        QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                             << "a\r\n\r\nb\r\n";
        QTest::newRow("one empty line") << "\n"
                                        << "\r\n";
        QTest::newRow("empty") << ""
                               << "";
    }
    void documentText() {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(DocumentText(html), text);
    }

    // The spy is checked right after the call, so a load that had merely started would leave it
    // empty. The two paragraphs come back from toPlainText separated by a blank line.
    void showHtmlWaitsForTheDocument() {
        QWebEngineView view;
        view.resize(400, 300);
        view.show();
        QSignalSpy loads(&view, &QWebEngineView::loadFinished);
        ShowHtml(&view, QString::fromUtf8("<html><body><p>Caf\xc3\xa9 one</p>\n"
                                          "<p>two</p></body></html>"));
        // Loaded before ShowHtml returned, not merely started.
        QVERIFY(!loads.isEmpty());
        // The first argument of loadFinished is the ok flag; false would mean the page failed to
        // load.
        QCOMPARE(loads.last().at(0).toBool(), true);
        QCOMPARE(PlainText(view), QString::fromUtf8("Caf\xc3\xa9 one\n\ntwo"));

        ShowHtml(&view, "<html><body><strong>Welcome page is loading... </strong></body></html>");
        QCOMPARE(PlainText(view).trimmed(), QString("Welcome page is loading..."));

        // A null view must simply be ignored; a crash here would end the whole test run.
        ShowHtml(nullptr, "<p>x</p>");
        ShowBrowserFind(nullptr);
    }

    // Works the find dialog through its object names, the way a user would. It checks the engine's
    // own match count from findTextFinished and the label text the dialog shows.
    void findBarReportsMatches() {
        QWebEngineView view;
        view.resize(400, 300);
        view.show();
        ShowHtml(&view, "<html><body><p>apple Apple pear apple</p></body></html>");

        ShowBrowserFind(&view);
        auto *dialog = view.findChild<QDialog *>("BrowserFindDialog");
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        auto *textEdit = dialog->findChild<QLineEdit *>("FindTextEdit");
        auto *nextButton = dialog->findChild<QPushButton *>("FindNextBtn");
        auto *matchCase = dialog->findChild<QCheckBox *>("MatchCaseCB");
        auto *result = dialog->findChild<QLabel *>("FindResultLabel");
        QVERIFY(textEdit && nextButton && matchCase && result);

        QSignalSpy finds(view.page(), &QWebEnginePage::findTextFinished);
        // Returns -1 while no search has finished, so a QTRY on the count cannot pass before the
        // first result arrives.
        const auto lastMatchCount = [&finds] {
            return finds.isEmpty()
                       ? -1
                       : finds.last().at(0).value<QWebEngineFindTextResult>().numberOfMatches();
        };
        textEdit->setText("apple");
        nextButton->click();
        // Without Match case, both "apple" and "Apple" count, giving three matches in the
        // paragraph.
        QTRY_COMPARE(lastMatchCount(), 3);
        QTRY_COMPARE(result->text(), QString("1 of 3"));
        nextButton->click();
        QTRY_COMPARE(result->text(), QString("2 of 3"));

        // With Match case on, only the two lowercase "apple" words match.
        matchCase->setChecked(true);
        nextButton->click();
        // The new search goes on from the active match, so only the count is fixed.
        QTRY_COMPARE(lastMatchCount(), 2);
        QTRY_VERIFY(result->text().endsWith(" of 2"));

        textEdit->setText("plum");
        nextButton->click();
        // With nothing found, the label shows a fixed text instead of a position.
        QTRY_COMPARE(result->text(), QString("No matches"));

        // Escape only hides the dialog. Calling ShowBrowserFind again shows that same object, and
        // the view still has exactly one QDialog child.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        ShowBrowserFind(&view);
        QVERIFY(dialog->isVisible());
        QCOMPARE(view.findChildren<QDialog *>().size(), 1);
    }
};

QTEST_MAIN(TestBrowserView)
#include "test_browser_view.moc"
