#pragma once

#include "tools/tool_files.h"

#include <QList>
#include <QStringList>

// The count tree as a table of plain values, one row a node: "Level" (0 the
// root), "Category", "Category Number", "Items", and where sold listings were
// counted "Sold" and "Sold Ratio".
QList<QStringList> CategoryTreeTable(const TreeLines &nodes);
// Writes the tree as CSV (CategoryTreeTable) when `path` ends in ".csv", else
// in the tree file's own form; the error message, empty on success.
QString SaveCategoryTree(const QString &path, const TreeLines &nodes);
