#pragma once

#include "history/run_diff.h"

#include <QList>

class QDialog;
class QWidget;
struct RunRecord;

// Opens a window that lists the changes between two runs of one search, as
// plain text, and gives it; it deletes itself when closed.
QDialog *ShowRunDiff(QWidget *parent, const RunRecord &earlier, const RunRecord &later,
                     const QList<ListingDiff> &diffs);
