#include "platform/linux/dbus/dbus_menu.h"

#include <QAction>
#include <QActionEvent>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QMenu>
#include <QPointer>
#include <algorithm>
#include <utility>

// Outside the unnamed namespace: Qt D-Bus finds the type of a call's argument by its name.
// One event of a group the host sends: (isvu).
struct MenuEvent
{
    int id = 0;
    QString eventId;
    // Not empty: Qt learns the signature from a default value.
    QDBusVariant data{QVariant(0)};
    uint timestamp = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const MenuEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuEvent& event)
{
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

namespace {

// One entry of the layout the host asks for: (ia{sv}av), children nested as variants.
struct MenuLayout
{
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};

struct ItemProperties
{
    int id = 0;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const MenuLayout& layout)
{
    argument.beginStructure();
    argument << layout.id << layout.properties;
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const MenuLayout& child : layout.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, MenuLayout&)
{
    return argument; // only ever sent
}

QDBusArgument& operator<<(QDBusArgument& argument, const ItemProperties& item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ItemProperties&)
{
    return argument; // only ever sent
}

// Qt marks access keys with '&' ("&&" for the character), the protocol with '_'.
QString dbusLabel(const QString& text)
{
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
            label += text[++i];
        else if (text[i] == QLatin1Char('_'))
            label += QLatin1String("__");
        else if (text[i] != QLatin1Char('&'))
            label += text[i];
    }
    return label;
}

QVariantMap propertiesOf(const QAction* action)
{
    QVariantMap properties;
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    properties.insert(QStringLiteral("label"), dbusLabel(action->text()));
    if (!action->isEnabled())
        properties.insert(QStringLiteral("enabled"), false);
    if (!action->isVisible())
        properties.insert(QStringLiteral("visible"), false);
    if (action->menu())
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    return properties;
}

} // namespace

Q_DECLARE_METATYPE(MenuLayout)
Q_DECLARE_METATYPE(ItemProperties)
Q_DECLARE_METATYPE(MenuEvent)

// An item's id is its place in a walk of the tree. Items added, removed or changed
// (the quick-copy submenus are filled after the tray may have asked) make a new
// revision, which the tray is told of once per turn of the event loop. Any client on
// the bus may call: every argument is taken for what it is, and a call's work is
// bounded by the menu's size.
class DBusMenuAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)

public:
    DBusMenuAdaptor(QMenu* exported, QObject* parent) : QDBusAbstractAdaptor(parent), menu(exported)
    {
        if (exported)
            follow(exported);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ActionAdded || type == QEvent::ActionRemoved ||
            type == QEvent::ActionChanged) {
            if (type == QEvent::ActionAdded)
                if (QMenu* submenu = static_cast<QActionEvent*>(event)->action()->menu())
                    follow(submenu);
            if (!std::exchange(updatePending, true))
                QMetaObject::invokeMethod(this, &DBusMenuAdaptor::announceLayout,
                                          Qt::QueuedConnection);
        }
        return QDBusAbstractAdaptor::eventFilter(watched, event);
    }

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList&, MenuLayout& layout)
    {
        // Any depth below 0 asks for the whole tree.
        layout = layoutOf(walk(), parentId, std::max(recursionDepth, -1));
        return revision;
    }

    QList<ItemProperties> GetGroupProperties(const QList<int>& ids, const QStringList&)
    {
        const std::vector<QAction*> actions = walk();
        QList<ItemProperties> items;
        if (refusedAsOversized(ids.size(), actions))
            return items;
        for (int id : ids) {
            if (id == 0)
                items.append({0, rootProperties()});
            else if (QAction* action = actionOf(actions, id))
                items.append({id, propertiesOf(action)});
        }
        return items;
    }

    QDBusVariant GetProperty(int id, const QString& name)
    {
        const QAction* action = actionOf(walk(), id);
        return QDBusVariant(action ? propertiesOf(action).value(name) : QVariant());
    }

    void Event(int id, const QString& eventId, const QDBusVariant&, uint)
    {
        handle(walk(), id, eventId);
    }

    QList<int> EventGroup(const QList<MenuEvent>& events)
    {
        const std::vector<QAction*> actions = walk();
        QList<int> unknown;
        if (refusedAsOversized(events.size(), actions))
            return unknown;
        for (const MenuEvent& event : events) {
            if (!handle(actions, event.id, event.eventId))
                unknown.append(event.id);
        }
        return unknown;
    }

    bool AboutToShow(int) { return false; }

    QList<int> AboutToShowGroup(const QList<int>&, QList<int>& unknown)
    {
        unknown.clear();
        return {};
    }

