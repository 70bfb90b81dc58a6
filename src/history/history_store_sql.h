#pragma once

#include "history/history_store.h"
#include "history/history_store_address.h"

#include <QSqlDatabase>

class QSqlQuery;
class QSqlError;

// The two database engines behind the history. They share one schema and
// one set of statements; where they differ is named in a comment marked
// "Engine difference" (history_store_sql.cpp and history_store_schema.cpp).
enum class SqlEngine { SQLite, PostgreSQL };

// The schema version this program writes; older files are migrated step by step.
constexpr int CurrentSchemaVersion = 2;

// The history store over Qt SQL: QSQLITE for a file, QPSQL for a server.
class SqlHistoryStore : public HistoryStore {
public:
    // `upToVersion` below CurrentSchemaVersion leaves the schema at that
    // version: what the migration tests use to write an older file.
    // A file path or a "postgresql://" address, as HistoryStore::open takes.
    static std::unique_ptr<SqlHistoryStore> open(const QString &location, QString *error,
                                                 int upToVersion = CurrentSchemaVersion,
                                                 DamagedFile damaged = DamagedFile::MoveAside);
    static std::unique_ptr<SqlHistoryStore>
    openSqlite(const QString &file, QString *error, int upToVersion = CurrentSchemaVersion,
               DamagedFile damaged = DamagedFile::MoveAside);
    static std::unique_ptr<SqlHistoryStore> openPostgres(const PostgresAddress &address,
                                                         QString *error,
                                                         int upToVersion = CurrentSchemaVersion);
    ~SqlHistoryStore() override;
    SqlHistoryStore(const SqlHistoryStore &) = delete;
    SqlHistoryStore &operator=(const SqlHistoryStore &) = delete;

    bool storeRun(RunRecord &run) override;
    bool containsRun(const RunRecord &run) override;
    QList<StoredSearch> searches() override;
    QList<RunHeader> runsOf(qint64 searchId) override;
    bool readRun(qint64 runId, RunRecord *run) override;
    bool forgetSearch(qint64 searchId) override;
    bool keepRunsYoungerThan(int days) override;
    bool setTracked(const SearchKey &key, bool tracked) override;
    QList<StoredSearch> trackedSearches() override;
    QString lastError() const override { return lastError_; }
    QString describe() const override { return description_; }

    // The schema version the database holds.
    int schemaVersion();
    // The open connection (tests write older schemas' rows through it).
    QSqlDatabase database() const;

private:
    SqlHistoryStore(SqlEngine engine, const QString &description);
    static QString newConnectionName();

    bool prepareSqliteConnection();
    bool damagedFile() const;
    bool migrate(int upToVersion);
    bool applySchemaStep(int version);
    bool fillContentHashes();

    bool begin();
    bool reopen();
    bool commit();
    void rollback();
    bool exec(QSqlQuery &query, const QString &what);
    bool execText(const QString &sql, const QString &what);
    bool fail(const QString &what, const QSqlError &error);

    qint64 searchIdOf(const SearchKey &key, bool create);
    bool insertRows(qint64 runId, const QList<QStringList> &rows);
    bool insertRowsAsOneText(qint64 runId, const QList<QStringList> &rows);
    bool readRows(qint64 runId, QList<QStringList> *rows);
    QList<StoredSearch> listSearches(bool trackedOnly);
    bool removeRuns(const QString &condition, const QVariantList &values);

    SqlEngine engine_;
    QString connectionName_;
    QString description_;
    QString lastError_;
    QString lastNativeCode_; // the engine's code of the last failure
    bool inTransaction_ = false;
};

// Cells of a row as one text, and back. Separator and escape characters
// inside a cell (the cells' and the rows') are escaped, as is NUL
// (PostgreSQL's text cannot hold it).
QString JoinCells(const QStringList &cells);
QStringList SplitCells(const QString &text);
