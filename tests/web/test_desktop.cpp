// Where the program's links go: the desktop's browser, with a message when none
// starts, or in the demo the program's own browser window for eBay's pages and
// a message naming any other address.

#include "base/abort_flag.h"
#include "support/scripted_dialogs.h"
#include "web/desktop.h"
#include "web/page_fetcher.h"

#include <QtTest>

// Each test swaps the real outlet for a lambda that records what it receives, and ScriptedDialogs
// records any message shown, so the results can be compared directly.
class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    // Only eBay hosts on the default port reach the window, and an http address arrives as https
    // with its query kept. Another site, an explicit port, or a host that merely begins with an
    // eBay name opens nothing.
    void demoKeepsLinksOnTheMachine_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("window"); // what the browser window opens; empty: none
        QTest::newRow("item page") << "https://www.ebay.com/itm/401000000010"
                                   << "https://www.ebay.com/itm/401000000010";
        QTest::newRow("http link read over https")
            << "http://www.ebay.co.uk/itm/402000000010?hash=1"
            << "https://www.ebay.co.uk/itm/402000000010?hash=1";
        QTest::newRow("popular search") << "https://www.ebay.com.au/sch/i.html?_nkw=gift+set"
                                        << "https://www.ebay.com.au/sch/i.html?_nkw=gift+set";
        QTest::newRow("help page") << "https://quillory.example/help" << QString();
        QTest::newRow("eBay on another port") << "https://www.ebay.com:8443/itm/1" << QString();
        QTest::newRow("look-alike host") << "https://www.ebay.com.example.net/itm/1" << QString();
    }
    void demoKeepsLinksOnTheMachine() {
        QFETCH(QString, address);
        QFETCH(QString, window);
        AbortFlag abortFlag;
        ScriptedDialogs dialogs;
        PageFetcher fetcher(abortFlag, dialogs, QString(), ProxyPolicy::System);
        QStringList opened;
        QList<BrowserWindowPurpose> purposes;
        // The opener records the address and purpose in place of opening a window and ignores its
        // CheckedRun argument.
        fetcher.setBrowserWindowOpener(
            [&](const QString &url, BrowserWindowPurpose purpose, CheckedRun) {
                opened.append(url);
                purposes.append(purpose);
            });
        DemoShell shell(fetcher, dialogs);
        ShellOpen(shell, address);
        // With no window, exactly one text is shown: DemoLinkText for the address, holding its
        // display form. With a window, there is one Page-purpose open and no message.
        if (window.isEmpty()) {
            QVERIFY(opened.isEmpty());
            QCOMPARE(dialogs.texts(), QStringList{DemoLinkText(QUrl(address))});
            QVERIFY(dialogs.texts().first().contains(QUrl(address).toDisplayString()));
        } else {
            QCOMPARE(opened, QStringList{window});
            QCOMPARE(purposes, QList<BrowserWindowPurpose>{BrowserWindowPurpose::Page});
            QVERIFY(dialogs.messages.isEmpty());
        }
    }

    // A link no browser could open says so once, naming the address; one that
    // opened says nothing.
    void desktopSaysWhenNoBrowserOpens_data() {
        QTest::addColumn<bool>("started");
        QTest::newRow("no browser") << false;
        QTest::newRow("browser started") << true;
    }
    void desktopSaysWhenNoBrowserOpens() {
        QFETCH(bool, started);
        ScriptedDialogs dialogs;
        QList<QUrl> launched;
        // The launcher records each URL and returns the row's value as whether a browser started.
        DesktopShell shell(dialogs, [&](const QUrl &url) {
            launched.append(url);
            return started;
        });
        const QString address = "https://www.ebay.com/itm/401000000010";
        ShellOpen(shell, address);
        // The link is launched once either way. A false result adds one Warning equal to
        // CannotOpenLinkText that names the address.
        QCOMPARE(launched, QList<QUrl>{QUrl(address)});
        if (started) {
            QVERIFY(dialogs.messages.isEmpty());
        } else {
            QCOMPARE(dialogs.messages.size(), 1);
            QCOMPARE(dialogs.messages.first().icon, ScriptedDialogs::Icon::Warning);
            QCOMPARE(dialogs.messages.first().text, CannotOpenLinkText(QUrl(address)));
            QVERIFY(dialogs.messages.first().text.contains(address));
        }
    }

    // Only web addresses reach either shell.
    void onlyWebAddressesAreOpened() {
        ScriptedDialogs dialogs;
        int launches = 0;
        DesktopShell shell(dialogs, [&](const QUrl &) {
            ++launches;
            return true;
        });
        // A file URL, a javascript URL and an empty string must neither reach the launcher nor
        // raise a message.
        for (const QString &address : QStringList{"file:///etc/passwd", "javascript:alert(1)", ""})
            ShellOpen(shell, address);
        QCOMPARE(launches, 0);
        QVERIFY(dialogs.messages.isEmpty());
    }
};

QTEST_MAIN(TestDesktop)
#include "test_desktop.moc"
