#include "tables/column_choice.h"

#include "base/ini_file.h"
#include "tables/result_cells.h"

namespace {
const QChar CaptionSeparator(u'|');
} // namespace

QStringList ColumnChoice::hidden(const QString &kind) const {
    return chosen_.value(kind, defaultHidden_);
}

void ColumnChoice::setHidden(const QString &kind, const QStringList &captions) {
    chosen_.insert(kind, captions);
}

void ColumnChoice::read(const IniFile &ini, const QStringList &tableNames) {
    chosen_.clear();
    QStringList kinds;
    for (const QString &name : tableNames)
        kinds << name << name + QStringLiteral("Current") << name + QStringLiteral("Completed");
    for (const QString &kind : kinds) {
        if (!ini.hasKey(ColumnsSection, kind))
            continue;
        const QString value = ini.readString(ColumnsSection, kind);
        chosen_.insert(kind, value.isEmpty() ? QStringList() : value.split(CaptionSeparator));
    }
}

void ColumnChoice::write(IniFile &ini) const {
    for (auto it = chosen_.cbegin(); it != chosen_.cend(); ++it)
        ini.writeString(ColumnsSection, it.key(), it.value().join(CaptionSeparator));
}

QString ColumnKindOf(const QString &tableName, const Grid &table) {
    if (ColumnOfCaption(table, TitleColumnCaption) < 0)
        return tableName;
    const bool completed = ColumnOfCaption(table, EndedColumnCaption) >= 0;
    return tableName + (completed ? QStringLiteral("Completed") : QStringLiteral("Current"));
}
