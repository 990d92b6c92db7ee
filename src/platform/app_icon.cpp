#include "platform/app_icon.h"

// The sizes the desktop's icon theme gets too (hicolor 48x48 and 256x256).
QIcon zinpodIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/assets/zinpod.png"), QSize(48, 48));
    icon.addFile(QStringLiteral(":/assets/zinpod-256.png"), QSize(256, 256));
    return icon;
}
