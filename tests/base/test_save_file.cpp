/*
 * Tests that files written whole keep their old bytes, and leave no stray files in their folder,
 * when a write fails under each fault that WriteFaults lists. A WriteFailure object injects the
 * fault only while it is in scope, so each test makes the change inside that block and checks the
 * result after it. Each test first checks the failure path: the bytes on disk, the folder listing,
 * and an error that names the file and adds a reason. It then repeats the same change with no
 * fault and checks that the new content lands. The cases are SettingsStore writes and section
 * erases, pairs of files given to WriteFilesWhole, and the permissions WriteFileWhole sets for
 * FileAccess::OwnerOnly.
 */
#include "base/save_file.h"
#include "base/settings_store.h"
#include "support/write_faults.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Registers WriteFault so it can serve as a QTest column type and be read back with QFETCH.
Q_DECLARE_METATYPE(WriteFault)

namespace {
// More than the 64 bytes a full disk lets through.
QByteArray Large(char fill) {
    // The result is 4096 fill bytes plus CRLF, 4098 bytes in all, far past the 64-byte limit, so a
    // FullAfterBytes fault always cuts the write short.
    return QByteArray(4096, fill) + "\r\n";
}

// Holds two sections: the erase case removes KEYWORD, and SETTINGS/KeyEbaySiteCB=2 must survive
// every case once the change is retried.
const QByteArray OldSettings =
    "[KEYWORD]\r\nItem1=red lamp\r\n\r\n[SETTINGS]\r\nKeyEbaySiteCB=2\r\n\r\n";
} // namespace

class TestSaveFile : public QObject {
    Q_OBJECT
private slots:
    void settingsWriteFailureKeepsOldFile_data();
    void settingsWriteFailureKeepsOldFile();
    void filesCommittedTogetherStayAsTheyWere_data();
    void filesCommittedTogetherStayAsTheyWere();
    void ownerOnlyFileIsTheOwners();
};

// Each fault gets two rows: one where the store writes the whole file, and one where it erases a
// section.
void TestSaveFile::settingsWriteFailureKeepsOldFile_data() {
    QTest::addColumn<bool>("erase");
    QTest::addColumn<WriteFault>("fault");
    for (const auto &[name, fault] : WriteFaults) {
        QTest::addRow("write, %s", name) << false << fault;
        QTest::addRow("erase a section, %s", name) << true << fault;
    }
}

