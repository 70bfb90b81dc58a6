/*
 * Runs TCatForm, the category browser, in a real QWebEngineView against pages served by a
 * FixtureServer that also acts as the proxy, so eBay addresses load local fixture files. The
 * helpers run JavaScript in the page and wait for its answer, select elements, and move the mouse
 * over them the way a user would. WhenShown polls with timers so a test can act on a modal window
 * while the code that opened it is still waiting. init builds a fresh form and clears the records
 * of ScriptedDialogs and RecordingShell, so each test can compare the shown messages and the
 * opened addresses exactly. The tests cover picking a number by hovering, the Done, Copy, Clear,
 * history and Launch controls, and which pages Launch hands to the shell.
 */
#include "app/main_form.h"
#include "catbrowser/cat_form.h"
#include "search/category_search_page.h"
#include "support/fixture_server.h"
#include "support/fixtures_dir.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "web/page_fetcher.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkProxyFactory>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Every wait on the web engine, whether for a page load, a script answer or a hover result, gives
// up after this many milliseconds.
constexpr int WebTimeoutMs = 30000;
const QString Overview = QStringLiteral("https://www.ebay.com/n/all-categories");
const QString OverviewTitle = QStringLiteral("All Categories | eBay");
const QString BooksPage =
    QStringLiteral("https://www.ebay.com/b/Books-Movies-Music/267/bn_1854848");
const QString HelpPage = QStringLiteral("https://maker.example/help");
// This must match the form's refusal message word for word, since the dialog texts are compared
// exactly.
const QString LaunchRefusedText =
    QStringLiteral("Only eBay's own pages (https addresses on eBay's sites) open in your web "
                   "browser; this page is not one of them.");
// Pages "Launch in Browser" is tried on, each titled so.
const QStringList LaunchPages = {
    QStringLiteral("https://evil.example/launch"),
    QStringLiteral("http://evil.example/launch"),
    QStringLiteral("https://listings.ebay.com.evil.example/launch"),
    QStringLiteral("https://www.ebay.com:8443/launch"),
    QStringLiteral("https://www.ebay.com/launch"),
};
// Every launch page is served with this title, so waitForTitle can tell that it has loaded.
const QString LaunchTitle = QStringLiteral("Launch");

// runJavaScript answers through a callback, so this spins the event loop until the callback sets
// done. On timeout it returns an invalid QVariant, which callers read as empty, false or zero.
QVariant RunScript(QWebEngineView *view, const QString &script) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &value) {
        result = value;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, WebTimeoutMs))
        return QVariant();
    return result;
}

// The trailing "true" gives the script a value, so RunScript has a result to wait for.
void SelectElement(QWebEngineView *view, const QString &id) {
    RunScript(view, QStringLiteral("window.getSelection().selectAllChildren("
                                   "document.getElementById('%1')); true")
                        .arg(id));
}

// The point is 10 pixels in from the element's left edge, halfway down, in viewport coordinates.
// If the script fails, the list is empty and the point is (0, 0).
QPoint ElementPoint(QWebEngineView *view, const QString &id) {
    const QVariantList box =
        RunScript(view, QStringLiteral("var r = document.getElementById('%1')"
                                       ".getBoundingClientRect(); [r.x + 10, r.y + r.height / 2]")
                            .arg(id))
            .toList();
    return QPoint(box.value(0).toInt(), box.value(1).toInt());
}

// When the view has a focus proxy, mouse events must go to it; otherwise they go to the view
// itself.
QWidget *Surface(QWebEngineView *view) {
    return view->focusProxy() ? view->focusProxy() : view;
}

// Moves the mouse over the element, the way a user would: from the empty
// right edge of its line (the links are only as wide as their text), so that
// every call enters the link anew.
void HoverElement(QWebEngineView *view, const QString &id) {
    const QPoint target = ElementPoint(view, id);
    QWidget *surface = Surface(view);
    // The first move lands on the same row but far to the right, off the link, so the second move
    // counts as entering it.
    QTest::mouseMove(surface, QPoint(surface->width() - 10, target.y()));
    QTest::mouseMove(surface, target);
}

