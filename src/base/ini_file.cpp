/*
 * Holds an INI document as an ordered list of sections, each an ordered list of key/value pairs,
 * with case-folded hash indexes beside both lists. Text comes in through load or parse and goes
 * out through serialize or save. Every write goes through sectionForWrite and setEntry, which keep
 * each index pointing at positions in its list. Reads never add sections or keys.
 */
#include "base/ini_file.h"

#include "base/save_file.h"

#include <QFile>

namespace {
// Settings files are small; anything bigger is not ours and is not read.
constexpr qint64 MaxIniSize = 4 * 1024 * 1024;
} // namespace

bool IniFile::load(const QString &path) {
    sections_.clear();
    sectionIndex_.clear();
    QFile file(path);
    // On failure the document has already been cleared, so the caller sees no keys rather than a
    // partial read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxIniSize)
        return false;
    parse(file.readAll());
    return true;
}

void IniFile::parse(const QByteArray &bytes) {
    sections_.clear();
    sectionIndex_.clear();
    Section *current = nullptr;
    // The file is decoded whole: decoded line by line, a byte-order mark that
    // begins a line would be dropped as a mark, and written back it would
    // begin a line again only sometimes.
    QString text = QString::fromUtf8(bytes);
    // The mark is stripped only at the very start of the text; a mark anywhere else stays part of
    // its line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Splits on LF only; the CR of a CR LF line is removed by trimmed() below.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // A repeated header, in any case, returns the existing section. Its keys merge with
            // the earlier ones, and the section keeps its first position and spelling.
            current = &sectionForWrite(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        // Lines before any header, and lines with no '=' or with '=' first (an empty key), are
        // dropped and are not written back on save.
        if (current == nullptr || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        // The first of repeated keys counts.
        if (!current->find(key))
            setEntry(*current, key, line.mid(eq + 1));
    }
}

QByteArray IniFile::serialize() const {
    QString text;
    for (const Section &section : sections_) {
        // Sections come out in first-seen order and keys in insertion order, each with its first
        // spelling. Each section ends with a blank line, every line ends in CR LF, and no
        // byte-order mark is written.
        text += QLatin1Char('[') + section.name + QStringLiteral("]\r\n");
        for (const Entry &entry : section.entries)
            text += entry.first + QLatin1Char('=') + entry.second + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

QString IniFile::save(const QString &path) const {
    return WriteFileWhole(path, serialize());
}

const IniFile::Entry *IniFile::Section::find(const QString &key) const {
    const auto at = keyIndex.constFind(Folded(key));
    // The pointer points into entries and is valid only until that list changes.
    return at == keyIndex.constEnd() ? nullptr : &entries.at(*at);
}

const IniFile::Section *IniFile::findSection(const QString &name) const {
    const auto at = sectionIndex_.constFind(Folded(name));
    return at == sectionIndex_.constEnd() ? nullptr : &sections_.at(*at);
}

IniFile::Section &IniFile::sectionForWrite(const QString &name) {
    const QString folded = Folded(name);
    if (const auto at = sectionIndex_.constFind(folded); at != sectionIndex_.constEnd())
        return sections_[*at];
    // The position is recorded before the append, which makes it the new section's index.
    sectionIndex_.insert(folded, int(sections_.size()));
    sections_.append({name, {}, {}});
    return sections_.last();
}

void IniFile::setEntry(Section &section, const QString &key, const QString &value) {
    const QString folded = Folded(key);
    if (const auto at = section.keyIndex.constFind(folded); at != section.keyIndex.constEnd()) {
        // An existing key keeps its position and first spelling; only the value changes.
        section.entries[*at].second = value;
        return;
    }
    section.keyIndex.insert(folded, int(section.entries.size()));
    section.entries.append({key, value});
}

bool IniFile::hasKey(const QString &section, const QString &key) const {
    const Section *s = findSection(section);
    return s != nullptr && s->find(key) != nullptr;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const {
    const Section *s = findSection(section);
    const Entry *entry = s == nullptr ? nullptr : s->find(key);
    return entry == nullptr ? defaultValue : entry->second;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
    bool ok = false;
    // toInt reads base 10 and fails on overflow, so "99999999999" gives the default.
    const int value = readString(section, key).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
    bool ok = false;
    const int value = readString(section, key).trimmed().toInt(&ok);
    // For example, "2" and "-1" are true, and "yes" gives the default.
    return ok ? value != 0 : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    // A value is one line: line breaks would split it into a second key.
    QString flat = value;
    // For example, "a\r\nb" becomes "a  b", with two spaces.
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    setEntry(sectionForWrite(section), key, flat);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString &section) {
    const auto at = sectionIndex_.constFind(Folded(section));
    if (at == sectionIndex_.constEnd())
        return;
    // removeAt shifts every later section down by one, so the whole index is rebuilt from the
    // names.
    sections_.removeAt(*at);
    sectionIndex_.clear();
    for (int i = 0; i < sections_.size(); ++i)
        sectionIndex_.insert(Folded(sections_.at(i).name), i);
}
