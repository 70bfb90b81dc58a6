#pragma once

#include "base/shared_values.h" // CategoryListFileName

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The data files of the research tools: one set per eBay site in the data
// folder, 8-bit text with CR LF line ends.

inline const QString CatsFileName = QStringLiteral("cats.qdf");
inline const QString PopSearchesCatsFileName = QStringLiteral("pscats.qdf");
inline const QString PopSearchesDataFileName = QStringLiteral("psdata.qdf");
inline const QString BestsellersCatsFileName = QStringLiteral("bscats.qdf");
inline const QString BestsellersDataFileName = QStringLiteral("bsdata.qdf");

// The header nodes of the list tools' category files.
inline const QStringList PopSearchesHeaders = {QStringLiteral("All Search Terms"),
                                               QStringLiteral("Top Search Terms")};
inline const QStringList BestsellersHeaders = {QStringLiteral("All Best Sellers")};

// Largest data file the tools read; anything bigger is not one of ours.
constexpr qint64 MaxToolFileBytes = 256 * 1024 * 1024;

// The folder part of the base path, the site key, "_" and the file name part.
// Touches no disk.
QString SiteFileName(const QString &site, const QString &basePath);

// One line of a tree file: a node's depth (0 = top level) and its text.
struct TreeLine {
    int depth = 0;
    QString text;
    bool operator==(const TreeLine &other) const {
        return depth == other.depth && text == other.text;
    }
};
using TreeLines = QList<TreeLine>;

// The tree file's bytes: depth tabs, the text, CR LF per node.
QByteArray TreeFileBytes(const TreeLines &nodes);
// Rebuilds the nodes in depth-first order from a tree file's text. Leading tabs
// and blanks give a line's depth; the first line is top level whatever its
// depth; a line more than one level below the node before it fails the load
// (false, `error` says which line); `nodes` then holds the lines read before it.
bool ParseTreeText(const QString &text, TreeLines &nodes, QString *error = nullptr);
// Reads a tree file; a missing, unreadable or oversized file fails with a reason.
bool LoadTreeFile(const QString &path, TreeLines &nodes, QString *error = nullptr);
// Writes the tree file whole; returns the message naming the file and the
// reason, empty on success.
QString SaveTreeFile(const QString &path, const TreeLines &nodes);

// The lines of a data file, in order; a final line end adds no empty line. A
// lone CR or LF also ends a line. UTF-8 is read as such, other files (ANSI
// files of Windows) as Windows-1252.
QString DecodeToolText(const QByteArray &bytes);
// Windows-1252: Latin-1 with the printable characters of 0x80-0x9F ("€", "’").
QString DecodeWindows1252(const QByteArray &bytes);
QStringList SplitToolLines(const QString &text);
// Empties the list, then appends every line of the file. False with the
// system's reason when the file cannot be read.
bool LoadDataList(const QString &path, QStringList &list, QString *error = nullptr);
// The bytes of a data file holding these lines.
QByteArray ToolFileBytes(const QStringList &lines);

// Writes a list tool's category file (headers, then field 1 of every record)
// and its record file, both whole: nothing is committed until both are
// written, and a failure at any step leaves both as they were. Returns the
// message naming the file that failed and the reason, empty on success.
QString WriteListToolFiles(const QString &categoryPath, const QString &recordPath,
                           const QStringList &headers, const QStringList &records);

// The fields of a record line; the empty text after a final "^" is no field.
QStringList RecordFields(const QString &record);
// A text made fit to be one field of a record or one node of a tree: line
// breaks and the separator "^" cannot stand inside it.
QString RecordFieldText(const QString &text);
// The record a node of a list tool's tree shows, -1 for a header node or a
// node beyond the records.
int RecordIndexForNode(int node, int headerCount, int recordCount);
// A category name in a table listing all categories: a subcategory (a name
// holding a tab) gets "==>" in front.
QString CategoryDisplayName(const QString &name);

// The file's modification time as the status shows it: the short date, a
// blank and the long time (left out at exactly midnight).
QString FileDateText(const QDateTime &modified);
// "Data last updated: " (or the given prefix) and the file's date; empty when
// the file does not exist.
QString LastUpdatedText(const QString &path,
                        const QString &prefix = QStringLiteral("Data last updated: "));
// A link cell: <a href="address">text</a>. The text is markup already (page
// text escaped by the readers); quotes and angle brackets in the address are
// percent-encoded, so it cannot leave its attribute.
QString LinkCell(const QString &address, const QString &text);