// Runs the check once the window shows and ready() holds, then closes the
// window if the check left it open. It waits by polling, so it never runs
// inside an event loop the window's own code is waiting in.
void WhenShown(QWidget *window, std::function<bool()> ready, std::function<void()> check) {
    // The timer is parented to the window, so a pending poll is dropped if the window is
    // destroyed. Otherwise each miss schedules another poll 50 ms later.
    QTimer::singleShot(50, window, [window, ready, check] {
        if (window->isVisible() && ready()) {
            check();
            if (window->isVisible())
                window->close();
            return;
        }
        WhenShown(window, ready, check);
    });
}

} // namespace

class TestCatForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void categoriesButtonHandsTheHoveredNumberBack();
    void hoverPicksTheNumberOfEitherLinkForm_data();
    void hoverPicksTheNumberOfEitherLinkForm();
    void doneTakesTypedTextOrASelectedNumber();
    void copyCategoryNumber();
    void clearEmptiesTheClipboard();
    void historyButtonsFollowThePage();
    void launchOpensThePageOrTheHelpPage();
    void launchOpensOnlyEbayPages_data();
    void launchOpensOnlyEbayPages();

private:
    // Reports whether the browser's title reached the given one within the timeout, and logs where
    // the browser ended up if it did not.
    bool waitForTitle(const QString &title);

    // The temporary folder holds the cookie file and the executable path that the main-form test
    // uses.
    QTemporaryDir dir_;
    // Started and given its routes once in initTestCase, and kept for every test.
    FixtureServer server_;
    ScriptedDialogs dialogs_;
    RecordingShell shell_;
    // Built anew for each test in init and destroyed in cleanup, so no page or choice carries
    // over.
    std::unique_ptr<TCatForm> form_;
};

void TestCatForm::initTestCase() {
    QVERIFY(server_.start());
    // The browser reads the proxy once, when it starts, as the program's
    // page fetcher has it set up by then.
    server_.useAsProxy();
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // An exact route for the category overview, answered from a fixture file.
    FixtureRoute overview = FixtureRoute::exact(Overview);
    overview.filePath = FixturePath("catbrowser/all_categories.html");
    server_.addRoute(overview);
    // Given with http, the route answers the page over both schemes.
    FixtureRoute books =
        FixtureRoute::exact("http://www.ebay.com/b/Books-Movies-Music/267/bn_1854848");
    books.filePath = FixturePath("catbrowser/books.html");
    server_.addRoute(books);
    // Each launch page is a bare HTML page titled "Launch", so that after loading the form has a
    // distinct address to hand to the shell or to refuse.
    for (const QString &address : LaunchPages)
        server_.addRoute(FixtureRoute::exact(address, "<html><head><title>" + LaunchTitle.toUtf8() +
                                                          "</title></head></html>"));
}

void TestCatForm::init() {
    dialogs_.messages.clear();
    shell_.opened.clear();
    form_ = std::make_unique<TCatForm>(shell_, HelpPage, dialogs_, nullptr);
}

void TestCatForm::cleanup() {
    form_.reset();
}

bool TestCatForm::waitForTitle(const QString &title) {
    if (QTest::qWaitFor([&] { return form_->WebBrowser->title() == title; }, WebTimeoutMs))
        return true;
    qWarning() << "still at" << form_->WebBrowser->url() << form_->WebBrowser->title();
    return false;
}

