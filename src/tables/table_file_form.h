#pragma once

#include "tables/table_formats.h"

#include <QString>

// The form CSV and TXT files hold a table in: values a spreadsheet reads,
// not the markup the grid paints. What only the markup said goes into
// columns of the file's own, after the table's columns:
//
//   "State"  a completed table's (one with "Price" and "Ended" columns):
//            "Sold" or "Unsold" from the price's colour, empty for a price
//            without one ("-")
//   "Link"   a table with an "Item Title" column: the address the title
//            links to, empty for a title without a link
//
// Opening such a file gives back the table that was saved: prices coloured
// from State, titles linked from Link, the other cells as markup that shows
// their text. A file without these columns (saved by earlier versions, with
// markup in its cells) opens as it is.

inline const QString StateFileCaption = QStringLiteral("State");
inline const QString LinkFileCaption = QStringLiteral("Link");
inline const QString SoldStateText = QStringLiteral("Sold");
inline const QString UnsoldStateText = QStringLiteral("Unsold");

// The CSV form: every cell as the table shows it (ShownText), then State and Link.
TableContent CsvFileForm(const TableContent &table);
// The TXT form: the cells as they are (the TXT writer takes their text), then
// State and Link.
TableContent TxtFileForm(const TableContent &table);
// The table a CSV file holds, State and Link read back into the cells.
TableContent TableOfFileForm(TableContent table);

// A cell's shown text as markup that shows it: "&", "<" and ">" escaped.
QString CellOfShownText(const QString &text);