// The settings file and the histories in it: a write that fails keeps the
// old file byte for byte, and the error names the file and why.
void TestSaveFile::settingsWriteFailureKeepsOldFile() {
    QFETCH(bool, erase);
    QFETCH(WriteFault, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath("Quillory.ini");
    QVERIFY(PutFile(path, OldSettings));
    // The 4096-character NOTES value makes the store's next write larger than the fault limit.
    SettingsStore store(path);
    store.read().writeString("NOTES", "Long", QString(4096, u'x'));
    // Both branches return an error string; the retry at the end expects an empty string on
    // success.
    auto change = [&] { return erase ? store.eraseSection("KEYWORD") : store.write(); };
    if (erase) // so that the file without the section is still larger than the limit
        QVERIFY(PutFile(path, OldSettings + "[NOTES]\r\nLong=" + Large('y')));
    // Taken after the optional rewrite, so the comparison is against exactly what was on disk when
    // the change was tried.
    const QByteArray old = FileBytes(path);
    QString error;
    {
        // The fault is in force only inside this block, so the retry below runs against a working
        // disk.
        const WriteFailure failure(fault);
        error = change();
    }
    QCOMPARE(FileBytes(path), old);
    // The message must begin with the quoted path, and the next check requires more text after
    // that prefix, which is the reason.
    QVERIFY2(error.startsWith("Cannot create file \"" + path + "\". "), qPrintable(error));
    QVERIFY2(error.size() > QString("Cannot create file \"" + path + "\". ").size(),
             "the reason is given");
    // The text shown to the user wraps the raw error and must still name the file.
    QVERIFY(SettingsNotSavedText(error).contains(path));
    // Only the settings file may be in the folder: nothing written on the way may be left behind.
    QCOMPARE(FilesIn(dir.path()), QStringList({"Quillory.ini"}));

    // Once the disk takes it again, the same change is written.
    QCOMPARE(change(), QString());
    // The file is reloaded through a separate IniFile so the check reads the disk, not the store's
    // memory.
    IniFile back;
    QVERIFY(back.load(path));
    // Item1 is gone only in the erase rows; in the write rows the KEYWORD section is written back
    // unchanged.
    QCOMPARE(back.hasKey("KEYWORD", "Item1"), !erase);
    QCOMPARE(back.readInteger("SETTINGS", "KeyEbaySiteCB", 0), 2);
    QCOMPARE(FilesIn(dir.path()), QStringList({"Quillory.ini"}));
}

void TestSaveFile::filesCommittedTogetherStayAsTheyWere_data() {
    QTest::addColumn<WriteFault>("fault");
    QTest::addColumn<int>("commitsBefore");
    QTest::addColumn<bool>("firstExisted");
    QTest::addColumn<bool>("secondExisted");
    QTest::addColumn<int>("failing"); // which file the message names
    QTest::addColumn<bool>("firstIsLink");
    // With commitsBefore 1, the first file's commit goes through and the second one fails, so the
    // first replacement has to be undone; failing 1 means the message names the second file.
    QTest::newRow("second commit fails after the first replaced its file")
        << WriteFault::CommitFails << 1 << true << true << 1 << false;
    QTest::newRow("second commit fails, the first file is a link")
        << WriteFault::CommitFails << 1 << true << true << 1 << true;
    // The first file did not exist, so after the failure it must not exist either; the earlier
    // commit must remove it again.
    QTest::newRow("second commit fails, the first file was new")
        << WriteFault::CommitFails << 1 << false << true << 1 << false;
    QTest::newRow("second commit fails, the second file was new")
        << WriteFault::CommitFails << 1 << true << false << 1 << false;
    // With commitsBefore 0, the very first commit fails and the message names the first file.
    QTest::newRow("first commit fails")
        << WriteFault::CommitFails << 0 << true << true << 0 << false;
    // The disk fills after 64 bytes, so the first 4098-byte file cannot even be written out.
    QTest::newRow("full after 64 bytes")
        << WriteFault::FullAfterBytes << 0 << true << true << 0 << false;
}

// A tool's pair of data files is all old or all new: also when the second
// replacement fails after the first one succeeded.
void TestSaveFile::filesCommittedTogetherStayAsTheyWere() {
    QFETCH(WriteFault, fault);
    QFETCH(int, commitsBefore);
    QFETCH(bool, firstExisted);
    QFETCH(bool, secondExisted);
    QFETCH(int, failing);
    QFETCH(bool, firstIsLink);
    QTemporaryDir dir;
    const QStringList paths = {dir.filePath("ebaycom_pscats.qdf"),
                               dir.filePath("ebaycom_psdata.qdf")};
    const QList<QByteArray> old = {"All Search Terms\r\nold\r\n", "old^x^\r\n"};
    // In the link row, paths[0] is a symbolic link to kept.qdf, and firstExisted is also true, so
    // the old bytes are read through the link.
    if (firstIsLink) {
        QVERIFY(PutFile(dir.filePath("kept.qdf"), old[0]));
        QVERIFY(QFile::link(dir.filePath("kept.qdf"), paths[0]));
    } else if (firstExisted) {
        QVERIFY(PutFile(paths[0], old[0]));
    }
    if (secondExisted)
        QVERIFY(PutFile(paths[1], old[1]));
    // The listing before the write, compared after the failure, shows that no extra or partial
    // files are left.
    const QStringList before = FilesIn(dir.path());
    const QList<QPair<QString, QByteArray>> files = {{paths[0], Large('c')},
                                                     {paths[1], Large('d')}};
    QString error;
    {
        // The arguments are the fault, the 64-byte limit for FullAfterBytes, and how many commits
        // go through before one fails.
        const WriteFailure failure(fault, 64, commitsBefore);
        error = WriteFilesWhole(files);
    }
    // Each path must exist exactly when it existed before, with its old bytes, so the pair ends
    // all old.
    QCOMPARE(QFile::exists(paths[0]), firstExisted);
    QCOMPARE(QFile::exists(paths[1]), secondExisted);
    if (firstExisted)
        QCOMPARE(FileBytes(paths[0]), old[0]);
    if (secondExisted)
        QCOMPARE(FileBytes(paths[1]), old[1]);
    QCOMPARE(FilesIn(dir.path()), before);
    // A restored first file must still be the link and not a plain file that has taken its place.
    QCOMPARE(QFileInfo(paths[0]).isSymLink(), firstIsLink);
    const QString named = "Cannot create file \"" + paths[failing] + "\". ";
    QVERIFY2(error.startsWith(named) && error.size() > named.size(), qPrintable(error));

    // Without the fault, the same pair is written in full.
    QCOMPARE(WriteFilesWhole(files), QString());
    QCOMPARE(FileBytes(paths[0]), Large('c'));
    QCOMPARE(FileBytes(paths[1]), Large('d'));
    // In the link row, the link's target kept.qdf stays in the folder next to the two data files.
    QStringList after = {"ebaycom_pscats.qdf", "ebaycom_psdata.qdf"};
    if (firstIsLink)
        after.append("kept.qdf");
    QCOMPARE(FilesIn(dir.path()), after);
}

// The old file can be read by its group and by others. After an owner-only write, all read and
// write bits for group and others must be clear, and the content must be replaced.
void TestSaveFile::ownerOnlyFileIsTheOwners() {
    QTemporaryDir dir;
    const QString path = dir.filePath("cookies.txt");
    QVERIFY(PutFile(path, "old"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ReadOther | QFileDevice::ReadGroup));
    QCOMPARE(WriteFileWhole(path, "new", FileAccess::OwnerOnly), QString());
    QCOMPARE(FileBytes(path), QByteArray("new"));
    QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup |
                                              QFileDevice::WriteOther | QFileDevice::WriteGroup),
             QFileDevice::Permissions());
}

QTEST_GUILESS_MAIN(TestSaveFile)
#include "test_save_file.moc"
