#include "platform/tray/status_notifier/status_notifier_item.h"

#include "platform/process/display.h"
#include "platform/session_bus/session_bus_connection.h"
#include "platform/tray/status_notifier/dbus_menu.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QImage>
#include <QPointer>
#include <QtEndian>
#include <optional>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");
const QString kNoMenuPath = QStringLiteral("/NO_DBUSMENU");
const QString kLocalPath = QStringLiteral("/org/freedesktop/DBus/Local");
const QString kLocalInterface = QStringLiteral("org.freedesktop.DBus.Local");
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
// The start's questions together get what one call gets: whether a tray shows the item
// is known within a second of the start.
constexpr int kStartAnswerMs = 1000;

QDBusMessage busCall(const QString& method, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QLatin1String(kBusService), QLatin1String(kBusPath), QLatin1String(kBusService), method);
    call.setArguments(arguments);
    return call;
}

QDBusMessage watcherCall(const QString& interface, const QString& method,
                         const QVariantList& arguments)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, interface, method);
    call.setArguments(arguments);
    return call;
}

// The answer's first value; none for an error or no answer.
QVariant answerOf(const QDBusMessage& answer)
{
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    const QVariant value = answer.arguments().constFirst();
    return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
}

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

// The org.kde.StatusNotifierItem interface. On X11 a left click comes back as a
// call, and the program opens its own menu, bold default item and all, where the
// host says the click was; the right button shows the menu the host draws from the
// bus. On a Wayland session the host draws that menu for both buttons, and a click
// call is answered with an error: Plasma then draws the menu itself.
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
    explicit StatusNotifierItemAdaptor(StatusNotifierItem* owner)
        : QDBusAbstractAdaptor(owner), item(owner)
    {}

    // Made when a host first asks: most starts never meet a host that does.
    QIcon icon;
    mutable std::optional<ItemPixmaps> pixmaps;

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QCoreApplication::applicationName(); }
    QString status() const
    {
        return visible ? QStringLiteral("Active") : QStringLiteral("Passive");
    }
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
    bool visible = true;

    // On a Wayland session a menu of ours cannot be placed at the tray, and under
    // XWayland it gets no keys and stays open on a click on a Wayland window: the
    // host draws the exported menu for both buttons there.
    bool itemIsMenu() const { return onWaylandSession(); }
    QDBusObjectPath menu() const { return QDBusObjectPath(hasMenu ? kMenuPath : kNoMenuPath); }

public slots:
    void Activate(int x, int y, const QDBusMessage& call)
    {
        click(TrayClick::Button::Left, x, y, call);
    }
    void ContextMenu(int x, int y, const QDBusMessage& call)
    {
        click(TrayClick::Button::Right, x, y, call);
    }
    void SecondaryActivate(int, int) {}
    void Scroll(int, const QString&) {}

signals:
    void NewIcon();
    void NewStatus(const QString& status);

private:
    void click(TrayClick::Button button, int x, int y, const QDBusMessage& call)
    {
        if (!onWaylandSession()) {
            emit item->clicked({button, QPoint(x, y), std::nullopt});
            return;
        }
        call.setDelayedReply(true);
        ownSessionBus().send(call.createErrorReply(
            QDBusError::NotSupported, QStringLiteral("the tray draws this item's menu")));
    }

    StatusNotifierItem* item;
};

struct StatusNotifierItem::Private
{
    QDBusConnection bus = ownSessionBus();
    StatusNotifierItemAdaptor* adaptor = nullptr;
    DBusMenuExporter* menu = nullptr;
    QDBusServiceWatcher* watcher = nullptr;
    QPointer<QDBusPendingCallWatcher> question; // the call the item waits on now
    QString serviceName;
    bool named = false;
    std::optional<bool> watcherThere; // none until the bus has told
    bool started = false;
    bool asking = false;
    bool registering = false;
    bool askAgain = false;
    bool hosted = false;
    QDeadlineTimer startAnswerBy;

    // Every question of the item's start goes here, so that a wait for its answer
    // follows it to the next question and not into a poll of the event loop.
    void ask(const QDBusMessage& call, QObject* context,
             std::function<void(const QDBusMessage& answer)> answered)
    {
        question = callWithin(bus, call, context, std::move(answered),
                              asking ? startAnswerBy : QDeadlineTimer(QDeadlineTimer::Forever));
    }
};

StatusNotifierItem::StatusNotifierItem(QObject* parent) : TrayBackend(parent), d(new Private)
{
    qDBusRegisterMetaType<ItemPixmap>();
    qDBusRegisterMetaType<ItemPixmaps>();
    qDBusRegisterMetaType<ItemToolTip>();
    d->adaptor = new StatusNotifierItemAdaptor(this);
    askBus();
}

