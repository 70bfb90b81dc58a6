/*
 * Tests the browser window that PageFetcher opens once InstallBrowserWindowOpener has been called.
 * A local FixtureServer, set up as the proxy before any browser starts, answers the addresses the
 * tests register and logs each request, so a test can see what the window fetched and which
 * cookies it sent. init gives every test a fresh PageFetcher whose cookie file sits in one
 * temporary directory, and cleanup deletes all open windows before that fetcher. The tests cover
 * cookie handover into the fetcher's jar, Escape, staying on eBay's https pages, and which
 * CheckedRun Continue reports to the opener's callback.
 */
#include "base/abort_flag.h"
#include "support/fixture_server.h"
#include "support/scripted_dialogs.h"
#include "web/browser_window_form.h"
#include "web/page_fetcher.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkCookie>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtTest>

namespace {

// Upper bound for waits on WebEngine page loads and cookie events, well above the 5 second default
// of the QTRY macros.
constexpr int WebEngineTimeoutMs = 30000;

const QString SignIn = QStringLiteral("https://signin.ebay.com/signin");
const QString SignOut = QStringLiteral("https://signin.ebay.com/signout");
// A host outside eBay. It serves both as a third-party frame that sets a cookie and as an address
// the window must refuse to open.
const QString Tracker = QStringLiteral("https://evil.example/track");
const QString Framed = QStringLiteral("https://www.ebay.com/framed");
// The window's messages are compared word for word against these texts.
const QString SignInHereText =
    QStringLiteral("Sign in to your eBay account here, then press Continue to search again");
const QString FinishCheckForAnalysisText = QStringLiteral(
    "Finish the check (or sign in) here, then press Continue to run the category analysis again");

// Builds a route that answers the address with a page titled by that address and one Set-Cookie
// header. The title shows the page arrived, and the jar shows whether its cookie was taken.
FixtureRoute CookiePage(const QString &address, const QByteArray &setCookie) {
    FixtureRoute route = FixtureRoute::exact(address, "<html><head><title>" + address.toUtf8() +
                                                          "</title></head><body>ok</body></html>");
    route.headers = {{"Set-Cookie", setCookie}};
    return route;
}

// Returns the Cookie header of the first logged request to the address, or an empty array if none
// was made. Unlike Requested, it compares the address as given, without normalizing it.
QByteArray CookieSentTo(const FixtureServer &server, const QString &address) {
    for (const FixtureRequest &request : server.requests()) {
        if (request.address == address)
            return request.header("Cookie");
    }
    return QByteArray();
}

// A page titled with its own address.
FixtureRoute TitledPage(const QString &address, const QByteArray &body = "ok") {
    return FixtureRoute::exact(address, "<html><head><title>" + address.toUtf8() +
                                            "</title></head><body>" + body + "</body></html>");
}

// Normalizes the wanted address the way the server records requests, so a target matches however
// it was written.
bool Requested(const FixtureServer &server, const QString &address) {
    const QString wanted = FixtureServer::normalizedAddress(address);
    for (const FixtureRequest &request : server.requests()) {
        if (request.address == wanted)
            return true;
    }
    return false;
}

// Asks cookiesForUrl which cookies apply to the address, so the check reflects what would be sent
// there rather than merely what is stored.
bool JarHolds(QNetworkCookieJar *jar, const QString &address, const QByteArray &name) {
    const QList<QNetworkCookie> cookies = jar->cookiesForUrl(QUrl(address));
    return std::any_of(cookies.begin(), cookies.end(),
                       [&](const QNetworkCookie &cookie) { return cookie.name() == name; });
}

// Collects every top-level BrowserWindowForm. Tests use it to fetch the window the opener created
// and to prove that none was created.
QList<BrowserWindowForm *> OpenBrowserWindows() {
    QList<BrowserWindowForm *> windows;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<BrowserWindowForm *>(widget))
            windows.append(window);
    }
    return windows;
}

} // namespace

class TestBrowserWindowForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void withoutOpenerNothingOpens();
    void signInCookiesFlowIntoTheSharedJar();
    void escapeClosesTheWindow_data();
    void escapeClosesTheWindow();
    void windowStaysOnEbay_data();
    void windowStaysOnEbay();
    void openedOffEbayShowsNothingToContinue();
    void continueRunsWhatMetThePage_data();
    void continueRunsWhatMetThePage();

private:
    // One server serves the whole run; init clears its routes and request log before each test.
    FixtureServer server_;
    QTemporaryDir dataDir_;
    AbortFlag abortFlag_;
    ScriptedDialogs dialogs_;
    // Recreated in init, so every test starts with a new fetcher and must install its own opener.
    std::unique_ptr<PageFetcher> fetcher_;
};

void TestBrowserWindowForm::initTestCase() {
    QVERIFY(server_.start());
    // The browser reads the proxy once, when it starts.
    server_.useAsProxy();
    // Makes Qt take its proxy from the system configuration. Together with useAsProxy, this sends
    // the browser's requests, eBay's included, to the fixture server.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

// Clearing the log means Requested and CookieSentTo only see the current test's traffic.
void TestBrowserWindowForm::init() {
    server_.clearRoutes();
    server_.clearRequests();
    fetcher_ = std::make_unique<PageFetcher>(abortFlag_, dialogs_,
                                             dataDir_.filePath(QStringLiteral("cookies.txt")),
                                             ProxyPolicy::System);
}

// Open windows are deleted first, and only then the fetcher that opened them.
void TestBrowserWindowForm::cleanup() {
    qDeleteAll(OpenBrowserWindows());
    fetcher_.reset();
}

// No opener has been installed, so the call must return without showing any window.
void TestBrowserWindowForm::withoutOpenerNothingOpens() {
    fetcher_->OpenInBrowserWindow(QStringLiteral("http://127.0.0.1:1/"));
    QVERIFY(OpenBrowserWindows().isEmpty());
}

// What the browser window hands over: eBay's cookies with their flags, never
// the cookies of another site it visited; a signed-out cookie goes away.
void TestBrowserWindowForm::signInCookiesFlowIntoTheSharedJar() {
    // Both sid cookies share the same domain and path, so the Max-Age=0 from the sign-out page
    // replaces and expires the one the sign-in page set.
    const QByteArray flags = "; Domain=.ebay.com; Path=/; Secure; HttpOnly";
    server_.addRoute(CookiePage(SignIn, "sid=signed-in; Max-Age=3600" + flags));
    server_.addRoute(CookiePage(SignOut, "sid=; Max-Age=0" + flags));
    // A third party's cookie, as a frame inside a page sets it.
    server_.addRoute(CookiePage(Tracker, "tracker=1; Max-Age=3600; Path=/; SameSite=None; Secure"));
    server_.addRoute(FixtureRoute::exact("https://www.ebay.com/later", "<html></html>"));
    QNetworkCookieJar *jar = fetcher_->cookieJar();
    // This cookie is in the jar before the window opens. The window must send it with its first
    // request, and signing out of sid must leave it in place.
    QNetworkCookie earlier("earlier", "1");
    earlier.setDomain(QStringLiteral(".ebay.com"));
    earlier.setPath(QStringLiteral("/"));
    earlier.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(1));
    QVERIFY(jar->insertCookie(earlier));

    InstallBrowserWindowOpener(*fetcher_);
    fetcher_->OpenInBrowserWindow(SignIn);
    // The opener shows one non-modal window and returns at once; the cookie handover happens while
    // the test waits.
    QCOMPARE(OpenBrowserWindows().size(), 1);
    BrowserWindowForm *window = OpenBrowserWindows().first();
    QVERIFY(window->isVisible());
    QVERIFY(!window->isModal());

    const QString home = QStringLiteral("https://www.ebay.com/");
    QTRY_VERIFY_WITH_TIMEOUT(JarHolds(jar, home, "sid"), WebEngineTimeoutMs);
    // Only earlier was in the jar when sign-in was requested, so that request carried exactly this
    // one cookie.
    QCOMPARE(CookieSentTo(server_, SignIn), QByteArray("earlier=1"));
    // The handed-over sid must keep the domain, path, Secure and HttpOnly flags from its
    // Set-Cookie header.
    const QList<QNetworkCookie> held = jar->cookiesForUrl(QUrl(home));
    const auto sid = std::find_if(held.begin(), held.end(),
                                  [](const QNetworkCookie &c) { return c.name() == "sid"; });
    QVERIFY(sid != held.end());
    QCOMPARE(sid->domain(), QStringLiteral(".ebay.com"));
    QCOMPARE(sid->path(), QStringLiteral("/"));
    QVERIFY(sid->isSecure());
    QVERIFY(sid->isHttpOnly());

    // A plain fetch after sign-in must carry sid, which shows the window fills the same jar the
    // fetcher sends from. An empty dialogs_ log shows the fetch raised no message.
    fetcher_->FetchPage(QStringLiteral("https://www.ebay.com/later"));
    QVERIFY(dialogs_.messages.isEmpty());
    QVERIFY(CookieSentTo(server_, "https://www.ebay.com/later").contains("sid=signed-in"));

    // A frame of another site may set its cookie; it stays in the window.
    bool trackerCookie = false;
    // Listens on the window's own WebEngine cookie store, so the test knows the tracker cookie
    // really arrived there before it checks that the jar lacks it.
    connect(window->WebBrowser()->page()->profile()->cookieStore(),
            &QWebEngineCookieStore::cookieAdded, this,
            [&trackerCookie](const QNetworkCookie &cookie) {
                trackerCookie = trackerCookie || cookie.name() == "tracker";
            });
    // The framed page loads Tracker in an iframe. Its cookie carries SameSite=None and Secure,
    // which a browser requires before it stores a cookie set from a third-party frame.
    server_.addRoute(TitledPage(Framed, "<iframe src=\"" + Tracker.toUtf8() + "\"></iframe>"));
    window->navigate(Framed);
    QTRY_VERIFY_WITH_TIMEOUT(trackerCookie, WebEngineTimeoutMs);
    QVERIFY(!JarHolds(jar, Tracker, "tracker"));
    // The sign-out page expires sid; the jar must drop sid and still keep earlier.
    window->navigate(SignOut);
    QTRY_VERIFY_WITH_TIMEOUT(!JarHolds(jar, home, "sid"), WebEngineTimeoutMs);
    QVERIFY(JarHolds(jar, home, "earlier"));
    // Treats the jar as a PersistentCookieJar so it can list every stored cookie, not just those
    // matching one address, and check each domain.
    const QList<QNetworkCookie> all = static_cast<PersistentCookieJar *>(jar)->cookies();
    for (const QNetworkCookie &cookie : all)
        QVERIFY2(cookie.domain().endsWith(QStringLiteral("ebay.com")), qPrintable(cookie.domain()));
}

