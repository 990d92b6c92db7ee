#include "platform/tray/desktop_notification.h"

// The notification area draws the balloon itself.
void DesktopNotification::show(const QString&, const QString&, const QIcon&, int,
                               std::function<void()> unshown)
{
    unshown();
}
