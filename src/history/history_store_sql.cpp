/*
 * Stores search runs in a SQLite file or on a PostgreSQL server through one Qt SQL connection per
 * store, named by newConnectionName and reached through database(). Writes go through begin, then
 * exec or execText, then commit. A failing statement records one line in lastError_ through fail
 * and rolls back at once, so later rollback calls are no-ops guarded by inTransaction_. Row cells
 * are packed into one text per row by JoinCells and unpacked by SplitCells. Searches are found or
 * created by their eight key columns, and a run's rows hang off its id in run_rows.
 */
#include "history/history_store_sql.h"

#include <QAtomicInt>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {
// Rows go to the database in statements of this many rows: far fewer round
// trips to a server than one statement per row, and well under SQLite's limit
// of bound values per statement.
constexpr int RowsPerInsert = 250;

// These three characters mark the ends of cells and rows and start escapes inside stored texts;
// AppendEscaped and SplitCells must agree on them.
const QChar CellSeparator = QChar(0x1f);
const QChar CellEscape = QChar(0x1b);
const QChar RowSeparator = QChar(0x1e);

// The columns that name a search, in the order KeyValues() gives them.
const char *const KeyCondition = "site = ? AND kind = ? AND terms = ? AND category = ? AND "
                                 "completed = ? AND sold_only = ? AND minimum_bids = ? AND "
                                 "titles_descriptions = ?";

// The order must match KeyColumns and KeyCondition, because values are bound by position. Flags
// become 0 or 1, so they compare equal to the stored integers.
QVariantList KeyValues(const SearchKey &key) {
    return {key.site,           key.kind,          key.terms,       key.category,
            int(key.completed), int(key.soldOnly), key.minimumBids, int(key.titlesAndDescriptions)};
}

// Texts are bound as texts even when empty: a null QString would be SQL NULL.
void BindAll(QSqlQuery &query, const QVariantList &values) {
    // A null QString inside a QVariant still has the string type, so the check looks at the
    // string, not the variant. Other types, such as ints and doubles, are bound as given.
    for (const QVariant &value : values) {
        if (value.typeId() == QMetaType::QString && value.toString().isNull())
            query.addBindValue(QStringLiteral(""));
        else
            query.addBindValue(value);
    }
}

// Reads the eight key columns starting at `first`, in KeyColumns order. Flags are true for any
// nonzero stored value.
SearchKey KeyFromQuery(const QSqlQuery &query, int first) {
    SearchKey key;
    key.site = query.value(first).toString();
    key.kind = query.value(first + 1).toString();
    key.terms = query.value(first + 2).toString();
    key.category = query.value(first + 3).toString();
    key.completed = query.value(first + 4).toInt() != 0;
    key.soldOnly = query.value(first + 5).toInt() != 0;
    key.minimumBids = query.value(first + 6).toString();
    key.titlesAndDescriptions = query.value(first + 7).toInt() != 0;
    return key;
}

const char *const KeyColumns = "site, kind, terms, category, completed, sold_only, minimum_bids, "
                               "titles_descriptions";

// Times are stored as UTC milliseconds since the epoch, as storeRun writes them with
// toMSecsSinceEpoch.
QDateTime TimeFromMsecs(const QVariant &value) {
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

const char *const FigureColumns =
    "listings, sold, sell_through, median_price, average_bids, currency";

// Reads the six FigureColumns starting at `first`, in the order that string lists them.
RunFigures FiguresFromQuery(const QSqlQuery &query, int first) {
    RunFigures figures;
    figures.listings = query.value(first).toInt();
    figures.sold = query.value(first + 1).toInt();
    figures.sellThrough = query.value(first + 2).toDouble();
    figures.medianPrice = query.value(first + 3).toDouble();
    figures.averageBids = query.value(first + 4).toDouble();
    figures.currency = query.value(first + 5).toString();
    return figures;
}

// Builds one multi-row INSERT. For example, rows = 2 gives "... VALUES (?, ?, ?), (?, ?, ?)",
// which takes six bound values.
QString InsertRowsStatement(int rows) {
    QString sql = QStringLiteral("INSERT INTO run_rows (run_id, row_no, cells) VALUES ");
    for (int i = 0; i < rows; ++i)
        sql += i == 0 ? QStringLiteral("(?, ?, ?)") : QStringLiteral(", (?, ?, ?)");
    return sql;
}
} // namespace