signals:
    void LayoutUpdated(uint revision, int parent);

private:
    void follow(QMenu* watched)
    {
        watched->installEventFilter(this);
        for (QAction* action : watched->actions())
            if (action->menu())
                follow(action->menu());
    }

    void announceLayout()
    {
        updatePending = false;
        emit LayoutUpdated(++revision, 0);
    }

    uint revision = 1;
    bool updatePending = false;

    // A group names each item at most once, the root included; a longer one is
    // answered with an error and not handled.
    bool refusedAsOversized(qsizetype entries, const std::vector<QAction*>& actions)
    {
        if (std::size_t(entries) <= actions.size() + 1)
            return false;
        static_cast<DBusMenuExporter*>(parent())->sendErrorReply(
            QDBusError::LimitsExceeded,
            QStringLiteral("The group holds more entries than the menu has items."));
        return true;
    }

    // Every action below the menu, depth first: action k has id k + 1.
    std::vector<QAction*> walk() const
    {
        std::vector<QAction*> actions;
        if (menu)
            collect(menu, actions);
        return actions;
    }

    static void collect(const QMenu* from, std::vector<QAction*>& actions)
    {
        for (QAction* action : from->actions()) {
            actions.push_back(action);
            if (action->menu())
                collect(action->menu(), actions);
        }
    }

    // False for an id that names no item.
    static bool handle(const std::vector<QAction*>& actions, int id, const QString& eventId)
    {
        QAction* action = actionOf(actions, id);
        if (id != 0 && !action)
            return false;
        // After the reply: the item's action may open a modal window.
        if (action && !action->menu() && eventId == QLatin1String("clicked"))
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        return true;
    }

    static QAction* actionOf(const std::vector<QAction*>& actions, int id)
    {
        return id >= 1 && std::size_t(id) <= actions.size() ? actions[std::size_t(id) - 1]
                                                            : nullptr;
    }

    static int idOf(const std::vector<QAction*>& actions, const QAction* action)
    {
        const auto found = std::find(actions.begin(), actions.end(), action);
        return int(found - actions.begin()) + 1;
    }

    static QVariantMap rootProperties()
    {
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    }

    MenuLayout layoutOf(const std::vector<QAction*>& actions, int id, int depth) const
    {
        MenuLayout layout{id, {}, {}};
        const QMenu* submenu = menu;
        if (id != 0) {
            QAction* action = actionOf(actions, id);
            if (!action)
                return layout;
            layout.properties = propertiesOf(action);
            submenu = action->menu();
        } else {
            layout.properties = rootProperties();
        }
        if (!submenu || depth == 0)
            return layout;
        for (QAction* child : submenu->actions())
            layout.children.append(
                layoutOf(actions, idOf(actions, child), depth < 0 ? depth : depth - 1));
        return layout;
    }

    QPointer<QMenu> menu;
};

DBusMenuExporter::DBusMenuExporter(QMenu* menu, QObject* parent) : QObject(parent)
{
    qDBusRegisterMetaType<MenuLayout>();
    qDBusRegisterMetaType<ItemProperties>();
    qDBusRegisterMetaType<QList<ItemProperties>>();
    qDBusRegisterMetaType<MenuEvent>();
    qDBusRegisterMetaType<QList<MenuEvent>>();
    new DBusMenuAdaptor(menu, this);
}

bool DBusMenuExporter::exportOn(QDBusConnection bus, const QString& path)
{
    return bus.registerObject(path, this, QDBusConnection::ExportAdaptors);
}

#include "dbus_menu.moc"
