#include "platform/desktop_notification.h"

// The notification area draws the balloon itself.
bool DesktopNotification::show(const QString&, const QString&, const QIcon&, int)
{
    return false;
}
