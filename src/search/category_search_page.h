#pragma once

#include "base/search_outcome.h"
#include "search/search_address.h"

#include <QWidget>

#include <functional>

class HotItemsPage;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

// The "Category" search page: everything listed in one category number.
class CategorySearchPage : public QWidget {
    Q_OBJECT
public:
    explicit CategorySearchPage(QWidget *parent = nullptr);

    QComboBox *CatEbaySiteCB;
    QComboBox *CatMinBidsCB;
    QComboBox *CatCategoryNumberCB;
    QComboBox *CatNumPagesCB;
    QRadioButton *CatCurrentRB;
    QRadioButton *CatCompletedRB;
    QCheckBox *CategorySoldCB;
    QPushButton *KeywordSearchBtn2;
    QPushButton *CatCategoriesBtn;

    // The page whose table the search fills, and the keyword page's
    // "Search in title and description" box, which this search reads too.
    void setHotItemsPage(HotItemsPage *page, QCheckBox *titlesDescBox);

    void CategorySearchBtnClick();
    // Told of every search the button ran, with what it came to (the history stores the complete
    // ones).
    std::function<void(const CategorySearchInput &, SearchOutcome)> searchEnded;
    void CatCurrentRBClick();
    void CatCompletedRBClick();

private:
    HotItemsPage *hotPage_ = nullptr;
    QCheckBox *titlesDescBox_ = nullptr;
};
