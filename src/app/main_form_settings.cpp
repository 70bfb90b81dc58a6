/*
 * Restores the window's controls from the settings file and writes them back, both driven by the
 * one SettingsKeys() table. Each key names a child widget, found with findChild, and the key's
 * kind or the widget's type decides how its value is read and written. Combo boxes are kept by
 * index, pages boxes by their text as well, and buttons by checked state; Text keys are written
 * from the working directory. setUpHistories attaches the listed combo boxes to EntryHistories,
 * each with a check on what may be remembered, and loads their lists from the settings store.
 */
#include "analysis/market_filter.h"
#include "analysis/result_filter.h"
#include "app/entry_histories.h"
#include "app/main_form.h"
#include "app/settings_table.h"
#include "base/dialogs.h"
#include "base/ini_file.h"
#include "base/settings_store.h"
#include "search/category_search_page.h"
#include "search/hot_items_page.h"
#include "search/keyword_search_page.h"
#include "search/search_address.h"
#include "tables/column_chooser_view.h"
#include "tools/buyer_searches_page.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The window's settings and input histories: read at the start, written at
// the close.

namespace {
// Only values the box's own check takes are remembered.
EntryHistories::Acceptance HistoryAcceptance(const QString &boxName) {
    // The checks are tried in order, so the exact names come before the general SearchLB suffix
    // test. For example, "SoldSearchLB" gets the bids check, not the number check. Any other box
    // gets an empty Acceptance.
    if (boxName == QLatin1String("CatCategoryNumberCB"))
        return [](const QString &text) { return CategoryNumberError(text).isEmpty(); };
    if (boxName == QLatin1String("BidsSearchLB") || boxName == QLatin1String("SoldSearchLB") ||
        boxName == QLatin1String("WatchersSearchLB") || boxName == QLatin1String("FeedbackCountLB"))
        return [](const QString &text) { return IsFilterBidsValue(text); };
    if (boxName == QLatin1String("FeedbackLB")) {
        return [](const QString &text) {
            // The feedback text is checked by the full market validation, with only the feedback
            // option switched on.
            FilterOptions options;
            options.feedback = {true, text};
            return ValidateMarketOptions(options).isEmpty();
        };
    }
    if (boxName.endsWith(QLatin1String("SearchLB")))
        return [](const QString &text) { return IsFilterNumberValue(text); };
    return {};
}
} // namespace

void TMainForm::applySettings(const IniFile &ini) {
    for (const SettingKey &key : SettingsKeys()) {
        applySetting(ini, key);
        // The category list of the restored site, before its index is applied:
        // the category shown and the one searched belong to that site.
        if (key.name == "KeyEbaySiteCB")
            keywordPage->KeyEbaySiteCBChange();
        // setChecked emits no clicked signal, so the click handlers are called here to bring the
        // controls that depend on these buttons into line.
        if (key.name == "KeyCompletedCB" && keywordPage->KeyCompletedCB->isChecked())
            keywordPage->KeyCompletedCBClick();
        // The category page runs one handler or the other, so its state follows the restored
        // choice whichever radio button is checked.
        if (key.name == "CatCompletedRB") {
            if (categoryPage->CatCompletedRB->isChecked())
                categoryPage->CatCompletedRBClick();
            else
                categoryPage->CatCurrentRBClick();
        }
    }
}

void TMainForm::applySetting(const IniFile &ini, const SettingKey &setting) {
    const QString &key = setting.name;
    // A key whose combo box is missing is skipped without any message.
    if (setting.kind == SettingKey::EditText) {
        if (auto *box = findChild<QComboBox *>(key))
            box->setEditText(ini.readString(SettingsSection, key));
        return;
    }
    if (key == WorkingDirKey) {
        // Defaulting to NoWorkingDir means a missing or empty entry leaves values_.WorkingDir as
        // it was.
        const QString dir = ini.readString(SettingsSection, key, NoWorkingDir);
        if (dir != NoWorkingDir && !dir.isEmpty())
            values_.WorkingDir = dir;
        return;
    }
    QWidget *control = findChild<QWidget *>(key);
    // When applyPagesText returns false, as with an older file that has no text key, control falls
    // through to the index branch below.
    if (auto *box = qobject_cast<QComboBox *>(control);
        box && IsPagesBoxKey(key) && applyPagesText(ini, key, box)) {
        return;
    } else if (box) {
        // An index the list does not hold leaves the box on its first item:
        // an empty site or condition box would break every later search.
        const int index = ini.readInteger(SettingsSection, key, 0);
        // For example, a stored index of 7 in a five-item box, or -1, selects item 0.
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : 0);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        // Auto-exclusive radio buttons could not otherwise be cleared.
        const bool exclusive = button->autoExclusive();
        button->setAutoExclusive(false);
        button->setChecked(ini.readBool(SettingsSection, key, false));
        button->setAutoExclusive(exclusive);
    }
}