namespace {
// The code after CellEscape that stands for `c`, or nothing for a plain character.
char EscapeCode(QChar c) {
    if (c == CellEscape)
        return 'e';
    if (c == CellSeparator)
        return 's';
    if (c == RowSeparator)
        return 'r';
    // A NUL character is escaped as '0'. A return of 0 means "no escape needed", so it can be
    // tested as a plain truth value.
    return c.isNull() ? '0' : 0;
}

void AppendEscaped(QString &text, const QString &cell) {
    // Most cells hold none of the four characters: they go in whole.
    if (std::none_of(cell.begin(), cell.end(), [](QChar c) { return EscapeCode(c) != 0; })) {
        text += cell;
        return;
    }
    // For example, a cell "a", separator, "b" is written as "a", escape, "s", "b". This way a
    // separator only ever appears between cells.
    for (const QChar c : cell) {
        if (const char code = EscapeCode(c)) {
            text += CellEscape;
            text += QLatin1Char(code);
        } else {
            text += c;
        }
    }
}
} // namespace

// JoinCells of an empty list and of a list with one empty cell both give "". SplitCells gives back
// one empty cell, so readers that must tell them apart check for an empty text first.
QString JoinCells(const QStringList &cells) {
    // Never a null text: that would be bound as SQL NULL.
    QString text = QStringLiteral("");
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            text += CellSeparator;
        AppendEscaped(text, cells[i]);
    }
    return text;
}

// This is the reverse of JoinCells. Any code after the escape other than 's', 'r' or '0' gives
// back the escape character itself, which covers 'e'. An escape as the very last character has no
// code after it and is kept as a plain character.
QStringList SplitCells(const QString &text) {
    QStringList cells;
    QString cell;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == CellSeparator) {
            cells.append(cell);
            cell.clear();
        } else if (c == CellEscape && i + 1 < text.size()) {
            const QChar code = text[++i];
            cell += code == u's'   ? CellSeparator
                    : code == u'r' ? RowSeparator
                    : code == u'0' ? QChar(0)
                                   : CellEscape;
        } else {
            cell += c;
        }
    }
    // The last cell has no separator after it, so it is added after the loop. This also makes ""
    // split into one empty cell.
    cells.append(cell);
    return cells;
}

std::unique_ptr<SqlHistoryStore> SqlHistoryStore::open(const QString &location, QString *error,
                                                       int upToVersion, DamagedFile damaged) {
    if (!IsPostgresAddress(location))
        return openSqlite(location, error, upToVersion, damaged);
    const std::optional<PostgresAddress> address = ParsePostgresAddress(location, error);
    // ParsePostgresAddress has already set `error`.
    if (!address)
        return nullptr;
    return openPostgres(*address, error, upToVersion);
}

SqlHistoryStore::SqlHistoryStore(SqlEngine engine, const QString &description)
    : engine_(engine), connectionName_(newConnectionName()), description_(description) {}

// The QSqlDatabase handle lives in its own block, so it is destroyed before removeDatabase. Qt
// warns about removing a connection that is still in use.
SqlHistoryStore::~SqlHistoryStore() {
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

// Every store needs its own Qt connection name. The atomic counter keeps names unique even when
// stores are made on several threads.
QString SqlHistoryStore::newConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("quillory-history-") + QString::number(counter.fetchAndAddRelaxed(1));
}

QSqlDatabase SqlHistoryStore::database() const {
    // The `false` argument fetches the connection without opening it.
    return QSqlDatabase::database(connectionName_, false);
}

// Builds "description: what: reason" from the engine's text, or from the driver's text when the
// engine gives none. It always returns false, so callers can write `return fail(...)`.
bool SqlHistoryStore::fail(const QString &what, const QSqlError &error) {
    // One line: the engine's first line says what happened; PostgreSQL's
    // further lines are context of where.
    QString reason = error.databaseText().trimmed();
    if (reason.isEmpty())
        reason = error.driverText().trimmed();
    // Only the first line is kept. For example, "ERROR: x" followed by a detail line becomes
    // "ERROR: x". Inner runs of spaces are also collapsed.
    reason = reason.section(u'\n', 0, 0).simplified();
    lastError_ = description_ + QStringLiteral(": ") + what + QStringLiteral(": ") + reason;
    lastNativeCode_ = error.nativeErrorCode();
    return false;
}