// Escape closes the window wherever the focus is in it, as it closes a
// dialog; it is no Continue.
void TestBrowserWindowForm::escapeClosesTheWindow_data() {
    // focus is the object name of the widget that holds the focus when Escape is pressed.
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("loaded"); // the page has loaded and was clicked
    QTest::newRow("page") << "WebBrowser" << false;
    QTest::newRow("page, loaded and clicked") << "WebBrowser" << true;
    QTest::newRow("address box") << "AddressEdit" << false;
    QTest::newRow("continue button") << "ContinueBtn" << false;
}

// Also checks that the window fits the available screen area with Continue inside it. It then
// sends Escape to the focused widget and expects the window hidden or deleted, with no continue
// callback.
void TestBrowserWindowForm::escapeClosesTheWindow() {
    QFETCH(QString, focus);
    QFETCH(bool, loaded);
    server_.addRoute(CookiePage(SignIn, "a=1; Path=/"));
    bool continued = false;
    InstallBrowserWindowOpener(*fetcher_, [&continued](CheckedRun) { continued = true; });
    fetcher_->OpenInBrowserWindow(SignIn, BrowserWindowPurpose::SignIn, CheckedRun::Search);
    QCOMPARE(OpenBrowserWindows().size(), 1);
    // Held as a QPointer because closing may delete the window; a null pointer then counts as
    // closed.
    QPointer<BrowserWindowForm> window = OpenBrowserWindows().first();
    // What the screen shows of it: the message and Continue included.
    const QRect screen = window->screen()->availableGeometry();
    QVERIFY(window->width() <= screen.width() && window->height() <= screen.height());
    auto *continueBtn = window->findChild<QPushButton *>("ContinueBtn");
    QVERIFY(continueBtn->isVisible());
    QVERIFY(window->rect().contains(
        QRect(continueBtn->mapTo(window, QPoint(0, 0)), continueBtn->size())));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *target = window->findChild<QWidget *>(focus);
    QVERIFY(target != nullptr);
    // The page's keys go to the widget the view hands its focus to.
    QWidget *keys = target->focusProxy() ? target->focusProxy() : target;
    if (loaded) {
        // The page's own widget, focused as a click in it focuses it.
        QTRY_VERIFY_WITH_TIMEOUT(!window->WebBrowser()->title().isEmpty(), 15000);
        QTRY_VERIFY(window->WebBrowser()->focusProxy() != nullptr);
        keys = window->WebBrowser()->focusProxy();
        QTest::mouseClick(keys, Qt::LeftButton, {}, keys->rect().center());
    }
    keys->setFocus();
    QTRY_VERIFY(keys->hasFocus());
    // Sent to the application's current focus widget, so Escape goes wherever setFocus or the
    // click actually left the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(window.isNull() || !window->isVisible());
    QVERIFY(!continued);
}

