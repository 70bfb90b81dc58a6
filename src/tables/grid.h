#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>

// The string table every result and tool page shows. Row 0 holds the column
// captions (the model's horizontal header); data rows start at row 1, which is
// model row 0. Cells are texts that may carry the HTML subset of the views.
// The empty state is exactly one data row of empty cells; a table "has data"
// when it has a data row and its cell (ColKey, 1) is not empty.
//
// Methods named cell/rows/cols use the table's own numbering (row 0 = header);
// the QAbstractItemModel overrides use model rows (data rows only).
// The value a cell sorts by. Cells with a number sort by it, after every cell
// without one; cells without a number, and text keys, sort by `text`
// (case-sensitive, by UTF-16 code units).
struct SortKey {
    bool hasNumber = false;
    double number = 0;
    QString text;
};
// Negative, 0 or positive.
int CompareSortKeys(const SortKey &a, const SortKey &b);

class Grid : public QAbstractTableModel {
    Q_OBJECT
public:
    // What a cell of a column sorts by; called once per data row before a sort.
    using SortKeyMaker = std::function<SortKey(int column, const QString &cell)>;

    explicit Grid(QObject *parent = nullptr);

    // Table numbering: rows() counts the header row.
    int rows() const { return cells_.size(); }
    int cols() const { return colCount_; }
    void setRows(int rows);
    void setCols(int cols);
    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString &text);
    QStringList row(int row) const { return cells_.value(row); }
    void setRow(int row, const QStringList &texts);
    QStringList column(int col) const;
    // Every row, header first, each `cols()` texts long.
    const QList<QStringList> &allRows() const { return cells_; }

    bool hasData() const;
    // Clears every cell and gives the table `cols` columns and its empty state.
    void resetToEmpty(int cols);
    // Sets the header row.
    void setCaptions(const QStringList &captions);
    // Appends one data row; the first row added to an empty table fills row 1.
    void appendDataRow(const QStringList &texts);
    // Appends data rows in one model insertion (filling row 1 first when the
    // table is empty).
    void appendDataRows(const QList<QStringList> &rows);
    // Replaces all data rows in one reset; an empty list gives the empty state.
    void setDataRows(const QList<QStringList> &rows);
    // Replaces the whole table (header row first) in one reset: `cols` columns,
    // rows cut or padded to them, at least one data row.
    void setTable(int cols, QList<QStringList> rows);
    void removeDataRows(int firstRow, int count);
    // Copies everything (header, rows, columns) from another table.
    void copyFrom(const Grid &other);

    // Goes up with every change of the table's cells, rows or columns; a sort
    // keeps it (the same rows in another order). What refers back to an
    // earlier state of the table holds the version it was made for.
    quint64 version() const { return version_; }

    // Without a key maker cells sort by their text.
    void setSortKeyMaker(SortKeyMaker maker) { sortKeyMaker_ = std::move(maker); }
    // Stable sort of the data rows by one column, through keys made once per row.
    void sortByColumn(int col, Qt::SortOrder order);

    // QAbstractTableModel
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void versionChanged();

private:
    void bumpVersion();

    QStringList emptyRow() const;
    QStringList fitted(const QStringList &texts) const;

    QList<QStringList> cells_;
    int colCount_ = 0;
    SortKeyMaker sortKeyMaker_;
    quint64 version_ = 0;
};
