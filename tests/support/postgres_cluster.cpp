/*
 * Runs a throw-away PostgreSQL cluster for tests. start() checks that initdb exists, hands the
 * temporary folder to the server user, and runs initdb with a random superuser password passed
 * through a short-lived file. It then picks a port, writes a libpq password file, and calls
 * launch(), which spawns postgres and polls pg_isready until it answers. Under root every tool
 * runs through setpriv as "postgres", so each file those tools must read is chowned to that user
 * first. restart() calls only launch(), so it relies on the data folder and port that an earlier
 * start() left behind.
 */
#include "support/postgres_cluster.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace {
const QString BinDir = QStringLiteral("/usr/lib/postgresql/15/bin/");
// waitUntilReady gives up after this. Each poll can take up to 5 s plus a 100 ms pause, so about
// 60 s allows at least a dozen polls.
constexpr int ReadySeconds = 60;

bool RunningAsRoot() {
    return geteuid() == 0;
}

// The program and arguments that run `tool` as an unprivileged user: as
// "postgres" under root (setpriv execs the tool itself, so signals reach it).
QStringList AsServerUser(const QString &tool, const QStringList &arguments) {
    QStringList command;
    // Under root the command becomes "setpriv --reuid=postgres --regid=postgres --init-groups --
    // /usr/lib/postgresql/15/bin/initdb ARGS". Otherwise it is the tool's full path followed by
    // its arguments.
    if (RunningAsRoot())
        command << QStringLiteral("setpriv") << QStringLiteral("--reuid=postgres")
                << QStringLiteral("--regid=postgres") << QStringLiteral("--init-groups")
                << QStringLiteral("--");
    return command << BinDir + tool << arguments;
}

bool GiveToServerUser(const QString &path) {
    // Without root nothing needs handing over. Under root the result is false when no "postgres"
    // account exists or chown fails.
    if (!RunningAsRoot())
        return true;
    const passwd *user = getpwnam("postgres");
    return user && chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) == 0;
}

int FreePort() {
    // Binding port 0 lets the system pick a free port. The probe closes when it goes out of scope,
    // so the server can bind the same port later.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

QString RandomPassword() {
    QString password;
    // Lower-case letters only, so the password needs no escaping in the colon-separated pgpass
    // line.
    for (int i = 0; i < 24; ++i)
        password += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return password;
}
} // namespace

PostgresCluster::~PostgresCluster() {
    // dir_ is declared before server_, so it is destroyed after it. Stopping here ends the server
    // before the temporary folder is removed.
    stop();
}

bool PostgresCluster::runTool(const QString &tool, const QStringList &arguments, QString *error) {
    QProcess process;
    const QStringList command = AsServerUser(tool, arguments);
    // Merged channels let the error message include everything the tool printed.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.first(), command.mid(1));
    // Fails on a 120 s timeout, a failed start, a crash or a nonzero exit code.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = tool + QStringLiteral(" failed: ") + process.errorString() + u'\n' +
                 QString::fromLocal8Bit(process.readAll());
        return false;
    }
    return true;
}

bool PostgresCluster::start(QString *error) {
    if (!QFile::exists(BinDir + QStringLiteral("initdb"))) {
        *error = QStringLiteral("PostgreSQL 15 is not installed (") + BinDir +
                 QStringLiteral("initdb); scripts/packages.txt lists postgresql-15.");
        return false;
    }
    // The postgres user must own the folder so initdb, running as that user, can create the data
    // folder inside it.
    if (!dir_.isValid() || !GiveToServerUser(dir_.path())) {
        *error = QStringLiteral("Could not make the cluster's folder for the postgres user.");
        return false;
    }
    password_ = RandomPassword();
    // initdb reads the superuser password from this file, which must be readable by the server
    // user. It is deleted only after initdb succeeds.
    const QString passwordInput = dir_.filePath(QStringLiteral("initdb-password"));
    QFile file(passwordInput);
    if (!file.open(QIODevice::WriteOnly) || file.write(password_.toUtf8() + '\n') < 0) {
        *error = QStringLiteral("Could not write ") + passwordInput;
        return false;
    }
    file.close();
    GiveToServerUser(passwordInput);
    const QStringList initdb = {QStringLiteral("-D"),
                                dir_.filePath(QStringLiteral("data")),
                                QStringLiteral("-U"),
                                user(),
                                QStringLiteral("--pwfile=") + passwordInput,
                                QStringLiteral("--auth-local=trust"),
                                QStringLiteral("--auth-host=scram-sha-256"),
                                QStringLiteral("-E"),
                                QStringLiteral("UTF8"),
                                QStringLiteral("--locale=C"),
                                QStringLiteral("--no-sync")};
    if (!runTool(QStringLiteral("initdb"), initdb, error))
        return false;
    QFile::remove(passwordInput);
    // Stored so that restart() serves on the same port. It stays 0 when no port could be probed.
    port_ = FreePort();
    QFile pass(passwordFile());
    if (!pass.open(QIODevice::WriteOnly) ||
        pass.write(
            QStringLiteral("127.0.0.1:%1:*:%2:%3\n").arg(port_).arg(user(), password_).toUtf8()) <
            0) {
        *error = QStringLiteral("Could not write ") + passwordFile();
        return false;
    }
    pass.close();
    // libpq ignores a password file that others can read, hence owner-only permissions.
    pass.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return launch(error);
}

