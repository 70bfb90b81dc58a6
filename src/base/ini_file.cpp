#include "base/ini_file.h"

#include "base/save_file.h"

#include <QFile>

namespace {
// Settings files are small; anything bigger is not ours and is not read.
constexpr qint64 MaxIniSize = 4 * 1024 * 1024;
} // namespace

bool IniFile::load(const QString &path) {
    sections_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxIniSize)
        return false;
    parse(file.readAll());
    return true;
}

void IniFile::parse(const QByteArray &bytes) {
    sections_.clear();
    Section *current = nullptr;
    const QList<QByteArray> lines = bytes.split('\n');
    for (const QByteArray &raw : lines) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = &sectionForWrite(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (current == nullptr || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (!hasKey(current->name, key))
            current->entries.append({key, line.mid(eq + 1)});
    }
}

QByteArray IniFile::serialize() const {
    QString text;
    for (const Section &section : sections_) {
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

const IniFile::Section *IniFile::findSection(const QString &name) const {
    for (const Section &section : sections_) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

IniFile::Section &IniFile::sectionForWrite(const QString &name) {
    for (Section &section : sections_) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return section;
    }
    sections_.append({name, {}});
    return sections_.last();
}

bool IniFile::hasKey(const QString &section, const QString &key) const {
    const Section *s = findSection(section);
    if (s == nullptr)
        return false;
    for (const Entry &entry : s->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString IniFile::readString(const QString &section, const QString &key,
                            const QString &defaultValue) const {
    const Section *s = findSection(section);
    if (s == nullptr)
        return defaultValue;
    for (const Entry &entry : s->entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const {
    bool ok = false;
    const int value = readString(section, key).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const {
    bool ok = false;
    const int value = readString(section, key).trimmed().toInt(&ok);
    return ok ? value != 0 : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value) {
    Section &s = sectionForWrite(section);
    // A value is one line: line breaks would split it into a second key.
    QString flat = value;
    flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (Entry &entry : s.entries) {
        if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
            entry.second = flat;
            return;
        }
    }
    s.entries.append({key, flat});
}

void IniFile::writeInteger(const QString &section, const QString &key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString &section) {
    for (int i = 0; i < sections_.size(); ++i) {
        if (sections_[i].name.compare(section, Qt::CaseInsensitive) == 0) {
            sections_.removeAt(i);
            return;
        }
    }
}
