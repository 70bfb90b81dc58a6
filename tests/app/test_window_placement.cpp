/*
 * Checks that the main window's geometry, maximized state and splitter widths come back after a
 * restart through the settings file, and that placements which no longer fit are pulled back onto
 * the screens. The helpers FitToScreens, ReadWindowGeometry and ReadSplitterSizes are tested on
 * their own, with made-up screens and IniFile contents held in memory. The other tests start a
 * real TMainForm against a temporary folder, close it, read what landed in the settings file, then
 * start another form and compare. init removes the settings file before every test, so each one
 * begins as a first start.
 */
#include "app/main_form.h"
#include "app/main_form_start.h"
#include "app/settings_table.h"
#include "app/window_placement.h"
#include "base/ini_file.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The main window comes back where the user left it, on a 1600x1000 desktop.
class TestWindowPlacement : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    ScriptedDialogs dialogs_;

    SharedValues values() const { return ValuesIn(dir_); }
    // Shown before it is returned, so tests see the geometry and maximized state the window
    // actually took on, not just what was asked for.
    std::unique_ptr<TMainForm> start() {
        auto form = StartMainForm(dir_, dialogs_);
        form->show();
        return form;
    }
    static QSplitter *splitter(TMainForm &form) {
        // Found by its object name among the form's children, wherever in the form it sits.
        return form.findChild<QSplitter *>("HotItemsPage");
    }
    // Reads the file from disk afresh, so it reflects what the closed form left there rather than
    // anything still in memory.
    IniFile storedSettings() const {
        IniFile ini;
        ini.load(values().SettingsFile);
        return ini;
    }

