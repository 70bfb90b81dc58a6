#pragma once

#include <QWidget>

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
    void KeyEbaySiteCBChange();
    void KeyCompletedCBClick();

private:
    HotItemsPage *hotPage_ = nullptr;
};

// Items shared by both search pages.
QStringList MinBidsItems();
QStringList NumPagesItems();
