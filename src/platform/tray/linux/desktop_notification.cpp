#include "platform/tray/desktop_notification.h"

#include "platform/session_bus/session_bus_connection.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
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

} // namespace

Q_DECLARE_METATYPE(NotificationImage)

void DesktopNotification::show(const QString& title, const QString& text, const QIcon& icon,
                               int timeoutMs, std::function<void()> unshown)
{
    const QDBusConnection bus = ownSessionBus();
    if (!bus.isConnected())
        return unshown();
    qDBusRegisterMetaType<NotificationImage>();
    const QImage picture =
        icon.pixmap(kPictureSize).toImage().convertToFormat(QImage::Format_RGBA8888);
    // A greeting, not a record: a service that keeps notices (lxqt-notificationd, as a
    // tray icon of its own) lets a transient one go when it expires.
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), kDesktopEntry},
        {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
        {QStringLiteral("transient"), true},
        {QStringLiteral("image-data"), QVariant::fromValue(NotificationImage{picture})},
    };
    QDBusMessage notify =
        QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/Notifications"),
                                       kService, QStringLiteral("Notify"));
    notify << QCoreApplication::applicationName() << shownId << kDesktopEntry << title << text
           << QStringList() << hints << timeoutMs;
    // No service, one that cannot start or one that does not answer: the same to the user.
    callWithin(bus, notify, this, [this, unshown = std::move(unshown)](const QDBusMessage& answer) {
        if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
            return unshown();
        shownId = answer.arguments().constFirst().toUInt();
    });
}
