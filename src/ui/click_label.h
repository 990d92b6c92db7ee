// A label that answers clicks: the link labels, which also light up under the
// mouse, and the clear pictures.
#pragma once

#include <QColor>
#include <QLabel>

class ClickLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickLabel(QWidget* parent = nullptr);
    // The text colour at rest and under the mouse.
    void setColours(const QColor& atRest, const QColor& underMouse);

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setTextColour(const QColor& colour);
};
