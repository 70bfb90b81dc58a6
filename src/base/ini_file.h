#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// A Windows-style INI file held in memory: sections in square brackets, one
// "key=value" per line. Sections and keys keep their order and their values
// are stored literally (no escaping), so the file stays readable by hand.
// Section and key names match without regard to case.
class IniFile {
public:
    // Reads the file; a missing or unreadable file gives an empty document.
    bool load(const QString &path);
    void parse(const QByteArray &bytes);
    QByteArray serialize() const;
    // Writes through QSaveFile; returns the error text, empty on success.
    QString save(const QString &path) const;

    bool hasKey(const QString &section, const QString &key) const;
    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    // A value that is not a whole number gives the default.
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // Any whole number but 0 is true; a value that is no number gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void eraseSection(const QString &section);

private:
    using Entry = QPair<QString, QString>;
    struct Section {
        QString name;
        QList<Entry> entries;
        QHash<QString, int> keyIndex; // folded key -> position in entries
        const Entry *find(const QString &key) const;
    };
    // Names are looked up folded, so that each lookup costs the same however
    // many sections and keys the file holds.
    static QString Folded(const QString &name) { return name.toCaseFolded(); }
    const Section *findSection(const QString &name) const;
    Section &sectionForWrite(const QString &name);
    static void setEntry(Section &section, const QString &key, const QString &value);

    QList<Section> sections_;
    QHash<QString, int> sectionIndex_; // folded name -> position in sections_
};
