/*
 * Creates a button owned by `parent`, names it, sets its hint as tooltip and appends it to `row`.
 */
#include "tables/button_row_view.h"

#include <QBoxLayout>
#include <QPushButton>

QPushButton *PageButton(QBoxLayout *row, const QString &name, const QString &caption,
                        const QString &hint, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    row->addWidget(button);
    return button;
}
