#pragma once

#include <QString>
#include <QStringList>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QPushButton;
class QWidget;

// Controls carry the names the settings, histories and tests find them by.

// A button with caption and hint, added to a page's button row.
QPushButton *PageButton(QBoxLayout *row, const QString &name, const QString &caption,
                        const QString &hint, QWidget *parent);
QCheckBox *NamedCheck(const QString &name, const QString &caption, QWidget *parent,
                      const QString &hint = QString());
// A pick-only list on its first item.
QComboBox *NamedList(const QString &name, const QStringList &items, QWidget *parent);
// A box that takes typed text: on its first item, or empty without items.
// Typed values join the list through the entry histories, not on Enter.
QComboBox *NamedEditBox(const QString &name, const QStringList &items, QWidget *parent,
                        const QString &hint = QString());
