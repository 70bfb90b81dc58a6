#pragma once

#include <QWidget>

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

    void CatCurrentRBClick();
    void CatCompletedRBClick();
};
