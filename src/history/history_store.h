#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Grid;
class QSqlDatabase;

// What identifies a stored search: the same search run again adds a run to it.
struct SearchKey {
    QString site;     // "ebay.com", "ebay.de", ...
    QString kind;     // "keyword" or "category"
    QString terms;    // the keyword, or the category number
    QString category; // a keyword search's category, "-1" for all; empty for a category search
    bool completed = false;
    bool soldOnly = false;
    QString minimumBids; // a whole number, "0" when none
    bool titlesAndDescriptions = false;
};

// The figures a run's chart shows, computed from its rows when it is stored.
struct RunFigures {
    int listings = 0;
    int sold = 0;            // sold listings (completed) or quantity sold (current)
    double sellThrough = -1; // percent; -1 when the run cannot say (current or sold-only runs)
    double medianPrice = -1; // -1 when no price was read
    double averageBids = -1;
    QString currency;
};

// One complete run as it is stored and read back.
struct RunRecord {
    qint64 id = 0;       // set by the store
    qint64 searchId = 0; // set by the store
    SearchKey search;
    QDateTime ranAt; // UTC
    int pagesFound = 0;
    QString totalResults; // eBay's count heading, as read ("" when none)
    QStringList captions; // row 0 of the table
    QList<QStringList> rows;
    RunFigures figures;
    QStringList summaryLines; // the summary's "name\tvalue" lines at store time
};

struct StoredSearch {
    qint64 id = 0;
    SearchKey key;
    bool tracked = false;
    int runCount = 0;
    QDateTime lastRunAt;
};

struct RunHeader {
    qint64 id = 0;
    QDateTime ranAt;
    RunFigures figures;
};

// What opening does with a SQLite file that is no history or is damaged.
enum class DamagedFile {
    MoveAside, // the history runs are stored in: moved aside, the next run starts a new one
    Leave,     // a history only read from (a copy's source): refused and left as it is
};

// The history of runs, one interface over a database: a SQLite file in the
// data folder, or a PostgreSQL server named by a "postgresql://" address.
// Every method answers false or an empty value on failure and leaves the
// reason in lastError() (empty after a success); no failure is held back to
// be written later.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;

    // Opens (creating and migrating as needed) the store at `location`: a file
    // path for SQLite, or a "postgresql://user@host:port/dbname?sslmode=..."
    // address. Null with `error` set when it cannot; a damaged SQLite file is
    // moved aside and `error` names where (or left, as `damaged` says).
    static std::unique_ptr<HistoryStore> open(const QString &location, QString *error,
                                              DamagedFile damaged = DamagedFile::MoveAside);

    // Stores a complete run in one transaction; false stores nothing.
    virtual bool storeRun(RunRecord &run) = 0;
    // True when a run of the same search, time and content is stored already
    // (what lets "history copy" run again without copying twice).
    virtual bool containsRun(const RunRecord &run) = 0;
    virtual QList<StoredSearch> searches() = 0;
    virtual QList<RunHeader> runsOf(qint64 searchId) = 0; // oldest first
    virtual bool readRun(qint64 runId, RunRecord *run) = 0;
    virtual bool forgetSearch(qint64 searchId) = 0;
    // Removes runs older than `days` days (and searches left without runs,
    // unless tracked).
    virtual bool keepRunsYoungerThan(int days) = 0;

    // Tracked searches: run by "quillory-cli track run".
    virtual bool setTracked(const SearchKey &key, bool tracked) = 0;
    virtual QList<StoredSearch> trackedSearches() = 0;

    virtual QString lastError() const = 0;
    // "SQLite: <file>" or "PostgreSQL: user@host:port/dbname" (never a password).
    virtual QString describe() const = 0;
};

// The file of the history in the data folder, used when no database is set.
QString DefaultHistoryFile(const QString &dataDir);
// Where the history lives: the database setting when it is set, else the
// file in the data folder.
QString HistoryLocation(const QString &databaseSetting, const QString &dataDir);

// Stores a complete run, then removes runs older than `keepDays` days (0
// keeps them all): what every complete search does. Empty when both were
// done, else the one message that says which was not: the run not stored, or
// the run stored and the older runs left.
QString StoreRunKeeping(HistoryStore &store, RunRecord &run, int keepDays);

// The figures of a complete hot items table, read by the summary's rules.
RunFigures FiguresOfTable(const Grid &table, const SearchKey &key);
// A complete run of a hot items table: its captions, rows, figures and summary lines.
RunRecord RunOfTable(const Grid &table, const SearchKey &key, const QDateTime &ranAt,
                     int pagesFound, const QString &totalResults);
// A digest of what a run found (totals, captions and rows): with the search
// and the time it tells one run from another.
QString RunContentHash(const RunRecord &run);
