/*
 * Holds the helpers around HistoryStore that do not depend on the database. open() delegates to
 * the SQL implementation at the current schema version, and the location helpers choose between a
 * setting and a default file in the data folder. RunOfTable builds a run record from a grid table
 * with its figures and summary lines. StoreRunKeeping stores such a record and then prunes older
 * runs. RunContentHash digests what a run found.
 */
#include "history/history_store.h"

#include "analysis/search_summary.h"
#include "history/history_store_address.h"
#include "history/history_store_sql.h"
#include "tables/grid.h"

#include <QCryptographicHash>
#include <QDir>

std::unique_ptr<HistoryStore> HistoryStore::open(const QString &location, QString *error,
                                                 DamagedFile damaged) {
    // error may be null; a local string absorbs the message so the SQL layer always gets a valid
    // pointer.
    QString ignored;
    return SqlHistoryStore::open(location, error ? error : &ignored, CurrentSchemaVersion, damaged);
}

QString DefaultHistoryFile(const QString &dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("history.sqlite"));
}

QString HistoryLocation(const QString &databaseSetting, const QString &dataDir) {
    // A blank or whitespace-only setting falls back to history.sqlite in the data folder; anything
    // else, whether a path or an address, is returned trimmed.
    const QString setting = databaseSetting.trimmed();
    return setting.isEmpty() ? DefaultHistoryFile(dataDir) : setting;
}

QString StoreRunKeeping(HistoryStore &store, RunRecord &run, int keepDays) {
    // Pruning is tried only after a successful store, and the message names which step failed.
    if (!store.storeRun(run))
        return QStringLiteral("The run was not stored in the history: ") + store.lastError();
    if (!store.keepRunsYoungerThan(keepDays))
        return QStringLiteral("The run was stored, but the runs older than %1 days could not be "
                              "removed: ")
                   .arg(keepDays) +
               store.lastError();
    return QString();
}

RunFigures FiguresOfTable(const Grid &table, const SearchKey &key) {
    const SearchSummary summary = SummarizeTable(table);
    RunFigures figures;
    figures.currency = summary.currency;
    // For any other summary kind, every figure keeps its default: 0 counts and -1 for the rest.
    if (summary.kind == SummaryKind::Completed) {
        const CompletedFigures &f = summary.completed;
        figures.listings = f.listings;
        figures.sold = f.sold;
        // A sold-only search lists no unsold listings: its share says nothing.
        if (!key.soldOnly && f.listings > 0)
            figures.sellThrough = 100.0 * f.sold / f.listings;
        if (f.soldPrices.count > 0)
            figures.medianPrice = f.soldPrices.median;
        if (f.averageAuctionBids)
            figures.averageBids = *f.averageAuctionBids;
    } else if (summary.kind == SummaryKind::Current) {
        const CurrentFigures &f = summary.current;
        figures.listings = f.listings;
        // A missing sold total counts as 0.
        figures.sold = int(f.soldTotal.value_or(0));
        if (f.askingPrices.count > 0)
            figures.medianPrice = f.askingPrices.median;
        // Mean bid times bid count is the total of bids, spread over all listings: 3 listings, 2
        // of them with bids averaging 4, give 8 / 3 ≈ 2.67.
        if (f.listings > 0)
            figures.averageBids = f.bids.mean * f.bids.count / f.listings;
    }
    return figures;
}

RunRecord RunOfTable(const Grid &table, const SearchKey &key, const QDateTime &ranAt,
                     int pagesFound, const QString &totalResults) {
    RunRecord run;
    run.search = key;
    // Stored in UTC; the page converts it back to local time for display.
    run.ranAt = ranAt.toUTC();
    run.pagesFound = pagesFound;
    run.totalResults = totalResults;
    // Row 0 holds the captions; data rows start at 1 and are taken only when the table has data.
    run.captions = table.row(0);
    if (table.hasData())
        run.rows = table.allRows().mid(1);
    run.figures = FiguresOfTable(table, key);
    // The summary is computed again here for its lines, stored as label, tab, value.
    const SearchSummary summary = SummarizeTable(table);
    for (const SummaryLine &line : SummaryLines(summary))
        run.summaryLines.append(line.label + u'\t' + line.value);
    return run;
}

namespace {
// Each piece with its length first: no two different runs give the same bytes.
void AddPiece(QCryptographicHash &hash, const QString &text) {
    const QByteArray bytes = text.toUtf8();
    // The length is the UTF-8 byte count: pieces "a","bc" give "1:a2:bc" while "ab","c" give
    // "2:ab1:c".
    hash.addData(QByteArray::number(bytes.size()) + ':');
    hash.addData(bytes);
}
} // namespace

// Covers pages found, total results, captions and rows only. The search, time and figures are left
// out, so equal tables from two searches hash alike. The result is SHA-256 in hex, 64 characters.
QString RunContentHash(const RunRecord &run) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    AddPiece(hash, QString::number(run.pagesFound));
    AddPiece(hash, run.totalResults);
    AddPiece(hash, JoinCells(run.captions));
    for (const QStringList &row : run.rows)
        AddPiece(hash, JoinCells(row));
    return QString::fromLatin1(hash.result().toHex());
}
