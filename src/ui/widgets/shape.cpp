/*
 * Paints one of three figures across the whole widget, the one fixed at construction, and lets
 * mouse events through to whatever lies beneath.
 */
#include "ui/widgets/shape.h"

#include <QPainter>

Shape::Shape(Kind shapeKind, const QColor& fillColour, const QColor& outlineColour, QWidget* parent)
    : QWidget(parent), kind(shapeKind), fill(fillColour), outline(outlineColour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Half a pixel in, so that a one-pixel pen covers whole pixels instead of straddling two: a
    // side of 10 runs from 0.5 to 9.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (kind) {
    case Kind::Rectangle:
        painter.fillRect(rect(), fill);
        painter.setPen(outline);
        painter.drawRect(box);
        break;
    case Kind::RoundRectangle:
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(outline);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, 13,
                                13); // a quarter of the shorter side, as an ellipse 26 x 26
        break;
    case Kind::DottedLine:
        painter.setPen(QPen(outline, 1, Qt::DotLine));
        painter.drawLine(QPointF(0.5, 0), QPointF(0.5, height()));
        break;
    }
}
