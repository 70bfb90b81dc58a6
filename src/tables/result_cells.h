#pragma once

#include "tables/grid.h"

#include <QString>

// The columns and cells of the result tables (hot items and the hit counts
// made from them) that every table rule finds by caption: the row commands,
// the plain file form and the column chooser.

inline const QString ItemColumnCaption = QStringLiteral("Item #");
inline const QString PriceColumnCaption = QStringLiteral("Price");
inline const QString BinColumnCaption = QStringLiteral("BIN");     // completed listings
inline const QString EndedColumnCaption = QStringLiteral("Ended"); // completed listings
inline const QString TitleColumnCaption = QStringLiteral("Item Title");

// The column of a caption in row 0, or -1.
int ColumnOfCaption(const Grid &table, const QString &caption);

// A completed listing's price: green when it sold, red when it did not.
QString SoldPriceCell(const QString &price, bool sold);
// Whether a price cell is coloured as sold (true) or unsold (false); false
// for a cell without either colour, which `coloured` then says.
bool PriceCellSold(const QString &cell, bool *coloured);
// The mark of a completed listing sold through Buy It Now.
QString BuyItNowCell();
// A title cell: the title as markup, linked to `address` when there is one.
// The title is escaped; the address keeps its characters but for the quote
// and angle brackets, which would end the attribute or the tag.
QString TitleCell(const QString &title, const QString &address);
