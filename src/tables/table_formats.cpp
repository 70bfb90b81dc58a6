/*
 * Writes and reads the GRD, HTML and TXT layouts, and turns file bytes into text by their
 * byte-order mark. GrdBytes builds the whole GRD text in one QString and encodes it as UTF-16 LE.
 * ParseGrd decodes the bytes with DecodeText, reads the "cols,rows" line with NextLine, refuses
 * counts past the file bounds, then fills widths and cells line by line. EncodeGrdCell and
 * DecodeGrdCell work as a pair: a cell is decoded only when it holds character 8, which after
 * encoding only a cell with a line break carries. TxtField gives the one-line form that both TXT
 * layouts share.
 */
#include "tables/table_formats.h"

#include "web/cell_markup.h"
#include "web/text_helpers.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {
const QLatin1String LineEnd("\r\n");

// The next line of `text` from `start` (without its CR LF or LF); `start`
// moves past the line end. False at the end of the text.
bool NextLine(const QString &text, qsizetype &start, QStringView &line) {
    if (start >= text.size())
        return false;
    // "a\r\nb" is read in two calls, "a" then "b"; a third call returns false. A text ending in LF
    // gives no empty last line.
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    qsizetype next = end + 1;
    // A last line without LF runs to the text's end, and `start` moves there so the next call
    // returns false.
    if (end < 0) {
        end = text.size();
        next = end;
    }
    qsizetype stop = end;
    // Only a CR directly before the LF is dropped; a lone CR elsewhere stays in the line.
    if (stop > start && text[stop - 1] == QLatin1Char('\r'))
        --stop;
    line = QStringView(text).mid(start, stop - start);
    start = next;
    return true;
}

// A whole number with optional blanks around it; false for anything else.
bool ParseCount(QStringView text, qint64 *value) {
    bool ok = false;
    *value = text.trimmed().toLongLong(&ok);
    return ok;
}

// The codes of a cell with a line break: CR as 9, LF as 8, character 0 as 1.
// The reader decodes a cell that holds an 8, so a cell's own 8 is left out,
// and in a cell with a line break its own 1 too and its tab becomes a blank:
// read back, they would be other characters.
QString EncodeGrdCell(const QString &text) {
    const QChar lineFeedCode(8);
    // A cell without a line break gets no codes, so only its own character 8 must go: without an 8
    // the reader decodes nothing, and the cell's tabs and 1s read back unchanged.
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) {
        if (!text.contains(lineFeedCode))
            return text;
        QString kept = text;
        kept.remove(lineFeedCode);
        return kept;
    }
    QString coded;
    coded.reserve(text.size());
    // "a\r\nb" becomes a, 9, 8, b, and the reader turns the 9 and 8 back into CR LF.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\r':
            coded += QChar(9);
            break;
        case u'\n':
            coded += QChar(8);
            break;
        case 0:
            coded += QChar(1);
            break;
        case 1:
        case 8:
            break;
        case u'\t':
            coded += QLatin1Char(' ');
            break;
        default:
            coded += c;
        }
    }
    return coded;
}

QString DecodeGrdCell(QStringView text) {
    QString cell = text.toString();
    // No 8 means the cell was written as it stands, so its tabs and 1s are its own characters.
    if (!cell.contains(QChar(8)))
        return cell;
    for (QChar &c : cell) {
        if (c.unicode() == 9)
            c = QLatin1Char('\r');
        else if (c.unicode() == 8)
            c = QLatin1Char('\n');
        else if (c.unicode() == 1)
            c = QChar(0);
    }
    return cell;
}

} // namespace

DecodedText DecodeText(const QByteArray &bytes) {
    // A byte-order mark picks the decoding and is stripped from the text. Bytes without one that
    // are not valid UTF-8 are read as Latin-1, so any bytes give some text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3), TextEncoding::Utf8Bom};
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE);
        return {decoder(bytes.mid(2)), TextEncoding::Utf16LE};
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE);
        return {decoder(bytes.mid(2)), TextEncoding::Utf16BE};
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return {text, TextEncoding::Plain};
}

