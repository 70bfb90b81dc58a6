#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Grid;
struct FilterOptions;

// The market rows of the filter (condition class, seller, feedback, offer
// accepted, free delivery): each checked row becomes a check on a row of the
// hot items table's cells.
using RowCheck = std::function<bool(const QStringList &cells)>;

// The first market row whose value is no value for it, as its message; empty
// when they all pass.
QString ValidateMarketOptions(const FilterOptions &options);
// Whether any market row is checked.
bool AnyMarketRow(const FilterOptions &options);

// The checks of the checked market rows. `error` tells of a row whose column
// the table lacks; no checks are given then.
std::vector<RowCheck> MarketChecks(const Grid &table, const FilterOptions &options, QString *error);
