#pragma once

#include <QList>
#include <QString>

// The category list file beside the executable: one line per top-level
// category of one site,
//   site|name|number{subname|subnumber|address^subname|subnumber|address^}
// read by the category analysis.

struct SubcategoryEntry {
    QString name;
    QString number;
    QString address;
};

struct CategoryListLine {
    QString name;
    QString number;
    QList<SubcategoryEntry> entries;
};

struct SiteCategoryList {
    QList<CategoryListLine> lines; // the site's good lines, in file order
    int skippedLines = 0;          // the site's lines that were malformed
    int entryCount() const;
};

// The file's text: a UTF-8 or UTF-16 byte-order mark is honoured; without
// one, UTF-8 when the bytes are valid UTF-8, otherwise Latin-1.
QString DecodeCategoryListBytes(const QByteArray &bytes);
// The lines of the given site. A line of that site without "|" after its
// name, without "{", without exactly one closing "}", with a category or
// subcategory number that is no whole number, or with an entry lacking its two
// "|" is skipped. Text after the last "^" is no entry.
SiteCategoryList ParseCategoryList(const QString &text, const QString &site);
// Reads the file; false with the reason when it cannot be read.
bool ReadCategoryListFile(const QString &path, const QString &site, SiteCategoryList &list,
                          QString *error = nullptr);
