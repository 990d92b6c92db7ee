#include "platform/window/error_report.h"

#include "platform/window/stay_on_top.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// The window the box blocks and must stand above: the active one, or, when none is
// (a quick copy from the tray menu), one of the program's windows on screen.
QWidget* blockedWindow()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if ((type == Qt::Window || type == Qt::Dialog) && window->isVisible() &&
            !window->isMinimized())
            return window;
    }
    return nullptr;
}

} // namespace

void reportPlatformError(const QString& message)
{
    // Transient for the window it blocks, so the window manager keeps it above that
    // window, and above all others with it while that window stays on top.
    QWidget* blocked = blockedWindow();
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, blocked);
    box.setObjectName(QStringLiteral("platformErrorBox"));
    if (blocked && staysOnTop(blocked))
        setStaysOnTop(&box, true, false);
    box.exec();
}
