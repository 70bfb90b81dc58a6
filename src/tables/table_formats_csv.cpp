#include "tables/table_formats.h"

#include <algorithm>
#include <array>

// The CSV layout of table_formats.h: its writer, the cell form every CSV
// writer writes, and its reader.
namespace {
const QLatin1String LineEnd("\r\n");
constexpr char16_t CsvLineBreak = 11;
void AppendCsvCell(QString &out, const QString &cell) {
    const QString text = CsvCellText(cell);
    if (text.isEmpty()) {
        out += QLatin1String("\"\"");
        return;
    }
    // A tab is quoted too: the reader would count it as a delimiter.
    const bool quoted = text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) ||
                        text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')) ||
                        text.contains(QLatin1Char('\t')) || text.front() == QLatin1Char(' ');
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

// Digits with decimal points and digit group commas, nothing else ("5",
// "1.50", "1,234.5"): after a sign, a number, which runs nothing.
bool IsUnsignedNumber(QStringView text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char(','))
            return false;
    }
    return digit;
}

// A text a spreadsheet runs as a formula: one that starts with "=", "+", "-",
// "@", a tab or a CR. A signed number ("-5", "+1.50") and the table's lone
// "-" (no value) run nothing and are no formula here.
bool RunsAsFormula(QStringView text) {
    if (text.isEmpty())
        return false;
    switch (text.front().unicode()) {
    case u'=':
    case u'@':
    case u'\t':
    case u'\r':
        return true;
    case u'+':
        return !IsUnsignedNumber(text.mid(1));
    case u'-':
        return text.size() > 1 && !IsUnsignedNumber(text.mid(1));
    default:
        return false;
    }
}

// The text after a cell's leading apostrophes.
QStringView AfterApostrophes(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char('\''))
        ++i;
    return text.mid(i);
}

// Control characters of a CSV cell: tab, CR and LF stay (a cell holding them
// is quoted), vertical tab, form feed and next line (which the reader would
// take for a line break, or which separate words) become blanks, the other
// C0 codes, DEL and the C1 codes are removed.
QString CsvCellWithoutControls(const QString &cell) {
    const auto isControl = [](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || (u >= 0x7F && u <= 0x9F);
    };
    if (std::none_of(cell.begin(), cell.end(), isControl))
        return cell;
    QString kept;
    kept.reserve(cell.size());
    for (const QChar c : cell) {
        if (!isControl(c))
            kept += c;
        else if (c == QLatin1Char('\v') || c == QLatin1Char('\f') || c.unicode() == 0x85)
            kept += QLatin1Char(' ');
    }
    return kept;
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
        record_.append(CsvCellOfField(RestoreCsvLineBreaks(text)));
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

QString CsvCellText(const QString &cell) {
    QString text = CsvCellWithoutControls(cell);
    if (RunsAsFormula(AfterApostrophes(text)))
        text.prepend(QLatin1Char('\''));
    return text;
}

QString CsvCellOfField(const QString &field) {
    const QStringView rest = AfterApostrophes(field);
    if (rest.size() < field.size() && RunsAsFormula(rest))
        return field.mid(1);
    return field;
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
