#include "platform/window/user_minimise_watch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

UserMinimiseWatch::UserMinimiseWatch(QWidget* watched) : QObject(watched), window(watched)
{
    watched->installEventFilter(this);
}

bool UserMinimiseWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window) {
        // The program's show (the one after a restore is Qt's own, spontaneous); the
        // native window exists from then on.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            rule.shown();
            window->windowHandle()->installEventFilter(this);
        } else if (event->type() == QEvent::WindowStateChange) {
            report();
        }
    } else if (event->type() == QEvent::Expose) {
        report();
    }
    return false;
}

void UserMinimiseWatch::report()
{
    const QWindow* native = window->windowHandle();
    if (rule.report(window->isMinimized(), native && native->isExposed()))
        emit minimised();
}
