// The probe of a bus address against a private bus and a socket that takes every
// connection and never says a word: which entry of a list is chosen, and that a
// silent one costs no more than the deadline.
#include "platform/session_bus/bus_probe.h"
#include "platform/session_bus/private_bus.h"

#include <QCoreApplication>
#include <QtTest>
#include <chrono>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Feeds lists of bus addresses to answeringBusAddress and checks both what comes back and how long
// it took. Qt Test runs initTestCase first, which starts the bus and binds the mute socket; the
// table's rows are then built from the two addresses it leaves in members. The metatype
// declaration lets a BusChoice travel in a table column.
Q_DECLARE_METATYPE(BusChoice)

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kDeadline = std::chrono::milliseconds(300);

} // namespace

class BusProbeTest : public QObject
{
    Q_OBJECT

    PrivateBus bus;
    QTemporaryDir directory;
    QString address;
    QString silent;
    int silentSocket = -1;

private slots:
    void initTestCase()
    {
        address = bus.start();
        QVERIFY(!address.isEmpty());
        silent = directory.filePath(QStringLiteral("silent"));
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        const QByteArray path = silent.toLocal8Bit();
        // Strictly less, so that a zero byte is left after the path: copy() writes no terminator,
        // and the zeroed name supplies it.
        QVERIFY(std::size_t(path.size()) < sizeof name.sun_path);
        path.toStdString().copy(name.sun_path, std::size_t(path.size()));
        silentSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        QVERIFY(bind(silentSocket, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0);
        QVERIFY(listen(silentSocket, 64) == 0); // the kernel takes them; nobody reads
        // From here on an address for the table, no longer the bare path that bind needed.
        silent = QStringLiteral("unix:path=") + silent;
    }

    void cleanupTestCase()
    {
        close(silentSocket);
        bus.stop();
    }

    void theChosenEntryAnswersByTheDeadline_data()
    {
        QTest::addColumn<QString>("addresses");
        QTest::addColumn<BusChoice>("choice");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<bool>("takesTheDeadline");

        const QString good = address;
        // Keeps what precedes the guid, so the row reaches the same running bus and differs in the
        // id alone.
        const QString wrongId = good.section(QStringLiteral(",guid="), 0, 0) +
                                QStringLiteral(",guid=") + QString(32, u'0');
        const auto first = BusChoice::FirstAnswering;
        const auto asLibdbus = BusChoice::AsLibdbusTakes;
        QTest::newRow("the bus") << good << first << true << false;
        QTest::newRow("no socket there, then the bus")
            << QStringLiteral("unix:path=/nonexistent/bus;") + good << first << true << false;
        QTest::newRow("the same as libdbus takes it")
            << QStringLiteral("unix:path=/nonexistent/bus;") + good << asLibdbus << true << false;
        QTest::newRow("a silent socket") << silent << first << false << true;
        QTest::newRow("a silent socket, then the bus")
            << silent + u';' + good << first << true << true;
        // Unlike the missing path above, the silent socket accepts the connection, so this choice
        // stays with it and never gets to the bus behind it.
        QTest::newRow("the same as libdbus takes it: the silent one")
            << silent + u';' + good << asLibdbus << false << true;
        QTest::newRow("the bus, then a silent socket")
            << good + u';' + silent << first << true << false;
        QTest::newRow("a bus with another id") << wrongId << first << false << false;
        QTest::newRow("autolaunch, as libdbus takes it")
            << QStringLiteral("autolaunch:;") + good << asLibdbus << false << false;
        // The first entry would answer by itself; the empty one after it spoils the whole list.
        QTest::newRow("a list libdbus refuses")
            << good + QStringLiteral(";;") << first << false << false;
    }

    void theChosenEntryAnswersByTheDeadline()
    {
        QFETCH(QString, addresses);
        QFETCH(BusChoice, choice);
        QFETCH(bool, answers);
        QFETCH(bool, takesTheDeadline);

        const Clock::time_point started = Clock::now();
        const std::optional<std::string> answering =
            answeringBusAddress(addresses.toStdString(), choice, started + kDeadline);
        const auto took = Clock::now() - started;
        QCOMPARE(answering.has_value(), answers);
        // With several entries given, the answer is the one that replied, guid included, not the
        // list.
        if (answering)
            QCOMPARE(QString::fromStdString(*answering), address);
        QVERIFY2(took < kDeadline + std::chrono::milliseconds(200), "past the deadline");
        // Rows marked false must end within 300 ms; the others have only the 500 ms limit above.
        if (!takesTheDeadline)
            QVERIFY2(took < kDeadline, "waited for the deadline");
    }
};

int main(int argc, char** argv)
{
    // Created before the test, whose PrivateBus holds a QProcess, and so destroyed after it.
    QCoreApplication application(argc, argv);
    BusProbeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "bus_probe_test.moc"
