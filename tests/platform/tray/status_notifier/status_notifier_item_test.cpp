// The item's start on a private bus: the wait for its answer returns with the whole
// answer (named, whether a watcher is there, registered, hosted or not), so that the
// start never has to poll the event loop for the rest of it; and a bus that goes
// away takes the tray along.
#include "platform/session_bus/private_bus.h"
#include "platform/tray/status_notifier/status_notifier_item.h"

#include <QApplication>
#include <QDBusConnection>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <memory>

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

// Takes every registration and says whether a tray draws the items. It answers from a
// thread of its own, as a watcher in another program would, while the item's thread
// waits.
class Watcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)

public:
    std::atomic<bool> host = false;
    std::atomic<int> registrations = 0;

    bool hostRegistered() const { return host; }

public slots:
    void RegisterStatusNotifierItem(const QString&) { ++registrations; }
};

} // namespace

class StatusNotifierItemTest : public QObject
{
    Q_OBJECT

    PrivateBus bus;
    QThread watcherThread;
    Watcher* watcher = nullptr;

    static std::unique_ptr<StatusNotifierItem> answeredItem()
    {
        auto item = std::make_unique<StatusNotifierItem>();
        item->start();
        item->awaitAnswer(QDeadlineTimer(5000));
        return item;
    }

private slots:
    void initTestCase()
    {
        const QString address = bus.startAsSessionBus();
        QVERIFY(!address.isEmpty());
        QVERIFY(QDBusConnection::connectToBus(address, QStringLiteral("watcher")).isConnected());
        watcherThread.start();
    }

    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("watcher"));
        watcherThread.quit();
        watcherThread.wait(5000);
        delete watcher;
        bus.stop();
    }

    // Runs before any watcher is on the bus.
    void withoutWatcherTheAnswerIsNotHosted()
    {
        const auto item = answeredItem();
        QVERIFY(!item->isAsking());
        QVERIFY(!item->isHosted());
    }

    void aWatcherComes()
    {
        watcher = new Watcher;
        watcher->moveToThread(&watcherThread);
        QDBusConnection connection(QStringLiteral("watcher"));
        QVERIFY(connection.registerObject(QStringLiteral("/StatusNotifierWatcher"), watcher,
                                          QDBusConnection::ExportAllSlots |
                                              QDBusConnection::ExportAllProperties));
        QVERIFY(connection.registerService(kWatcherService));
    }

    void withAWatcherTheAnswerIsTheWatchers_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("a tray draws the items") << true;
        QTest::newRow("no tray draws them") << false;
    }

    void withAWatcherTheAnswerIsTheWatchers()
    {
        QFETCH(bool, host);
        QVERIFY(watcher);
        watcher->host = host;
        const int before = watcher->registrations;
        const auto item = answeredItem();
        QVERIFY(!item->isAsking());
        QCOMPARE(item->isHosted(), host);
        QCOMPARE(watcher->registrations, before + 1);
    }

    // Runs last: the bus crashes.
    void aBusThatGoesTakesTheTrayAlong()
    {
        QVERIFY(watcher);
        watcher->host = true;
        const auto item = answeredItem();
        QVERIFY(item->isHosted());
        QSignalSpy hosted(item.get(), &TrayBackend::hostedChanged);
        bus.kill();
        QTRY_COMPARE_WITH_TIMEOUT(hosted.count(), 1, 2000);
        QCOMPARE(hosted.first().first().toBool(), false);
        QVERIFY(!item->isHosted());
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    StatusNotifierItemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "status_notifier_item_test.moc"
