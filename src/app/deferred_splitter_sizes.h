#pragma once

#include <QEvent>
#include <QSplitter>

// Widths given to a splitter before it is first laid out are scaled to the
// size it happens to have then (a page on a tab not yet opened has none), so
// these wait for the splitter's first showing.
class DeferredSplitterSizes : public QObject {
public:
    DeferredSplitterSizes(QSplitter *splitter, const QList<int> &sizes)
        : QObject(splitter), splitter_(splitter), sizes_(sizes) {
        splitter->installEventFilter(this);
    }

    // The widths to store: the splitter's own once it has been shown, the
    // ones still waiting otherwise.
    QList<int> sizes() const { return applied_ ? splitter_->sizes() : sizes_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == splitter_ && event->type() == QEvent::Show && !applied_) {
            applied_ = true;
            splitter_->setSizes(sizes_);
        }
        return false;
    }

private:
    QSplitter *splitter_;
    QList<int> sizes_;
    bool applied_ = false;
};
