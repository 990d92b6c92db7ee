#include "platform/desktop_notification.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QImage>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kDesktopEntry = QStringLiteral("com.sorvelan.Zinpod");
constexpr int kPictureSize = 48;

// The "image-data" hint: a picture as RGBA bytes, so the notification shows
// Zinpod's own picture whether or not its icon is installed.
struct NotificationImage
{
    QImage image;
};

QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& picture)
{
    const QImage& image = picture.image;
    argument.beginStructure();
    argument << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage&)
{
    return argument; // only ever sent
}

bool serviceAvailable(const QDBusConnection& bus)
{
    QDBusConnectionInterface* daemon = bus.interface();
    if (!daemon)
        return false;
    if (daemon->isServiceRegistered(kService))
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(kService);
}

} // namespace

Q_DECLARE_METATYPE(NotificationImage)

bool DesktopNotification::show(const QString& title, const QString& text, const QIcon& icon,
                               int timeoutMs)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !serviceAvailable(bus))
        return false;
    qDBusRegisterMetaType<NotificationImage>();
    const QImage picture =
        icon.pixmap(kPictureSize).toImage().convertToFormat(QImage::Format_RGBA8888);
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), kDesktopEntry},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
        {QStringLiteral("image-data"), QVariant::fromValue(NotificationImage{picture})},
    };
    QDBusMessage notify =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                       kService, QStringLiteral("Notify"));
    notify << QCoreApplication::applicationName() << shownId << kDesktopEntry << title << text
           << QStringList() << hints << timeoutMs;
    auto* reply = new QDBusPendingCallWatcher(bus.asyncCall(notify), this);
    connect(reply, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<uint> id = *call;
        if (id.isValid())
            shownId = id.value();
        call->deleteLater();
    });
    return true;
}
