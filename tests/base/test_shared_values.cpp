#include "base/shared_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Where a copy of the program keeps its settings and data.
class TestSharedValues : public QObject {
    Q_OBJECT
private slots:
    void filesFollowTheCopysKind_data() {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("cookies");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QString>("working");
        QTest::newRow("portable copy") << true << "/opt/q/bin/quillory.ini"
                                       << "/opt/q/bin/qdata/"
                                       << "/opt/q/bin/cookies.txt"
                                       << "/opt/q/bin/saved_pages/"
                                       << "/opt/q/bin/";
        QTest::newRow("installed copy")
            << false << "/home/u/.config/quillory/quillory.ini"
            << "/home/u/.local/share/quillory/qdata/"
            << "/home/u/.local/share/quillory/cookies.txt"
            << "/home/u/.local/share/quillory/saved_pages/" << QDir::homePath() + "/";
    }
    void filesFollowTheCopysKind() {
        QFETCH(bool, beside);
        DataPlaces places;
        places.besideExecutable = beside;
        places.configHome = "/home/u/.config";
        places.dataHome = "/home/u/.local/share/";
        places.systemDataDirs = {"/usr/share"};
        const SharedValues v = SharedValues::forExecutable("/opt/q/bin/quillory", places);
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
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "bin/";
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
        for (const QString &dir : present) {
            QVERIFY(QDir().mkpath(base + dir));
            QFile file(base + dir + CategoryListFileName);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        DataPlaces places;
        places.besideExecutable = false;
        places.configHome = base + "config";
        places.dataHome = base + "home";
        places.systemDataDirs = {base + "prefix/bin/../share", base + "system"};
        const SharedValues v = SharedValues::forExecutable(base + "bin/quillory", places);
        QCOMPARE(v.categoryListFile(), base + expected + CategoryListFileName);
    }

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
        qputenv("XDG_CONFIG_HOME", dir.filePath("config").toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        const SharedValues v = SharedValues::forExecutable(missing + "/quillory");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(v.SettingsFile, dir.filePath("config/quillory/quillory.ini"));
        QCOMPARE(v.DataDir, dir.filePath("data/quillory/qdata/"));
        QCOMPARE(v.CookieFile, dir.filePath("data/quillory/cookies.txt"));
        QVERIFY(v.CategoryListDirs.contains(dir.filePath("share/quillory/")));
    }
};

QTEST_GUILESS_MAIN(TestSharedValues)
#include "test_shared_values.moc"
