/*
 * Tests how SharedValues::forExecutable places the settings file, data folder, cookie file, saved
 * pages, working folder and category list folders for one copy of the program. The input is the
 * executable's path plus either a DataPlaces value or the XDG environment variables. A portable
 * copy keeps everything in the executable's folder. An installed copy splits its files between the
 * config home and the data home, each under quillory/. A demo copy inserts a demo/ folder into
 * each of these paths. The category list is looked for in several folders, in a fixed order.
 */
#include "base/shared_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where a copy of the program keeps its settings and data.
class TestSharedValues : public QObject {
    Q_OBJECT
private slots:
    // The portable rows expect every path under /opt/q/bin/. The installed rows expect paths under
    // the config and data homes from DataPlaces, with the working folder set to the user's home.
    void filesFollowTheCopysKind_data() {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("demo");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("cookies");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("working");
        // A portable copy's working folder is the executable's folder itself.
        QTest::newRow("portable copy") << true << false << "/opt/q/bin/quillory.ini"
                                       << "/opt/q/bin/qdata/"
                                       << "/opt/q/bin/cookies.txt"
                                       << "/opt/q/bin/saved_pages/"
                                       << "/opt/q/bin/";
        // The working folder comes from QDir::homePath at run time, because forExecutable does not
        // take it from DataPlaces.
        QTest::newRow("installed copy")
            << false << false << "/home/u/.config/quillory/quillory.ini"
            << "/home/u/.local/share/quillory/qdata/"
            << "/home/u/.local/share/quillory/cookies.txt"
            << "/home/u/.local/share/quillory/saved_pages/" << QDir::homePath() + "/";
        // The demo keeps its files in a folder of their own.
        QTest::newRow("portable copy, demo") << true << true << "/opt/q/bin/demo/quillory.ini"
                                             << "/opt/q/bin/demo/qdata/"
                                             << "/opt/q/bin/demo/cookies.txt"
                                             << "/opt/q/bin/demo/saved_pages/"
                                             << "/opt/q/bin/";
        // The demo/ folder sits inside quillory/ in both homes, so the settings file and the data
        // each get their own demo folder.
        QTest::newRow("installed copy, demo")
            << false << true << "/home/u/.config/quillory/demo/quillory.ini"
            << "/home/u/.local/share/quillory/demo/qdata/"
            << "/home/u/.local/share/quillory/demo/cookies.txt"
            << "/home/u/.local/share/quillory/demo/saved_pages/" << QDir::homePath() + "/";
    }
    void filesFollowTheCopysKind() {
        QFETCH(bool, beside);
        QFETCH(bool, demo);
        DataPlaces places;
        places.besideExecutable = beside;
        places.demo = demo;
        // configHome is given without a trailing slash and dataHome with one. The expected paths
        // have a single slash either way: "/home/u/.local/share/" gives
        // "/home/u/.local/share/quillory/qdata/".
        places.configHome = "/home/u/.config";
        places.dataHome = "/home/u/.local/share/";
        places.systemDataDirs = {"/usr/share"};
        const SharedValues v = SharedValues::forExecutable("/opt/q/bin/quillory", places);
        // AppDir is the executable's folder with a trailing slash in every row, demo or not.
        QCOMPARE(v.AppDir, QString("/opt/q/bin/"));
        QTEST(v.SettingsFile, "settings");
        QTEST(v.DataDir, "data");
        QTEST(v.CookieFile, "cookies");
        QTEST(v.SavedPagesDir, "pages");
        QTEST(v.WorkingDir, "working");
    }

