#include "platform/tray/status_notifier/dbus_menu.h"

#include "core/menu_call.h"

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

// A group a host sends, of events (a(isvu)) or of ids (ai). Qt hands such a group on
// unread and reads it into the call's argument here, which stops once the group is
// longer than any menu: a group of millions costs no more than its message.
template <typename Entry> struct MenuGroup
{
    QList<Entry> entries;
    bool oversized = false;

    bool fits(std::size_t items) const
    {
        return !oversized && menu_call::groupFits(std::size_t(entries.size()), items);
    }
};
using MenuEvents = MenuGroup<MenuEvent>;
using MenuIds = MenuGroup<int>;

template <typename Entry>
QDBusArgument& operator<<(QDBusArgument& argument, const MenuGroup<Entry>& group)
{
    argument.beginArray(QMetaType::fromType<Entry>());
    for (const Entry& entry : group.entries)
        argument << entry;
    argument.endArray();
    return argument;
}

template <typename Entry>
const QDBusArgument& operator>>(const QDBusArgument& argument, MenuGroup<Entry>& group)
{
    argument.beginArray();
    while (!argument.atEnd()) {
        if (std::size_t(group.entries.size()) == menu_call::kLongestGroupRead) {
            group.oversized = true;
            break;
        }
        Entry entry;
        argument >> entry;
        group.entries.append(entry);
    }
    argument.endArray();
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

menu_call::ItemFacts factsOf(const QAction* action)
{
    return {action->isSeparator(), action->isEnabled(), action->isVisible(),
            action->menu() != nullptr};
}

// The value of `property` for `action`, or for the root where there is none.
QVariant valueOf(menu_call::Property property, const QAction* action)
{
    using menu_call::Property;
    switch (property) {
    case Property::Type:
        return QStringLiteral("separator");
    case Property::Label:
        return dbusLabel(action->text());
    case Property::Enabled:
        return action->isEnabled();
    case Property::Visible:
        return action->isVisible();
    case Property::ChildrenDisplay:
        return QStringLiteral("submenu");
    }
    return {};
}

QString propertyName(menu_call::Property property)
{
    return QString::fromLatin1(menu_call::nameOf(property));
}

// The properties `action` has, or the root where there is none.
std::vector<menu_call::Property> propertyListOf(const QAction* action)
{
    return action ? menu_call::propertiesOf(factsOf(action)) : menu_call::rootProperties();
}

// Those of them that a host asks for by name; all where it names none.
QVariantMap propertiesOf(const QAction* action, const QStringList& names)
{
    QVariantMap properties;
    for (const menu_call::Property property : propertyListOf(action)) {
        const QString name = propertyName(property);
        if (names.isEmpty() || names.contains(name))
            properties.insert(name, valueOf(property, action));
    }
    return properties;
}

} // namespace

Q_DECLARE_METATYPE(MenuLayout)
Q_DECLARE_METATYPE(ItemProperties)
Q_DECLARE_METATYPE(MenuEvent)
Q_DECLARE_METATYPE(MenuEvents)
Q_DECLARE_METATYPE(MenuIds)

