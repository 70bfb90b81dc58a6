/*
 * Drives the version window, the about window and the main form's toolbar against fixture pages,
 * with a RecordingShell recording every address that would be opened in a browser. init builds a
 * fresh PageFetcher over the fixture server for each test, and makeCheck and startMainForm wrap it
 * in a VersionCheck or a main form with the given maker addresses. Modal windows are handled by
 * WhenModalOpens, which must be queued before the code that blocks in exec, so it can check the
 * window and close it. Emptying an address is how the tests hide buttons or turn the start-up
 * version check off.
 */
#include "app/main_form.h"
#include "base/abort_flag.h"
#include "notices/about_form.h"
#include "notices/click_label.h"
#include "notices/notices.h"
#include "notices/version_form.h"
#include "support/fixture_server.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "web/page_fetcher.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace {

// The installed version given to each check and about form, and so the value seen in their labels
// and in the download address's ver parameter.
const QString Installed = QStringLiteral("2.1.2.0");

// Every address is filled in; the tests clear single fields to hide buttons or to turn the version
// check off.
MakerAddresses FixtureAddresses() {
    MakerAddresses a;
    a.VersionPageAddress = "http://maker.example/version.txt";
    a.VersionMessageAddress = "http://maker.example/message.html";
    a.DownloadPageAddress = "http://maker.example/download";
    a.HelpPageAddress = "https://maker.example/help";
    a.AffiliatesPageAddress = "http://maker.example/affiliates";
    a.ResourcesPageAddress = "http://maker.example/resources";
    a.SpecialOfferAddress = "http://maker.example/offer";
    a.MakerHomeAddress = "https://maker.example/";
    return a;
}

// Closes the next modal window that opens, after running the check on it.
void WhenModalOpens(std::function<void(QWidget *)> check) {
    // Queues itself again on each pass of the event loop until a modal widget is active, so it
    // keeps polling for as long as no modal window opens.
    QTimer::singleShot(0, [check] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            check(modal);
            modal->close();
            return;
        }
        WhenModalOpens(check);
    });
}

QPushButton *ToolbarButton(TMainForm &form, const char *name) {
    // Returns null when the toolbar holds no button of that name.
    return form.findChild<QToolBar *>("MainMenu")->findChild<QPushButton *>(name);
}

// A widget in a toolbar is shown or hidden through its action, so the action's visibility is
// checked, not the widget's. A button not found among the bar's actions counts as not shown.
bool ToolbarButtonShown(TMainForm &form, const char *name) {
    auto *button = ToolbarButton(form, name);
    auto *bar = form.findChild<QToolBar *>("MainMenu");
    for (QAction *action : bar->actions()) {
        if (bar->widgetForAction(action) == button)
            return action->isVisible();
    }
    return false;
}

} // namespace

class TestNoticesWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void versionFormShowsTheMessage_data();
    void versionFormShowsTheMessage();
    void versionsLabelOpensTheDownloadPageAndAsksToClose();
    void aboutButtonsOpenTheMakersPages();
    void aboutWithoutAddressesHidesTheirButtons();
    void toolbarButtonsOpenTheirPages_data();
    void toolbarButtonsOpenTheirPages();
    void toolbarWithoutAddressesShowsExitAndAbout();
    void newerVersionOpensTheWindowOnceAtStart();
    void linksFromTheMessageAreWebAddressesOnly();

private:
    std::unique_ptr<TMainForm> startMainForm(const MakerAddresses &addresses);
    std::unique_ptr<VersionCheck> makeCheck(const MakerAddresses &addresses);

    QTemporaryDir dir_;
    FixtureServer server_;
    AbortFlag abortFlag_;
    ScriptedDialogs dialogs_;
    RecordingShell shell_;
    std::unique_ptr<PageFetcher> fetcher_;
};

void TestNoticesWindows::initTestCase() {
    QVERIFY(server_.start());
}

void TestNoticesWindows::init() {
    server_.clearRoutes();
    server_.clearRequests();
    server_.useAsProxy();
    dialogs_.messages.clear();
    shell_.opened.clear();
    // Rebuilt for each test after useAsProxy, with the system proxy policy, so that requests go to
    // the fixture server, and with a cookie file in the temporary folder.
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_, dir_.filePath("cookies.txt"),
                                             ProxyPolicy::System);
}

