#include "platform/desktop/desktop_open.h"

#include <QDesktopServices>
#include <QUrl>

void openWithDesktop(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}
