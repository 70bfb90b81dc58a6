/*
 * Checks that the main window starts and shows its welcome page in a text view, with no web engine
 * view created and no new child process. ChildProcesses reads /proc for processes whose parent is
 * this test, and the list before the window starts must equal the list after every tab of every
 * pager has been shown once. A local welcome page must not load the picture it refers to; a
 * clicked https link goes to the recording shell, while a file link is dropped.
 * WelcomeView::LocalFile is checked for bundled, file, web and empty addresses.
 */
#include "app/main_form.h"
#include "base/shared_values.h"
#include "notices/welcome_view.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QWebEngineView>
#include <QtTest>

#include <unistd.h>

#include <memory>

namespace {

// The processes this one started (the browser engine starts some of its own).
QStringList ChildProcesses() {
    QStringList children;
    const QString self = QString::number(getpid());
    // Every entry in /proc is tried; entries that are not processes have no readable stat file and
    // are skipped.
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile stat("/proc/" + pid + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks, so read after ")".
        const QByteArray line = stat.readAll();
        // After ") " come the state and then the parent's id, so field 1 is the parent: for "42 (a
        // b) S 7 ..." the fields are "S", "7" and so on.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.value(1) == self.toLatin1())
            children.append(
                pid + " " +
                line.mid(line.indexOf('('), line.lastIndexOf(')') + 1 - line.indexOf('(')));
    }
    return children;
}

// Every live QWebEngineView among the application's widgets.
QList<QWebEngineView *> WebViews() {
    QList<QWebEngineView *> views;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *view = qobject_cast<QWebEngineView *>(widget))
            views.append(view);
    }
    return views;
}

} // namespace

// The window starts without the browser engine: the bundled welcome page is
// local HTML and shows in a text view.
class TestLightStart : public QObject {
    Q_OBJECT
private:
    // A fresh temporary folder for the run; the executable path and the test page and picture are
    // placed in it.
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;
    // Records the addresses the window asks the system to open, so none is opened for real.
    RecordingShell shell_;

    // An empty welcomeAddress keeps the address SharedValues gives; the window is shown but not
    // awaited, which callers do.
    std::unique_ptr<TMainForm> start(const QString &welcomeAddress = QString()) {
        SharedValues values = SharedValues::forExecutable(dir_.filePath("quillory"));
        if (!welcomeAddress.isEmpty())
            values.WelcomePageAddress = welcomeAddress;
        TMainForm::Options options;
        options.showSplash = false;
        options.shell = &shell_;
        auto form = std::make_unique<TMainForm>(values, dialogs_, options);
        form->show();
        return form;
    }

private slots:
    void welcomePageShowsWithoutTheBrowserEngine() {
        const QStringList before = ChildProcesses();
        auto form = start();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // The title is set once the page has loaded, so the test polls for it.
        QTRY_COMPARE(form->WelcomeBrowser->title(), QString("Welcome to Quillory"));
        QCOMPARE(form->MainOfficePager->currentWidget(), form->WelcomeBrowser);
        QVERIFY(form->WelcomeBrowser->textView()->toPlainText().contains(
            "Open the Hot Items page and pick an eBay site."));
        QVERIFY(form->WelcomeBrowser->webView() == nullptr);
        QCOMPARE(WebViews().size(), 0);
        // Every page once, as a user looking around would.
        for (QTabWidget *pager : {form->MainOfficePager, form->DataPager, form->ToolsOfficePager,
                                  form->HotItemsSearchOfficePager}) {
            for (int page = 0; page < pager->count(); ++page) {
                pager->setCurrentIndex(page);
                QCoreApplication::processEvents();
            }
        }
        QCOMPARE(WebViews().size(), 0);
        QCOMPARE(ChildProcesses(), before);
    }

    // A link opens in the user's browser; the page stays, and what it refers
    // to (a picture beside it) is not read.
    void localWelcomePageKeepsItsLinkRuleAndLoadsNothing() {
        QFile picture(dir_.filePath("picture.png"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        // An 8 by 8 picture, so one that was read would show by its size.
        QImage(8, 8, QImage::Format_RGB32).save(&picture, "PNG");
        picture.close();
        const QUrl pictureUrl = QUrl::fromLocalFile(picture.fileName());
        QFile page(dir_.filePath("welcome.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // The page refers to the picture by its file address and links to an https address.
        page.write("<html><head><title>Local welcome</title></head><body><img src=\"" +
                   pictureUrl.toEncoded() +
                   "\"><a href=\"https://maker.example/help\">Help</a></body></html>");
        page.close();
        auto form = start(QUrl::fromLocalFile(page.fileName()).toString());
        QTRY_COMPARE(form->WelcomeBrowser->title(), QString("Local welcome"));
        QTextBrowser *text = form->WelcomeBrowser->textView();
        // At most the document's own blank stands in for the picture.
        const QVariant shown = text->document()->resource(QTextDocument::ImageResource, pictureUrl);
        QVERIFY(shown.value<QImage>().size() != QSize(8, 8));
        // Clicks are emitted directly; only the https address reaches the shell, and the file link
        // opens nothing.
        emit text->anchorClicked(QUrl("https://maker.example/help"));
        emit text->anchorClicked(QUrl("file:///etc/passwd"));
        QCOMPARE(shell_.addresses(), QStringList("https://maker.example/help"));
        // The title is unchanged, so neither click moved the view to another page.
        QCOMPARE(form->WelcomeBrowser->title(), QString("Local welcome"));
        QCOMPARE(WebViews().size(), 0);
    }

    void localAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("file");
        // A qrc address maps to its resource path with the query dropped, a file address to its
        // local path, and web or empty addresses to an empty string.
        QTest::newRow("bundled") << "qrc:/welcome/welcome.html?ver=1.0.0.0&target=no"
                                 << ":/welcome/welcome.html";
        QTest::newRow("file") << "file:///opt/quillory/welcome.html"
                              << "/opt/quillory/welcome.html";
        QTest::newRow("web") << "https://maker.example/welcome"
                             << "";
        QTest::newRow("none") << ""
                              << "";
    }
    void localAddresses() {
        QFETCH(QString, address);
        QFETCH(QString, file);
        QCOMPARE(WelcomeView::LocalFile(QUrl(address)), file);
    }
};

QTEST_MAIN(TestLightStart)
#include "test_light_start.moc"
