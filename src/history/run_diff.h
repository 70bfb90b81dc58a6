#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct RunRecord;

// What happened to a listing between two runs of one search.
enum class ListingChange {
    New,          // in the later run only
    Gone,         // in the earlier run only
    PriceChanged, // its price differs
    BidsChanged,  // its bids differ
    Sold,         // it sold in between: its sold count grew, or it now shows as sold
};

// One change of one listing, its texts plain (no markup).
struct ListingDiff {
    ListingChange change = ListingChange::New;
    QString item;   // the item number
    QString title;  // the title as shown
    QString before; // the earlier value; empty for New
    QString after;  // the later value; empty for Gone
};

// The changes between an earlier and a later run of one search, listings
// matched by their item numbers. Columns are found by their captions, so runs
// of either kind and tables saved before a column existed compare too. New
// listings come first, then gone ones, then the changes, each in the order
// of the run that holds them.
QList<ListingDiff> DiffRuns(const RunRecord &earlier, const RunRecord &later);

// The word a change is shown by: "New", "Gone", "Price", "Bids", "Sold".
QString ListingChangeText(ListingChange change);
// The table of a diff: captions "Change", "Item #", "Item Title", "Before",
// "After", then one row per change, plain texts.
QStringList RunDiffCaptions();
QList<QStringList> RunDiffCells(const QList<ListingDiff> &diffs);
