#include "base/abort_flag.h"
#include "support/scripted_dialogs.h"
#include "support/write_faults.h"
#include "web/page_fetcher.h"
#include "web/unreadable_page.h"

#include <QDateTime>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(WriteFault)

// The files the web layer writes: eBay's cookies and the pages kept for a
// fault report, when the disk refuses them.
namespace {
// A lasting eBay cookie, large enough to pass the 64 bytes a full disk takes.
QNetworkCookie LastingCookie(const QByteArray &name) {
    QNetworkCookie cookie(name, QByteArray(200, 'v'));
    cookie.setDomain(QStringLiteral(".ebay.com"));
    cookie.setPath(QStringLiteral("/"));
    cookie.setExpirationDate(QDateTime::currentDateTimeUtc().addDays(30));
    return cookie;
}

PersistentCookieJar *JarOf(PageFetcher &fetcher) {
    return static_cast<PersistentCookieJar *>(fetcher.cookieJar());
}
} // namespace

class TestWebFileWrites : public QObject {
    Q_OBJECT
private slots:
    void cookieFileFailureKeepsOldFile_data();
    void cookieFileFailureKeepsOldFile();
    void unreadablePageThatCannotBeSaved_data();
    void unreadablePageThatCannotBeSaved();
    void unreadablePageIsTheUsersAlone_data();
    void unreadablePageIsTheUsersAlone();
};

void TestWebFileWrites::cookieFileFailureKeepsOldFile_data() {
    QTest::addColumn<WriteFault>("fault");
    for (const auto &[name, fault] : WriteFaults)
        QTest::newRow(name) << fault;
}

// The cookie file is written after every change: a failed write keeps the
// old file, and a run of failures shows one warning naming the file, not one
// per cookie. A save that works again is quiet and owner-only.
void TestWebFileWrites::cookieFileFailureKeepsOldFile() {
    QFETCH(WriteFault, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath("cookies.txt");
    AbortFlag abortFlag;
    ScriptedDialogs dialogs;
    {
        PageFetcher first(abortFlag, dialogs, path, ProxyPolicy::System);
        JarOf(first)->insertCookie(LastingCookie("old"));
        JarOf(first)->flush();
    }
    const QByteArray old = FileBytes(path);
    QVERIFY(old.contains("old="));
    QVERIFY(dialogs.messages.isEmpty());

    PageFetcher fetcher(abortFlag, dialogs, path, ProxyPolicy::System);
    PersistentCookieJar *jar = JarOf(fetcher);
    {
        const WriteFailure failure(fault);
        jar->insertCookie(LastingCookie("first"));
        jar->flush();
        jar->insertCookie(LastingCookie("second"));
        jar->flush();
    }
    QCOMPARE(FileBytes(path), old);
    QCOMPARE(FilesIn(dir.path()), QStringList({"cookies.txt"}));
    QCOMPARE(dialogs.messages.size(), 1);
    QCOMPARE(dialogs.messages[0].icon, ScriptedDialogs::Icon::Warning);
    const QString named =
        "eBay's cookies could not be saved. Cannot create file \"" + path + "\". ";
    QVERIFY2(dialogs.texts()[0].startsWith(named) && dialogs.texts()[0].size() > named.size(),
             qPrintable(dialogs.texts()[0]));

    jar->insertCookie(LastingCookie("third"));
    jar->flush();
    const QByteArray saved = FileBytes(path);
    for (const char *name : {"old=", "first=", "second=", "third="})
        QVERIFY2(saved.contains(name), name);
    QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
    QCOMPARE(dialogs.messages.size(), 1);

    // A later failure is told again.
    {
        const WriteFailure failure(fault);
        jar->insertCookie(LastingCookie("fourth"));
        jar->flush();
    }
    QCOMPARE(FileBytes(path), saved);
    QCOMPARE(dialogs.messages.size(), 2);
}

void TestWebFileWrites::unreadablePageThatCannotBeSaved_data() {
    QTest::addColumn<WriteFault>("fault");
    for (const auto &[name, fault] : WriteFaults)
        QTest::newRow(name) << fault;
}

// A page kept for a fault report that cannot be written leaves no file, and
// the one message says so with the file and the reason.
void TestWebFileWrites::unreadablePageThatCannotBeSaved() {
    QFETCH(WriteFault, fault);
    QTemporaryDir dir;
    const QString folder = dir.filePath("reports");
    const QString page = "<html><body>" + QString(4096, u'p') + "</body></html>";
    SavedPage saved;
    {
        const WriteFailure failure(fault);
        saved = SaveUnreadablePage(folder, page);
    }
    QVERIFY(saved.path.isEmpty());
    QCOMPARE(FilesIn(folder), QStringList());
    const QString named = "Cannot create file \"" + folder + "/unreadable-page-";
    QVERIFY2(saved.error.startsWith(named), qPrintable(saved.error));
    const QString text = UnreadablePageText(saved, "faults@example.org");
    QVERIFY(text.contains(" The page could not be saved for a fault report. " + saved.error));
    QCOMPARE(text.count("Cannot create file"), 1);

    saved = SaveUnreadablePage(folder, page);
    QVERIFY(saved.error.isEmpty());
    QCOMPARE(FileBytes(saved.path), page.toUtf8());
    QVERIFY(UnreadablePageText(saved).contains(" The page is saved as " + saved.path));
}

void TestWebFileWrites::unreadablePageIsTheUsersAlone_data() {
    QTest::addColumn<int>("umask");
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 0") << 0;
}

// A page kept for a fault report may be a signed-in one: its file is 0600,
// whatever the umask, for the first page of a second as for the next ones.
void TestWebFileWrites::unreadablePageIsTheUsersAlone() {
    QFETCH(int, umask);
    QTemporaryDir dir;
    const QString folder = dir.filePath("reports");
    const mode_t oldMask = ::umask(mode_t(umask));
    const SavedPage first = SaveUnreadablePage(folder, "<html>signed in</html>");
    const SavedPage second = SaveUnreadablePage(folder, "<html>signed in</html>");
    ::umask(oldMask);
    for (const SavedPage &saved : {first, second}) {
        QVERIFY2(saved.error.isEmpty(), qPrintable(saved.error));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(saved.path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0600));
        QCOMPARE(FileBytes(saved.path), QByteArray("<html>signed in</html>"));
    }
}

QTEST_GUILESS_MAIN(TestWebFileWrites)
#include "test_web_file_writes.moc"