// A pages box comes back with the text the user left in it; false for files
// written before that key existed, which give the index.
bool TMainForm::applyPagesText(const IniFile &ini, const QString &key, QComboBox *box) {
    const QString text = ini.readString(SettingsSection, PagesTextKey(key));
    if (text.isEmpty())
        return false;
    // Only an exact, case-sensitive match selects a list item; any other text, such as a number
    // the user typed, is put into the edit field.
    const int index = box->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0)
        box->setCurrentIndex(index);
    else
        box->setEditText(text);
    return true;
}

void TMainForm::writeSettings(IniFile &ini) const {
    // The column choosers write their own entries before the table's keys.
    columnChoosers->write(ini);
    for (const SettingKey &key : SettingsKeys()) {
        if (key.kind == SettingKey::Text) {
            ini.writeString(SettingsSection, key.name, values_.WorkingDir);
        } else if (key.kind == SettingKey::EditText) {
            if (auto *box = findChild<QComboBox *>(key.name))
                ini.writeString(SettingsSection, key.name, box->currentText());
        } else if (auto *box = findChild<QComboBox *>(key.name); box && IsPagesBoxKey(key.name)) {
            // Text that is not in NumPagesItems gives indexOf -1, which is raised to 0, so the
            // index fallback in applySetting always has an item to select. The text itself is
            // written next.
            ini.writeInteger(SettingsSection, key.name,
                             qMax(0, NumPagesItems().indexOf(box->currentText())));
            ini.writeString(SettingsSection, PagesTextKey(key.name), box->currentText());
        } else if (box) {
            ini.writeInteger(SettingsSection, key.name, box->currentIndex());
        } else if (auto *button = findChild<QAbstractButton *>(key.name)) {
            ini.writeBool(SettingsSection, key.name, button->isChecked());
        }
    }
}

void TMainForm::setUpHistories() {
    // The histories object is parented to the window, which owns it.
    histories_ = new EntryHistories(*settings_, dialogs_, this);
    for (const HistorySection &history : HistorySections()) {
        histories_->addBox(findChild<QComboBox *>(history.boxName), history.section,
                           HistoryAcceptance(history.boxName));
    }
    const auto pages = [](const QString &text) { return PagesError(text).isEmpty(); };
    histories_->addBox(keywordPage->KeyNumPagesCB, QString(), pages);
    histories_->addBox(categoryPage->CatNumPagesCB, QString(), pages);
    // Loading runs only after every box has been added above.
    histories_->load(settings_->ini());
    // A search or a run started with Enter never moved the focus on.
    connect(hotItemsPage, &HotItemsPage::searchStarting, this, [this] {
        // The box remembered depends on the visible search page: the category number on the
        // category page, the keyword on any other page.
        histories_->remember(HotItemsSearchOfficePager->currentWidget() == categoryPage
                                 ? categoryPage->CatCategoryNumberCB
                                 : keywordPage->KeyKeywordCB);
    });
    connect(buyerSearchesPage->SuggestGetDataBtn, &QPushButton::clicked, this,
            [this] { histories_->remember(buyerSearchesPage->SuggestSeedCB); });
    for (QComboBox *box :
         {keywordPage->KeyKeywordCB, categoryPage->CatCategoryNumberCB, keywordPage->KeyMinBidsCB,
          categoryPage->CatMinBidsCB, buyerSearchesPage->SuggestSeedCB}) {
        // activated fires only when the user picks an entry, not when the code sets the index, so
        // restoring settings never triggers ClearCBHistory.
        connect(box, &QComboBox::activated, this, [this, box] { histories_->ClearCBHistory(box); });
    }
}