// A page of eBay's sign-in that sends the window elsewhere (by script or by a
// redirect) does not take it there: the window stays on eBay's page, says so in
// plain text beside its instruction, and Continue goes on from eBay's page
// only. Another https page of eBay's is followed.
void TestBrowserWindowForm::windowStaysOnEbay_data() {
    // target is where the sign-in page sends the window. byScript chooses a timed location change
    // over a server redirect, and followed says whether the window may go there.
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byScript");
    QTest::addColumn<bool>("followed");
    // Each refused row breaks one requirement: another host, plain http, port 8443, or a host that
    // only begins with eBay's name. Only the last row stays on eBay's https pages.
    const QString evil = QStringLiteral("https://evil.example/phish");
    QTest::newRow("script to another host") << evil << true << false;
    QTest::newRow("script to eBay over http")
        << QStringLiteral("http://www.ebay.com/phish") << true << false;
    QTest::newRow("script to eBay on another port")
        << QStringLiteral("https://www.ebay.com:8443/phish") << true << false;
    QTest::newRow("script to a look-alike host")
        << QStringLiteral("https://signin.ebay.com.evil.example/phish") << true << false;
    QTest::newRow("redirect to another host") << evil << false << false;
    QTest::newRow("script to eBay's own page")
        << QStringLiteral("https://www.ebay.com/next") << true << true;
}