// The main form opens the category form modally and blocks in it, so the checks are scheduled with
// WhenShown before the button is clicked, and they run once the overview address is loading.
void TestCatForm::categoriesButtonHandsTheHoveredNumberBack() {
    TMainForm::Options options;
    options.showSplash = false;
    options.makerAddresses = MakerAddresses();
    options.shell = &shell_;
    options.cookieFile = dir_.filePath("cookies.txt");
    TMainForm main(SharedValues::forExecutable(dir_.filePath("quillory")), dialogs_, options);
    main.show();
    // Index 0 selects the site whose overview is Overview, which the last check below confirms.
    main.categoryPage->CatEbaySiteCB->setCurrentIndex(0);
    // The recorded requests are cleared so that the first request after the click is the overview.
    server_.clearRequests();

    bool checked = false;
    TCatForm *cat = main.catForm;
    const auto loading = [cat] { return cat->WebBrowser->url().toString() == Overview; };
    WhenShown(cat, loading, [&] {
        QVERIFY(cat->isModal());
        QCOMPARE(cat->windowTitle(), QString("eBay Categories"));
        QCOMPARE(cat->CategoryPageAddress, Overview);
        QVERIFY(QTest::qWaitFor([&] { return cat->WebBrowser->title() == OverviewTitle; },
                                WebTimeoutMs));
        QCOMPARE(cat->CatLabel->text(), QString("Category: none"));
        // The hover is repeated on each try until the number shows, because the page may not react
        // to the first hover.
        QTRY_VERIFY_WITH_TIMEOUT(
            (HoverElement(cat->WebBrowser, "phones"), cat->CatNumEdit->text() == "15032"),
            WebTimeoutMs);
        QCOMPARE(cat->CatLabel->text(), QString("Category: Cell Phones Smartphones Accessories"));
        QTRY_VERIFY_WITH_TIMEOUT(
            (HoverElement(cat->WebBrowser, "smartphones"), cat->CatNumEdit->text() == "9355"),
            WebTimeoutMs);
        // A search-style link shows its number in the label in place of a name.
        QCOMPARE(cat->CatLabel->text(), QString("Category: 9355"));
        // Hovering alone chooses nothing: closing by the border hands nothing back.
        QVERIFY(cat->ChosenCategory.isEmpty());
        // Done closes the form, and the number shown goes back to the main form's box.
        cat->DoneBtn->click();
        checked = true;
    });
    main.categoryPage->CatCategoriesBtn->click();
    QVERIFY(checked);
    QCOMPARE(main.categoryPage->CatCategoryNumberCB->currentText(), QString("9355"));
    // The number chosen joins the box's history as a typed one does.
    QCOMPARE(main.categoryPage->CatCategoryNumberCB->itemText(0), QString("9355"));
    QCOMPARE(server_.requests().value(0).address, Overview);
}

void TestCatForm::hoverPicksTheNumberOfEitherLinkForm_data() {
    QTest::addColumn<QString>("link"); // the element id on the page
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("label");
    QTest::newRow("top category, b link") << "antiques"
                                          << "20081"
                                          << "Category: Antiques";
    QTest::newRow("subcategory, b link") << "antiquities"
                                         << "37903"
                                         << "Category: Antiquities";
    // A search-style link gives no name, so the label falls back to the number.
    QTest::newRow("subcategory, sch link") << "architectural"
                                           << "4707"
                                           << "Category: 4707";
    QTest::newRow("b link of a long name") << "phones"
                                           << "15032"
                                           << "Category: Cell Phones Smartphones Accessories";
}

// Hovering a link of either of today's forms shows its number and name;
// Done hands the number back. A link without a number changes nothing.
void TestCatForm::hoverPicksTheNumberOfEitherLinkForm() {
    QFETCH(QString, link);
    QFETCH(QString, number);
    QFETCH(QString, label);
    form_->show();
    form_->OpenCategoryPage("ebay.com");
    QVERIFY(waitForTitle(OverviewTitle));
    QCOMPARE(form_->CategoryPageAddress, Overview);
    QTRY_VERIFY_WITH_TIMEOUT(
        (HoverElement(form_->WebBrowser, link), form_->CatNumEdit->text() == number), WebTimeoutMs);
    QCOMPARE(form_->CatLabel->text(), label);
    // "See all" leads to a page of no category number.
    HoverElement(form_->WebBrowser, "all-phones");
    // The pause gives the hover time to change the number if it were going to; it must not change.
    QTest::qWait(200);
    QCOMPARE(form_->CatNumEdit->text(), number);
    form_->DoneBtn->click();
    QCOMPARE(form_->ChosenCategory, number);
}

