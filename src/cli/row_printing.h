#pragma once

#include <QByteArray>
#include <QString>

class Grid;

// A cell as one field of a tab-separated line: tabs and line breaks, which
// would split the field or the row, become blanks, and other control
// characters are removed. Everything else, markup included, stays as the table
// holds it.
QString OutputCell(const QString &cell);

// A message for the terminal: its control characters (C0, DEL and C1: escape
// sequences a page could hide in its text) removed, line ends and tabs kept.
QString TerminalText(const QString &text);

// The table as text: the captions, then one line per data row (none for a
// table without data); fields separated by tabs, every line ended by "\n".
QString TableText(const Grid &table);

// Writes the table to standard output in UTF-8; false when the write failed.
bool PrintTable(const Grid &table);
