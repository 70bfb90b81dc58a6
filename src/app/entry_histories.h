#pragma once

#include <QObject>
#include <QString>

#include <QList>

#include <functional>

class Dialogs;
class IniFile;
class QComboBox;
class SettingsStore;

// The remembered entries of the editable input boxes, the most recent first.
// A box's text goes to the top of its list when the focus leaves it (and
// when a search starts with it, see remember()); boxes with a section keep their
// list in the settings file and carry the "-- clear history --" entry. The
// file is written through the settings store only; a failed write is shown
// as a warning.
class EntryHistories : public QObject {
    Q_OBJECT
public:
    // The most entries a list keeps; the oldest give way.
    static constexpr int MaxHistoryEntries = 50;

    EntryHistories(SettingsStore &settings, Dialogs &dialogs, QObject *parent = nullptr);

    // Which texts a box remembers besides the rule for all: its own check
    // (a category number that fails it is not kept).
    using Acceptance = std::function<bool(const QString &text)>;

    // A box whose list lives in `section`; an empty section keeps it only
    // until the program ends.
    void addBox(QComboBox *box, const QString &section = QString(), Acceptance accepts = {});
    // Reads each box's list from the settings file ("Item1", "Item2", ... up to
    // the first missing or empty key), then adds the clear entry.
    void load(const IniFile &ini);
    // Writes every box's whole list into its section (erased first).
    void save(IniFile &ini) const;
    // The change handler of a box: choosing the clear entry empties the list
    // and erases the box's section from the settings file at once.
    void ClearCBHistory(QComboBox *box);
    // Puts the box's text at the top of its list now, by the same rules as
    // when the focus leaves it (a value chosen elsewhere and set into the box).
    void remember(QComboBox *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Box {
        QComboBox *box;
        QString section;
        Acceptance accepts;
    };
    static void AddClearHistoryEntry(QComboBox *box);
    static void rememberText(const Box &entry);
    const Box *find(QComboBox *box) const;

    SettingsStore &settings_;
    Dialogs &dialogs_;
    QList<Box> boxes_;
};
