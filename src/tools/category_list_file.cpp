/*
 * Reads the category list file: decodes its bytes, keeps the lines of one site, and splits each
 * into a top-level category and its subcategory entries. ParseCategoryList hands the rest of each
 * line to ParseLine, which hands the text between the braces to ParseEntries. A line that fails
 * any check is counted in skippedLines and does not stop the read.
 */
#include "tools/category_list_file.h"

#include "tools/tool_files.h"

#include <QFile>
#include <QStringDecoder>

namespace {
bool IsWholeNumber(const QString &text) {
    bool ok = false;
    // The trimmed text must fit a 64-bit integer and carry no sign, so " 42 " passes while "-3",
    // "+3" and "" fail.
    text.trimmed().toLongLong(&ok);
    return ok && !text.trimmed().startsWith(u'-') && !text.trimmed().startsWith(u'+');
}

bool ParseEntries(const QString &entries, QList<SubcategoryEntry> &out) {
    QStringList parts = entries.split(u'^');
    // An entry text without any "^" therefore yields no entries, and the line is still good.
    parts.removeLast(); // the text after the last "^" is not read
    for (const QString &part : parts) {
        const QStringList fields = part.split(u'|');
        if (fields.size() < 3)
            return false;
        SubcategoryEntry entry;
        entry.name = fields.at(0).trimmed();
        entry.number = fields.at(1).trimmed();
        // The address is everything after the second "|", so an address may itself hold "|".
        entry.address = part.section(u'|', 2).trimmed();
        if (!IsWholeNumber(entry.number))
            return false;
        out.append(entry);
    }
    return true;
}

// The part of a line after its site text; false for a malformed line.
bool ParseLine(const QString &rest, CategoryListLine &line) {
    const int bar = rest.indexOf(u'|');
    const int open = rest.indexOf(u'{');
    const int close = rest.indexOf(u'}');
    // The name's "|" must come before "{", and there must be exactly one "{" and one "}", with "}"
    // after "{".
    if (bar < 0 || open < 0 || bar > open || close < open || rest.count(u'{') != 1 ||
        rest.count(u'}') != 1)
        return false;
    line.name = rest.left(bar).trimmed();
    line.number = rest.mid(bar + 1, open - bar - 1).trimmed();
    if (!IsWholeNumber(line.number))
        return false;
    return ParseEntries(rest.mid(open + 1, close - open - 1), line.entries);
}
} // namespace

int SiteCategoryList::entryCount() const {
    int count = 0;
    for (const CategoryListLine &line : lines)
        count += line.entries.size();
    return count;
}

QString DecodeCategoryListBytes(const QByteArray &bytes) {
    // Bytes that encodingForData recognises are decoded in that encoding; all others go to
    // DecodeToolText.
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        QString text = decoder.decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return DecodeToolText(bytes);
}

SiteCategoryList ParseCategoryList(const QString &text, const QString &site) {
    SiteCategoryList list;
    for (const QString &raw : SplitToolLines(text)) {
        const int bar = raw.indexOf(u'|');
        // The site text must match exactly, up to the first "|"; lines of other sites are neither
        // kept nor counted as skipped.
        if (bar < 0 || raw.left(bar) != site)
            continue;
        CategoryListLine line;
        if (ParseLine(raw.mid(bar + 1), line))
            list.lines.append(line);
        else
            ++list.skippedLines;
    }
    return list;
}

bool ReadCategoryListFile(const QString &path, const QString &site, SiteCategoryList &list,
                          QString *error) {
    QFile file(path);
    // An open failure and an oversized file both end here, before anything is read, and the
    // message carries the file's error string.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxToolFileBytes) {
        if (error)
            *error = QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString());
        return false;
    }
    // On success the list is replaced whole; on failure it is left untouched.
    list = ParseCategoryList(DecodeCategoryListBytes(file.readAll()), site);
    return true;
}
