#include "platform/status_notifier_item.h"

#include "platform/linux/dbus_menu.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QImage>
#include <QtEndian>
#include <optional>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");
const QString kNoMenuPath = QStringLiteral("/NO_DBUSMENU");
// Answers from the watcher are short; a hung one must not stall the program.
constexpr int kCallTimeoutMs = 1000;

// One picture of the icon as the protocol carries it: ARGB32 in network byte order.
struct ItemPixmap
{
    int width = 0;
    int height = 0;
    QByteArray bytes;
};
using ItemPixmaps = QList<ItemPixmap>;

struct ItemToolTip
{
    QString iconName;
    ItemPixmaps pixmaps;
    QString title;
    QString text;
};

QDBusArgument& operator<<(QDBusArgument& argument, const ItemPixmap& pixmap)
{
    argument.beginStructure();
    argument << pixmap.width << pixmap.height << pixmap.bytes;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ItemPixmap& pixmap)
{
    argument.beginStructure();
    argument >> pixmap.width >> pixmap.height >> pixmap.bytes;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const ItemToolTip& tip)
{
    argument.beginStructure();
    argument << tip.iconName << tip.pixmaps << tip.title << tip.text;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ItemToolTip& tip)
{
    argument.beginStructure();
    argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    argument.endStructure();
    return argument;
}

ItemPixmaps pixmapsOf(const QIcon& icon)
{
    ItemPixmaps pixmaps;
    for (const QSize& size : icon.availableSizes()) {
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        ItemPixmap pixmap{image.width(), image.height(), {}};
        pixmap.bytes.resize(qsizetype(image.width()) * image.height() * 4);
        auto* out = reinterpret_cast<quint32*>(pixmap.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        pixmaps.append(pixmap);
    }
    return pixmaps;
}

} // namespace

Q_DECLARE_METATYPE(ItemPixmap)
Q_DECLARE_METATYPE(ItemToolTip)

// The org.kde.StatusNotifierItem interface. A left click comes back as a call, and
// the program opens its own menu, bold default item and all, where the host says the
// click was; the right button shows the menu the host draws from the bus.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ id)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ noName)
    Q_PROPERTY(ItemPixmaps IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName)
    Q_PROPERTY(ItemPixmaps OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ noName)
    Q_PROPERTY(ItemPixmaps AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ noName)
    Q_PROPERTY(ItemToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)

public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* item)
        : QDBusAbstractAdaptor(item), item(item)
    {}

    // Made when a host first asks: most starts never meet a host that does.
    QIcon icon;
    mutable std::optional<ItemPixmaps> pixmaps;

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QCoreApplication::applicationName(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString noName() const { return {}; }
    ItemPixmaps iconPixmap() const
    {
        if (!pixmaps)
            pixmaps = pixmapsOf(icon);
        return *pixmaps;
    }
    ItemPixmaps noPixmaps() const { return {}; }
    ItemToolTip toolTip() const { return {}; }
    bool hasMenu = false;

    // A native Wayland client cannot place a menu of its own at the tray.
    bool itemIsMenu() const { return QGuiApplication::platformName() == QLatin1String("wayland"); }
    QDBusObjectPath menu() const { return QDBusObjectPath(hasMenu ? kMenuPath : kNoMenuPath); }

public slots:
    void Activate(int x, int y) { emit item->clicked(QPoint(x, y)); }
    void ContextMenu(int x, int y) { emit item->clicked(QPoint(x, y)); }
    void SecondaryActivate(int, int) {}
    void Scroll(int, const QString&) {}

signals:
    void NewIcon();

private:
    StatusNotifierItem* item;
};

struct StatusNotifierItem::Private
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    StatusNotifierItemAdaptor* adaptor = nullptr;
    DBusMenuExporter* menu = nullptr;
    QDBusServiceWatcher* watcher = nullptr;
    QString serviceName;
    bool exported = false;
    bool hosted = false;
};

StatusNotifierItem::StatusNotifierItem(QObject* parent) : QObject(parent), d(new Private)
{
    qDBusRegisterMetaType<ItemPixmap>();
    qDBusRegisterMetaType<ItemPixmaps>();
    qDBusRegisterMetaType<ItemToolTip>();
    d->adaptor = new StatusNotifierItemAdaptor(this);
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (d->exported) {
        d->bus.unregisterObject(kItemPath);
        d->bus.unregisterObject(kMenuPath);
        d->bus.unregisterService(d->serviceName);
    }
}

void StatusNotifierItem::setIcon(const QIcon& icon)
{
    d->adaptor->icon = icon;
    d->adaptor->pixmaps.reset();
    emit d->adaptor->NewIcon();
}

void StatusNotifierItem::setMenu(QMenu* menu)
{
    d->menu = new DBusMenuExporter(menu, this);
    d->adaptor->hasMenu = true;
}

bool StatusNotifierItem::isHosted() const
{
    return d->hosted;
}

void StatusNotifierItem::start()
{
    if (!d->bus.isConnected() || d->watcher)
        return;
    d->watcher = new QDBusServiceWatcher(kWatcherService, d->bus,
                                         QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(d->watcher, &QDBusServiceWatcher::serviceRegistered, this,
            &StatusNotifierItem::registerWithWatcher);
    connect(d->watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { setHosted(false); });
    // A watcher that gets its first tray later says so.
    d->bus.connect(kWatcherService, kWatcherPath, kWatcherService,
                   QStringLiteral("StatusNotifierHostRegistered"), this,
                   SLOT(registerWithWatcher()));
    if (d->bus.interface()->isServiceRegistered(kWatcherService))
        registerWithWatcher();
}

void StatusNotifierItem::registerWithWatcher()
{
    if (!d->exported) {
        d->serviceName = QStringLiteral("org.kde.StatusNotifierItem-%1-1")
                             .arg(QCoreApplication::applicationPid());
        d->exported = d->bus.registerService(d->serviceName) &&
                      d->bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors);
        if (!d->exported)
            return;
        if (d->menu)
            d->menu->exportOn(d->bus, kMenuPath);
    }
    QDBusInterface watcher(kWatcherService, kWatcherPath, kWatcherService, d->bus);
    watcher.setTimeout(kCallTimeoutMs);
    const QDBusReply<void> registered =
        watcher.call(QStringLiteral("RegisterStatusNotifierItem"), d->serviceName);
    setHosted(registered.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool());
}

void StatusNotifierItem::setHosted(bool hosted)
{
    if (d->hosted == hosted)
        return;
    d->hosted = hosted;
    emit hostedChanged(hosted);
}

#include "status_notifier_item.moc"
