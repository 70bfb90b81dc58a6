/*
 * Factories that create a Qt control, give it an object name and usually a tooltip, and return it
 * to the caller. Only PageButton also places the widget, adding it to the given row layout.
 * NamedEditBox builds on NamedList and then makes the list editable.
 */
#include "tables/named_controls_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

QPushButton *PageButton(QBoxLayout *row, const QString &name, const QString &caption,
                        const QString &hint, QWidget *parent) {
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    row->addWidget(button);
    return button;
}

QCheckBox *NamedCheck(const QString &name, const QString &caption, QWidget *parent,
                      const QString &hint) {
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(hint);
    return box;
}

QComboBox *NamedList(const QString &name, const QStringList &items, QWidget *parent) {
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->addItems(items);
    return box;
}

QComboBox *NamedEditBox(const QString &name, const QStringList &items, QWidget *parent,
                        const QString &hint) {
    auto *box = NamedList(name, items, parent);
    box->setToolTip(hint);
    box->setEditable(true);
    // NoInsert stops Enter from adding the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // setCurrentIndex(-1) and an empty edit text are set explicitly so that an editable box
    // without items starts blank.
    if (items.isEmpty()) {
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    return box;
}