void TestBrowserWindowForm::windowStaysOnEbay() {
    QFETCH(QString, target);
    QFETCH(bool, byScript);
    QFETCH(bool, followed);
    // The script waits 200 ms, so the sign-in page has loaded and is showing before it tries to
    // leave.
    if (byScript)
        server_.addRoute(TitledPage(SignIn, "<script>setTimeout(function () { location = \"" +
                                                target.toUtf8() + "\"; }, 200);</script>"));
    else
        server_.addRoute(FixtureRoute::redirect(SignIn, target));
    // The page there, titled with its address.
    server_.addRoute(TitledPage(target));
    bool continued = false;
    InstallBrowserWindowOpener(*fetcher_, [&continued](CheckedRun) { continued = true; });
    fetcher_->OpenInBrowserWindow(SignIn, BrowserWindowPurpose::SignIn, CheckedRun::Search);
    QCOMPARE(OpenBrowserWindows().size(), 1);
    QPointer<BrowserWindowForm> window = OpenBrowserWindows().first();
    auto *message = window->findChild<QLabel *>("MessageLabel");
    auto *continueBtn = window->findChild<QPushButton *>("ContinueBtn");
    auto *addressEdit = window->findChild<QLineEdit *>("AddressEdit");
    QVERIFY(message && continueBtn && addressEdit);

    // An allowed target is followed. The title, which comes from the target's page, proves it
    // loaded, and the message and Continue stay as they are for sign-in.
    if (followed) {
        QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), target, WebEngineTimeoutMs);
        QCOMPARE(message->text(), SignInHereText);
        QCOMPARE(addressEdit->text(), target);
        QVERIFY(continueBtn->isVisible() && continueBtn->isEnabled());
        continueBtn->click();
        QTRY_VERIFY(continued);
        return;
    }

    // The window has stopped the page, or gone where it was sent.
    QTRY_VERIFY_WITH_TIMEOUT(message->text() != SignInHereText || window->windowTitle() == target,
                             WebEngineTimeoutMs);
    // The other host got no request from the window, and it is not shown.
    QVERIFY(window->windowTitle() != target);
    // The request log shows the window never fetched the refused target, not even after the
    // redirect named it.
    QVERIFY(!Requested(server_, target));
    // The refusal text is built from the target and names its host. The message puts it on its own
    // line above the instruction.
    const QString refused = StaysOnEbayText(QUrl(target));
    QVERIFY2(refused.contains(QUrl(target).host()), qPrintable(refused));
    QCOMPARE(message->text(), refused + u'\n' + SignInHereText);
    QVERIFY(message->isVisible());
    // Neither the view nor the address box may show the refused address.
    const QUrl shown = window->WebBrowser()->url();
    QVERIFY2(!shown.toString().contains(QStringLiteral("phish")), qPrintable(shown.toString()));
    QVERIFY(!addressEdit->text().contains(QStringLiteral("phish")));
    // Continue goes on only from eBay's own https page.
    QVERIFY(continueBtn->isVisible());
    // After a refused redirect, the view may not be on an eBay page, so Continue is required to be
    // enabled only when IsBrowserWindowAddress accepts what the view shows.
    QCOMPARE(continueBtn->isEnabled(), IsBrowserWindowAddress(shown));
    // A script leaves from an already loaded sign-in page, so the window stays on exactly that
    // page and Continue stays usable.
    if (byScript) {
        QCOMPARE(shown, QUrl(SignIn));
        QCOMPARE(addressEdit->text(), SignIn);
        QVERIFY(continueBtn->isEnabled());
    }
    // Every label shows its text as it is.
    const QList<QLabel *> labels = window->findChildren<QLabel *>();
    // Plain text format keeps a refused address or any page text from ever being rendered as
    // markup in a label.
    for (const QLabel *label : labels)
        QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(!continued);
}

// Opened at an address that is not eBay's over https, the window does not go
// there, says so, and its Continue cannot be pressed.
void TestBrowserWindowForm::openedOffEbayShowsNothingToContinue() {
    // The route exists only so that any load of the refused address would show up in the request
    // log.
    server_.addRoute(TitledPage(Tracker));
    bool continued = false;
    InstallBrowserWindowOpener(*fetcher_, [&continued](CheckedRun) { continued = true; });
    fetcher_->OpenInBrowserWindow(Tracker, BrowserWindowPurpose::BrowserCheck,
                                  CheckedRun::CategoryAnalysis);
    QCOMPARE(OpenBrowserWindows().size(), 1);
    BrowserWindowForm *window = OpenBrowserWindows().first();
    auto *message = window->findChild<QLabel *>("MessageLabel");
    auto *continueBtn = window->findChild<QPushButton *>("ContinueBtn");
    // For a BrowserCheck window opened by the category analysis, the refusal line comes before
    // that run's check instruction.
    QTRY_COMPARE_WITH_TIMEOUT(message->text(),
                              StaysOnEbayText(QUrl(Tracker)) + u'\n' + FinishCheckForAnalysisText,
                              WebEngineTimeoutMs);
    QVERIFY(continueBtn->isVisible());
    QVERIFY(!continueBtn->isEnabled());
    // A disabled button emits no click. The short wait lets any queued callback run before
    // continued is checked.
    continueBtn->click();
    QTest::qWait(100);
    QVERIFY(!continued);
    QVERIFY(window->isVisible());
    QVERIFY(!Requested(server_, Tracker));
}

