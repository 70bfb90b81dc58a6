#pragma once

#include "analysis/result_filter.h"
#include "base/dialogs.h"

#include <QDateTime>

class Grid;

// What the analysis and memory benchmarks share: dialogs that answer yes and
// show nothing, a generated hot items table and the filter's number rows.

class SilentDialogs : public Dialogs {
public:
    void ShowInformation(const QString &) override {}
    void ShowWarning(const QString &) override {}
    void ShowError(const QString &) override {}
    bool AskYesNo(const QString &) override { return true; }
};

// Current listings as the parser writes them, the same rows on every run:
// titles of 8 to 12 words from 5,000 made-up ones (a quarter in capitals,
// with "Red" and "lamp" among them), end times in the user's format from
// `now` on (one in twenty "-"), no sold quantities or watchers ("-").
void FillHotTable(Grid &table, int rowCount, const QDateTime &now);

// A checked number row of the filter.
NumberFilter Number(FilterComparison comparison, const QString &value);
