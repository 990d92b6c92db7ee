// A menu offered as com.canonical.dbusmenu on a private bus, called by a client as
// any program on the session bus may call it: every call is answered, with a value
// or an error, as libdbusmenu answers it, and a group larger than the menu is refused
// without being handled.
#include "platform/session_bus/private_bus.h"
#include "platform/tray/status_notifier/dbus_menu.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>
#include <climits>
#include <memory>

// One event of a group, as a host sends it: (isvu).
struct HostEvent
{
    int id = 0;
    QString eventId;
    QDBusVariant data{QVariant(0)};
    uint timestamp = 0;
};
Q_DECLARE_METATYPE(HostEvent)

QDBusArgument& operator<<(QDBusArgument& argument, const HostEvent& event)
{
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, HostEvent&)
{
    return argument; // only ever sent
}

namespace {

// An entry as "id:name,name", its properties' names in order.
QString entryOf(int id, const QVariantMap& properties)
{
    return QString::number(id) + QLatin1Char(':') + properties.keys().join(QLatin1Char(','));
}

// The entries of a layout, (ia{sv}av) with its children nested as variants, in a walk
// of the tree.
QStringList entriesOf(const QDBusArgument& layout)
{
    int id = 0;
    QVariantMap properties;
    layout.beginStructure();
    layout >> id >> properties;
    QStringList entries{entryOf(id, properties)};
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        entries += entriesOf(child.variant().value<QDBusArgument>());
    }
    layout.endArray();
    layout.endStructure();
    return entries;
}

// The entries of a group's properties, a(ia{sv}).
QStringList groupEntriesOf(const QDBusArgument& group)
{
    QStringList entries;
    group.beginArray();
    while (!group.atEnd()) {
        int id = 0;
        QVariantMap properties;
        group.beginStructure();
        group >> id >> properties;
        group.endStructure();
        entries.append(entryOf(id, properties));
    }
    group.endArray();
    return entries;
}

// A reply as its values, a boolean as such and a list of ids as "[1, 2]"; an error as
// its name.
QString answerOf(const QDBusMessage& reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        return reply.errorName();
    QStringList values;
    for (const QVariant& value : reply.arguments()) {
        if (value.metaType() == QMetaType::fromType<bool>()) {
            values.append(value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
            continue;
        }
        QStringList ids;
        for (int id : qdbus_cast<QList<int>>(value))
            ids.append(QString::number(id));
        values.append(QLatin1Char('[') + ids.join(QLatin1String(", ")) + QLatin1Char(']'));
    }
    return values.join(QLatin1Char(' '));
}

} // namespace

class DBusMenuTest : public QObject
{
    Q_OBJECT

    PrivateBus bus;
    std::unique_ptr<QMenu> menu;
    QAction* first = nullptr;
    QString menuService;

    QDBusMessage call(const QString& method, const QVariantList& arguments, int timeoutMs = 120'000)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(menuService, QStringLiteral("/MenuBar"),
                                           QStringLiteral("com.canonical.dbusmenu"), method);
        message.setArguments(arguments);
        QDBusPendingCall pending =
            QDBusConnection(QStringLiteral("client")).asyncCall(message, timeoutMs);
        [[maybe_unused]] const bool answered =
            QTest::qWaitFor([&] { return pending.isFinished(); }, timeoutMs);
        return pending.reply();
    }

    // A group of clicks, one on each of `ids`.
    static QVariant clicks(const QList<int>& ids)
    {
        QDBusArgument group;
        group.beginArray(QMetaType::fromType<HostEvent>());
        for (int id : ids)
            group << HostEvent{id, QStringLiteral("clicked")};
        group.endArray();
        return QVariant::fromValue(group);
    }

    static QVariant idList(const QList<int>& ids) { return QVariant::fromValue(ids); }

