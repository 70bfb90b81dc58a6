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

// The seven input boxes that remember their entries, and their sections.
struct HistorySection {
    QString boxName;
    QString section;
};
const QList<HistorySection> &HistorySections();