private slots:
    // Runs before every test function, so no test sees settings left behind by another.
    void init() { QFile::remove(values().SettingsFile); }

    void fitToScreens_data() {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<QRect>("expected");
        const QRect left(0, 0, 1600, 1000);
        const QRect right(1600, 0, 1280, 1024);
        QTest::newRow("on the screen") << QRect(100, 50, 900, 700) << QRect(100, 50, 900, 700);
        QTest::newRow("on the second screen")
            << QRect(1700, 100, 900, 700) << QRect(1700, 100, 900, 700);
        // The box covers 100 px of the left screen and 800 px of the right, so it goes to the
        // right one and is shifted to that screen's left edge, 1600.
        QTest::newRow("across both, mostly right")
            << QRect(1500, 100, 900, 700) << QRect(1600, 100, 900, 700);
        // Its bottom at 1600 passes the 1000-high screen, so it moves up to 1000 - 700 = 300 and
        // keeps its size.
        QTest::newRow("past the bottom") << QRect(100, 900, 900, 700) << QRect(100, 300, 900, 700);
        QTest::newRow("above the top") << QRect(100, -300, 900, 700) << QRect(100, 0, 900, 700);
        // At 2000x1500 it can't fit the 1280x1024 screen it mostly lies on, so it is cut to that
        // screen's size and placed at its corner.
        QTest::newRow("larger than its screen")
            << QRect(1700, 10, 2000, 1500) << QRect(1600, 0, 1280, 1024);
        // It touches no screen, so it is centred on the first: (1600 - 900) / 2 = 350 and (1000 -
        // 700) / 2 = 150.
        QTest::newRow("a monitor since removed")
            << QRect(5000, 100, 900, 700) << QRect(350, 150, 900, 700);
        QTest::newRow("below the minimum screen") << QRect(0, 0, 900, 700) << QRect(0, 0, 900, 700);
        // Grown to the 800x600 minimum from its top-left corner.
        QTest::newRow("smaller than the minimum")
            << QRect(10, 10, 200, 100) << QRect(10, 10, 800, 600);
    }
    void fitToScreens() {
        QFETCH(QRect, saved);
        QFETCH(QRect, expected);
        // The same two screens the rows describe, left one first; the third argument is the
        // minimum window size.
        const QList<QRect> screens = {QRect(0, 0, 1600, 1000), QRect(1600, 0, 1280, 1024)};
        QCOMPARE(FitToScreens(saved, screens, QSize(800, 600)), expected);
    }

    // A screen too small for 800x600 still gets the full minimum, placed at its corner, rather
    // than a window shrunk to fit.
    void screenSmallerThanMinimumKeepsMinimum() {
        QCOMPARE(FitToScreens(QRect(50, 50, 1000, 800), {QRect(0, 0, 640, 480)}, QSize(800, 600)),
                 QRect(0, 0, 800, 600));
    }

    void badPlacementKeysAreIgnored_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray good = "WindowLeft=10\r\nWindowTop=20\r\nWindowWidth=900\r\n";
        QTest::newRow("a key missing") << good;
        QTest::newRow("not a number") << good + "WindowHeight=tall\r\n";
        QTest::newRow("zero height") << good + "WindowHeight=0\r\n";
        QTest::newRow("negative width") << QByteArray(
            "WindowLeft=10\r\nWindowTop=20\r\nWindowWidth=-900\r\nWindowHeight=700\r\n");
        // 10 + 2147483647 exceeds the largest int, so the right edge can't be computed and the
        // whole placement is refused.
        QTest::newRow("right edge past the largest number") << QByteArray(
            "WindowLeft=10\r\nWindowTop=20\r\nWindowWidth=2147483647\r\nWindowHeight=700\r\n");
        // 2147483000 + 700 = 2147483700, which also passes 2147483647.
        QTest::newRow("bottom edge past the largest number") << QByteArray(
            "WindowLeft=10\r\nWindowTop=2147483000\r\nWindowWidth=900\r\nWindowHeight=700\r\n");
    }
    void badPlacementKeysAreIgnored() {
        QFETCH(QByteArray, file);
        IniFile ini;
        // The rows hold only keys, so a [SETTINGS] header is added here to put them in a section.
        ini.parse("[SETTINGS]\r\n" + file);
        // One bad or missing key drops the whole rectangle; no partial placement is filled in.
        QVERIFY(!ReadWindowGeometry(ini));
    }

    void splitterSizes_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("hidden"); // the file says the user folded the search form
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("two widths") << "300,690" << false << QList<int>{300, 690};
        // Blanks around each number are dropped.
        QTest::newRow("blanks") << " 300 , 690 " << false << QList<int>{300, 690};
        QTest::newRow("search form folded by the user") << "0,990" << true << QList<int>{0, 990};
        // Earlier versions folded it after a search by themselves.
        QTest::newRow("search form folded, not by the user") << "0,990" << false << QList<int>{};
        // The count must match the pane count passed in, here 2; an empty result means the stored
        // widths are not used.
        QTest::newRow("too few") << "300" << false << QList<int>{};
        QTest::newRow("too many") << "1,2,3" << false << QList<int>{};
        QTest::newRow("negative") << "-5,900" << false << QList<int>{};
        // A zero width for the search form is accepted only when the file says it was folded, and
        // even then not when every width is zero.
        QTest::newRow("all zero") << "0,0" << true << QList<int>{};
        QTest::newRow("text") << "wide,narrow" << false << QList<int>{};
        QTest::newRow("empty") << "" << false << QList<int>{};
    }
    void splitterSizes() {
        QFETCH(QString, stored);
        QFETCH(bool, hidden);
        QFETCH(QList<int>, expected);
        IniFile ini;
        ini.writeString(SettingsSection, "HotItemsSplitter", stored);
        if (hidden)
            ini.writeBool(SettingsSection, "SearchFormHidden", true);
        QCOMPARE(ReadSplitterSizes(ini, 2), expected);
    }

    void windowComesBackAsLeft() {
        {
            auto form = start();
            form->setGeometry(120, 90, 1100, 760);
            // Page 1 of the pager holds the splitter. The next test shows that a splitter that was
            // never displayed keeps its stored widths, so this one is made visible before its
            // sizes are set.
            form->MainOfficePager->setCurrentIndex(1);
            splitter(*form)->setSizes({380, 700});
            // Geometry changes can land after the call returns, so the test waits for them before
            // closing.
            QTRY_COMPARE(form->geometry(), QRect(120, 90, 1100, 760));
            // The scope destroys the first form before storedSettings reads the file.
            QVERIFY(form->close());
        }
        const IniFile ini = storedSettings();
        QCOMPARE(ReadWindowGeometry(ini), std::optional<QRect>(QRect(120, 90, 1100, 760)));
        QVERIFY(!ReadWindowMaximized(ini));
        // The settings of older versions are still there, in their order.
        QCOMPARE(ini.readString(SettingsSection, "KeyEbaySiteCB"), QString("0"));

        auto form = start();
        QCOMPARE(form->geometry(), QRect(120, 90, 1100, 760));
        QVERIFY(!form->isMaximized());
        form->MainOfficePager->setCurrentIndex(1);
        QCOMPARE(splitter(*form)->sizes().first(), 380);
    }

    void splitterNeverShownKeepsItsStoredWidths() {
        IniFile ini;
        ini.writeString(SettingsSection, "HotItemsSplitter", "330,660");
        // An empty string from save means the write succeeded.
        QVERIFY(ini.save(values().SettingsFile).isEmpty());
        {
            auto form = start();
            QVERIFY(form->close());
        }
        // Closing a form whose splitter page was never current must not replace 330,660 with the
        // splitter's unshown sizes.
        QCOMPARE(ReadSplitterSizes(storedSettings(), 2), QList<int>({330, 660}));
    }

    void maximizedWindowKeepsItsNormalSize() {
        {
            auto form = start();
            // The normal geometry is set and confirmed before maximizing, so the file has to keep
            // it alongside the maximized flag.
            form->setGeometry(200, 100, 1000, 700);
            QTRY_COMPARE(form->geometry(), QRect(200, 100, 1000, 700));
            form->showMaximized();
            QTRY_VERIFY(form->isMaximized());
            QVERIFY(form->close());
        }
        QVERIFY(ReadWindowMaximized(storedSettings()));
        auto form = start();
        QTRY_VERIFY(form->isMaximized());
        // Leaving the maximized state must give back the rectangle from before maximizing, not the
        // screen's.
        form->showNormal();
        QTRY_COMPARE(form->geometry(), QRect(200, 100, 1000, 700));
    }

    void firstStartUsesTheDefaultSizeCentred() {
        auto form = start();
        // init has removed the file, so this is a first start and the default 800x600 applies.
        QCOMPARE(form->size(), QSize(800, 600));
        // Centred up to the window frame.
        const QPoint offset = form->geometry().center() - QRect(0, 0, 1600, 1000).center();
        // The window's centre may sit a few pixels from the screen's (799,499) because of the
        // frame; a failure prints the x offset.
        QVERIFY2(offset.manhattanLength() <= 8, qPrintable(QString::number(offset.x())));
    }

    void windowOnARemovedMonitorComesBackOnScreen() {
        IniFile ini;
        ini.writeString(SettingsSection, "KeyEbaySiteCB", "1");
        WriteWindowPlacement(ini, {QRect(3000, 1200, 900, 650), false, {250, 550}});
        QVERIFY(ini.save(values().SettingsFile).isEmpty());
        auto form = start();
        // 3000,1200 lies outside the only screen, which is 1600x1000, so the window is centred:
        // (1600 - 900) / 2 = 350 and (1000 - 650) / 2 = 175.
        QCOMPARE(form->geometry(), QRect(350, 175, 900, 650));
    }
};

int main(int argc, char *argv[]) {
    // One 1600x1000 screen, larger than the window's minimum, so sizes and
    // positions can be told apart.
    QTemporaryDir screens;
    const QString config = screens.filePath("screens.json");
    QFile file(config);
    // Without the config file the tests would not run on the screen they expect, so main gives up
    // and returns 1.
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens":[{"name":"Main","x":0,"y":0,"width":1600,"height":1000,)"
               R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    file.close();
    // Set before QApplication is constructed, since that is when the platform plugin is chosen;
    // the offscreen plugin reads its screen layout from this file.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    // Qt requires this attribute to be set before the application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWindowPlacement test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_placement.moc"
