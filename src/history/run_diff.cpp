/*
 * Compares two stored runs of one search listing by listing. RunColumns finds each run's columns
 * by caption, RowsByItem indexes its rows by item number keeping the first row of a repeated item,
 * and DiffRuns walks the later run for new and shared listings and the earlier run for gone ones.
 * DiffListing decides for each shared listing whether its price, bids or sold state moved.
 * RunDiffCaptions and RunDiffCells turn the result into plain-text table rows.
 */
#include "history/run_diff.h"

#include "analysis/search_summary.h"
#include "history/history_store.h"
#include "web/text_helpers.h"

#include <QHash>

namespace {
// The columns of a run's table by caption; -1 where it has none.
struct RunColumns {
    int item = -1;
    int title = -1;
    int price = -1;
    int bids = -1;
    int sold = -1; // current listings: the quantity sold

    // indexOf gives -1 for a caption the run lacks, which Cell then reads as an empty cell.
    explicit RunColumns(const QStringList &captions)
        : item(int(captions.indexOf(QStringLiteral("Item #")))),
          title(int(captions.indexOf(QStringLiteral("Item Title")))),
          price(int(captions.indexOf(QStringLiteral("Price")))),
          bids(int(captions.indexOf(QStringLiteral("Bids")))),
          sold(int(captions.indexOf(QStringLiteral("Sold")))) {}
};

QString Cell(const QStringList &row, int column) {
    // A missing column (-1) or a row shorter than the column both give an empty text.
    return column >= 0 ? row.value(column) : QString();
}

QString Shown(const QStringList &row, int column) {
    // Markup is dropped and spaces trimmed, so texts compare by what the table shows.
    return ShownText(Cell(row, column)).trimmed();
}

// A completed listing's price cell shows a sale by its green colour.
bool ShowsSold(const QStringList &row, const RunColumns &columns) {
    return Cell(row, columns.price).contains(QStringLiteral("#006600"), Qt::CaseInsensitive);
}

qint64 Count(const QString &text) {
    bool ok = false;
    // Commas and dots are removed before parsing, so "1,234" gives 1234; an empty or non-numeric
    // cell gives -1.
    const qint64 value = QString(text).remove(u',').remove(u'.').toLongLong(&ok);
    return ok ? value : -1;
}

// Prices are compared by amount, so that the same price in another markup is no change.
bool SamePrice(const QString &first, const QString &second) {
    const PriceRead a = ReadPrice(first);
    const PriceRead b = ReadPrice(second);
    // Amounts are compared only when both prices read; otherwise their shown texts must match.
    if (a.ok && b.ok)
        return a.currency == b.currency && a.value == b.value;
    return ShownText(first).trimmed() == ShownText(second).trimmed();
}

// The rows of a run by item number; rows without one cannot be matched and are left out.
QHash<QString, int> RowsByItem(const RunRecord &run, const RunColumns &columns) {
    QHash<QString, int> rows;
    for (int r = 0; r < run.rows.size(); ++r) {
        const QString item = Shown(run.rows[r], columns.item);
        // The first row of an item number wins; DiffRuns skips the later repeats.
        if (!item.isEmpty() && !rows.contains(item))
            rows.insert(item, r);
    }
    return rows;
}

ListingDiff Change(ListingChange change, const QStringList &row, const RunColumns &columns) {
    ListingDiff diff;
    diff.change = change;
    diff.item = Shown(row, columns.item);
    diff.title = Shown(row, columns.title);
    return diff;
}

// What changed for one listing that both runs hold.
void DiffListing(const QStringList &before, const RunColumns &beforeColumns,
                 const QStringList &after, const RunColumns &afterColumns,
                 QList<ListingDiff> &changes) {
    auto add = [&](ListingChange change, int beforeColumn, int afterColumn) {
        // Item number and title come from the later row.
        ListingDiff diff = Change(change, after, afterColumns);
        diff.before = Shown(before, beforeColumn);
        diff.after = Shown(after, afterColumn);
        changes.append(diff);
    };
    // Each field is compared only when both runs have its column; a column missing from either
    // side reports no change.
    if (beforeColumns.price >= 0 && afterColumns.price >= 0 &&
        !SamePrice(Cell(before, beforeColumns.price), Cell(after, afterColumns.price)))
        add(ListingChange::PriceChanged, beforeColumns.price, afterColumns.price);
    if (beforeColumns.bids >= 0 && afterColumns.bids >= 0 &&
        Shown(before, beforeColumns.bids) != Shown(after, afterColumns.bids))
        add(ListingChange::BidsChanged, beforeColumns.bids, afterColumns.bids);
    if (beforeColumns.sold >= 0 && afterColumns.sold >= 0) {
        const qint64 soldBefore = Count(Shown(before, beforeColumns.sold));
        const qint64 soldAfter = Count(Shown(after, afterColumns.sold));
        // An unreadable earlier count is -1, so any positive later count is a sale: "3" to "5" or
        // empty to "2" give Sold, while a later "0" never does.
        if (soldAfter > 0 && soldAfter > soldBefore)
            add(ListingChange::Sold, beforeColumns.sold, afterColumns.sold);
    } else if (ShowsSold(after, afterColumns) && !ShowsSold(before, beforeColumns)) {
        add(ListingChange::Sold, beforeColumns.price, afterColumns.price);
    }
}
} // namespace

