#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

// A pick-only list of site texts on its first item. Its list shows each site
// with its country beside it ("ebay.de  Germany"); the items' texts stay the
// site texts, which the pages read and the settings keep by index.
QComboBox *SiteBox(const QString &name, const QStringList &sites, QWidget *parent);
// The text a site box's list shows for a site.
QString SiteBoxItemText(const QString &site);
