#include "platform/docked_tray_icon.h"

#include "platform/tray_dock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

DockedTrayIcon::DockedTrayIcon(QObject* parent) : TrayBackend(parent)
{
    connect(&icon, &QSystemTrayIcon::activated, this, &DockedTrayIcon::onActivated);
}

void DockedTrayIcon::setIcon(const QIcon& picture)
{
    icon.setIcon(picture);
}

bool DockedTrayIcon::isHosted() const
{
    return systemTrayPresent();
}

void DockedTrayIcon::setVisible(bool visible)
{
    icon.setVisible(visible);
}

// Qt tells a left press as Trigger and a right one as Context; on Windows a double
// click comes as Trigger, then DoubleClick.
void DockedTrayIcon::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    std::optional<TrayClick::Button> button;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        button = TrayClick::Button::Left;
        break;
    case QSystemTrayIcon::Context:
        button = TrayClick::Button::Right;
        break;
    case QSystemTrayIcon::MiddleClick:
        button = TrayClick::Button::Middle;
        break;
    case QSystemTrayIcon::DoubleClick:
        button = TrayClick::Button::Double;
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
    if (!button)
        return;
    TrayClick click{*button, std::nullopt, std::nullopt};
    if (const QRect geometry = icon.geometry(); icon.isVisible() && geometry.isValid())
        click.iconRect = geometry;
    emit clicked(click);
}

void DockedTrayIcon::showMessage(const QString& title, const QString& text,
                                 QSystemTrayIcon::MessageIcon kind, int timeoutMs)
{
    waitUntilPlaced();
    icon.showMessage(title, text, kind, timeoutMs);
}

// An X11 tray docks the icon some time after it was added; a balloon shown before
// that would stand in a corner of the screen, so wait a little for the dock.
void DockedTrayIcon::waitUntilPlaced()
{
    if (!systemTrayPresent() || !icon.isVisible())
        return;
    const QDeadlineTimer deadline(2000);
    while (!trayIconPlaced(icon) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}
