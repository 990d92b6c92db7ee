#include "ui/work_area.h"

#include <QScreen>
#include <QWidget>

void centreOnWorkArea(QWidget* window)
{
    const QRect workArea = window->screen()->availableGeometry();
    window->move(workArea.center() - QPoint(window->width() / 2, window->height() / 2));
}
