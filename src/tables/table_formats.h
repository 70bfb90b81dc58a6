#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The layouts of table files, as bytes. Tables are written whole and read
// whole; the file operations around them live in table_files.h.

// A table as its files hold it: row 0 the captions, every row `cols` texts.
struct TableContent {
    int cols = 0;
    QList<QStringList> rows;
    QList<int> widths; // column widths in pixels (GRD only)
};

// The encoding of a text file, from its byte-order mark. `Plain` is a file
// without one: UTF-8 when its bytes are valid UTF-8, otherwise Latin-1.
enum class TextEncoding { Plain, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Plain;
};
DecodedText DecodeText(const QByteArray &bytes);
// The text in the encoding, with its byte-order mark (none for Plain, which
// is written as UTF-8).
QByteArray EncodeText(const QString &text, TextEncoding encoding);

// GRD: UTF-16 LE with its byte-order mark, lines ending CR LF. Line 1 holds
// "cols,rows", then one "cw i,width" line per column, then one
// "col,row,text" line per non-empty cell. A text holding a line break is
// written with CR as character 9, LF as character 8 and character 0 as 1;
// the codes' own characters, which would read back as others, are left out
// (character 8 in every cell, 1 in a cell with a line break) or become
// blanks (a tab in a cell with a line break).
constexpr int DefaultColumnWidth = 64;
QByteArray GrdBytes(const TableContent &table);

// Readers stop at what a sane table file holds: bigger counts in a GRD
// header mark the file as corrupt instead of being allocated.
constexpr int MaxFileColumns = 1024;
constexpr int MaxFileRows = 2000000;
constexpr qint64 MaxFileCells = 8000000;

enum class ReadStatus {
    Ok,
    NoContent, // a file of 0 bytes: nothing to load
    Empty,     // a byte-order mark or nothing else: "File is empty"
    Corrupt,   // "File contains no data or corrupt file "
};

struct ParsedTable {
    ReadStatus status = ReadStatus::Ok;
    TableContent table;
};

// Reads a GRD file. Cells outside the table and lines that are not cells or
// widths are ignored; a cell keeps its whole text, line breaks included.
ParsedTable ParseGrd(const QByteArray &bytes);

// CSV: UTF-8 with its byte-order mark, lines ending CR LF, cells separated by
// ",". Every cell is written as CsvCellText gives it. A cell holding a
// delimiter, a quote, a line break, a tab or a leading blank is quoted with
// its quotes doubled and every CR LF pair as character 11; an empty cell is
// written as "".
QByteArray CsvBytes(const TableContent &table, bool withByteOrderMark = true);
QString CsvText(const TableContent &table);

// A cell's text as every CSV writer writes it, before quoting: control
// characters removed (tab, CR and LF stay; vertical tab, form feed and next
// line become blanks; the other C0 codes, DEL and the C1 codes go), and a
// text a spreadsheet would run as a formula, one starting with "=", "+", "-",
// "@", a tab or a CR, behind an apostrophe so that it shows as text
// ("=1+2" is written "'=1+2"). A signed number ("-5", "+1.50") and a lone "-"
// stay as they are. A text whose leading apostrophes stand before such a
// start gets one more ("'=x" is written "''=x"), so that CsvCellOfField
// gives every cell back.
QString CsvCellText(const QString &cell);
// The reader's side: a field whose leading apostrophes stand before a
// formula's start loses one of them. CsvCellOfField(CsvCellText(c)) is c
// for every c without control characters.
QString CsvCellOfField(const QString &field);

// Reads a CSV file: the delimiter is detected from the first two records,
// quoted cells may span lines, character 11 becomes CR LF again, and every
// field is read through CsvCellOfField. The table gets as many columns as its
// widest record.
ParsedTable ParseCsv(const QByteArray &bytes);
// The delimiter of the first two records among , ; # tab | @ * - + &.
QChar DetectCsvDelimiter(const QString &text);

// One XHTML document with one table row per row (header included); empty
// cells are "&nbsp;". Cells keep the program's own markup (links to web
// addresses, bold, italic, underline, font colours, line breaks); any other
// tag in a cell is written as text.
QString HtmlDocument(const TableContent &table);

// A cell as a field of a TXT line, the one form every TXT writer writes:
// its readable text with its character references decoded; what breaks a
// line or a column (tab, line ends, vertical tab, form feed, next line, the
// line and paragraph separators) and no-break spaces become blanks, so that
// every row stays one line; the other control characters (C0, DEL, C1) are
// removed.
QString TxtField(const QString &cell);

// The analysis tables' text layout: one line per row that has text, the
// cells' TxtField texts joined by "|", lines ending CR LF.
QString AnalysisTxtText(const TableContent &table);
// The tool tables' text layout: the TxtField text of the last column of each
// data row, empty ones left out.
QStringList ToolTxtLines(const TableContent &table);