void TestCatForm::doneTakesTypedTextOrASelectedNumber() {
    form_->show();
    form_->OpenCategoryPage("ebay.com");
    QVERIFY(waitForTitle(OverviewTitle));

    // Typed text goes back as typed, number or not.
    form_->CatNumEdit->setText("not a number");
    // The slot is called directly, so the test does not depend on a click reaching the button.
    form_->DoneBtnClick();
    QCOMPARE(form_->ChosenCategory, QString("not a number"));
    QVERIFY(!form_->isVisible());

    // Showing again starts with no choice and an empty box.
    form_->show();
    QVERIFY(form_->ChosenCategory.isEmpty());
    QVERIFY(form_->CatNumEdit->text().isEmpty());
    // The "num" element's text is the number 20081; with the box empty, Done takes the selected
    // number.
    SelectElement(form_->WebBrowser, "num");
    QTRY_VERIFY_WITH_TIMEOUT(!form_->WebBrowser->selectedText().isEmpty(), WebTimeoutMs);
    form_->DoneBtnClick();
    QCOMPARE(form_->ChosenCategory, QString("20081"));

    // A selection that is no number leaves the choice as it was.
    form_->show();
    SelectElement(form_->WebBrowser, "word");
    QTRY_COMPARE_WITH_TIMEOUT(form_->WebBrowser->selectedText(), QString("Antiques"), WebTimeoutMs);
    form_->DoneBtnClick();
    QVERIFY(form_->ChosenCategory.isEmpty());
    QVERIFY(!form_->isVisible());
}

void TestCatForm::copyCategoryNumber() {
    form_->show();
    form_->OpenCategoryPage("ebay.com");
    QVERIFY(waitForTitle(OverviewTitle));
    QCOMPARE(form_->Copy1->text(), QString("Copy Category Number"));

    SelectElement(form_->WebBrowser, "num");
    QTRY_VERIFY_WITH_TIMEOUT(!form_->WebBrowser->selectedText().isEmpty(), WebTimeoutMs);
    // A selected number is copied into both the choice and the box, with no message.
    form_->Copy1->trigger();
    QCOMPARE(form_->ChosenCategory, QString("20081"));
    QCOMPARE(form_->CatNumEdit->text(), QString("20081"));
    QVERIFY(dialogs_.messages.isEmpty());

    SelectElement(form_->WebBrowser, "word");
    QTRY_COMPARE_WITH_TIMEOUT(form_->WebBrowser->selectedText(), QString("Antiques"), WebTimeoutMs);
    form_->Copy1->trigger();
    // For a selection that is no number, a warning is shown and the choice keeps 20081, while the
    // clipboard still holds the selected text.
    QCOMPARE(dialogs_.texts(), QStringList("The copied value is not a category number."));
    QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Warning);
    QCOMPARE(form_->ChosenCategory, QString("20081"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("Antiques"));
}

void TestCatForm::clearEmptiesTheClipboard() {
    form_->show();
    QGuiApplication::clipboard()->setText("15032");
    form_->CatNumEdit->setText("15032");
    form_->ChosenCategory = "15032";
    // Clear empties the choice, the box and the clipboard. The clipboard is checked by polling,
    // since the change is not read back at once.
    form_->ClearBtn->click();
    QVERIFY(form_->ChosenCategory.isEmpty());
    QVERIFY(form_->CatNumEdit->text().isEmpty());
    QTRY_VERIFY(QGuiApplication::clipboard()->text().isEmpty());
}

