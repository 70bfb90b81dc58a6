/*
 * Keeps a table as a list of string rows whose row 0 is the header, and shows the data rows to
 * views as model rows shifted by one, so table row r is model row r - 1. Rows are kept colCount_
 * texts long, padded with empty texts or cut. The reset, replace and remove methods leave at least
 * one data row. Each change goes out through a model signal, and the constructor ties those
 * signals to bumpVersion, so the version moves with every change but a sort. Sorting makes one key
 * per row and reorders the rows stably, moving persistent indexes along with them.
 */
#include "tables/grid.h"

#include "base/shared_values.h"

#include <algorithm>

int CompareSortKeys(const SortKey &a, const SortKey &b) {
    if (a.hasNumber && b.hasNumber)
        return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
    if (a.hasNumber != b.hasNumber)
        return a.hasNumber ? 1 : -1;
    // QString::compare may return any magnitude; it is folded to -1, 0 or 1 like the number
    // branch.
    const int result = QString::compare(a.text, b.text, Qt::CaseSensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

Grid::Grid(QObject *parent) : QAbstractTableModel(parent) {
    // Every change announces itself through one of these; a sort only
    // through layoutChanged, which keeps the version.
    connect(this, &Grid::modelReset, this, &Grid::bumpVersion);
    connect(this, &Grid::rowsInserted, this, &Grid::bumpVersion);
    connect(this, &Grid::rowsRemoved, this, &Grid::bumpVersion);
    connect(this, &Grid::dataChanged, this, &Grid::bumpVersion);
    connect(this, &Grid::headerDataChanged, this, &Grid::bumpVersion);
    // One column, a blank header and one blank data row: the empty state.
    resetToEmpty(1);
}

void Grid::bumpVersion() {
    // versionChanged follows every bump, so watchers learn of each counted change.
    ++version_;
    emit versionChanged();
}

QStringList Grid::emptyRow() const {
    QStringList row;
    row.reserve(colCount_);
    for (int c = 0; c < colCount_; ++c)
        row.append(QString());
    return row;
}

QStringList Grid::fitted(const QStringList &texts) const {
    if (texts.size() == colCount_)
        return texts;
    // Long rows lose their extra texts and short ones get empty texts: with 3 columns,
    // {"a","b","c","d"} becomes {"a","b","c"} and {"a"} becomes {"a","",""}.
    QStringList row = texts.mid(0, colCount_);
    while (row.size() < colCount_)
        row.append(QString());
    return row;
}

void Grid::setRows(int rows) {
    // The count includes the header, so 1 leaves only the header row and no data row.
    rows = std::max(rows, 1);
    if (rows == cells_.size())
        return;
    if (rows > cells_.size()) {
        // New table rows run from cells_.size() to rows - 1, one lower as model rows: going from 3
        // to 5 table rows inserts model rows 2 to 3.
        beginInsertRows(QModelIndex(), cells_.size() - 1, rows - 2);
        while (cells_.size() < rows)
            cells_.append(emptyRow());
        endInsertRows();
    } else {
        // Going from 5 to 3 table rows removes table rows 3 and 4, which are model rows 2 to 3.
        beginRemoveRows(QModelIndex(), rows - 1, cells_.size() - 2);
        cells_.erase(cells_.begin() + rows, cells_.end());
        endRemoveRows();
    }
}

void Grid::setCols(int cols) {
    cols = std::max(cols, 1);
    if (cols == colCount_)
        return;
    // A column count change resets the whole model, so views and persistent indexes start over.
    beginResetModel();
    colCount_ = cols;
    for (QStringList &row : cells_) {
        while (row.size() < cols)
            row.append(QString());
        while (row.size() > cols)
            row.removeLast();
    }
    endResetModel();
}

QString Grid::cell(int col, int row) const {
    // Positions out of range read as an empty text.
    if (row < 0 || row >= cells_.size() || col < 0 || col >= colCount_)
        return QString();
    return cells_[row][col];
}

void Grid::setCell(int col, int row, const QString &text) {
    if (row < 0 || row >= cells_.size() || col < 0 || col >= colCount_)
        return;
    cells_[row][col] = text;
    // A header change is sent as a header signal; other rows map to model row row - 1. Either
    // signal bumps the version.
    if (row == 0) {
        emit headerDataChanged(Qt::Horizontal, col, col);
    } else {
        const QModelIndex changed = index(row - 1, col);
        emit dataChanged(changed, changed);
    }
}

void Grid::setRow(int row, const QStringList &texts) {
    // Each cell goes through setCell, giving one signal and one version bump per column; missing
    // texts set empty cells and extra ones are ignored.
    for (int c = 0; c < colCount_; ++c)
        setCell(c, row, texts.value(c));
}

QStringList Grid::column(int col) const {
    QStringList texts;
    texts.reserve(cells_.size());
    for (const QStringList &row : cells_)
        texts.append(row.value(col));
    return texts;
}

bool Grid::hasData() const {
    // Only the key column of the first data row counts, so a row 1 with other texts but an empty
    // key cell reads as no data.
    return cells_.size() > 1 && !cells_[1][ColKey].isEmpty();
}

void Grid::resetToEmpty(int cols) {
    beginResetModel();
    colCount_ = std::max(cols, 1);
    cells_.clear();
    cells_.append(emptyRow());
    cells_.append(emptyRow());
    endResetModel();
}

void Grid::setCaptions(const QStringList &captions) {
    for (int c = 0; c < colCount_; ++c)
        cells_[0][c] = captions.value(c);
    emit headerDataChanged(Qt::Horizontal, 0, colCount_ - 1);
}

void Grid::appendDataRow(const QStringList &texts) {
    const QStringList row = fitted(texts);
    // Without data, row 1 is overwritten in place rather than appended, so the blank placeholder
    // row never stays above real rows.
    if (!hasData()) {
        setRow(1, row);
        return;
    }
    const int modelRow = cells_.size() - 1;
    beginInsertRows(QModelIndex(), modelRow, modelRow);
    cells_.append(row);
    endInsertRows();
}

void Grid::appendDataRows(const QList<QStringList> &rows) {
    if (rows.isEmpty())
        return;
    qsizetype first = 0;
    if (!hasData()) {
        setRow(1, fitted(rows[0]));
        first = 1;
    }
    if (first == rows.size())
        return;
    const int modelRow = cells_.size() - 1;
    // With 3 table rows and 4 new rows, model rows 2 to 5 are inserted in one notification.
    beginInsertRows(QModelIndex(), modelRow, modelRow + int(rows.size() - first) - 1);
    for (qsizetype i = first; i < rows.size(); ++i)
        cells_.append(fitted(rows[i]));
    endInsertRows();
}

void Grid::setDataRows(const QList<QStringList> &rows) {
    beginResetModel();
    // The header is copied before clearing, so the captions survive the replacement.
    const QStringList header = cells_[0];
    cells_.clear();
    cells_.reserve(rows.size() + 1);
    cells_.append(header);
    for (const QStringList &texts : rows)
        cells_.append(fitted(texts));
    // An empty list would leave only the header; one blank row restores the empty state.
    if (cells_.size() == 1)
        cells_.append(emptyRow());
    endResetModel();
}

void Grid::setTable(int cols, QList<QStringList> rows) {
    beginResetModel();
    colCount_ = std::max(cols, 1);
    cells_ = std::move(rows);
    for (QStringList &row : cells_) {
        if (row.size() != colCount_)
            row = fitted(row);
    }
    // With an empty list, the header and the one data row are both blank.
    while (cells_.size() < 2)
        cells_.append(emptyRow());
    endResetModel();
}

void Grid::removeDataRows(int firstRow, int count) {
    // firstRow uses table numbering and is raised to 1 so the header can't be removed. With 4
    // table rows, removeDataRows(2, 10) cuts count to 2 and removes model rows 1 and 2; a zero or
    // negative count changes nothing.
    firstRow = std::max(firstRow, 1);
    count = std::min(count, int(cells_.size()) - firstRow);
    if (count <= 0)
        return;
    beginRemoveRows(QModelIndex(), firstRow - 1, firstRow + count - 2);
    cells_.erase(cells_.begin() + firstRow, cells_.begin() + firstRow + count);
    endRemoveRows();
    // Removing every data row is followed by a separate insertion of a blank row, keeping the
    // empty state.
    if (cells_.size() == 1) {
        beginInsertRows(QModelIndex(), 0, 0);
        cells_.append(emptyRow());
        endInsertRows();
    }
}

void Grid::copyFrom(const Grid &other) {
    beginResetModel();
    // The key maker stays this table's own, and the reset bumps this table's version instead of
    // taking the other's.
    colCount_ = other.colCount_;
    cells_ = other.cells_;
    endResetModel();
}

void Grid::sortByColumn(int col, Qt::SortOrder order) {
    // Fewer than two data rows leave nothing to reorder, and then no layout signals are sent.
    if (col < 0 || col >= colCount_ || cells_.size() <= 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Keys once per row; row numbers are sorted so persistent indexes can
    // follow their rows.
    QList<SortKey> keys(cells_.size());
    for (qsizetype r = 1; r < cells_.size(); ++r) {
        const QString &text = cells_[r][col];
        // keys is indexed by table row; keys[0], the header, stays unused.
        keys[r] = sortKeyMaker_ ? sortKeyMaker_(col, text) : SortKey{false, 0, text};
    }
    QList<int> order_(cells_.size() - 1);
    for (int i = 0; i < order_.size(); ++i)
        order_[i] = i + 1;
    const auto compare = [&](int a, int b) {
        const int result = CompareSortKeys(keys[a], keys[b]);
        // Descending flips the comparison instead of reversing the result, so with stable_sort
        // equal keys keep their current order in both directions.
        return order == Qt::AscendingOrder ? result < 0 : result > 0;
    };
    std::stable_sort(order_.begin(), order_.end(), compare);
    QList<QStringList> sorted;
    sorted.reserve(cells_.size());
    sorted.append(cells_[0]);
    QList<int> newPlace(cells_.size(), 0);
    for (int i = 0; i < order_.size(); ++i) {
        sorted.append(cells_[order_[i]]);
        // Data rows 1 to 3 with keys "b", "c", "a" sorted ascending give order_ {3,1,2} and
        // newPlace[3]=1, newPlace[1]=2, newPlace[2]=3.
        newPlace[order_[i]] = i + 1;
    }
    cells_ = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &idx : before)
        after.append(index(newPlace[idx.row() + 1] - 1, idx.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int Grid::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(cells_.size()) - 1;
}

int Grid::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : colCount_;
}

QVariant Grid::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // Display and edit roles both give the raw cell text, markup included.
    return cell(index.column(), index.row() + 1);
}

bool Grid::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Going through setCell emits dataChanged and bumps the version; the header can't be reached,
    // since model row 0 is table row 1.
    setCell(index.column(), index.row() + 1, value.toString());
    return true;
}

QVariant Grid::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return cell(section, 0);
    // Vertical header sections number the data rows from 1.
    return section + 1;
}

Qt::ItemFlags Grid::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Without ItemIsEditable views open no editors; setData still works from code.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void Grid::sort(int column, Qt::SortOrder order) {
    // Views with sorting enabled call this, for example on a header click.
    sortByColumn(column, order);
}
