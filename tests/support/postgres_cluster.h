#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A throw-away PostgreSQL 15 cluster for the tests: made with initdb in a
// temporary folder, served on a free loopback port with password
// authentication, and removed afterwards. PostgreSQL refuses to run as root,
// so under root (as CI runs) its programs run as the "postgres" system user
// the server package creates.
class PostgresCluster {
public:
    PostgresCluster() = default;
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster &) = delete;
    PostgresCluster &operator=(const PostgresCluster &) = delete;

    // Makes and starts the cluster; false with `error` saying why.
    bool start(QString *error);
    // Fast shutdown: open connections are cut. Waits for the server's end.
    bool stop();
    // Starts the stopped cluster again on the same port.
    bool restart(QString *error);
    bool running() const { return server_.state() != QProcess::NotRunning; }

    int port() const { return port_; }
    static QString user() { return QStringLiteral("quillory"); }
    QString password() const { return password_; }
    // A libpq password file that holds the password (for PGPASSFILE).
    QString passwordFile() const;
    // "postgresql://quillory@127.0.0.1:PORT/DATABASE?sslmode=disable"
    QString address(const QString &database) const;

    // Creates an empty database; false with `error` saying why.
    bool createDatabase(const QString &name, QString *error);
    // Runs statements in a database as the cluster's superuser.
    bool execute(const QString &database, const QStringList &statements, QString *error);

private:
    bool runTool(const QString &tool, const QStringList &arguments, QString *error);
    bool launch(QString *error);
    bool waitUntilReady(QString *error);
    QString serverLog() const;

    QTemporaryDir dir_;
    QProcess server_;
    int port_ = 0;
    QString password_;
};
