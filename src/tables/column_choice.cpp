/*
 * Keeps the hidden column captions for each table kind in a hash and stores them in the INI
 * COLUMNS section, one key per kind. On write the captions are escaped and joined into one string,
 * and on read they are split back. A kind with no entry falls back to the default hidden list.
 * ColumnKindOf derives a table's kind from the captions it has.
 */
#include "tables/column_choice.h"

#include "base/ini_file.h"
#include "tables/result_cells.h"

namespace {
// Captions are joined by "|"; a "|" or a backslash inside one (a caption of
// an opened file) is written after a backslash.
const QChar CaptionSeparator(u'|');
const QChar Escape(u'\\');

QString JoinedCaptions(const QStringList &captions) {
    QStringList escaped;
    for (QString caption : captions)
        escaped << caption.replace(Escape, QStringLiteral("\\\\"))
                       .replace(CaptionSeparator, QStringLiteral("\\|"));
    return escaped.join(CaptionSeparator);
}

QStringList SplitCaptions(const QString &value) {
    // The list starts with one empty caption, so an empty value would give one empty caption; read
    // maps an empty value to an empty list instead.
    QStringList captions{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash takes the next character as text; a backslash at the very end stays a plain
        // character. For example, a\|b|c splits into "a|b" and "c".
        if (value[i] == Escape && i + 1 < value.size())
            captions.last() += value[++i];
        else if (value[i] == CaptionSeparator)
            captions << QString();
        else
            captions.last() += value[i];
    }
    return captions;
}
} // namespace

QStringList ColumnChoice::hidden(const QString &kind) const {
    return chosen_.value(kind, defaultHidden_);
}

void ColumnChoice::setHidden(const QString &kind, const QStringList &captions) {
    chosen_.insert(kind, captions);
}

void ColumnChoice::read(const IniFile &ini, const QStringList &tableNames) {
    // Earlier choices are dropped, so a kind missing from the file falls back to the defaults.
    chosen_.clear();
    QStringList kinds;
    for (const QString &name : tableNames)
        kinds << name << name + QStringLiteral("Current") << name + QStringLiteral("Completed");
    for (const QString &kind : kinds) {
        // A key with an empty value means every column is shown, which is not the same as having
        // no key.
        if (!ini.hasKey(ColumnsSection, kind))
            continue;
        const QString value = ini.readString(ColumnsSection, kind);
        chosen_.insert(kind, value.isEmpty() ? QStringList() : SplitCaptions(value));
    }
}

void ColumnChoice::write(IniFile &ini) const {
    for (auto it = chosen_.cbegin(); it != chosen_.cend(); ++it)
        ini.writeString(ColumnsSection, it.key(), JoinedCaptions(it.value()));
}

QString ColumnKindOf(const QString &tableName, const Grid &table) {
    // A table without a title column keeps its plain name as its kind. One with a title column
    // holds listings, and it counts as completed when it also has an ended column.
    if (ColumnOfCaption(table, TitleColumnCaption) < 0)
        return tableName;
    const bool completed = ColumnOfCaption(table, EndedColumnCaption) >= 0;
    return tableName + (completed ? QStringLiteral("Completed") : QStringLiteral("Current"));
}