private slots:
    void initTestCase()
    {
        qDBusRegisterMetaType<HostEvent>();
        const QString address = bus.start();
        QVERIFY(!address.isEmpty());

        menu = std::make_unique<QMenu>();
        first = menu->addAction(QStringLiteral("one"));
        QMenu* sub = menu->addMenu(QStringLiteral("sub"));
        sub->addAction(QStringLiteral("two"));
        sub->addAction(QStringLiteral("three"));
        menu->addSeparator();
        const QDBusConnection server =
            QDBusConnection::connectToBus(address, QStringLiteral("menu"));
        QVERIFY(server.isConnected());
        menuService = server.baseService();
        QVERIFY((new DBusMenuExporter(menu.get(), menu.get()))->exportOn(server, "/MenuBar"));
        QVERIFY(QDBusConnection::connectToBus(address, QStringLiteral("client")).isConnected());
    }

    void cleanupTestCase()
    {
        menu.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("menu"));
        bus.stop();
    }

    // The menu: root 0; one 1, sub 2 (two 3, three 4), separator 5.
    // A layout for every depth below the root or an item; an error where the id names
    // neither.
    void everyParentAndDepthIsAnswered_data()
    {
        QTest::addColumn<int>("parent");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("entries"); // 0: refused
        QTest::newRow("the whole tree") << 0 << -1 << 6;
        QTest::newRow("the lowest depth") << 0 << INT_MIN << 6;
        QTest::newRow("the highest depth") << 0 << INT_MAX << 6;
        QTest::newRow("the root alone") << 0 << 0 << 1;
        QTest::newRow("one level") << 0 << 1 << 4;
        QTest::newRow("a submenu") << 2 << INT_MIN << 3;
        QTest::newRow("an item") << 1 << -1 << 1;
        QTest::newRow("just beyond the menu") << 6 << -1 << 0;
        QTest::newRow("the lowest id") << INT_MIN << INT_MIN << 0;
        QTest::newRow("the highest id") << INT_MAX << INT_MAX << 0;
    }

    void everyParentAndDepthIsAnswered()
    {
        QFETCH(int, parent);
        QFETCH(int, depth);
        QFETCH(int, entries);
        const QDBusMessage reply =
            call(QStringLiteral("GetLayout"), {parent, depth, QStringList()});
        if (entries == 0) {
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
            return;
        }
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(entriesOf(reply.arguments().at(1).value<QDBusArgument>()).size(), entries);
    }

    // The properties a host names, those of them an entry has; all where it names none.
    // A layout and a group tell the same, the group leaving out what names no item.
    void theLayoutAndAGroupHoldThePropertiesAskedFor_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("none named") << QStringList() << QStringList{"0:children-display",
                                                                    "1:label",
                                                                    "2:children-display,label",
                                                                    "3:label",
                                                                    "4:label",
                                                                    "5:type"};
        QTest::newRow("the label")
            << QStringList{"label"}
            << QStringList{"0:", "1:label", "2:label", "3:label", "4:label", "5:"};
        QTest::newRow("the label and the type")
            << QStringList{"type", "label"}
            << QStringList{"0:", "1:label", "2:label", "3:label", "4:label", "5:type"};
        QTest::newRow("one no item has")
            << QStringList{"icon-name"} << QStringList{"0:", "1:", "2:", "3:", "4:", "5:"};
    }

    void theLayoutAndAGroupHoldThePropertiesAskedFor()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, entries);
        const QDBusMessage layout = call(QStringLiteral("GetLayout"), {0, -1, names});
        QCOMPARE(layout.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(entriesOf(layout.arguments().at(1).value<QDBusArgument>()), entries);
        // No longer than the menu: item 4 is left out for an id that names nothing.
        const QDBusMessage group =
            call(QStringLiteral("GetGroupProperties"), {idList({0, 1, 2, 9, 3, 5}), names});
        QCOMPARE(group.type(), QDBusMessage::ReplyMessage);
        entries.removeIf(
            [](const QString& entry) { return entry.startsWith(QLatin1String("4:")); });
        QCOMPARE(groupEntriesOf(group.arguments().at(0).value<QDBusArgument>()), entries);
    }

    // As libdbusmenu answers: an event or an opening on the root or an item is taken,
    // on an id that names neither refused; a group answers with the ids that name
    // nothing, and is refused where none names anything. Only what is taken is handled.
    void everyEventAndOpeningIsTakenOrRefused_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariantList>("arguments");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("triggered"); // of item 1
        const QString refused = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
        const QVariant noData = QVariant::fromValue(QDBusVariant(0));
        const auto event = [&](int id, const char* eventId) {
            return QVariantList{id, QString::fromLatin1(eventId), noData, 0u};
        };
        QTest::newRow("a click") << "Event" << event(1, "clicked") << "" << 1;
        QTest::newRow("the root opened") << "Event" << event(0, "opened") << "" << 0;
        QTest::newRow("a click beyond the menu") << "Event" << event(6, "clicked") << refused << 0;
        QTest::newRow("the lowest id") << "Event" << event(INT_MIN, "hovered") << refused << 0;
        QTest::newRow("a group of known ids")
            << "EventGroup" << QVariantList{clicks({1, 0, 5})} << "[]" << 1;
        QTest::newRow("a group with unknown ids")
            << "EventGroup" << QVariantList{clicks({9, 1, -1})} << "[9, -1]" << 1;
        QTest::newRow("a group of unknown ids")
            << "EventGroup" << QVariantList{clicks({6, INT_MAX})} << refused << 0;
        QTest::newRow("an empty group") << "EventGroup" << QVariantList{clicks({})} << refused << 0;
        QTest::newRow("a submenu to show") << "AboutToShow" << QVariantList{2} << "false" << 0;
        QTest::newRow("the root to show") << "AboutToShow" << QVariantList{0} << "false" << 0;
        QTest::newRow("nothing to show") << "AboutToShow" << QVariantList{6} << refused << 0;
        QTest::newRow("a group to show")
            << "AboutToShowGroup" << QVariantList{idList({0, 2})} << "[] []" << 0;
        QTest::newRow("a group to show with unknown ids")
            << "AboutToShowGroup" << QVariantList{idList({7, 2, INT_MIN})} << "[] [7, -2147483648]"
            << 0;
        QTest::newRow("a group of nothing to show")
            << "AboutToShowGroup" << QVariantList{idList({7})} << refused << 0;
        QTest::newRow("an empty group to show")
            << "AboutToShowGroup" << QVariantList{idList({})} << refused << 0;
        QTest::newRow("a group to show longer than the menu")
            << "AboutToShowGroup" << QVariantList{idList(QList<int>(7, 2))}
            << "org.freedesktop.DBus.Error.LimitsExceeded" << 0;
    }

    void everyEventAndOpeningIsTakenOrRefused()
    {
        QFETCH(QString, method);
        QFETCH(QVariantList, arguments);
        QFETCH(QString, answer);
        QFETCH(int, triggered);
        QSignalSpy triggers(first, &QAction::triggered);
        QCOMPARE(answerOf(call(method, arguments, 5000)), answer);
        QCoreApplication::processEvents();
        QCOMPARE(triggers.count(), triggered);
    }

    // A value where the item has the property, as its layout tells it; an error where
    // the id names no item or the item has no such property.
    void everyPropertyAskedForIsAnswered_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value"); // none: refused
        const QVariant refused;
        QTest::newRow("a label") << 1 << "label" << QVariant(QStringLiteral("one"));
        QTest::newRow("a submenu")
            << 2 << "children-display" << QVariant(QStringLiteral("submenu"));
        QTest::newRow("the root's submenu")
            << 0 << "children-display" << QVariant(QStringLiteral("submenu"));
        QTest::newRow("a separator's type") << 5 << "type" << QVariant(QStringLiteral("separator"));
        QTest::newRow("a separator's label") << 5 << "label" << refused;
        QTest::newRow("the root's label") << 0 << "label" << refused;
        QTest::newRow("a default left out") << 1 << "enabled" << refused;
        QTest::newRow("no such property") << 1 << "nonexistent-prop" << refused;
        QTest::newRow("no such item") << 12 << "nonexistent-prop" << refused;
        QTest::newRow("far beyond the menu") << 99999 << "label" << refused;
        QTest::newRow("the lowest id") << INT_MIN << "label" << refused;
    }

    void everyPropertyAskedForIsAnswered()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        const QDBusMessage reply = call(QStringLiteral("GetProperty"), {id, name}, 5000);
        if (!value.isValid()) {
            QCOMPARE(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
            return;
        }
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(reply.arguments().value(0).value<QDBusVariant>().variant(), value);
    }

    void aGroupLargerThanTheMenuIsRefusedUnhandled_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("refused");
        QTest::newRow("every item once") << 6 << false;
        QTest::newRow("one more") << 7 << true;
        QTest::newRow("a million") << 1'000'000 << true;
    }

    void aGroupLargerThanTheMenuIsRefusedUnhandled()
    {
        QFETCH(int, clicks);
        QFETCH(bool, refused);
        QSignalSpy triggered(first, &QAction::triggered);
        const QList<int> ids(clicks, 1);
        const QDBusMessage reply = call(QStringLiteral("EventGroup"), {DBusMenuTest::clicks(ids)});
        QCOMPARE(reply.type(), refused ? QDBusMessage::ErrorMessage : QDBusMessage::ReplyMessage);
        QCOMPARE(reply.errorName(),
                 refused ? QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded") : QString());
        QCoreApplication::processEvents();
        QCOMPARE(triggered.count(), refused ? 0 : clicks);

        const QDBusMessage properties =
            call(QStringLiteral("GetGroupProperties"), {idList(ids), QStringList()});
        QCOMPARE(properties.type(),
                 refused ? QDBusMessage::ErrorMessage : QDBusMessage::ReplyMessage);
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    DBusMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dbus_menu_test.moc"