QByteArray EncodeText(const QString &text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE: {
        QByteArray bytes("\xFF\xFE");
        // On a little-endian host the QString's UTF-16 units are already in LE order and are
        // copied as they are; otherwise they go through an encoder.
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        } else {
            QStringEncoder encoder(QStringEncoder::Utf16LE);
            bytes.append(QByteArray(encoder(text)));
        }
        return bytes;
    }
    case TextEncoding::Utf16BE: {
        QStringEncoder encoder(QStringEncoder::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(encoder(text));
    }
    case TextEncoding::Plain:
        break;
    }
    // Plain is written as UTF-8 with no mark.
    return text.toUtf8();
}

QByteArray GrdBytes(const TableContent &table) {
    QString out;
    out.reserve(64 + table.rows.size() * table.cols * 24);
    // 3 columns and 2 rows give the line "3,2".
    out += QString::number(table.cols) + QLatin1Char(',') + QString::number(table.rows.size()) +
           LineEnd;
    for (int c = 0; c < table.cols; ++c) {
        // `widths` may be shorter than `cols`; missing widths are written as DefaultColumnWidth.
        const int width = c < table.widths.size() ? table.widths[c] : DefaultColumnWidth;
        out += QLatin1String("cw ") + QString::number(c) + QLatin1Char(',') +
               QString::number(width) + LineEnd;
    }
    // The column numbers are built once and reused for every cell line.
    QStringList columnTexts;
    for (int c = 0; c < table.cols; ++c)
        columnTexts.append(QString::number(c));
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        const QString rowText = QLatin1Char(',') + QString::number(r) + QLatin1Char(',');
        // Empty cells get no line, since the reader starts every row empty. Cells past `cols` are
        // not written. Text "x" at column 1, row 0 is written as "1,0,x".
        for (int c = 0; c < table.cols && c < row.size(); ++c) {
            if (row[c].isEmpty())
                continue;
            out += columnTexts[c];
            out += rowText;
            out += EncodeGrdCell(row[c]);
            out += LineEnd;
        }
    }
    return EncodeText(out, TextEncoding::Utf16LE);
}

ParsedTable ParseGrd(const QByteArray &bytes) {
    ParsedTable parsed;
    const QString text = DecodeText(bytes).text;
    qsizetype at = 0;
    QStringView line;
    qint64 cols = 0;
    qint64 rows = 0;
    // A first line that does not parse leaves both counts at 0, which the check below marks as
    // Corrupt. An empty text is marked Corrupt too.
    if (NextLine(text, at, line)) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0 || !ParseCount(line.left(comma), &cols) ||
            !ParseCount(line.mid(comma + 1), &rows)) {
            cols = 0;
            rows = 0;
        }
    }
    // "2000,10" passes MaxFileColumns and "1000,9000" gives 9,000,000 cells, past MaxFileCells.
    // Both counts are bounded before they are multiplied.
    if (cols <= 0 || rows <= 0 || cols > MaxFileColumns || rows > MaxFileRows ||
        cols * rows > MaxFileCells) {
        parsed.status = ReadStatus::Corrupt;
        return parsed;
    }

    TableContent &table = parsed.table;
    table.cols = int(cols);
    table.widths = QList<int>(table.cols, DefaultColumnWidth);
    // Every row starts as a shared copy of one empty row; only rows that get
    // a cell take memory of their own.
    QStringList emptyRow;
    for (int c = 0; c < table.cols; ++c)
        emptyRow.append(QString());
    // Writing to table.rows[row] below gives that row its own copy.
    table.rows = QList<QStringList>(rows, emptyRow);

    while (NextLine(text, at, line)) {
        const qsizetype first = line.indexOf(QLatin1Char(','));
        // A line without a comma is neither a width nor a cell.
        if (first < 0)
            continue;
        qint64 col = 0;
        qint64 row = 0;
        // "cw 2,80" sets column 2 to 80, because the column text " 2" is trimmed by ParseCount. A
        // column outside the table is ignored, and a width is capped at 1048576.
        if (line.startsWith(QLatin1String("cw"))) {
            qint64 width = 0;
            if (ParseCount(line.mid(2, first - 2), &col) &&
                ParseCount(line.mid(first + 1), &width) && col >= 0 && col < cols && width >= 0)
                table.widths[col] = int(std::min<qint64>(width, 1 << 20));
            continue;
        }
        // The cell's text is everything after the second comma, so "0,1,a,b" puts "a,b" at column
        // 0, row 1. A later line for the same cell overwrites the earlier one.
        const qsizetype second = line.indexOf(QLatin1Char(','), first + 1);
        if (second < 0 || !ParseCount(line.left(first), &col) ||
            !ParseCount(line.mid(first + 1, second - first - 1), &row))
            continue;
        if (col < 0 || col >= cols || row < 0 || row >= rows)
            continue;
        table.rows[row][col] = DecodeGrdCell(line.mid(second + 1));
    }
    return parsed;
}

