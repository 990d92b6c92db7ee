#include "platform/window/app_icon.h"

namespace {

const QString kPicture48 = QStringLiteral(":/assets/zinpod.png");

} // namespace

// The sizes the desktop's icon theme gets too (hicolor 48x48 and 256x256).
QIcon zinpodIcon()
{
    QIcon icon;
    icon.addFile(kPicture48, QSize(48, 48));
    icon.addFile(QStringLiteral(":/assets/zinpod-256.png"), QSize(256, 256));
    return icon;
}

// Qt reads each picture as it is added: the tray, which never draws the large one,
// would keep it in memory for nothing.
QIcon zinpodTrayIcon()
{
    QIcon icon;
    icon.addFile(kPicture48, QSize(48, 48));
    return icon;
}
