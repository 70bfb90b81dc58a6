#pragma once

#include "base/ini_file.h"

#include <QString>

// The settings file and the one owner of it: the window's choices and the
// input histories are read from and written to the file only through here.
class SettingsStore {
public:
    explicit SettingsStore(const QString &path) : path_(path) {}

    const QString &path() const { return path_; }
    // Reads the file again; a missing or unreadable file gives an empty document.
    IniFile &read();
    // The document as last read and changed since.
    IniFile &ini() { return ini_; }
    // Whether the file existed when it was last read.
    bool existed() const { return existed_; }
    // Writes the whole document; the message naming the file and the reason,
    // empty on success.
    QString write();
    // Erases a section from the file at once (the rest of the file is kept
    // as it is there); the message naming the file and the reason, empty on
    // success or when there is no file.
    QString eraseSection(const QString &section);

private:
    QString path_;
    IniFile ini_;
    bool existed_ = false;
};

// The warning shown when the settings file could not be written.
QString SettingsNotSavedText(const QString &error);
