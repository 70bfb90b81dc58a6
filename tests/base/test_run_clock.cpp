#include "base/abort_flag.h"
#include "base/run_clock.h"
#include "base/status_panels.h"
#include "support/scripted_dialogs.h"
#include "tools/category_analysis.h"
#include "web/date_time_text.h"
#include "web/page_fetcher.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
// The time as the tests set it.
QDateTime Now = QDateTime(QDate(2026, 3, 1), QTime(12, 0));

void Pass(int seconds) {
    Now = Now.addSecs(seconds);
}

// A user who takes two minutes to answer every message box.
class SlowUserDialogs : public ScriptedDialogs {
public:
    void ShowWarning(const QString &text) override {
        const UserWait wait;
        Pass(120);
        ScriptedDialogs::ShowWarning(text);
    }
};
} // namespace

// A run's processing time is the run's own: the time a message box waits for
// the user is left out.
class TestRunClock : public QObject {
    Q_OBJECT
private slots:
    void init() {
        RunClock::SetSource([] { return Now; });
    }
    void cleanup() { RunClock::SetSource({}); }

    void waitsForTheUserAreLeftOut_data() {
        QTest::addColumn<int>("before");      // seconds of work before the message box
        QTest::addColumn<int>("waited");      // seconds the message box is on screen
        QTest::addColumn<int>("after");       // seconds of work after it
        QTest::addColumn<int>("waitedFirst"); // a wait before the run started
        QTest::addColumn<QString>("elapsed");
        QTest::newRow("no wait") << 3 << 0 << 4 << 0 << "7 secs";
        QTest::newRow("wait in the middle") << 3 << 600 << 4 << 0 << "7 secs";
        QTest::newRow("wait before the run") << 3 << 0 << 4 << 900 << "7 secs";
        QTest::newRow("long run") << 100 << 3600 << 80 << 0 << "3 mins";
    }
    void waitsForTheUserAreLeftOut() {
        QFETCH(int, before);
        QFETCH(int, waited);
        QFETCH(int, after);
        QFETCH(int, waitedFirst);
        QFETCH(QString, elapsed);
        {
            const UserWait earlier;
            Pass(waitedFirst);
        }
        const RunClock clock;
        Pass(before);
        {
            const UserWait wait;
            Pass(waited);
        }
        Pass(after);
        QCOMPARE(FormatElapsed(clock), elapsed);
    }

    // A message box opened while another one waits counts once.
    void nestedWaitsCountOnce() {
        const RunClock clock;
        {
            const UserWait outer;
            Pass(30);
            {
                const UserWait inner;
                Pass(40);
            }
            Pass(20);
        }
        Pass(5);
        QCOMPARE(FormatElapsed(clock), QString("5 secs"));
    }

    // A run whose message box the user leaves open for two minutes.
    void runWithMessageShowsItsOwnTime() {
        QTemporaryDir dir;
        AbortFlag abort;
        SlowUserDialogs dialogs;
        PageFetcher fetcher(abort, dialogs, QString(), ProxyPolicy::System);
        StatusPanels status(CatAnPanelCount);
        ToolRunContext ctx{fetcher, dialogs, abort, status};
        const CollectionOutcome outcome = RunCategoryAnalysis(
            ctx, "ebay.com", dir.filePath("no list file.txt"), dir.filePath("cats.qdf"));
        QCOMPARE(outcome, CollectionOutcome::NoListFile);
        QCOMPARE(dialogs.texts(), QStringList(NoCategoryFileText));
        QCOMPARE(status.text(CatAnPanelTime), QString("Processing Time: 0 secs"));
    }
};

QTEST_GUILESS_MAIN(TestRunClock)
#include "test_run_clock.moc"
