#pragma once

#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

// A named button with caption and hint, added to a page's button row.
QPushButton *PageButton(QBoxLayout *row, const QString &name, const QString &caption,
                        const QString &hint, QWidget *parent);