namespace {
QString HtmlCell(const QString &text) {
    // An empty cell is never written as an empty td.
    return text.isEmpty() ? QStringLiteral("&nbsp;") : ProgramMarkup(text);
}
} // namespace

QString HtmlDocument(const TableContent &table) {
    QString out;
    out.reserve(1024 + table.rows.size() * table.cols * 40);
    out += QLatin1String(
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n<head>\r\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
        "<title>Quillory table</title>\r\n<style type=\"text/css\">\r\n"
        "table { border-collapse: collapse; }\r\n"
        "td { font-family: Tahoma, Arial, sans-serif; font-size: 8pt; color: #000000; "
        "background-color: #FFFFFF; border: 1px solid #C0C0C0; padding: 1px 4px; }\r\n"
        "td.header { font-weight: bold; background-color: #F0F0F0; }\r\n"
        "</style>\r\n</head>\r\n<body>\r\n<table>\r\n");
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        out += QLatin1String("<tr>");
        for (int c = 0; c < table.cols; ++c) {
            // Row 0 holds the captions and gets the header class.
            out += r == 0 ? QLatin1String("<td class=\"header\">") : QLatin1String("<td>");
            // value(c) gives an empty text for a row shorter than `cols`, so every row still gets
            // `cols` cells.
            out += HtmlCell(table.rows[r].value(c));
            out += QLatin1String("</td>");
        }
        out += QLatin1String("</tr>\r\n");
    }
    out += QLatin1String("</table>\r\n</body>\r\n</html>\r\n");
    return out;
}

namespace {
// What breaks a line or a column in a text file: tab, the line ends and the
// line and paragraph separators.
bool BreaksTxtLine(char16_t u) {
    switch (u) {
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
} // namespace

QString TxtField(const QString &cell) {
    // Tags go without the blanks between them ("Buy It</font> <font>Now").
    QString text = DecodeHtmlEntities(CleanTrim(StripTags(CleanTrim(cell))));
    QString field;
    field.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Each break becomes one blank, so "a\tb" gives "a b".
        if (u == QChar::Nbsp || BreaksTxtLine(u)) {
            field += QLatin1Char(' ');
            // A CR LF pair is one line break: one blank.
            if (u == u'\r' && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (u >= 0x20 && (u < 0x7F || u > 0x9F)) {
            field += text[i];
        }
    }
    return field;
}

QString AnalysisTxtText(const TableContent &table) {
    QString out;
    for (const QStringList &row : table.rows) {
        QString line;
        for (int c = 0; c < table.cols; ++c) {
            // Empty fields are skipped, but the "|" goes before every field after column 0. "a",
            // "", "c" gives "a|c", and "", "b" gives "|b".
            const QString text = TxtField(row.value(c));
            if (text.isEmpty())
                continue;
            if (c > 0)
                line += QLatin1Char('|');
            line += text;
        }
        line = CleanTrim(line.trimmed());
        // A row whose fields are all empty leaves no line.
        if (line.isEmpty())
            continue;
        out += line;
        out += LineEnd;
    }
    return out;
}

QStringList ToolTxtLines(const TableContent &table) {
    QStringList lines;
    if (table.cols <= 0)
        return lines;
    // Row 1 is the first data row, because row 0 holds the captions.
    for (qsizetype r = 1; r < table.rows.size(); ++r) {
        const QString text = TxtField(table.rows[r].value(table.cols - 1)).trimmed();
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines;
}