    // The list beside the executable wins, then the user's own, then the
    // installed ones in order; without any the name beside the executable is
    // given, so that the message names where it was looked for first.
    void categoryListFileIsLookedForInOrder_data() {
        // present names the folders, relative to the temporary root, that get a category list
        // file.
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "bin/";
        // The system folder is given as "prefix/bin/../share", but the expected path is
        // "prefix/share/quillory/", so the path that comes back has the ".." resolved.
        QTest::newRow("installed only")
            << QStringList{"prefix/share/quillory/"} << "prefix/share/quillory/";
        QTest::newRow("second installed folder")
            << QStringList{"system/quillory/"} << "system/quillory/";
        QTest::newRow("installed folders in order")
            << QStringList{"system/quillory/", "prefix/share/quillory/"}
            << "prefix/share/quillory/";
        QTest::newRow("the user's own before the installed")
            << QStringList{"home/quillory/", "prefix/share/quillory/"} << "home/quillory/";
        QTest::newRow("beside the executable first")
            << QStringList{"bin/", "home/quillory/", "prefix/share/quillory/"} << "bin/";
    }
    void categoryListFileIsLookedForInOrder() {
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString base = root.path() + "/";
        // Each file is created empty; the lookup depends only on whether the file exists.
        for (const QString &dir : present) {
            QVERIFY(QDir().mkpath(base + dir));
            QFile file(base + dir + CategoryListFileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        DataPlaces places;
        // besideExecutable is false here, yet the "beside the executable first" row still expects
        // bin/, so the executable's folder is searched whatever this flag says.
        places.besideExecutable = false;
        places.configHome = base + "config";
        places.dataHome = base + "home";
        // The order of systemDataDirs decides which installed folder wins when both hold the file.
        places.systemDataDirs = {base + "prefix/bin/../share", base + "system"};
        const SharedValues v = SharedValues::forExecutable(base + "bin/quillory", places);
        QCOMPARE(v.categoryListFile(), base + expected + CategoryListFileName);
    }

    // When the executable's folder can take files, the settings and data paths point there, and
    // forExecutable itself creates nothing: the folder is still empty afterwards.
    void aWritableFolderKeepsEverythingBesideTheExecutable() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const SharedValues v = SharedValues::forExecutable(dir.filePath("quillory"));
        QCOMPARE(v.SettingsFile, dir.filePath("quillory.ini"));
        QCOMPARE(v.DataDir, dir.filePath("qdata") + "/");
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void aFolderThatTakesNoFilesSendsThemToTheUsersFolders() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder that does not exist cannot take files, for root neither.
        const QString missing = dir.filePath("gone");
        // The XDG variables are set just for this one call and removed right after it, so later
        // tests see the environment unchanged.
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        const SharedValues v = SharedValues::forExecutable(missing + "/quillory");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(v.SettingsFile, dir.filePath("config/quillory/quillory.ini"));
        QCOMPARE(v.DataDir, dir.filePath("data/quillory/qdata/"));
        QCOMPARE(v.CookieFile, dir.filePath("data/quillory/cookies.txt"));
        // The executable is dir/gone/quillory, and the installed list folder dir/share/quillory/
        // sits one level above gone/, beside it.
        QVERIFY(v.CategoryListDirs.contains(dir.filePath("share/quillory/")));
    }

    // Each row runs once as a portable copy and once as an installed copy, whose executable folder
    // does not exist.
    void theDemoKeepsItsFilesApart_data() {
        QTest::addColumn<bool>("beside");
        QTest::newRow("portable copy") << true;
        QTest::newRow("installed copy") << false;
    }
    // With QUILLORY_DEMO set (scripts/demo.sh), the settings, cookies, data
    // and saved pages lie in the demo folder, none where a real run of the
    // same copy keeps its own; the category list is still read where a real
    // run reads it.
    void theDemoKeepsItsFilesApart() {
        QFETCH(bool, beside);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A folder that does not exist cannot take files: an installed copy.
        const QString exe = beside ? dir.filePath("quillory") : dir.filePath("gone/quillory");
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        // The demo variable is cleared first so that a value set in the test's own environment
        // cannot turn the real run into a demo.
        qunsetenv(DemoVariable);
        const SharedValues real = SharedValues::forExecutable(exe);
        qputenv(DemoVariable, "1");
        const SharedValues demo = SharedValues::forExecutable(exe);
        qunsetenv(DemoVariable);
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");

        // A portable copy keeps data and settings in the same folder; an installed copy splits
        // them between the data home and the config home.
        const QString dataFolder = beside ? dir.path() + "/" : dir.filePath("data/quillory/");
        const QString configFolder = beside ? dir.path() + "/" : dir.filePath("config/quillory/");
        QCOMPARE(real.SettingsFile, configFolder + "quillory.ini");
        QCOMPARE(real.CookieFile, dataFolder + "cookies.txt");
        // The demo settings go into a demo/ folder under the config folder, not under the data
        // folder.
        QCOMPARE(demo.SettingsFile, configFolder + "demo/quillory.ini");
        const QString demoFolder = dataFolder + "demo/";
        const QList<QPair<QString, QString>> files = {
            {real.CookieFile, demo.CookieFile},
            {real.DataDir, demo.DataDir},
            {real.SavedPagesDir, demo.SavedPagesDir},
        };
        // Each demo path is the real path with demo/ inserted after the data folder: dataFolder +
        // "cookies.txt" becomes dataFolder + "demo/cookies.txt".
        for (const auto &[realPath, demoPath] : files) {
            QVERIFY2(demoPath.startsWith(demoFolder), qPrintable(demoPath));
            QVERIFY2(!realPath.startsWith(demoFolder), qPrintable(realPath));
            QCOMPARE(demoPath, demoFolder + realPath.mid(dataFolder.size()));
        }
        QVERIFY(demo.SettingsFile != real.SettingsFile);
        // The category list folders and the application folder are shared, so a demo reads the
        // same list as a real run.
        QCOMPARE(demo.CategoryListDirs, real.CategoryListDirs);
        QCOMPARE(demo.AppDir, real.AppDir);
    }
};

QTEST_GUILESS_MAIN(TestSharedValues)
#include "test_shared_values.moc"