void TestNoticesWindows::cleanup() {
    // The fetcher is released before the proxy environment is cleared.
    fetcher_.reset();
    FixtureServer::clearProxyEnvironment();
}

std::unique_ptr<VersionCheck> TestNoticesWindows::makeCheck(const MakerAddresses &addresses) {
    return std::make_unique<VersionCheck>(*fetcher_, abortFlag_, addresses, Installed);
}

std::unique_ptr<TMainForm> TestNoticesWindows::startMainForm(const MakerAddresses &addresses) {
    // No splash screen, and the recording shell takes every address the form opens.
    TMainForm::Options options;
    options.showSplash = false;
    options.makerAddresses = addresses;
    options.shell = &shell_;
    options.cookieFile = dir_.filePath("cookies.txt");
    return std::make_unique<TMainForm>(SharedValues::forExecutable(dir_.filePath("quillory")),
                                       dialogs_, options);
}

void TestNoticesWindows::versionFormShowsTheMessage_data() {
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("messageShown");
    // The window grows to 520 with a message and stays at 335 without one; a message of blanks
    // only counts as none.
    QTest::newRow("message") << QByteArray(" <b>Faster</b> searches\r\n") << 520 << true;
    QTest::newRow("blanks only") << QByteArray(" \r\n ") << 335 << false;
    QTest::newRow("empty") << QByteArray() << 335 << false;
}