StatusNotifierItem::~StatusNotifierItem()
{
    if (!d->watcher)
        return;
    d->bus.unregisterObject(kItemPath);
    d->bus.unregisterObject(kMenuPath);
    if (d->named)
        d->bus.send(busCall(QStringLiteral("ReleaseName"), {d->serviceName}));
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
    if (d->watcher)
        d->menu->exportOn(d->bus, kMenuPath);
}

bool StatusNotifierItem::isHosted() const
{
    return d->hosted;
}

void StatusNotifierItem::setVisible(bool visible)
{
    if (std::exchange(d->adaptor->visible, visible) != visible)
        emit d->adaptor->NewStatus(d->adaptor->status());
}

bool StatusNotifierItem::isAsking() const
{
    return d->asking;
}

void StatusNotifierItem::awaitAnswer(QDeadlineTimer deadline)
{
    while (d->asking && d->question && !deadline.hasExpired()) {
        const QPointer<QDBusPendingCallWatcher> waited = d->question;
        waited->waitForFinished(); // runs the answer's handler, which may ask the next
        if (d->question == waited)
            return;
    }
}

// Nothing here waits for another program: the name and whether a watcher is there are
// asked for as soon as the item is made, so that the answers come back while the icon
// and the menu are made; the registration waits for start().
void StatusNotifierItem::askBus()
{
    if (!d->bus.isConnected())
        return;
    d->asking = true;
    d->startAnswerBy = QDeadlineTimer(kStartAnswerMs);
    d->bus.registerObject(kItemPath, this, QDBusConnection::ExportAdaptors);
    d->watcher = new QDBusServiceWatcher(kWatcherService, d->bus,
                                         QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(d->watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        d->watcherThere = true;
        registerWithWatcher();
    });
    connect(d->watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        d->watcherThere = false;
        setHosted(false);
    });
    // A watcher that gets its first tray later says so. Matched by path and interface,
    // not by the watcher's name, which Qt would look up and wait for.
    d->bus.connect(QString(), kWatcherPath, kWatcherService,
                   QStringLiteral("StatusNotifierHostRegistered"), this,
                   SLOT(registerWithWatcher()));
    // A bus that goes away (its daemon ended) takes every tray on it along; libdbus
    // tells so with a signal of its own as soon as the connection closes.
    d->bus.connect(QString(), kLocalPath, kLocalInterface, QStringLiteral("Disconnected"), this,
                   SLOT(leaveLostBus()));
    d->serviceName =
        QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
    // Both questions at once: the bus answers them in turn, so the name's answer is in
    // when the watcher's comes, if not yet handled.
    const QPointer<QDBusPendingCallWatcher> naming = callWithin(
        d->bus, busCall(QStringLiteral("RequestName"), {d->serviceName, kDoNotQueue}), this,
        [this](const QDBusMessage& answer) {
            d->named = answerOf(answer).toUInt() == kPrimaryOwner;
        },
        d->startAnswerBy);
    d->ask(busCall(QStringLiteral("NameHasOwner"), {kWatcherService}), this,
           [this, naming](const QDBusMessage& watcherThere) {
               if (naming)
                   naming->waitForFinished();
               if (!d->watcherThere)
                   d->watcherThere = answerOf(watcherThere).toBool();
               registerOnceStarted();
           });
}

void StatusNotifierItem::start()
{
    if (!std::exchange(d->started, true))
        registerOnceStarted();
}

// Registers once the item is started and the bus has said whether a watcher is there.
void StatusNotifierItem::registerOnceStarted()
{
    if (!d->started || !d->watcherThere)
        return;
    if (d->named && *d->watcherThere)
        registerWithWatcher();
    else
        d->asking = false;
}

// One registration at a time: a host that comes meanwhile asks for one more after it.
void StatusNotifierItem::registerWithWatcher()
{
    if (!d->named || !d->started)
        return;
    if (d->registering) {
        d->askAgain = true;
        return;
    }
    d->registering = true;
    const auto finish = [this](bool hosted) {
        d->registering = false;
        d->asking = false;
        setHosted(hosted);
        if (std::exchange(d->askAgain, false))
            registerWithWatcher();
    };
    d->ask(watcherCall(kWatcherService, QStringLiteral("RegisterStatusNotifierItem"),
                       {d->serviceName}),
           this, [this, finish](const QDBusMessage& registered) {
               if (registered.type() != QDBusMessage::ReplyMessage)
                   return finish(false);
               d->ask(watcherCall(
                          QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                          {kWatcherService, QStringLiteral("IsStatusNotifierHostRegistered")}),
                      this,
                      [finish](const QDBusMessage& host) { finish(answerOf(host).toBool()); });
           });
}

void StatusNotifierItem::leaveLostBus()
{
    d->named = false;
    d->asking = false;
    setHosted(false);
}

void StatusNotifierItem::setHosted(bool hosted)
{
    if (d->hosted == hosted)
        return;
    d->hosted = hosted;
    emit hostedChanged(hosted);
}

#include "status_notifier_item.moc"
