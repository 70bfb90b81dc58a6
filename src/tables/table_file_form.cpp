/*
 * Converts between the grid's markup cells and the value cells of CSV and TXT files.
 * WithFileColumns copies each row, optionally reducing body cells to their shown text, and appends
 * State and Link columns derived from the price colour and the title's href. TableOfFileForm does
 * the reverse: it drops those columns and rebuilds price, title and Buy It Now cells from them. In
 * both directions the header row (row 0) is copied unchanged, and its captions locate every
 * column.
 */
#include "tables/table_file_form.h"

#include "tables/result_cells.h"
#include "web/text_helpers.h"

namespace {
// The caption's column in the header row, or -1 for a table with no rows or without that caption.
int CaptionColumn(const TableContent &table, const QString &caption) {
    return table.rows.isEmpty() ? -1 : int(table.rows.first().indexOf(caption));
}

bool IsCompleted(const TableContent &table) {
    return CaptionColumn(table, PriceColumnCaption) >= 0 &&
           CaptionColumn(table, EndedColumnCaption) >= 0;
}

QString StateOfPrice(const QString &cell) {
    bool coloured = false;
    const bool sold = PriceCellSold(cell, &coloured);
    if (!coloured)
        return QString();
    return sold ? SoldStateText : UnsoldStateText;
}

// The address of a title cell's link: its first href, as the grid holds it.
QString LinkOfTitle(const QString &cell) {
    // Only a cell that begins with the anchor tag counts, so a link later in the cell gives no
    // address; for example, <a href="x">T</a> gives x.
    const QLatin1String open("<a href=\"");
    if (!cell.startsWith(open))
        return QString();
    const qsizetype close = cell.indexOf(QLatin1Char('"'), open.size());
    return close < 0 ? QString() : cell.mid(open.size(), close - open.size());
}

TableContent WithFileColumns(const TableContent &table, bool shownCells) {
    // The State column is added only for a completed table; otherwise price stays -1 and no row
    // gets a State cell.
    const int price = IsCompleted(table) ? CaptionColumn(table, PriceColumnCaption) : -1;
    const int title = CaptionColumn(table, TitleColumnCaption);
    TableContent form{table.cols, {}, {}};
    form.rows.reserve(table.rows.size());
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        QStringList cells;
        cells.reserve(table.cols + 2);
        for (int c = 0; c < table.cols; ++c)
            cells.append(shownCells && r > 0 ? ShownText(row.value(c)) : row.value(c));
        if (price >= 0)
            cells.append(r == 0 ? StateFileCaption : StateOfPrice(row.value(price)));
        if (title >= 0)
            cells.append(r == 0 ? LinkFileCaption : LinkOfTitle(row.value(title)));
        form.rows.append(std::move(cells));
    }
    // One more column for each appended column; for example, 5 columns with both State and Link
    // give 7.
    form.cols += int(price >= 0) + int(title >= 0);
    return form;
}

QString PriceOfState(const QString &price, const QString &state) {
    if (state == SoldStateText || state == UnsoldStateText)
        return SoldPriceCell(price, state == SoldStateText);
    return CellOfShownText(price);
}

// The columns a file's cells are read back by.
struct FileColumns {
    int price = -1;
    int bin = -1;
    int title = -1;
    int state = -1;
    int link = -1;
};

QString CellOfFile(const QString &text, int column, const FileColumns &columns,
                   const QStringList &row) {
    // The title is rebuilt with the Link cell of the same row; without a Link column it gets an
    // empty address.
    if (column == columns.title)
        return TitleCell(text, columns.link >= 0 ? row.value(columns.link) : QString());
    if (column == columns.price && columns.state >= 0)
        return PriceOfState(text, row.value(columns.state));
    // A bin cell whose text equals the shown text of BuyItNowCell gets that markup back; any other
    // text is only escaped.
    if (column == columns.bin && text == ShownText(BuyItNowCell()))
        return BuyItNowCell();
    return CellOfShownText(text);
}
} // namespace

TableContent CsvFileForm(const TableContent &table) {
    return WithFileColumns(table, true);
}

TableContent TxtFileForm(const TableContent &table) {
    return WithFileColumns(table, false);
}

QString CellOfShownText(const QString &text) {
    QString cell = text;
    // The ampersand is replaced first so the entities added for < and > are not escaped again; for
    // example, a<b&c becomes a&lt;b&amp;c.
    cell.replace(u'&', QLatin1String("&amp;"));
    cell.replace(u'<', QLatin1String("&lt;"));
    cell.replace(u'>', QLatin1String("&gt;"));
    return cell;
}

TableContent TableOfFileForm(TableContent table) {
    const int state = CaptionColumn(table, StateFileCaption);
    const int link = CaptionColumn(table, LinkFileCaption);
    // A file with neither State nor Link is returned unchanged, markup cells included.
    if (state < 0 && link < 0)
        return table;
    const FileColumns columns{CaptionColumn(table, PriceColumnCaption),
                              CaptionColumn(table, BinColumnCaption),
                              CaptionColumn(table, TitleColumnCaption), state, link};
    TableContent grid{0, {}, {}};
    grid.rows.reserve(table.rows.size());
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        QStringList cells;
        for (int c = 0; c < table.cols; ++c) {
            // State and Link cells are skipped, so the grid gets back only the table's own
            // columns.
            if (c == state || c == link)
                continue;
            cells.append(r == 0 ? row.value(c) : CellOfFile(row.value(c), c, columns, row));
        }
        grid.rows.append(std::move(cells));
    }
    grid.cols = table.cols - int(state >= 0) - int(link >= 0);
    return grid;
}
