#pragma once

#include "base/search_outcome.h"
#include "search/search_address.h"

#include <QWidget>

#include <functional>

class HotItemsPage;
class QCheckBox;
class QComboBox;
class QPushButton;

// The "Keyword" search page: a keyword phrase, optionally within one
// top-level category of the chosen site.
class KeywordSearchPage : public QWidget {
    Q_OBJECT
public:
    explicit KeywordSearchPage(QWidget *parent = nullptr);

    QComboBox *KeyKeywordCB;
    QComboBox *KeyEbaySiteCB;
    QComboBox *KeyCategoryCB;
    QComboBox *KeyMinBidsCB;
    QComboBox *KeyNumPagesCB;
    QCheckBox *KeyTitlesDescCB;
    QCheckBox *KeyCompletedCB;
    QCheckBox *KeywordSoldCB;
    QPushButton *KeywordSearchBtn;

    // The page whose table the search fills.
    void setHotItemsPage(HotItemsPage *page);

    void KeywordSearchBtnClick();
    // Told of every search the button ran, with what it came to (the history stores the complete
    // ones).
    std::function<void(const KeywordSearchInput &, SearchOutcome)> searchEnded;
    void KeyEbaySiteCBChange();
    void KeyCompletedCBClick();

private:
    HotItemsPage *hotPage_ = nullptr;
};

// Items shared by both search pages.
QStringList MinBidsItems();
QStringList NumPagesItems();
