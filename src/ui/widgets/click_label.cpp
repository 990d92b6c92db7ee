/*
 * A label that reports clicks, hovering and a chosen accessible role; each event goes to QLabel
 * first, then out as a signal.
 */
#include "ui/widgets/click_label.h"

#include <QMouseEvent>

ClickLabel::ClickLabel(QAccessible::Role told, QWidget* parent) : QLabel(parent), role(told)
{
    setCursor(Qt::PointingHandCursor);
}

QAccessible::Role ClickLabel::accessibleRole() const
{
    return role;
}

void ClickLabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void ClickLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit mouseLeft();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Qt sends the release to the label that was pressed even if the pointer has left it, so
    // dragging off cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void ClickLabel::setTextColour(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}