// An item's id is its place in a walk of the tree. Items added, removed or changed
// (the quick-copy submenus are filled after the tray may have asked) make a new
// revision, which the tray is told of once per turn of the event loop. Any client on
// the bus may call: every argument is taken for what it is, a call's work is bounded
// by the menu's size, and an id that names nothing is answered as libdbusmenu
// answers it, mostly with an error.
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
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   MenuLayout& layout)
    {
        const std::vector<QAction*> actions = walk();
        if (!namesEntry(actions, parentId))
            refusedAsUnknown(parentId);
        else // any depth below 0 asks for the whole tree
            layout = layoutOf(actions, parentId, std::max(recursionDepth, -1), propertyNames);
        return revision;
    }

    // As libdbusmenu answers: an id that names no item is left out.
    QList<ItemProperties> GetGroupProperties(const MenuIds& ids, const QStringList& propertyNames)
    {
        const std::vector<QAction*> actions = walk();
        QList<ItemProperties> items;
        if (refusedAsOversized(ids, actions))
            return items;
        for (int id : ids.entries) {
            if (namesEntry(actions, id))
                items.append({id, propertiesOf(actionOf(actions, id), propertyNames)});
        }
        return items;
    }

    // As libdbusmenu answers: the value, or an error for an id that names no item and
    // for a property the item does not have.
    QDBusVariant GetProperty(int id, const QString& name)
    {
        const std::vector<QAction*> actions = walk();
        if (!namesEntry(actions, id))
            return refusedAsUnknown(id);
        const QAction* action = actionOf(actions, id);
        const std::optional<menu_call::Property> property =
            menu_call::propertyNamed(name.toStdString());
        const std::vector<menu_call::Property> properties = propertyListOf(action);
        if (!property || std::ranges::find(properties, *property) == properties.end())
            return refused(
                QStringLiteral("The property '%1' does not exist on menuitem with ID of %2")
                    .arg(name)
                    .arg(id));
        return QDBusVariant(valueOf(*property, action));
    }

    void Event(int id, const QString& eventId, const QDBusVariant&, uint)
    {
        if (!handle(walk(), id, eventId))
            refusedAsUnknown(id);
    }

    // The ids that name no item; an error where none does.
    QList<int> EventGroup(const MenuEvents& events)
    {
        const std::vector<QAction*> actions = walk();
        QList<int> unknown;
        if (refusedAsOversized(events, actions))
            return unknown;
        for (const MenuEvent& event : events.entries) {
            if (!handle(actions, event.id, event.eventId))
                unknown.append(event.id);
        }
        refuseWhereNoneKnown(unknown, events.entries.size());
        return unknown;
    }

    // The menu never changes as it opens.
    bool AboutToShow(int id)
    {
        if (!namesEntry(walk(), id))
            refusedAsUnknown(id);
        return false;
    }

    // None to update, and the ids that name no item; an error where none does.
    QList<int> AboutToShowGroup(const MenuIds& ids, QList<int>& unknown)
    {
        const std::vector<QAction*> actions = walk();
        unknown.clear();
        if (refusedAsOversized(ids, actions))
            return {};
        for (int id : ids.entries) {
            if (!namesEntry(actions, id))
                unknown.append(id);
        }
        refuseWhereNoneKnown(unknown, ids.entries.size());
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

    // A group longer than the menu is answered with an error and not handled.
    template <typename Entry>
    bool refusedAsOversized(const MenuGroup<Entry>& group, const std::vector<QAction*>& actions)
    {
        if (group.fits(actions.size()))
            return false;
        refused(QStringLiteral("The group holds more entries than the menu has items."),
                QDBusError::LimitsExceeded);
        return true;
    }

    // Answers the call being made with an error; what the slot returns is not sent.
    QDBusVariant refused(const QString& why, QDBusError::ErrorType error = QDBusError::InvalidArgs)
    {
        static_cast<DBusMenuExporter*>(parent())->sendErrorReply(error, why);
        return {};
    }

    // In libdbusmenu's words.
    QDBusVariant refusedAsUnknown(int id)
    {
        return refused(
            QStringLiteral("The ID supplied %1 does not refer to a menu item we have").arg(id));
    }

    // A group of which no id names an item, an empty one too, is answered with an error.
    void refuseWhereNoneKnown(const QList<int>& unknown, qsizetype asked)
    {
        if (unknown.size() < asked)
            return;
        QStringList ids;
        for (int id : unknown)
            ids.append(QString::number(id));
        refused(QStringLiteral("The IDs supplied '[%1]' do not refer to any menu items we have")
                    .arg(ids.join(QLatin1String(", "))));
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
        if (!namesEntry(actions, id))
            return false;
        QAction* action = actionOf(actions, id);
        // After the reply: the item's action may open a modal window.
        if (action && !action->menu() && eventId == QLatin1String("clicked"))
            QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
        return true;
    }

    // The item's action; none for the root and for an id that names nothing.
    static QAction* actionOf(const std::vector<QAction*>& actions, int id)
    {
        const std::optional<std::size_t> index = menu_call::itemIndex(id, actions.size());
        return index ? actions[*index] : nullptr;
    }

    // Whether `id` names the root or an item.
    static bool namesEntry(const std::vector<QAction*>& actions, int id)
    {
        return menu_call::namesRoot(id) || actionOf(actions, id);
    }

    static int idOf(const std::vector<QAction*>& actions, const QAction* action)
    {
        const auto found = std::find(actions.begin(), actions.end(), action);
        return int(found - actions.begin()) + 1;
    }

    // The entry of `id`, which names the root or an item.
    MenuLayout layoutOf(const std::vector<QAction*>& actions, int id, int depth,
                        const QStringList& propertyNames) const
    {
        const QAction* action = actionOf(actions, id);
        MenuLayout layout{id, propertiesOf(action, propertyNames), {}};
        const QMenu* submenu = action ? action->menu() : menu.data();
        if (!submenu || depth == 0)
            return layout;
        for (QAction* child : submenu->actions())
            layout.children.append(layoutOf(actions, idOf(actions, child),
                                            depth < 0 ? depth : depth - 1, propertyNames));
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
    qDBusRegisterMetaType<MenuEvents>();
    qDBusRegisterMetaType<MenuIds>();
    new DBusMenuAdaptor(menu, this);
}

bool DBusMenuExporter::exportOn(QDBusConnection bus, const QString& path)
{
    return bus.registerObject(path, this, QDBusConnection::ExportAdaptors);
}

#include "dbus_menu.moc"