// A failed statement ends its transaction at once, while the prepared
// statements are still alive: PostgreSQL refuses to free them inside a
// transaction that failed. A statement that could not be prepared keeps the
// engine's reason: run anyway, it would only say "Parameter count mismatch".
bool SqlHistoryStore::exec(QSqlQuery &query, const QString &what) {
    // A preparation error is already in lastError(), so the statement is not run.
    if (!query.lastError().isValid() && query.exec())
        return true;
    fail(what, query.lastError());
    rollback();
    return false;
}

// Runs a statement without bound values. Failure is handled the same way as in exec, including the
// rollback.
bool SqlHistoryStore::execText(const QString &sql, const QString &what) {
    QSqlQuery query(database());
    if (query.exec(sql))
        return true;
    fail(what, query.lastError());
    rollback();
    return false;
}

// Engine difference: SQLite takes the write lock at the start of the
// transaction (BEGIN IMMEDIATE), so a second writer waits in the busy
// time-out instead of failing when it upgrades a read to a write; PostgreSQL
// locks rows as they are written. A server connection lost since the last
// run (the server restarted) is opened again once: nothing was written yet.
bool SqlHistoryStore::begin() {
    const QString sql =
        engine_ == SqlEngine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
    // If the first BEGIN fails, execText's rollback does nothing, because inTransaction_ is still
    // false.
    inTransaction_ = execText(sql, QStringLiteral("could not start a transaction"));
    // The connection is reopened only for PostgreSQL, and at most once per begin.
    if (!inTransaction_ && engine_ == SqlEngine::PostgreSQL && reopen()) {
        lastError_.clear(); // the lost connection is behind us
        inTransaction_ = execText(sql, QStringLiteral("could not start a transaction"));
    }
    return inTransaction_;
}

bool SqlHistoryStore::reopen() {
    QSqlDatabase db = database();
    db.close();
    // If opening fails, the connection error becomes lastError_ and begin returns false.
    return db.open() || fail(QStringLiteral("could not connect"), db.lastError());
}

bool SqlHistoryStore::commit() {
    QSqlQuery query(database());
    // inTransaction_ is cleared only on success. A failed COMMIT still reaches rollback below.
    if (query.exec(QStringLiteral("COMMIT"))) {
        inTransaction_ = false;
        return true;
    }
    fail(QStringLiteral("could not commit"), query.lastError());
    rollback();
    return false;
}

void SqlHistoryStore::rollback() {
    // This makes repeated calls harmless: exec, commit and the callers may each call rollback for
    // the same failure. The ROLLBACK's own result is not checked.
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    QSqlQuery query(database());
    query.exec(QStringLiteral("ROLLBACK"));
}

// Returns the search's id, or 0 when it does not exist and `create` is false, or -1 after a
// failure, which has then already rolled back. With `create`, a key that conflicts with an
// existing row inserts nothing, and the SELECT then finds the row that holds the key.
qint64 SqlHistoryStore::searchIdOf(const SearchKey &key, bool create) {
    if (create) {
        QSqlQuery insert(database());
        insert.prepare(QStringLiteral("INSERT INTO searches (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?) "
                                      "ON CONFLICT DO NOTHING")
                           .arg(QLatin1String(KeyColumns)));
        BindAll(insert, KeyValues(key));
        if (!exec(insert, QStringLiteral("could not store the search")))
            return -1;
    }
    QSqlQuery select(database());
    select.prepare(QStringLiteral("SELECT id FROM searches WHERE ") + QLatin1String(KeyCondition));
    BindAll(select, KeyValues(key));
    if (!exec(select, QStringLiteral("could not read the searches")))
        return -1;
    return select.next() ? select.value(0).toLongLong() : 0;
}

