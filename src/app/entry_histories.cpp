/*
 * Keeps a most-recent-first list of entered texts for each registered combo box. addBox records
 * the box and watches its events. load fills each list from the ini file and closes it with a
 * blank line and the clear entry. A focus move to another control, or remember(), brings the box's
 * text to the top, and save writes the lists back. Choosing the clear entry empties a list and
 * erases its section through the settings store at once.
 */
#include "app/entry_histories.h"

#include "base/dialogs.h"
#include "base/ini_file.h"
#include "base/settings_store.h"
#include "base/shared_values.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>

EntryHistories::EntryHistories(SettingsStore &settings, Dialogs &dialogs, QObject *parent)
    : QObject(parent), settings_(settings), dialogs_(dialogs) {}

void EntryHistories::addBox(QComboBox *box, const QString &section, Acceptance accepts) {
    boxes_.append({box, section, std::move(accepts)});
    box->installEventFilter(this);
}

void EntryHistories::load(const IniFile &ini) {
    for (const Box &entry : boxes_) {
        if (entry.section.isEmpty())
            continue;
        QStringList items;
        // Saved lists include the blank line and the clear entry, and the filter below drops them.
        // Repeated load and save cycles therefore never stack extra tails, duplicates or more than
        // MaxHistoryEntries items.
        for (int i = 1;; ++i) {
            const QString item = ini.readString(entry.section, QStringLiteral("Item%1").arg(i));
            if (item.isEmpty())
                break;
            // The blank line and the clear entry are added below, once.
            if (!item.trimmed().isEmpty() && item != ClearHistoryText &&
                items.size() < MaxHistoryEntries && !items.contains(item))
                items.append(item);
        }
        // addItems may select an item, so the index is reset to -1 and the text the box held
        // before loading is put back.
        const QString text = entry.box->currentText();
        entry.box->addItems(items);
        AddClearHistoryEntry(entry.box);
        entry.box->setCurrentIndex(-1);
        entry.box->setEditText(text);
    }
}

void EntryHistories::save(IniFile &ini) const {
    for (const Box &entry : boxes_) {
        if (entry.section.isEmpty())
            continue;
        // Erasing first removes ItemN keys left from a longer earlier list, which load would
        // otherwise read back.
        ini.eraseSection(entry.section);
        for (int i = 0; i < entry.box->count(); ++i)
            ini.writeString(entry.section, QStringLiteral("Item%1").arg(i + 1),
                            entry.box->itemText(i));
    }
}

void EntryHistories::ClearCBHistory(QComboBox *box) {
    // Nothing happens unless the current text is the clear entry and that entry is in the list.
    if (box->currentText() != ClearHistoryText || box->findText(ClearHistoryText) < 0)
        return;
    const Box *entry = find(box);
    if (entry != nullptr && !entry->section.isEmpty()) {
        // A failed erase only warns; the list is emptied all the same.
        if (const QString error = settings_.eraseSection(entry->section); !error.isEmpty())
            dialogs_.ShowWarning(SettingsNotSavedText(error));
    }
    box->clear();
    box->addItems({QStringLiteral(" "), ClearHistoryText});
    box->setCurrentIndex(-1);
    box->setEditText(QString());
}

void EntryHistories::AddClearHistoryEntry(QComboBox *box) {
    if (box->findText(ClearHistoryText) < 0)
        box->addItems({QStringLiteral(" "), ClearHistoryText});
}

// Only real entries: no blank text, and none the box's own check refuses.
// The text goes to the top, from wherever it stood in the list; past
// MaxHistoryEntries the oldest entry goes.
void EntryHistories::rememberText(const Box &entry) {
    QComboBox *box = entry.box;
    const QString text = box->currentText();
    if (text.trimmed().isEmpty() || text == ClearHistoryText ||
        (entry.accepts && !entry.accepts(text)))
        return;
    // The match is exact and case-sensitive, so "Lamp" and "lamp" are separate entries. Index 0
    // means the text is already on top.
    const int at = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at == 0)
        return;
    if (at > 0)
        box->removeItem(at);
    box->insertItem(0, text);
    box->setCurrentIndex(0);
    // The blank line and the clear entry close the list; they are no entries.
    const int tail = box->findText(ClearHistoryText) >= 0 ? 2 : 0;
    while (box->count() - tail > MaxHistoryEntries)
        box->removeItem(box->count() - tail - 1);
}

void EntryHistories::remember(QComboBox *box) {
    if (const Box *entry = find(box))
        rememberText(*entry);
}

const EntryHistories::Box *EntryHistories::find(QComboBox *box) const {
    for (const Box &entry : boxes_) {
        if (entry.box == box)
            return &entry;
    }
    return nullptr;
}

bool EntryHistories::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::FocusOut) {
        // Only a move to another control counts: not the box's own drop-down
        // opening, nor the window losing the focus to another one.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool toAnotherControl = reason != Qt::PopupFocusReason &&
                                      reason != Qt::ActiveWindowFocusReason &&
                                      reason != Qt::MenuBarFocusReason;
        if (auto *box = qobject_cast<QComboBox *>(watched); box != nullptr && toAnotherControl) {
            if (const Box *entry = find(box))
                rememberText(*entry);
        }
    }
    // The event is never consumed, so the box still handles its own focus-out.
    return QObject::eventFilter(watched, event);
}
