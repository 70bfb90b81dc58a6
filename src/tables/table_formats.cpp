#include "tables/table_formats.h"

#include "web/cell_markup.h"
#include "web/text_helpers.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>

namespace {
const QLatin1String LineEnd("\r\n");
constexpr char16_t CsvLineBreak = 11;

// The next line of `text` from `start` (without its CR LF or LF); `start`
// moves past the line end. False at the end of the text.
bool NextLine(const QString &text, qsizetype &start, QStringView &line) {
    if (start >= text.size())
        return false;
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    qsizetype next = end + 1;
    if (end < 0) {
        end = text.size();
        next = end;
    }
    qsizetype stop = end;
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

QString EncodeGrdCell(const QString &text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString coded = text;
    for (QChar &c : coded) {
        if (c == QLatin1Char('\r'))
            c = QChar(9);
        else if (c == QLatin1Char('\n'))
            c = QChar(8);
        else if (c.unicode() == 0)
            c = QChar(1);
    }
    return coded;
}

QString DecodeGrdCell(QStringView text) {
    QString cell = text.toString();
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

void AppendCsvCell(QString &out, const QString &text) {
    if (text.isEmpty()) {
        out += QLatin1String("\"\"");
        return;
    }
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                        text.front() == QLatin1Char(' ');
    if (!quoted) {
        out += text;
        return;
    }
    out += QLatin1Char('"');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            out += QLatin1String("\"\"");
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() &&
                   text[i + 1] == QLatin1Char('\n')) {
            out += QChar(CsvLineBreak);
            ++i;
        } else {
            out += c;
        }
    }
    out += QLatin1Char('"');
}

// Record boundaries of a CSV text: line ends outside quotes. Quotes are
// counted plainly, which is right for every file whose quotes pair up.
QList<QStringView> FirstRecords(const QString &text, int wanted) {
    QList<QStringView> records;
    bool inQuotes = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size() && records.size() < wanted; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == QLatin1Char('\n') || c == QLatin1Char('\r'))) {
            records.append(QStringView(text).mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (records.size() < wanted && start < text.size())
        records.append(QStringView(text).mid(start));
    return records;
}

int CountOutsideQuotes(QStringView record, QChar candidate) {
    int count = 0;
    bool inQuotes = false;
    for (const QChar c : record) {
        if (c == QLatin1Char('"'))
            inQuotes = !inQuotes;
        else if (!inQuotes && c == candidate)
            ++count;
    }
    return count;
}

QString RestoreCsvLineBreaks(QString field) {
    if (field.contains(QChar(CsvLineBreak)))
        field.replace(QChar(CsvLineBreak), LineEnd);
    return field;
}

// Splits a CSV text into records of fields.
class CsvReader {
public:
    CsvReader(const QString &text, QChar delimiter) : text_(text), delimiter_(delimiter) {}

    // Reads the text field by field. `sink` gets each field through
    // field(QString) and each record's end through endRecord(); either
    // returning false stops the reading at once (false then).
    template <class Sink> bool read(Sink &sink) {
        bool inRecord = false;
        pos_ = 0;
        unbalanced_ = false;
        const qsizetype n = text_.size();
        while (pos_ < n) {
            inRecord = true;
            if (!sink.field(field()))
                return false;
            if (pos_ >= n)
                break;
            const QChar c = text_[pos_];
            if (c == delimiter_) {
                ++pos_;
                if (pos_ >= n && !sink.field(QString()))
                    return false;
                continue;
            }
            // A line end closes the record.
            ++pos_;
            if (c == QLatin1Char('\r') && pos_ < n && text_[pos_] == QLatin1Char('\n'))
                ++pos_;
            inRecord = false;
            if (!sink.endRecord())
                return false;
        }
        return !inRecord || sink.endRecord();
    }

private:
    bool atFieldEnd(qsizetype i) const {
        const QChar c = text_[i];
        return c == delimiter_ || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }

    QString field() {
        const qsizetype n = text_.size();
        while (pos_ < n && text_[pos_] == QLatin1Char(' ') && delimiter_ != QLatin1Char(' '))
            ++pos_;
        QString value;
        if (pos_ < n && text_[pos_] == QLatin1Char('"') && !unbalanced_) {
            const qsizetype open = pos_;
            if (quoted(value))
                return value + plain();
            // No closing quote up to the end: from here on quotes are plain text.
            unbalanced_ = true;
            pos_ = open;
            value.clear();
        }
        return plain();
    }

    // The rest of an unquoted field, up to the delimiter or the line end.
    QString plain() {
        const qsizetype start = pos_;
        while (pos_ < text_.size() && !atFieldEnd(pos_))
            ++pos_;
        return text_.mid(start, pos_ - start);
    }

    // A quoted field from its opening quote; false when it never closes.
    bool quoted(QString &value) {
        const qsizetype n = text_.size();
        qsizetype i = pos_ + 1;
        qsizetype runStart = i;
        while (i < n) {
            const qsizetype quote = text_.indexOf(QLatin1Char('"'), i);
            if (quote < 0)
                return false;
            value += QStringView(text_).mid(runStart, quote - runStart);
            if (quote + 1 < n && text_[quote + 1] == QLatin1Char('"')) {
                value += QLatin1Char('"');
                i = quote + 2;
                runStart = i;
                continue;
            }
            pos_ = quote + 1;
            return true;
        }
        return false;
    }

    const QString &text_;
    QChar delimiter_;
    qsizetype pos_ = 0;
    bool unbalanced_ = false;
};

// Counts what a CSV text holds against the readers' bounds, keeping nothing,
// and stops at the first field or record that passes one.
class CsvBoundsCheck {
public:
    bool field(const QString &) {
        ++fields_;
        widest_ = std::max(widest_, fields_);
        return fields_ <= MaxFileColumns && (records_ + 1) * widest_ <= MaxFileCells;
    }
    bool endRecord() {
        ++records_;
        fields_ = 0;
        return records_ <= MaxFileRows && records_ * widest_ <= MaxFileCells;
    }

private:
    // The table is as wide as its widest record, so every record counts that wide.
    qint64 records_ = 0;
    qint64 fields_ = 0;
    qint64 widest_ = 0;
};

// Keeps every record with its fields. An appended file repeats its first
// line (the header) before every block: only the first counts.
class CsvCollector {
public:
    bool field(const QString &text) {
        record_.append(RestoreCsvLineBreaks(text));
        return true;
    }
    bool endRecord() {
        if (records.isEmpty() || record_ != records.first())
            records.append(std::move(record_));
        record_ = QStringList();
        return true;
    }
    QList<QStringList> records;

private:
    QStringList record_;
};

TableContent Rectangular(QList<QStringList> rows) {
    TableContent table;
    for (const QStringList &row : rows)
        table.cols = std::max(table.cols, int(row.size()));
    for (QStringList &row : rows) {
        while (row.size() < table.cols)
            row.append(QString());
    }
    table.rows = std::move(rows);
    return table;
}
} // namespace

