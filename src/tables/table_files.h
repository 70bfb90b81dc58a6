#pragma once

#include "tables/table_formats.h"

#include <QList>
#include <QString>

class Dialogs;
class Grid;

// Saving, appending and loading the result tables (hot items, hit counts,
// word counts) and the tool tables (popular searches, best sellers).

enum class TableFileType { None, Html, Txt, Grd, Csv };
enum class TableFileAction { None, Save, Append };
// What a table file holds: the tool tables' TXT file has one line per row,
// the last column only; in every other layout the two kinds are the same.
enum class TableKind { Analysis, Tool };

// "html", "txt", "grd", "csv"; empty for None.
QString TableFileTypeText(TableFileType type);
// The type of a file name's extension (any case); None for others.
TableFileType TableFileTypeOfName(const QString &fileName);

// Menu captions ("Save as CSV", "Append to &HTML", "Load From GRD") to action
// and type: "&" removed, compared in lower case.
TableFileAction FileActionOfCaption(const QString &caption);
TableFileType SaveTypeOfCaption(const QString &caption);
TableFileType LoadTypeOfCaption(const QString &caption);

// The file dialogs' filter and proposed name for a type.
QString TableFileFilter(TableFileType type);
QString ProposedTableFileName(TableFileType type);

// The name a table is written under: in the file name (the folder stays),
// everything after the first "." becomes the type's extension, or ".type" is
// added when there is no ".". "report.old.txt" saved as CSV is "report.csv".
QString TableFileName(const QString &chosenName, TableFileType type);

// A table's cells as its files hold them.
TableContent ContentOf(const Grid &table, const QList<int> &columnWidths = {});

// Files bigger than this are not read.
constexpr qint64 MaxTableFileBytes = 512LL * 1024 * 1024;

// The runtime's file messages.
QString CannotOpenFileMessage(const QString &fileName, const QString &reason);
QString CannotCreateFileMessage(const QString &fileName, const QString &reason);
QString CorruptFileMessage(const QString &fileName);
QString FileIsEmptyMessage();

// Writes the table under exactly `fileName` (no name rule) in one go
// through QSaveFile: a failed write leaves the previous file as it was. CSV
// and TXT files get the table in its plain form (table_file_form.h); GRD and
// HTML keep the cells' markup.
// Appending to a CSV or TXT file that does not exist fails; appending to an
// HTML file that does not exist creates it. Returns the error message, empty
// on success; combinations without a writer return an empty text too.
QString WriteTableFile(const QString &fileName, const TableContent &content, TableFileType type,
                       TableFileAction action, TableKind kind = TableKind::Analysis);

struct TableFileRead {
    ReadStatus status = ReadStatus::Ok;
    TableContent content;
    QString error; // the message for every status but Ok and NoContent
};
// Reads a GRD or CSV file, at most MaxTableFileBytes; a CSV file's plain
// form is read back into the table's cells (TableOfFileForm).
TableFileRead ReadTableFile(const QString &fileName, TableFileType type);

enum class TableFileOutcome {
    Done,
    Failed,   // a message was shown
    Declined, // the user kept the table
    Nothing,  // no writer for the action and type
};

// Writes a result table by the name rule. An action or type that is not
// given is reported ("No file action was given.", "No file type was given.");
// appending is possible to HTML and CSV only.
TableFileOutcome SaveTable(const Grid &table, const QString &fileName, TableFileType type,
                           TableFileAction action, Dialogs &dialogs,
                           const QList<int> &columnWidths = {});
// Writes a tool table by the name rule: saved or appended as HTML, TXT or
// CSV; any other combination does nothing and says nothing.
TableFileOutcome SaveToolTable(const Grid &table, const QString &fileName, TableFileType type,
                               TableFileAction action, Dialogs &dialogs);

// The tables a table may take from a file: those whose header row starts
// with one of `headerStarts`. An empty shape takes every table.
struct TableShape {
    QString name; // "hot items", in the refusal
    QList<QStringList> headerStarts;

    bool accepts(const TableContent &content) const;
};
// "The file "name" is not a hot items table."
QString NotTableOfShapeMessage(const QString &fileName, const QString &tableName);

// Loads a GRD or CSV file into a table after asking before replacing data.
// A file that holds no table of the shape is refused with one message.
// A file that cannot be read leaves the table as it was; a CSV file of 0
// bytes gives an empty table. `columnWidths` receives the widths a GRD
// file holds (the default width for a CSV file).
TableFileOutcome LoadTable(Grid &table, const QString &fileName, TableFileType type,
                           Dialogs &dialogs, QList<int> *columnWidths = nullptr,
                           const TableShape &shape = {});

// Equal widths: the table's width divided by its number of columns.
QList<int> EqualColumnWidths(int tableWidth, int cols);