QList<ListingDiff> DiffRuns(const RunRecord &earlier, const RunRecord &later) {
    const RunColumns earlierColumns(earlier.captions);
    const RunColumns laterColumns(later.captions);
    const QHash<QString, int> earlierRows = RowsByItem(earlier, earlierColumns);
    const QHash<QString, int> laterRows = RowsByItem(later, laterColumns);

    QList<ListingDiff> added, gone, changed;
    for (int r = 0; r < later.rows.size(); ++r) {
        const QStringList &row = later.rows[r];
        const QString item = Shown(row, laterColumns.item);
        // laterRows holds the first row of each item, so a different row index marks a repeat.
        if (item.isEmpty() || laterRows.value(item) != r)
            continue; // no item number, or a repeat of a listing already compared
        const auto found = earlierRows.constFind(item);
        if (found == earlierRows.cend()) {
            ListingDiff diff = Change(ListingChange::New, row, laterColumns);
            // A new listing shows its price as its after value; before stays empty.
            diff.after = Shown(row, laterColumns.price);
            added.append(diff);
        } else {
            DiffListing(earlier.rows[*found], earlierColumns, row, laterColumns, changed);
        }
    }
    for (int r = 0; r < earlier.rows.size(); ++r) {
        const QStringList &row = earlier.rows[r];
        const QString item = Shown(row, earlierColumns.item);
        // Repeats are skipped, and so are listings still in the later run, which the first loop
        // already compared.
        if (item.isEmpty() || earlierRows.value(item) != r || laterRows.contains(item))
            continue;
        ListingDiff diff = Change(ListingChange::Gone, row, earlierColumns);
        diff.before = Shown(row, earlierColumns.price);
        gone.append(diff);
    }
    // One listing can add several entries to changed, one for each field that moved.
    return added + gone + changed;
}

QString ListingChangeText(ListingChange change) {
    switch (change) {
    case ListingChange::New:
        return QStringLiteral("New");
    case ListingChange::Gone:
        return QStringLiteral("Gone");
    case ListingChange::PriceChanged:
        return QStringLiteral("Price");
    case ListingChange::BidsChanged:
        return QStringLiteral("Bids");
    case ListingChange::Sold:
        return QStringLiteral("Sold");
    }
    // Reached only for a value outside the enum's five, which gets an empty text.
    return QString();
}

QStringList RunDiffCaptions() {
    return {QStringLiteral("Change"), QStringLiteral("Item #"), QStringLiteral("Item Title"),
            QStringLiteral("Before"), QStringLiteral("After")};
}

QList<QStringList> RunDiffCells(const QList<ListingDiff> &diffs) {
    QList<QStringList> rows;
    rows.reserve(diffs.size());
    for (const ListingDiff &diff : diffs)
        rows.append(
            {ListingChangeText(diff.change), diff.item, diff.title, diff.before, diff.after});
    return rows;
}