void TestCatForm::historyButtonsFollowThePage() {
    form_->show();
    form_->OpenCategoryPage("ebay.com");
    QVERIFY(waitForTitle(OverviewTitle));
    // A freshly opened page has no forward history.
    QVERIFY(!form_->ForwardBtn->isEnabled());
    // A click by the user: the browser's back skips pages that moved on by themselves.
    QTest::mouseClick(Surface(form_->WebBrowser), Qt::LeftButton, {},
                      ElementPoint(form_->WebBrowser, "books"));
    QVERIFY(waitForTitle("Books"));
    // The back button follows the browser's history after a user's click, and is checked by
    // polling as the history updates.
    QTRY_VERIFY_WITH_TIMEOUT(form_->BackBtn->isEnabled(), WebTimeoutMs);
    QVERIFY(!form_->ForwardBtn->isEnabled());

    form_->BackBtn->click();
    QVERIFY(waitForTitle(OverviewTitle));
    QTRY_VERIFY_WITH_TIMEOUT(form_->ForwardBtn->isEnabled(), WebTimeoutMs);
    form_->ForwardBtn->click();
    QVERIFY(waitForTitle("Books"));
    QTRY_VERIFY_WITH_TIMEOUT(!form_->ForwardBtn->isEnabled(), WebTimeoutMs);

    // Home returns to the overview address after back and forward.
    form_->HomeBtn->click();
    QVERIFY(waitForTitle(OverviewTitle));
    QCOMPARE(form_->WebBrowser->url().toString(), Overview);
}

void TestCatForm::launchOpensThePageOrTheHelpPage() {
    form_->show();
    // Nothing loaded yet: the help page.
    form_->LaunchBtn->click();
    QCOMPARE(shell_.addresses(), QStringList(HelpPage));

    form_->OpenCategoryPage("ebay.com");
    QVERIFY(waitForTitle(OverviewTitle));
    form_->LaunchBtn->click();
    // The shell's record accumulates, so the help page stays first and the overview follows it.
    QCOMPARE(shell_.addresses(), QStringList({HelpPage, Overview}));
}

void TestCatForm::launchOpensOnlyEbayPages_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("opened"); // empty: refused with one message
    QTest::newRow("the category overview") << Overview << OverviewTitle << Overview;
    // An eBay page loaded over http is opened as its https address.
    QTest::newRow("an eBay page named with http")
        << "http://www.ebay.com/b/Books-Movies-Music/267/bn_1854848"
        << "Books" << BooksPage;
    // An explicit :443 port is dropped in the address that is opened, while any other port is
    // refused.
    QTest::newRow("the https port named")
        << "https://www.ebay.com:443/launch" << LaunchTitle << "https://www.ebay.com/launch";
    QTest::newRow("another host over https")
        << "https://evil.example/launch" << LaunchTitle << QString();
    QTest::newRow("another host over http")
        << "http://evil.example/launch" << LaunchTitle << QString();
    QTest::newRow("a look-alike host")
        << "https://listings.ebay.com.evil.example/launch" << LaunchTitle << QString();
    QTest::newRow("an eBay host on another port")
        << "https://www.ebay.com:8443/launch" << LaunchTitle << QString();
}

// "Launch in Browser" hands the desktop only https eBay pages (the rule of
// every eBay link the program opens); any other page shown is refused with
// one plain message and nothing opened.
void TestCatForm::launchOpensOnlyEbayPages() {
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFETCH(QString, opened);
    form_->show();
    // The address is set directly, so any page, eBay or not, can be shown before Launch is
    // clicked.
    form_->WebBrowser->setUrl(QUrl(page));
    QVERIFY(waitForTitle(title));
    form_->LaunchBtn->click();
    // An address is either opened with no message, or refused with exactly one warning and nothing
    // opened.
    QCOMPARE(shell_.addresses(), opened.isEmpty() ? QStringList() : QStringList(opened));
    QCOMPARE(dialogs_.texts(), opened.isEmpty() ? QStringList(LaunchRefusedText) : QStringList());
    if (opened.isEmpty())
        QCOMPARE(dialogs_.messages[0].icon, ScriptedDialogs::Icon::Warning);
}

// Qt WebEngine needs AA_ShareOpenGLContexts set before the application object is created, and the
// form needs a widget application, so the test has its own main in place of QTEST_GUILESS_MAIN.
int main(int argc, char *argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestCatForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_cat_form.moc"
