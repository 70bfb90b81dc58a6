/*
 * Turns a Grid into tab-separated UTF-8 lines for standard output, and removes from text the
 * control characters a terminal would act on. TableText builds the caption line from row 0 and
 * then one line per data row through OutputLine, which runs OutputCell on each cell. PrintTable
 * writes that text to stdout.
 */
#include "cli/row_printing.h"

#include "tables/grid.h"

#include <QStringList>

#include <cstdio>

namespace {
// These characters would split a field or a row, so OutputCell turns them into blanks instead of
// dropping them.
bool BreaksLine(QChar c) {
    switch (c.unicode()) {
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:   // next line
    case 0x2028: // line separator
    case 0x2029: // paragraph separator
        return true;
    default:
        return false;
    }
}

// C0, DEL and C1 codes: a terminal acts on them instead of showing them.
bool IsControl(QChar c) {
    const char16_t u = c.unicode();
    // For example, escape (0x1B) is removed. NEL (0x85) also falls in this range, but OutputCell
    // tests BreaksLine first, so it becomes a blank.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

QString OutputLine(const QStringList &cells) {
    QStringList fields;
    fields.reserve(cells.size());
    for (const QString &cell : cells)
        fields.append(OutputCell(cell));
    return fields.join(u'\t') + u'\n';
}
} // namespace

QString OutputCell(const QString &cell) {
    QString field;
    field.reserve(cell.size());
    for (const QChar c : cell) {
        if (BreaksLine(c))
            field += u' ';
        else if (!IsControl(c))
            field += c;
    }
    return field;
}

QString TerminalText(const QString &text) {
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        // Line ends and tabs are control characters too; they are let through here so that
        // messages keep their layout.
        if (!IsControl(c) || c == u'\n' || c == u'\t')
            kept += c;
    }
    return kept;
}

QString TableText(const Grid &table) {
    QString text = OutputLine(table.row(0));
    // Without data, only the caption line is given, whatever rows the grid holds.
    if (!table.hasData())
        return text;
    for (int row = 1; row < table.rows(); ++row)
        text += OutputLine(table.row(row));
    return text;
}

bool PrintTable(const Grid &table) {
    const QByteArray bytes = TableText(table).toUtf8();
    const bool written = std::fwrite(bytes.constData(), 1, bytes.size(), stdout) ==
                         static_cast<size_t>(bytes.size());
    // The stream is flushed even after a short write, and both steps must succeed for true.
    return std::fflush(stdout) == 0 && written;
}
