// A label that answers clicks and tells when the mouse comes and goes: the link
// labels and the clear pictures.
#pragma once

#include <QAccessible>
#include <QColor>
#include <QLabel>

class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    // `told` is what screen readers are told the label is: a link, or a button.
    explicit ClickLabel(QAccessible::Role told, QWidget* parent = nullptr);
    QAccessible::Role accessibleRole() const;
    void setTextColour(const QColor& colour);

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAccessible::Role role;
};