// Engine difference: PostgreSQL takes a run's rows as one text, each row
// marked by a first character and ended by the record separator, and splits
// it itself: one statement for the run instead of one per 250 rows, which Qt's
// driver would each send as a long statement text for the server to parse.
bool SqlHistoryStore::insertRowsAsOneText(qint64 runId, const QList<QStringList> &rows) {
    // Each row is prefixed with 'r', so an empty row is still a non-empty element. The SQL's
    // substr(cells, 2) removes the prefix again.
    QString text;
    for (const QStringList &row : rows)
        text += u'r' + JoinCells(row) + RowSeparator;
    // The separator after the last row is removed, so the split gives no extra empty element at
    // the end.
    text.chop(1);
    QSqlQuery query(database());
    // chr(30) is the same character as RowSeparator. The ordinality n starts at 1, so row_no
    // starts at 0, as it does in the SQLite path.
    query.prepare(
        QStringLiteral("INSERT INTO run_rows (run_id, row_no, cells) "
                       "SELECT ?, t.n - 1, substr(t.cells, 2) FROM "
                       "unnest(string_to_array(?, chr(30))) WITH ORDINALITY AS t(cells, n)"));
    query.addBindValue(runId);
    query.addBindValue(text);
    return exec(query, QStringLiteral("could not store the rows"));
}

bool SqlHistoryStore::insertRows(qint64 runId, const QList<QStringList> &rows) {
    // A run without rows stores nothing here, and storeRun still commits it.
    if (rows.isEmpty())
        return true;
    if (engine_ == SqlEngine::PostgreSQL)
        return insertRowsAsOneText(runId, rows);
    QSqlQuery full(database());
    QSqlQuery rest(database());
    // Each full chunk and the remaining smaller chunk have their own prepared statement. For
    // example, 600 rows use `full` for rows 0–249 and 250–499, and `rest` (100 rows) for rows
    // 500–599. With exactly 250 rows, `rest` is never prepared.
    const qsizetype restCount = rows.size() % RowsPerInsert;
    if (rows.size() >= RowsPerInsert && !full.prepare(InsertRowsStatement(RowsPerInsert)))
        return fail(QStringLiteral("could not store the rows"), full.lastError());
    if (restCount > 0 && !rest.prepare(InsertRowsStatement(int(restCount))))
        return fail(QStringLiteral("could not store the rows"), rest.lastError());
    for (qsizetype first = 0; first < rows.size(); first += RowsPerInsert) {
        const qsizetype count = std::min<qsizetype>(RowsPerInsert, rows.size() - first);
        QSqlQuery &query = count == RowsPerInsert ? full : rest;
        for (qsizetype i = first; i < first + count; ++i) {
            // Bound values accumulate until exec. Each chunk binds exactly three values per row of
            // its statement.
            query.addBindValue(runId);
            query.addBindValue(int(i));
            query.addBindValue(JoinCells(rows[i]));
        }
        if (!exec(query, QStringLiteral("could not store the rows")))
            return false;
    }
    return true;
}

bool SqlHistoryStore::storeRun(RunRecord &run) {
    // Each public operation clears the error first, so lastError() only describes this call.
    lastError_.clear();
    // A run without a valid time is refused before any transaction starts.
    if (!run.ranAt.isValid()) {
        lastError_ = description_ + QStringLiteral(": a run without its time is not stored");
        return false;
    }
    if (!begin())
        return false;
    // searchId is 0 or -1 when finding the search failed. runId then stays 0, and the run is
    // refused below.
    const qint64 searchId = searchIdOf(run.search, true);
    qint64 runId = 0;
    if (searchId > 0) {
        QSqlQuery insert(database());
        insert.prepare(QStringLiteral("INSERT INTO runs (search_id, ran_at, pages_found, "
                                      "total_results, captions, summary, content_hash, %1) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id")
                           .arg(QLatin1String(FigureColumns)));
        // The 13 values follow the column list: the seven named columns first, then the six
        // FigureColumns.
        BindAll(insert, {searchId, run.ranAt.toMSecsSinceEpoch(), run.pagesFound, run.totalResults,
                         JoinCells(run.captions), JoinCells(run.summaryLines), RunContentHash(run),
                         run.figures.listings, run.figures.sold, run.figures.sellThrough,
                         run.figures.medianPrice, run.figures.averageBids, run.figures.currency});
        if (exec(insert, QStringLiteral("could not store the run")) && insert.next())
            runId = insert.value(0).toLongLong();
    }
    // Each of these failures leaves the transaction rolled back. The id fields of `run` are only
    // filled after a successful commit.
    if (runId <= 0 || !insertRows(runId, run.rows) || !commit()) {
        rollback();
        return false;
    }
    run.id = runId;
    run.searchId = searchId;
    return true;
}

