/*
 * Reads and writes the settings file through one IniFile held in memory, and turns a save error
 * into a message that names the file.
 */
#include "base/settings_store.h"

#include "base/save_file.h"

#include <QFile>

IniFile &SettingsStore::read() {
    // Checked before loading, so a missing file can be told apart from an empty one.
    existed_ = QFile::exists(path_);
    ini_.load(path_);
    return ini_;
}

namespace {
// An empty error from save means success and stays empty.
QString Saved(const QString &path, const QString &error) {
    return error.isEmpty() ? QString() : CannotCreateFileText(path, error);
}
} // namespace

QString SettingsStore::write() {
    return Saved(path_, ini_.save(path_));
}

QString SettingsStore::eraseSection(const QString &section) {
    ini_.eraseSection(section);
    if (!QFile::exists(path_))
        return QString();
    // A fresh copy is read from disk, so changes held only in memory are not written along with
    // the erasure.
    IniFile file;
    file.load(path_);
    file.eraseSection(section);
    return Saved(path_, file.save(path_));
}

QString SettingsNotSavedText(const QString &error) {
    return QStringLiteral("The settings could not be saved:\r\n") + error;
}
