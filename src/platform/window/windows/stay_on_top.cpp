#include "platform/window/stay_on_top.h"

#include <QWidget>
#include <QWindow>

// Windows switches the topmost style of the existing window in place.
void setStaysOnTop(QWidget* window, bool on, bool)
{
    if (QWindow* native = window->windowHandle())
        native->setFlag(Qt::WindowStaysOnTopHint, on);
    else
        window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
}

bool staysOnTop(const QWidget* window)
{
    const QWindow* native = window->windowHandle();
    return (native ? native->flags() : window->windowFlags()) & Qt::WindowStaysOnTopHint;
}
