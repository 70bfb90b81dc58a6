#pragma once

#include "tables/grid.h"

#include <QHash>
#include <QString>
#include <QStringList>

class IniFile;

// Which columns a user chose to hide, kept per kind of table and by caption,
// so that a choice holds for every table of its kind, also one loaded from a
// file, and columns added later are shown until hidden. A kind never chosen
// hides the default captions.
class ColumnChoice {
public:
    explicit ColumnChoice(QStringList defaultHidden = {})
        : defaultHidden_(std::move(defaultHidden)) {}

    QStringList hidden(const QString &kind) const;
    void setHidden(const QString &kind, const QStringList &captions);

    // The "COLUMNS" section: one key per kind chosen, the hidden captions
    // joined by "|" (empty: every column shown). Reading takes the kinds of
    // the named tables (ColumnKindOf) and forgets earlier choices.
    void read(const IniFile &ini, const QStringList &tableNames);
    void write(IniFile &ini) const;

private:
    QStringList defaultHidden_;
    QHash<QString, QStringList> chosen_;
};

inline const QString ColumnsSection = QStringLiteral("COLUMNS");

// The kind of a table for the choice: its name, and for a table of listings
// whether they are current or completed ("HotGridCurrent", "HotGridCompleted",
// "WordGrid").
QString ColumnKindOf(const QString &tableName, const Grid &table);