// The window names what Continue runs, and Continue runs the run that opened
// it, only that one; a window no run opened has no Continue.
void TestBrowserWindowForm::continueRunsWhatMetThePage_data() {
    // purpose and run together choose the instruction; a Page window opened by no run has no
    // message at all.
    QTest::addColumn<BrowserWindowPurpose>("purpose");
    QTest::addColumn<CheckedRun>("run");
    QTest::addColumn<QString>("message");

    QTest::newRow("check met by a search")
        << BrowserWindowPurpose::BrowserCheck << CheckedRun::Search
        << "Finish the check (or sign in) here, then press Continue to search again";
    QTest::newRow("sign-in met by a search")
        << BrowserWindowPurpose::SignIn << CheckedRun::Search << SignInHereText;
    QTest::newRow("check met by the category analysis")
        << BrowserWindowPurpose::BrowserCheck << CheckedRun::CategoryAnalysis
        << FinishCheckForAnalysisText;
    QTest::newRow("sign-in met by the category analysis")
        << BrowserWindowPurpose::SignIn << CheckedRun::CategoryAnalysis
        << "Sign in to your eBay account here, then press Continue to run the category analysis "
           "again";
    QTest::newRow("check met by the best sellers")
        << BrowserWindowPurpose::BrowserCheck << CheckedRun::Bestsellers
        << "Finish the check (or sign in) here, then press Continue to get the best sellers again";
    QTest::newRow("check met by the buyer searches")
        << BrowserWindowPurpose::BrowserCheck << CheckedRun::BuyerSearches
        << "Finish the check (or sign in) here, then press Continue to get the buyer searches "
           "again";
    QTest::newRow("check met by no run")
        << BrowserWindowPurpose::BrowserCheck << CheckedRun::None
        << "Finish the check (or sign in) here, then close this window and start again";
    QTest::newRow("a page") << BrowserWindowPurpose::Page << CheckedRun::None << QString();
}

// Checks the message and whether it is visible, that Continue appears only when a run opened the
// window, and that pressing it reports that run once and closes the window.
void TestBrowserWindowForm::continueRunsWhatMetThePage() {
    QFETCH(BrowserWindowPurpose, purpose);
    QFETCH(CheckedRun, run);
    QFETCH(QString, message);
    server_.addRoute(TitledPage(SignIn));
    QList<CheckedRun> continued;
    InstallBrowserWindowOpener(*fetcher_, [&continued](CheckedRun met) { continued.append(met); });
    fetcher_->OpenInBrowserWindow(SignIn, purpose, run);
    QCOMPARE(OpenBrowserWindows().size(), 1);
    QPointer<BrowserWindowForm> window = OpenBrowserWindows().first();
    auto *label = window->findChild<QLabel *>("MessageLabel");
    auto *continueBtn = window->findChild<QPushButton *>("ContinueBtn");
    QCOMPARE(label->text(), message);
    QCOMPARE(label->isVisible(), !message.isEmpty());
    // CheckedRun::None leaves nothing to continue, so Continue is hidden even on a BrowserCheck
    // window that shows a message.
    const bool goesOn = run != CheckedRun::None;
    QCOMPARE(continueBtn->isVisible(), goesOn);
    if (!goesOn) {
        window->close();
        QVERIFY(continued.isEmpty());
        return;
    }
    // Continue is tested only after the title shows that the sign-in page has loaded.
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), SignIn, WebEngineTimeoutMs);
    QVERIFY(continueBtn->isEnabled());
    continueBtn->click();
    // Comparing a list instead of a flag also catches a run reported twice or the wrong run being
    // reported.
    QTRY_COMPARE(continued, QList<CheckedRun>{run});
    QTRY_VERIFY(window.isNull() || !window->isVisible());
}

// A hand-written main sets the OpenGL attribute before QApplication exists, as Qt WebEngine
// requires, and provides a full QApplication for the widgets.
int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBrowserWindowForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_browser_window_form.moc"