// A run counts as already stored when a run of the same search has the same time, to the
// millisecond, and the same content hash.
bool SqlHistoryStore::containsRun(const RunRecord &run) {
    lastError_.clear();
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT r.id FROM runs r JOIN searches s ON s.id = r.search_id "
                                 "WHERE r.ran_at = ? AND r.content_hash = ? AND ") +
                  QLatin1String(KeyCondition)); // the key's columns are only the search's
    // The two run values come first, because the WHERE clause names ran_at and content_hash before
    // the key condition.
    BindAll(query, QVariantList{run.ranAt.toMSecsSinceEpoch(), RunContentHash(run)} +
                       KeyValues(run.search));
    return exec(query, QStringLiteral("could not read the runs")) && query.next();
}

QList<StoredSearch> SqlHistoryStore::listSearches(bool trackedOnly) {
    lastError_.clear();
    QList<StoredSearch> list;
    QSqlQuery query(database());
    const QString sql =
        QStringLiteral("SELECT s.id, s.tracked, COUNT(r.id), MAX(r.ran_at), %1 FROM searches s "
                       "LEFT JOIN runs r ON r.search_id = s.id %2 GROUP BY s.id ORDER BY s.id")
            .arg(QLatin1String(KeyColumns))
            .arg(trackedOnly ? QStringLiteral("WHERE s.tracked = 1") : QString());
    // The LEFT JOIN keeps searches that have no runs: they get a count of 0 and a NULL latest
    // time. Columns 0–3 are id, tracked, the count and that time, and the key starts at column 4.
    if (!query.exec(sql)) {
        fail(QStringLiteral("could not read the searches"), query.lastError());
        return list;
    }
    while (query.next()) {
        StoredSearch search;
        search.id = query.value(0).toLongLong();
        search.tracked = query.value(1).toInt() != 0;
        search.runCount = query.value(2).toInt();
        // When a search has no runs, lastRunAt keeps its default value.
        if (!query.value(3).isNull())
            search.lastRunAt = TimeFromMsecs(query.value(3));
        search.key = KeyFromQuery(query, 4);
        list.append(search);
    }
    return list;
}

QList<StoredSearch> SqlHistoryStore::searches() {
    return listSearches(false);
}

QList<StoredSearch> SqlHistoryStore::trackedSearches() {
    return listSearches(true);
}

QList<RunHeader> SqlHistoryStore::runsOf(qint64 searchId) {
    lastError_.clear();
    QList<RunHeader> runs;
    QSqlQuery query(database());
    // Forward-only results let the driver drop rows once they have been read.
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id, ran_at, %1 FROM runs WHERE search_id = ? "
                                 "ORDER BY ran_at, id")
                      .arg(QLatin1String(FigureColumns)));
    query.addBindValue(searchId);
    if (!exec(query, QStringLiteral("could not read the runs")))
        return runs;
    // Runs come in time order; the id breaks ties between runs with equal times.
    while (query.next())
        runs.append({query.value(0).toLongLong(), TimeFromMsecs(query.value(1)),
                     FiguresFromQuery(query, 2)});
    return runs;
}

bool SqlHistoryStore::readRows(qint64 runId, QList<QStringList> *rows) {
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT cells FROM run_rows WHERE run_id = ? ORDER BY row_no"));
    query.addBindValue(runId);
    if (!exec(query, QStringLiteral("could not read the run's rows")))
        return false;
    // Rows are appended to whatever `rows` already holds. readRun passes an empty list.
    while (query.next())
        rows->append(SplitCells(query.value(0).toString()));
    return true;
}