DecodedText DecodeText(const QByteArray &bytes) {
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
    return text.toUtf8();
}

QByteArray GrdBytes(const TableContent &table) {
    QString out;
    out.reserve(64 + table.rows.size() * table.cols * 24);
    out += QString::number(table.cols) + QLatin1Char(',') + QString::number(table.rows.size()) +
           LineEnd;
    for (int c = 0; c < table.cols; ++c) {
        const int width = c < table.widths.size() ? table.widths[c] : DefaultColumnWidth;
        out += QLatin1String("cw ") + QString::number(c) + QLatin1Char(',') +
               QString::number(width) + LineEnd;
    }
    QStringList columnTexts;
    for (int c = 0; c < table.cols; ++c)
        columnTexts.append(QString::number(c));
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        const QStringList &row = table.rows[r];
        const QString rowText = QLatin1Char(',') + QString::number(r) + QLatin1Char(',');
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
    if (NextLine(text, at, line)) {
        const qsizetype comma = line.indexOf(QLatin1Char(','));
        if (comma < 0 || !ParseCount(line.left(comma), &cols) ||
            !ParseCount(line.mid(comma + 1), &rows)) {
            cols = 0;
            rows = 0;
        }
    }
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
    table.rows = QList<QStringList>(rows, emptyRow);

    while (NextLine(text, at, line)) {
        const qsizetype first = line.indexOf(QLatin1Char(','));
        if (first < 0)
            continue;
        qint64 col = 0;
        qint64 row = 0;
        if (line.startsWith(QLatin1String("cw"))) {
            qint64 width = 0;
            if (ParseCount(line.mid(2, first - 2), &col) &&
                ParseCount(line.mid(first + 1), &width) && col >= 0 && col < cols && width >= 0)
                table.widths[col] = int(std::min<qint64>(width, 1 << 20));
            continue;
        }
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

QString CsvText(const TableContent &table) {
    QString out;
    out.reserve(table.rows.size() * table.cols * 24);
    for (const QStringList &row : table.rows) {
        for (int c = 0; c < table.cols; ++c) {
            if (c > 0)
                out += QLatin1Char(',');
            AppendCsvCell(out, row.value(c));
        }
        out += LineEnd;
    }
    return out;
}

QByteArray CsvBytes(const TableContent &table, bool withByteOrderMark) {
    return EncodeText(CsvText(table),
                      withByteOrderMark ? TextEncoding::Utf8Bom : TextEncoding::Plain);
}

QChar DetectCsvDelimiter(const QString &text) {
    static const std::array<char16_t, 10> candidates = {u',', u';', u'#', u'\t', u'|',
                                                        u'@', u'*', u'-', u'+',  u'&'};
    const QList<QStringView> lines = FirstRecords(text, 2);
    const QStringView first = lines.value(0);
    const QStringView second = lines.value(1);
    QChar best;
    int bestCount = 0;
    for (const char16_t candidate : candidates) {
        const int a = CountOutsideQuotes(first, candidate);
        if (a > bestCount && a == CountOutsideQuotes(second, candidate)) {
            best = candidate;
            bestCount = a;
        }
    }
    if (bestCount > 0)
        return best;
    for (const char16_t candidate : candidates) {
        const int count =
            std::max(CountOutsideQuotes(first, candidate), CountOutsideQuotes(second, candidate));
        if (count > bestCount) {
            best = candidate;
            bestCount = count;
        }
    }
    return bestCount > 0 ? best : QChar(u',');
}

ParsedTable ParseCsv(const QByteArray &bytes) {
    ParsedTable parsed;
    if (bytes.isEmpty()) {
        parsed.status = ReadStatus::NoContent;
        return parsed;
    }
    const QString text = DecodeText(bytes).text;
    if (text.isEmpty()) {
        parsed.status = ReadStatus::Empty;
        return parsed;
    }
    // A table file never holds character 0: this is some other kind of file.
    if (text.contains(QChar(0))) {
        parsed.status = ReadStatus::Corrupt;
        return parsed;
    }
    CsvReader reader(text, DetectCsvDelimiter(text));
    // A first pass that keeps nothing: a file past the bounds is refused
    // before its cells take any memory.
    CsvBoundsCheck bounds;
    if (!reader.read(bounds)) {
        parsed.status = ReadStatus::Corrupt;
        return parsed;
    }
    CsvCollector collector;
    reader.read(collector);
    parsed.table = Rectangular(std::move(collector.records));
    return parsed;
}

namespace {
QString HtmlCell(const QString &text) {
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
            out += r == 0 ? QLatin1String("<td class=\"header\">") : QLatin1String("<td>");
            out += HtmlCell(table.rows[r].value(c));
            out += QLatin1String("</td>");
        }
        out += QLatin1String("</tr>\r\n");
    }
    out += QLatin1String("</table>\r\n</body>\r\n</html>\r\n");
    return out;
}

// A field of a TXT line: the cell's readable text with its character
// references decoded; line breaks inside a cell become blanks, so that every
// row stays one line.
QString TxtField(const QString &cell) {
    QString text = DecodeHtmlEntities(TagText(cell));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString AnalysisTxtText(const TableContent &table) {
    QString out;
    for (const QStringList &row : table.rows) {
        QString line;
        for (int c = 0; c < table.cols; ++c) {
            const QString text = TxtField(row.value(c));
            if (text.isEmpty())
                continue;
            if (c > 0)
                line += QLatin1Char('|');
            line += text;
        }
        line = CleanTrim(line.trimmed());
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
    for (qsizetype r = 1; r < table.rows.size(); ++r) {
        const QString text = TxtField(table.rows[r].value(table.cols - 1)).trimmed();
        if (!text.isEmpty())
            lines.append(text);
    }
    return lines;
}
