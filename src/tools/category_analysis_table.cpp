/*
 * Turns the category count tree into a table of plain values and saves it, as CSV for a ".csv"
 * name and in the tree file's own form otherwise. Each node's text is split on ";" into name,
 * number and count, with markup stripped, and the count is cut into items, sold and ratio. The two
 * sold columns stay only when at least one node carries a sold count.
 */
#include "tools/category_analysis_table.h"

#include "tables/table_files.h"
#include "web/text_helpers.h"

namespace {
// A node's three columns as shown: the name ("1: Art & Craft"), the category
// number and the count with what was sold ("300 (sold 12: 0.04)").
QStringList ShownColumns(const QString &nodeText) {
    // A text with fewer than three parts is padded with empty columns, so columns[2] always exists
    // for CountOf: "Art;550" becomes "Art", "550", "".
    QStringList columns = nodeText.split(u';');
    while (columns.size() < 3)
        columns.append(QString());
    for (QString &column : columns)
        column = ShownText(column).trimmed();
    return columns;
}

// "1: Art & Craft" without its position.
QString CategoryName(const QString &shown) {
    // Only a numeric position is cut: "12: Toys" gives "Toys", while "Note: old" keeps its whole
    // text because "Note" is no number; a text starting with ": " is kept too, since colon must be
    // above 0.
    const qsizetype colon = shown.indexOf(QLatin1String(": "));
    bool number = false;
    if (colon > 0)
        shown.left(colon).toInt(&number);
    return number ? shown.mid(colon + 2) : shown;
}

struct ShownCount {
    QString items;
    QString sold;
    QString ratio;
};
// "300 (sold 12: 0.04)" as its three numbers; "300" alone.
ShownCount CountOf(const QString &shown) {
    const QLatin1String soldMark(" (sold ");
    const qsizetype mark = shown.indexOf(soldMark);
    if (mark < 0)
        return {shown, QString(), QString()};
    QString rest = shown.mid(mark + soldMark.size());
    // Only a trailing ")" is dropped, so a count without its closing bracket still splits.
    rest.chop(rest.endsWith(u')') ? 1 : 0);
    const qsizetype colon = rest.indexOf(QLatin1String(": "));
    // "300 (sold 12: 0.04)" gives "300", "12" and "0.04"; without ": " in the rest, left(-1) keeps
    // all of it as the sold count and the ratio stays empty.
    return {shown.left(mark), rest.left(colon), colon < 0 ? QString() : rest.mid(colon + 2)};
}
} // namespace

QList<QStringList> CategoryTreeTable(const TreeLines &nodes) {
    QList<QStringList> rows{{QStringLiteral("Level"), QStringLiteral("Category"),
                             QStringLiteral("Category Number"), QStringLiteral("Items")}};
    bool withSold = false;
    for (const TreeLine &node : nodes) {
        const QStringList columns = ShownColumns(node.text);
        const ShownCount count = CountOf(columns[2]);
        withSold = withSold || !count.sold.isEmpty();
        rows.append({QString::number(node.depth), CategoryName(columns[0]), columns[1], count.items,
                     count.sold, count.ratio});
    }
    if (withSold) {
        rows.first() << QStringLiteral("Sold") << QStringLiteral("Sold Ratio");
        return rows;
    }
    // No node was sold: every row, the header included, is cut to the four columns, which drops
    // the empty sold and ratio cells.
    for (QStringList &row : rows)
        row = row.mid(0, 4);
    return rows;
}

QString SaveCategoryTree(const QString &path, const TreeLines &nodes) {
    if (TableFileTypeOfName(path) != TableFileType::Csv)
        return SaveTreeFile(path, nodes);
    const QList<QStringList> rows = CategoryTreeTable(nodes);
    // The column count comes from the header row, which matches every data row: four or six.
    return WriteTableFile(path, TableContent{int(rows.first().size()), rows, {}},
                          TableFileType::Csv, TableFileAction::Save, TableKind::Tool);
}