// `run` is only assigned once the run and all its rows have been read, so a failure leaves the
// caller's record unchanged.
bool SqlHistoryStore::readRun(qint64 runId, RunRecord *run) {
    lastError_.clear();
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT r.id, r.search_id, r.ran_at, r.pages_found, "
                                 "r.total_results, r.captions, r.summary, %1, %2 FROM runs r "
                                 "JOIN searches s ON s.id = r.search_id WHERE r.id = ?")
                      .arg(QLatin1String(FigureColumns), QLatin1String(KeyColumns)));
    query.addBindValue(runId);
    if (!exec(query, QStringLiteral("could not read the run")))
        return false;
    if (!query.next()) {
        lastError_ = description_ + QStringLiteral(": no run ") + QString::number(runId);
        return false;
    }
    RunRecord read;
    read.id = query.value(0).toLongLong();
    read.searchId = query.value(1).toLongLong();
    read.ranAt = TimeFromMsecs(query.value(2));
    read.pagesFound = query.value(3).toInt();
    read.totalResults = query.value(4).toString();
    const QString captions = query.value(5).toString();
    // An empty stored text means no captions. This avoids SplitCells turning it into one empty
    // caption.
    read.captions = captions.isEmpty() ? QStringList() : SplitCells(captions);
    const QString summary = query.value(6).toString();
    read.summaryLines = summary.isEmpty() ? QStringList() : SplitCells(summary);
    // Columns 0–6 are the run's own fields, 7–12 are the six FigureColumns, and the eight key
    // columns start at 13.
    read.figures = FiguresFromQuery(query, 7);
    read.search = KeyFromQuery(query, 13);
    if (!readRows(runId, &read.rows))
        return false;
    *run = read;
    return true;
}

// `condition` selects rows of runs and is bound once for each of the two statements. The rows are
// deleted first, because their subquery finds the runs through the same condition and would find
// nothing after the runs were gone.
bool SqlHistoryStore::removeRuns(const QString &condition, const QVariantList &values) {
    QSqlQuery rows(database());
    rows.prepare(
        QStringLiteral("DELETE FROM run_rows WHERE run_id IN (SELECT id FROM runs WHERE ") +
        condition + u')');
    BindAll(rows, values);
    QSqlQuery runs(database());
    runs.prepare(QStringLiteral("DELETE FROM runs WHERE ") + condition);
    BindAll(runs, values);
    return exec(rows, QStringLiteral("could not remove rows")) &&
           exec(runs, QStringLiteral("could not remove runs"));
}

// Removes the search's runs and their rows before the search itself, all in one transaction.
bool SqlHistoryStore::forgetSearch(qint64 searchId) {
    lastError_.clear();
    if (!begin())
        return false;
    QSqlQuery search(database());
    search.prepare(QStringLiteral("DELETE FROM searches WHERE id = ?"));
    search.addBindValue(searchId);
    if (!removeRuns(QStringLiteral("search_id = ?"), {searchId}) ||
        !exec(search, QStringLiteral("could not forget the search")) || !commit()) {
        rollback();
        return false;
    }
    return true;
}

bool SqlHistoryStore::keepRunsYoungerThan(int days) {
    lastError_.clear();
    if (days <= 0)
        return true; // keep everything
    // The cutoff is in stored milliseconds. For example, days = 30 removes runs that ran more than
    // 30 days before now, in UTC.
    const qint64 cutoff = QDateTime::currentDateTimeUtc().addDays(-days).toMSecsSinceEpoch();
    if (!begin())
        return false;
    // Tracked searches stay even when all their runs are gone.
    if (!removeRuns(QStringLiteral("ran_at < ?"), {cutoff}) ||
        !execText(QStringLiteral("DELETE FROM searches WHERE tracked = 0 AND NOT EXISTS "
                                 "(SELECT 1 FROM runs WHERE runs.search_id = searches.id)"),
                  QStringLiteral("could not remove searches")) ||
        !commit()) {
        rollback();
        return false;
    }
    return true;
}

bool SqlHistoryStore::setTracked(const SearchKey &key, bool tracked) {
    lastError_.clear();
    if (!begin())
        return false;
    // A search is created only when tracking it. Untracking a key that was never stored finds 0,
    // and then nothing is changed.
    const qint64 searchId = searchIdOf(key, tracked);
    bool ok = searchId >= 0;
    if (ok && searchId > 0) {
        QSqlQuery update(database());
        update.prepare(QStringLiteral("UPDATE searches SET tracked = ? WHERE id = ?"));
        update.addBindValue(int(tracked));
        update.addBindValue(searchId);
        ok = exec(update, QStringLiteral("could not change the tracked searches"));
    }
    // A search no longer tracked and never run leaves nothing behind.
    if (ok && !tracked && searchId > 0)
        ok = execText(QStringLiteral("DELETE FROM searches WHERE tracked = 0 AND NOT EXISTS "
                                     "(SELECT 1 FROM runs WHERE runs.search_id = searches.id)"),
                      QStringLiteral("could not change the tracked searches"));
    // A transaction with no changes, when the key was not found, is still committed.
    if (!ok || !commit()) {
        rollback();
        return false;
    }
    return true;
}
