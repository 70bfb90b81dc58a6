/*
 * Reads and writes the line-based data files of the tools: tree files indented with tabs, category
 * lists and "^"-separated records. Files are decoded as UTF-8 with a Windows-1252 fallback, split
 * on any line break, and written back as UTF-8 with CRLF line endings. Helpers for file names,
 * record fields, node indexes, dates and table link cells keep the writers and readers in step.
 */
#include "tools/tool_files.h"

#include "base/save_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Reads a whole data file within the size limit.
bool ReadToolFile(const QString &path, QByteArray &bytes, QString *error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > MaxToolFileBytes) {
        if (error)
            *error = QStringLiteral("The file \"%1\" is too large to be a data file.").arg(path);
        return false;
    }
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// A line's depth: its leading tabs and blanks.
int LeadingIndent(const QString &line) {
    // A tab and a blank each count as one level.
    int n = 0;
    while (n < line.size() && (line.at(n) == u'\t' || line.at(n) == u' '))
        ++n;
    return n;
}
} // namespace

// For example, site "ebay.de" and "data/cats.txt" give "data/ebayde_cats.txt". Without a slash,
// lastIndexOf returns -1, so the folder is empty and the name is the whole path.
QString SiteFileName(const QString &site, const QString &basePath) {
    const int slash = basePath.lastIndexOf(u'/');
    const QString folder = basePath.left(slash + 1);
    const QString name = basePath.mid(slash + 1);
    return folder + QString(site).remove(u'.') + u'_' + name;
}

QString DecodeToolText(const QByteArray &bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // A single invalid UTF-8 sequence sends the whole file to the Windows-1252 decoder, not just
    // that part.
    if (!utf8.hasError())
        return text;
    return DecodeWindows1252(bytes);
}

QString DecodeWindows1252(const QByteArray &bytes) {
    // 0x80 to 0x9F; the five codes Windows leaves unassigned keep their
    // Latin-1 values.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    // Each byte becomes exactly one QChar, so the text is as long as the byte array. Bytes 0x80 to
    // 0x9F index the table at code - 0x80, and every other byte keeps its own value.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = QChar(code >= 0x80 && code < 0xA0 ? high[code - 0x80] : char16_t(code));
    }
    return text;
}

QStringList SplitToolLines(const QString &text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        // CR, LF and CRLF each end one line. For example, "a\r\nb\n\nc" gives ["a", "b", "", "c"].
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
        ++i;
    }
    // A final line break adds no empty last line, so "a\n" gives ["a"] and empty text gives no
    // lines.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QByteArray ToolFileBytes(const QStringList &lines) {
    QString text;
    for (const QString &line : lines)
        text += line + CrLf;
    return text.toUtf8();
}

bool LoadDataList(const QString &path, QStringList &list, QString *error) {
    list.clear();
    QByteArray bytes;
    if (!ReadToolFile(path, bytes, error))
        return false;
    list = SplitToolLines(DecodeToolText(bytes));
    return true;
}

QByteArray TreeFileBytes(const TreeLines &nodes) {
    QStringList lines;
    lines.reserve(nodes.size());
    for (const TreeLine &node : nodes)
        lines.append(QString(node.depth, u'\t') + node.text);
    return ToolFileBytes(lines);
}

bool ParseTreeText(const QString &text, TreeLines &nodes, QString *error) {
    nodes.clear();
    const QStringList lines = SplitToolLines(text);
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const int indent = LeadingIndent(line);
        int depth = indent;
        if (nodes.isEmpty()) {
            depth = 0;
        } else if (depth > nodes.last().depth + 1) {
            if (error)
                *error = QStringLiteral("Line %1 of the tree file is more than one level below "
                                        "the line before it.")
                             .arg(i + 1);
            return false;
        }
        nodes.append({depth, line.mid(indent)});
    }
    return true;
}

bool LoadTreeFile(const QString &path, TreeLines &nodes, QString *error) {
    nodes.clear();
    QByteArray bytes;
    if (!ReadToolFile(path, bytes, error))
        return false;
    return ParseTreeText(DecodeToolText(bytes), nodes, error);
}

QString SaveTreeFile(const QString &path, const TreeLines &nodes) {
    const QString error = WriteFileWhole(path, TreeFileBytes(nodes));
    // An empty string means the file was written.
    return error.isEmpty() ? QString() : CannotCreateFileText(path, error);
}

QString WriteListToolFiles(const QString &categoryPath, const QString &recordPath,
                           const QStringList &headers, const QStringList &records) {
    // The category file lists the headers and then each record's first field. Line headers.size()
    // + k therefore names record k, which is the mapping RecordIndexForNode reverses.
    QStringList categories = headers;
    for (const QString &record : records)
        categories.append(record.section(u'^', 0, 0));
    return WriteFilesWhole(
        {{categoryPath, ToolFileBytes(categories)}, {recordPath, ToolFileBytes(records)}});
}

QStringList RecordFields(const QString &record) {
    QStringList fields = record.split(u'^');
    // Only one trailing "^" is dropped, so "a^b^" gives ["a", "b"] and "" gives [""].
    if (record.endsWith(u'^'))
        fields.removeLast();
    return fields;
}

QString RecordFieldText(const QString &text) {
    QString field = text;
    // Removing line breaks keeps each record on one file line. The "^" becomes a character
    // reference, so it can no longer split the record.
    field.remove(u'\r').remove(u'\n');
    return field.replace(u'^', QStringLiteral("&#94;"));
}

int RecordIndexForNode(int node, int headerCount, int recordCount) {
    const int index = node - headerCount;
    return index >= 0 && index < recordCount ? index : -1;
}

QString CategoryDisplayName(const QString &name) {
    return name.contains(u'\t') ? QStringLiteral("==>") + name : name;
}

QString FileDateText(const QDateTime &modified) {
    const QLocale locale;
    const QDateTime local = modified.toLocalTime();
    const QString date = locale.toString(local.date(), QLocale::ShortFormat);
    // At exactly midnight only the date is shown.
    if (local.time() == QTime(0, 0))
        return date;
    // The long time format without the time zone name.
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b"));
    // Removes each "t" token of the long format together with the blanks before it. For example,
    // "h:mm:ss AP t" becomes "h:mm:ss AP".
    const QString time = locale.timeFormat(QLocale::LongFormat).remove(zone).trimmed();
    return date + u' ' + locale.toString(local.time(), time);
}

QString LastUpdatedText(const QString &path, const QString &prefix) {
    const QFileInfo info(path);
    if (!info.exists())
        return QString();
    return prefix + FileDateText(info.lastModified());
}

QString LinkCell(const QString &address, const QString &text) {
    QString href = address;
    // Only the quote and the angle brackets are percent-encoded, so the address cannot close the
    // href attribute. The text is inserted unchanged; PopularTermFields stores its terms already
    // HTML-escaped.
    href.replace(u'"', QStringLiteral("%22"))
        .replace(u'<', QStringLiteral("%3C"))
        .replace(u'>', QStringLiteral("%3E"));
    return QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + text +
           QStringLiteral("</a>");
}
