#include "tables/status_bar_view.h"

#include "base/status_panels.h"
#include "tables/html_cell_delegate.h"

#include <QHBoxLayout>
#include <QLabel>

StatusBarView::StatusBarView(StatusPanels *panels, const QList<int> &widths, QWidget *parent)
    : QFrame(parent), panels_(panels) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int panel = 0; panel < panels_->count(); ++panel) {
        auto *label = new QLabel(this);
        label->setObjectName(QString("panel%1").arg(panel));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setFixedWidth(widths.value(panel, DefaultPanelWidth));
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        layout->addWidget(label);
        labels_.append(label);
        showText(panel);
    }
    layout->addStretch(1);
    connect(panels_, &StatusPanels::textChanged, this, &StatusBarView::showText);
}

void StatusBarView::showText(int panel) {
    QLabel *label = labels_.value(panel);
    if (!label)
        return;
    const QString text = panels_->text(panel);
    label->setTextFormat(HtmlCellDelegate::isMarkup(text) ? Qt::RichText : Qt::PlainText);
    label->setText(text);
}

ProgressView::ProgressView(StatusPanels *panels, QWidget *parent)
    : QProgressBar(parent), panels_(panels) {
    setMinimum(0);
    follow();
    connect(panels_, &StatusPanels::progressChanged, this, &ProgressView::follow);
}

void ProgressView::follow() {
    // A maximum of 0 would turn the bar into a busy indicator; show it empty instead.
    setMaximum(qMax(1, panels_->progressMaximum()));
    setValue(panels_->progressPosition());
    setVisible(panels_->progressVisible());
}
