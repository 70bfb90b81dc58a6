#pragma once

#include <QLabel>

// A label that acts as a link: a mouse click, or Space or Return while it has
// the keyboard focus, emits clicked(). It takes the focus by Tab like a button.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString &text = QString(), QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