bool PostgresCluster::launch(QString *error) {
    const QStringList arguments = {
        QStringLiteral("-D"), dir_.filePath(QStringLiteral("data")),
        QStringLiteral("-p"), QString::number(port_),
        QStringLiteral("-c"), QStringLiteral("listen_addresses=127.0.0.1"),
        QStringLiteral("-c"), QStringLiteral("unix_socket_directories=") + dir_.path(),
        QStringLiteral("-c"), QStringLiteral("max_connections=50"),
    };
    const QStringList command = AsServerUser(QStringLiteral("postgres"), arguments);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    // Append mode keeps the first run's log across restart(). serverLog() reads this file for
    // error messages.
    server_.setStandardOutputFile(dir_.filePath(QStringLiteral("server.log")), QIODevice::Append);
    server_.start(command.first(), command.mid(1));
    // Reports only that the process spawned; readiness is checked afterwards by polling.
    if (!server_.waitForStarted(10000)) {
        *error = QStringLiteral("The PostgreSQL server did not start: ") + server_.errorString();
        return false;
    }
    return waitUntilReady(error);
}

bool PostgresCluster::waitUntilReady(QString *error) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ReadySeconds * 1000) {
        if (server_.state() == QProcess::NotRunning) {
            *error = QStringLiteral("The PostgreSQL server ended at its start:\n") + serverLog();
            return false;
        }
        QProcess ready;
        ready.start(BinDir + QStringLiteral("pg_isready"),
                    {QStringLiteral("-q"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("-p"), QString::number(port_)});
        // pg_isready exits with 0 once the server accepts connections; a hung check counts as not
        // ready.
        if (ready.waitForFinished(5000) && ready.exitCode() == 0)
            return true;
        QThread::msleep(100);
    }
    *error = QStringLiteral("The PostgreSQL server was not ready after %1 s:\n").arg(ReadySeconds) +
             serverLog();
    return false;
}

bool PostgresCluster::stop() {
    // A cluster that never started or has already stopped counts as stopped.
    if (server_.state() == QProcess::NotRunning)
        return true;
    // SIGINT is PostgreSQL's fast shutdown: open connections are cut.
    ::kill(pid_t(server_.processId()), SIGINT);
    if (server_.waitForFinished(60000))
        return true;
    server_.kill();
    return server_.waitForFinished(10000);
}

bool PostgresCluster::restart(QString *error) {
    // initdb is not run again; launch() reuses the data folder, port_ and password file.
    return launch(error);
}

QString PostgresCluster::passwordFile() const {
    return dir_.filePath(QStringLiteral("pgpass"));
}

QString PostgresCluster::address(const QString &database) const {
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3?sslmode=disable")
        .arg(user())
        .arg(port_)
        .arg(database);
}

QString PostgresCluster::serverLog() const {
    QFile log(dir_.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

bool PostgresCluster::execute(const QString &database, const QStringList &statements,
                              QString *error) {
    // Qt keeps connections in a global registry by name, so each call gets its own name, such as
    // "postgres-cluster-2" on the second call.
    static int connections = 0;
    const QString name = QStringLiteral("postgres-cluster-") + QString::number(++connections);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(port_);
        db.setUserName(user());
        db.setPassword(password_);
        db.setDatabaseName(database);
        if (!db.open()) {
            *error = db.lastError().text();
            ok = false;
        }
        for (const QString &statement : statements) {
            QSqlQuery query(db);
            // After the first failure ok is false, so the remaining statements are skipped and
            // error keeps that first message.
            if (ok && !query.exec(statement)) {
                *error = statement + QStringLiteral(": ") + query.lastError().text();
                ok = false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool PostgresCluster::createDatabase(const QString &name, QString *error) {
    // Connects to the "postgres" maintenance database, since the new database does not exist yet.
    return execute(QStringLiteral("postgres"), {QStringLiteral("CREATE DATABASE ") + name}, error);
}
