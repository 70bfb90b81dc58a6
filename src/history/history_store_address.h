#pragma once

#include <QString>

#include <optional>

// A team's PostgreSQL server as the history setting names it:
// "postgresql://user@host:port/dbname?sslmode=verify-full". The password is
// never part of it: libpq takes it from its password file or PGPASSWORD.
struct PostgresAddress {
    QString user;
    QString host;
    int port = 5432;
    QString database;
    QString sslMode; // empty: libpq's default
};

// True for an address of the "postgresql://" (or "postgres://") form, and
// for any other "scheme://" text, which ParsePostgresAddress refuses: a
// misspelt address is no file name (it may hold a password).
bool IsPostgresAddress(const QString &location);
// The parts of an address; nothing, with `error` set, when it is not one the
// store can use. The error never repeats the address (it may hold a password).
std::optional<PostgresAddress> ParsePostgresAddress(const QString &location, QString *error);
// "user@host:port/dbname": how messages name the server.
QString ServerName(const PostgresAddress &address);
