// A menu offered as com.canonical.dbusmenu on a private bus, called by a client as
// any program on the session bus may call it: every call is answered, with a value
// or an error, and a group larger than the menu is refused without being handled.
#include "platform/linux/dbus/dbus_menu.h"
#include "private_bus.h"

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

// The entries of a layout, (ia{sv}av) with its children nested as variants.
int entriesOf(const QDBusArgument& layout)
{
    int id = 0;
    QVariantMap properties;
    layout.beginStructure();
    layout >> id >> properties;
    int entries = 1;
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

    // A group of `count` clicks on the first item.
    static QVariant clicks(int count)
    {
        QDBusArgument group;
        group.beginArray(QMetaType::fromType<HostEvent>());
        for (int i = 0; i < count; ++i)
            group << HostEvent{1, QStringLiteral("clicked")};
        group.endArray();
        return QVariant::fromValue(group);
    }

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

    // The menu: root; one, sub (two, three), separator.
    void everyParentAndDepthIsAnswered_data()
    {
        QTest::addColumn<int>("parent");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("entries");
        QTest::newRow("the whole tree") << 0 << -1 << 6;
        QTest::newRow("the lowest depth") << 0 << INT_MIN << 6;
        QTest::newRow("the highest depth") << 0 << INT_MAX << 6;
        QTest::newRow("the root alone") << 0 << 0 << 1;
        QTest::newRow("one level") << 0 << 1 << 4;
        QTest::newRow("a submenu") << 2 << INT_MIN << 3;
        QTest::newRow("the lowest id") << INT_MIN << INT_MIN << 1;
        QTest::newRow("the highest id") << INT_MAX << INT_MAX << 1;
    }

    void everyParentAndDepthIsAnswered()
    {
        QFETCH(int, parent);
        QFETCH(int, depth);
        QFETCH(int, entries);
        const QDBusMessage reply =
            call(QStringLiteral("GetLayout"), {parent, depth, QStringList()});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QCOMPARE(entriesOf(reply.arguments().at(1).value<QDBusArgument>()), entries);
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
        const QDBusMessage reply =
            call(QStringLiteral("EventGroup"), {DBusMenuTest::clicks(clicks)});
        QCOMPARE(reply.type(), refused ? QDBusMessage::ErrorMessage : QDBusMessage::ReplyMessage);
        QCOMPARE(reply.errorName(),
                 refused ? QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded") : QString());
        QCoreApplication::processEvents();
        QCOMPARE(triggered.count(), refused ? 0 : clicks);

        const QList<int> ids(clicks, 1);
        const QDBusMessage properties =
            call(QStringLiteral("GetGroupProperties"), {QVariant::fromValue(ids), QStringList()});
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
