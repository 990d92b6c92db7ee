// The painted shapes of the header band: a filled rectangle, a rounded frame and
// a dotted separator line.
#pragma once

#include <QColor>
#include <QWidget>

class Shape : public QWidget
{
public:
    enum class Kind
    {
        Rectangle,
        RoundRectangle,
        DottedLine
    };

    Shape(Kind shapeKind, const QColor& fillColour, const QColor& outlineColour, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind kind;
    QColor fill;
    QColor outline;
};
