#include "tables/status_bar_view.h"

#include "base/status_panels.h"
#include "tables/html_cell_delegate.h"
#include "web/cell_markup.h"
#include "web/sealed_text_view.h"
#include "web/text_helpers.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {
constexpr int MinimumPanelWidth = 24;
} // namespace

// A panel asks the layout for its wanted width and gives way down to a small minimum.
class PanelLabel : public QLabel {
public:
    using QLabel::QLabel;
    int textWidth() const { return QLabel::sizeHint().width(); }
    void setWantedWidth(int width) {
        if (width == wanted_)
            return;
        wanted_ = width;
        updateGeometry();
    }
    QSize sizeHint() const override { return {wanted_, QLabel::sizeHint().height()}; }
    // Short of room, a panel gives way down to its text (or a small minimum
    // when empty), so the texts stay whole while they fit at all.
    QSize minimumSizeHint() const override {
        const int width = text().isEmpty() ? MinimumPanelWidth : textWidth();
        return {width, QLabel::minimumSizeHint().height()};
    }

private:
    int wanted_ = 0;
};

StatusBarView::StatusBarView(StatusPanels *panels, const QList<int> &widths, QWidget *parent)
    : QFrame(parent), panels_(panels) {
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    // The panels' texts never make the page wider: past that they are cut.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    for (int panel = 0; panel < panels_->count(); ++panel) {
        auto *label = new PanelLabel(this);
        label->setObjectName(QString("panel%1").arg(panel));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        widths_.append(widths.value(panel, DefaultPanelWidth));
        layout->addWidget(label);
        labels_.append(label);
        showText(panel);
    }
    layout->addStretch(1);
    connect(panels_, &StatusPanels::textChanged, this, &StatusBarView::showText);
}

void StatusBarView::showText(int panel) {
    PanelLabel *label = labels_.value(panel);
    if (!label)
        return;
    const QString text = panels_->text(panel);
    const bool markup = HtmlCellDelegate::isMarkup(text);
    label->setTextFormat(markup ? Qt::RichText : Qt::PlainText);
    // A label would open a file its markup names: only the program's own tags pass.
    label->setText(markup ? ProgramMarkup(text) : text);
    label->setToolTip(PlainToolTip(markup ? ShownText(text) : text));
    label->setWantedWidth(qMax(widths_.value(panel), text.isEmpty() ? 0 : label->textWidth()));
}

QLabel *StatusBarView::panelLabel(int panel) const {
    return labels_.value(panel);
}

int StatusBarView::wantedWidth(int panel) const {
    const PanelLabel *label = labels_.value(panel);
    return label == nullptr ? 0 : label->sizeHint().width();
}

QSize StatusBarView::minimumSizeHint() const {
    return {0, QFrame::minimumSizeHint().height()};
}

bool StatusBarView::isCut(int panel) const {
    const PanelLabel *label = labels_.value(panel);
    return label != nullptr && !label->text().isEmpty() && label->width() < label->textWidth();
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