void TestNoticesWindows::versionFormShowsTheMessage() {
    QFETCH(QByteArray, message);
    QFETCH(int, height);
    QFETCH(bool, messageShown);
    // Prefix routes ending in "?" match the addresses after the check adds its cache-defeating
    // suffix.
    server_.addRoute(FixtureRoute::prefix("http://maker.example/version.txt?", "2.1.3.0"));
    server_.addRoute(FixtureRoute::prefix("http://maker.example/message.html?", message));
    auto check = makeCheck(FixtureAddresses());
    TVersionForm form(*check, shell_, nullptr);
    // Before any check has run, the window has its design size of 434 by 504.
    QCOMPARE(form.width(), 434);
    QCOMPARE(form.height(), 504);
    QCOMPARE(form.windowTitle(), QString("A new software version is available ..."));
    // The announce callback blocks in form.exec(), so the modal watcher has to be queued first: it
    // checks the window while it is open and then closes it, and only then does CheckVersion
    // return.
    check->setAnnounce([&] {
        WhenModalOpens([&](QWidget *) {
            QCOMPARE(form.height(), height);
            QCOMPARE(form.MessageLabel->isVisible(), messageShown);
            QCOMPARE(form.MessagePanel->isVisible(), messageShown);
            if (messageShown)
                QCOMPARE(form.MessageLabel->toPlainText(), QString("Faster searches"));
            QCOMPARE(form.InstalledLabel->text(), QString("Installed Version: 2.1.2.0"));
            QCOMPARE(form.AvailableLabel->text(), QString("Available Version: 2.1.3.0"));
            QVERIFY(form.CloseBtn->isVisible());
        });
        form.exec();
    });
    QCOMPARE(check->CheckVersion("AUTO"), VersionCheckOutcome::NewerShown);
    // Once closed, the window is hidden and no message box was shown during the check.
    QVERIFY(!form.isVisible());
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestNoticesWindows::versionsLabelOpensTheDownloadPageAndAsksToClose() {
    // The check is never run here, so no routes are needed.
    auto check = makeCheck(FixtureAddresses());
    TVersionForm form(*check, shell_, nullptr);
    QCOMPARE(form.VersionsLabel->text(),
             QString("Click Here to Close Software and go to the  Download Page"));
    QVERIFY(form.VersionsLabel->font().bold() && form.VersionsLabel->font().underline());
    QSignalSpy closing(&form, &TVersionForm::closeSoftwareRequested);
    form.show();
    QTest::mouseClick(form.VersionsLabel, Qt::LeftButton);
    // The download address carries the installed version as its ver parameter.
    QCOMPARE(shell_.addresses(), QStringList("http://maker.example/download?ver=2.1.2.0"));
    QCOMPARE(closing.size(), 1);
    // The click also hides the window, after the close request is emitted.
    QVERIFY(!form.isVisible());

    // The keyboard reaches it too.
    form.show();
    form.VersionsLabel->setFocus();
    // Space on the focused label does the same as a click and emits a second close request.
    QTest::keyClick(form.VersionsLabel, Qt::Key_Space);
    QCOMPARE(closing.size(), 2);
}

void TestNoticesWindows::aboutButtonsOpenTheMakersPages() {
    QWidget owner;
    // Owner of the about window, placed large and at a fixed position.
    owner.setGeometry(100, 100, 1000, 800);
    TNewAboutForm about(FixtureAddresses(), Installed, shell_, &owner);
    QCOMPARE(about.width(), 421);
    QVERIFY(about.windowFlags() & Qt::FramelessWindowHint);
    about.show();
    // No blank area: the buttons follow the credits, and everything fits.
    const int creditsEnd =
        about.IconCreditLabel->mapTo(&about, QPoint(0, 0)).y() + about.IconCreditLabel->height();
    const int buttonsTop = about.CloseBtn->mapTo(&about, QPoint(0, 0)).y();
    // The gap between the credits and the buttons is printed on failure.
    QVERIFY2(buttonsTop - creditsEnd < 40, qPrintable(QString::number(buttonsTop - creditsEnd)));
    QVERIFY(about.rect().contains(
        QRect(about.CloseBtn->mapTo(&about, QPoint(0, 0)), about.CloseBtn->size())));
    for (QLabel *label : {about.CreditLabel, about.IconCreditLabel})
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QCOMPARE(about.VersionLabel->text(), QString("Version: 2.1.2.0"));
    QCOMPARE(about.TitleLabel->text(), QString("Software Title: Quillory"));
    // The button is captioned "Tarnwell" and, like the image, opens the maker's home page, so the
    // recorded list holds that page twice before help.
    QCOMPARE(about.ResourcesBtn->text(), QString("Tarnwell"));
    QTest::mouseClick(about.Image1, Qt::LeftButton);
    about.ResourcesBtn->click();
    about.HelpBtn->click();
    QCOMPARE(shell_.addresses(), QStringList({"https://maker.example/", "https://maker.example/",
                                              "https://maker.example/help"}));
    about.CloseBtn->click();
    QVERIFY(!about.isVisible());
}

void TestNoticesWindows::aboutWithoutAddressesHidesTheirButtons() {
    // Empty addresses: the buttons for the pages are hidden, and only Close stays.
    TNewAboutForm about(MakerAddresses(), Installed, shell_, nullptr);
    about.show();
    QVERIFY(!about.ResourcesBtn->isVisible());
    QVERIFY(!about.HelpBtn->isVisible());
    QVERIFY(about.CloseBtn->isVisible());
    QTest::mouseClick(about.Image1, Qt::LeftButton);
    // Without addresses the credits carry no link, and clicking the image opens nothing.
    QVERIFY(!about.CreditLabel->text().contains("href"));
    QVERIFY(shell_.opened.isEmpty());
}

void TestNoticesWindows::toolbarButtonsOpenTheirPages_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("address");
    QTest::newRow("Help") << "HelpBtn"
                          << "Help"
                          << "https://maker.example/help";
    // The main form is built without the Installed constant, so the Updates address carries
    // BuildVersion().
    QTest::newRow("Updates") << "UpdatesBtn"
                             << "Updates"
                             << "http://maker.example/download?ver=" + BuildVersion();
    QTest::newRow("Affiliates") << "AffiliatesBtn"
                                << "Affiliates"
                                << "http://maker.example/affiliates";
    QTest::newRow("Resources") << "ResourcesBtn"
                               << "Resources"
                               << "http://maker.example/resources";
    QTest::newRow("Special Offer") << "MysteryBtn"
                                   << "Special Offer!"
                                   << "http://maker.example/offer";
    QTest::newRow("Tarnwell") << "TarnwellBtn"
                              << "Tarnwell"
                              << "https://maker.example/";
}

