/*
 * Runs the built CLI as a child process under a proxy, CA file, time zone, locale and data folder
 * chosen by the test. It then splits standard output into lines and tab-separated columns. run()
 * waits in a local event loop rather than blocking, so objects of the calling thread, such as a
 * fixture server, keep answering the child's requests.
 */
#include "cli_runner.h"

#include "support/fixture_server.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace {
// Two minutes; a child still running after this is killed and gives an empty result.
constexpr int RunTimeoutMs = 120000;
}

QStringList CliResult::lines() const {
    return out.split('\n', Qt::SkipEmptyParts);
}

// The first line is skipped as the header. A line with fewer cells gives an empty string, since
// value() returns a default past the end, so the list keeps one entry per row.
QStringList CliResult::column(int col) const {
    QStringList cells;
    for (const QString &line : lines().mid(1))
        cells.append(line.split('\t').value(col));
    return cells;
}

QString BuiltCliPath() {
    return QStringLiteral(QUILLORY_CLI_PATH);
}

CliResult CliRunner::run(const QStringList &arguments) const {
    // Both spellings of each proxy variable get the same proxy, and no_proxy is removed, so no
    // request can bypass the proxy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
        env.insert(name, proxy);
    env.remove("no_proxy");
    env.remove("NO_PROXY");
    // eBay is read over https: the fixture server's test authority.
    env.insert("QUILLORY_EXTRA_CA_CERTS", FixtureServer::testAuthorityFile());
    if (!timeZone.isEmpty())
        env.insert("TZ", timeZone);
    env.insert("LC_ALL", "en_US.UTF-8");
    if (!dataHome.isEmpty())
        env.insert("XDG_DATA_HOME", dataHome);

    QProcess process;
    process.setProcessEnvironment(env);
    QEventLoop loop;
    // The loop ends on whichever comes first: the child finishing, a process error such as a
    // failed start, or the timeout.
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(RunTimeoutMs, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    loop.exec();
    CliResult result;
    // Still running here means the loop ended without the child finishing, as on the timeout. The
    // child is killed and reaped, and the default result (exit code -1, no output) is returned.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // A crash reports -1 rather than whatever exit code Qt gives a crashed process.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
