#pragma once

#include <QList>
#include <QString>

// The keys of the "SETTINGS" section in the order they are read and written.
// Every key but "WorkingDir" is also the object name of the control it holds.
struct SettingKey {
    enum Kind { Text, ItemIndex, Flag };
    QString name;
    Kind kind;
};

inline const QString SettingsSection = QStringLiteral("SETTINGS");
inline const QString WorkingDirKey = QStringLiteral("WorkingDir");
// Stored as "WorkingDir" when no folder was ever remembered.
inline const QString NoWorkingDir = QStringLiteral("NONE");

const QList<SettingKey> &SettingsKeys();

// The pages boxes take typed values into their lists for the session, which
// moves the standard choices. Their index key therefore holds the position
// among the standard choices (0, "All", for a typed value), and a key of
// their own, the box's name + "Text", holds the text itself.
bool IsPagesBoxKey(const QString &key);
QString PagesTextKey(const QString &key);

// The input boxes that remember their entries, and their sections.
struct HistorySection {
    QString boxName;
    QString section;
};
const QList<HistorySection> &HistorySections();

// The history of runs (section "SETTINGS"): where it lives (empty: a SQLite
// file in the data folder; or "postgresql://user@host:port/dbname?sslmode=...",
// never with a password), and how many days of runs it keeps (0 or empty: all).
inline const QString HistoryDatabaseKey = QStringLiteral("HistoryDatabase");
inline const QString HistoryKeepDaysKey = QStringLiteral("HistoryKeepDays");