void TestNoticesWindows::toolbarButtonsOpenTheirPages() {
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, address);
    MakerAddresses addresses = FixtureAddresses();
    // With no version page the started form makes no check, so the shell records only the click.
    addresses.VersionPageAddress.clear();
    auto form = startMainForm(addresses);
    // toLatin1 gives a byte array that converts to the const char * name the helper takes.
    auto *widget = ToolbarButton(*form, button.toLatin1());
    QVERIFY(widget);
    QCOMPARE(widget->text(), caption);
    QVERIFY(widget->isEnabled());
    QVERIFY(ToolbarButtonShown(*form, button.toLatin1()));
    widget->click();
    QCOMPARE(shell_.addresses(), QStringList(address));
}

void TestNoticesWindows::toolbarWithoutAddressesShowsExitAndAbout() {
    auto form = startMainForm(MakerAddresses());
    form->show();
    for (const char *name :
         {"HelpBtn", "UpdatesBtn", "AffiliatesBtn", "ResourcesBtn", "MysteryBtn", "TarnwellBtn"})
        QVERIFY2(!ToolbarButtonShown(*form, name), name);
    QVERIFY(ToolbarButtonShown(*form, "ExitBtn"));
    QVERIFY(ToolbarButtonShown(*form, "AboutBtn"));

    bool aboutShown = false;
    // The watcher runs when the about window blocks in exec, records whether the modal is the
    // notices' about form, and closes it.
    WhenModalOpens([&](QWidget *modal) {
        aboutShown = modal == form->notices->aboutForm();
        QCOMPARE(form->notices->aboutForm()->VersionLabel->text(), "Version: " + BuildVersion());
    });
    ToolbarButton(*form, "AboutBtn")->click();
    QVERIFY(aboutShown);
    QVERIFY(shell_.opened.isEmpty());
    // The default build makes no check: nothing is requested.
    QTest::qWait(200);
    QVERIFY(server_.requests().isEmpty());
}

void TestNoticesWindows::newerVersionOpensTheWindowOnceAtStart() {
    MakerAddresses addresses = FixtureAddresses();
    addresses.VersionPageAddress = "http://maker.example/newer.txt";
    server_.addRoute(FixtureRoute::prefix("http://maker.example/newer.txt?", "9.0.0.0"));
    // The message page answers empty, so the window opens without a message.
    server_.addRoute(FixtureRoute::prefix("http://maker.example/message.html?", ""));
    auto form = startMainForm(addresses);
    int shown = 0;
    WhenModalOpens([&](QWidget *modal) {
        // Adds 1 only when the modal that opened is the version window.
        shown += modal == form->notices->versionForm();
        QCOMPARE(form->notices->versionForm()->AvailableLabel->text(),
                 QString("Available Version: 9.0.0.0"));
    });
    form->show();
    // Showing the form starts the check; the wait allows up to 30 seconds for one check to
    // complete.
    QTRY_COMPARE_WITH_TIMEOUT(form->notices->versionCheck().VersionCheckCount(), 1, 30000);
    QCOMPARE(shown, 1);
    // Later activations make no further check.
    form->notices->FormActivate();
    form->notices->FormActivate();
    int versionRequests = 0;
    // Counted by prefix, because each request carries the cache-defeating suffix.
    for (const FixtureRequest &request : server_.requests())
        versionRequests += request.address.startsWith("http://maker.example/newer.txt");
    QCOMPARE(versionRequests, 1);
    QVERIFY(dialogs_.messages.isEmpty());
}

void TestNoticesWindows::linksFromTheMessageAreWebAddressesOnly() {
    auto check = makeCheck(FixtureAddresses());
    TVersionForm form(*check, shell_, nullptr);
    form.VersionMessage("<a href=\"http://maker.example/news\">news</a>", "show");
    for (const QString &link : {QString("http://maker.example/news"), QString("file:///etc/passwd"),
                                QString("javascript:alert(1)"), QString("mailto:a@b.example")})
        emit form.MessageLabel->anchorClicked(QUrl(link));
    // Only the http link reaches the shell; the file, javascript and mailto links are dropped.
    QCOMPARE(shell_.addresses(), QStringList("http://maker.example/news"));
}

int main(int argc, char *argv[]) {
    // Qt takes this attribute only when it is set before the QApplication is made, which is why
    // the test has its own main.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestNoticesWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_notices_windows.moc"
