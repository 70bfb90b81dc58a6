#include "app/session_end_signals.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// The installed program ended by the session (a logout sends SIGTERM, a
// closed terminal SIGHUP) writes its settings as Exit does: a first run
// ended that way leaves its settings file behind.
class TestSessionEnd : public QObject {
    Q_OBJECT
private slots:
    void endedSessionWritesTheSettings_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void endedSessionWritesTheSettings() {
        QFETCH(int, signalNumber);
        // A copy of its own: the program keeps its files beside itself.
        QTemporaryDir dir;
        const QString program = dir.filePath("quillory");
        QVERIFY(QFile::copy(QStringLiteral(QUILLORY_APP_PATH), program));
        const QString settings = dir.filePath("quillory.ini");
        QVERIFY(!QFile::exists(settings));

        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QUILLORY_REPORT_FIRST_PAINT", "1");
        // Nothing leaves the machine: every download meets a closed port.
        environment.insert("http_proxy", "http://127.0.0.1:9");
        environment.insert("https_proxy", "http://127.0.0.1:9");
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        process.start(program, {});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        QByteArray errors;
        QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError()).contains("first paint"),
                                 60000);

        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QFile file(settings);
        QVERIFY2(file.open(QIODevice::ReadOnly), "no settings file was written");
        const QByteArray text = file.readAll();
        QVERIFY2(text.contains("[SETTINGS]") && text.contains("WindowWidth="), text.constData());
    }

    // A program started with SIGHUP ignored (nohup) keeps ignoring it: a
    // closed terminal does not end it. SIGTERM still ends the session, and
    // every signal has its earlier action again once the object goes.
    void ignoredHangupStaysIgnored() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        struct sigaction hangupBefore = {};
        struct sigaction termBefore = {};
        QCOMPARE(::sigaction(SIGHUP, &ignore, &hangupBefore), 0);
        QCOMPARE(::sigaction(SIGTERM, nullptr, &termBefore), 0);
        {
            SessionEndSignals ending;
            QVERIFY(ending.isActive());
            QSignalSpy received(&ending, &SessionEndSignals::received);
            QCOMPARE(::raise(SIGHUP), 0);
            QCOMPARE(::raise(SIGTERM), 0);
            QTRY_VERIFY(!received.isEmpty());
            QCoreApplication::processEvents();
            QCOMPARE(received.size(), 1);
            QCOMPARE(received[0][0].toInt(), int(SIGTERM));
        }
        struct sigaction now = {};
        QCOMPARE(::sigaction(SIGHUP, nullptr, &now), 0);
        const bool hangupIgnored = now.sa_handler == SIG_IGN;
        QCOMPARE(::sigaction(SIGTERM, nullptr, &now), 0);
        const bool termAsBefore = now.sa_handler == termBefore.sa_handler;
        QCOMPARE(::sigaction(SIGHUP, &hangupBefore, nullptr), 0);
        QVERIFY(hangupIgnored);
        QVERIFY(termAsBefore);
    }
};

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "test_session_end.moc"
