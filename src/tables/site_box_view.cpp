#include "tables/site_box_view.h"

#include "tables/named_controls_view.h"
#include "web/site_pages.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
// Paints a site's item with its country; the item's text is left alone.
class SiteItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = SiteBoxItemText(index.data(Qt::DisplayRole).toString());
    }
};
} // namespace

QString SiteBoxItemText(const QString &site) {
    const QString country = SiteCountry(site);
    return country.isEmpty() ? site : site + QStringLiteral("  (") + country + u')';
}

QComboBox *SiteBox(const QString &name, const QStringList &sites, QWidget *parent) {
    QComboBox *box = NamedList(name, sites, parent);
    box->setItemDelegate(new SiteItemDelegate(box));
    // Nineteen sites fit in the list without scrolling on an 800x600 screen.
    box->setMaxVisibleItems(20);
    // The list is as wide as its longest line, however narrow the box.
    box->view()->setMinimumWidth(box->view()->sizeHintForColumn(0) +
                                 box->view()->verticalScrollBar()->sizeHint().width());
    return box;
}
