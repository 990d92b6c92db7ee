#include "platform/session_bus.h"

#include "platform/linux/dbus/bus_probe.h"
#include "platform/linux/dbus/session_bus_connection.h"
#include "platform/linux/x11/x11_accessibility_bus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QMetaClassInfo>
#include <QPointer>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// libdbus waits without a bound for a bus to answer its handshake.
constexpr auto kAnswerWait = std::chrono::seconds(1);
// A call to another program on the bus waits this long at most.
constexpr int kCallTimeoutMs = 1000;
// An address no connection can be made to: libdbus and so the toolkit give up at once.
constexpr const char* kNoBus = "disabled:";
// Where the toolkit's accessibility bridge finds the accessibility bus, and what it
// reads there first, in its order.
constexpr const char* kA11yService = "org.a11y.Bus";
constexpr const char* kA11yPath = "/org/a11y/bus";
constexpr std::array<const char*, 2> kA11yEnabledProperties{"ScreenReaderEnabled", "IsEnabled"};

// Where the session bus answers; empty without one.
std::string busAddress;

// A question to the accessibility bus' service, asked at once, so that several go
// side by side; the toolkit starts no service either.
class ServiceQuestion
{
public:
    ServiceQuestion(const QDBusConnection& bus, const char* interface, const char* member,
                    const QVariantList& arguments, Clock::time_point deadline)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(kA11yService), QLatin1String(kA11yPath),
                                           QLatin1String(interface), QLatin1String(member));
        call.setArguments(arguments);
        call.setAutoStartService(false);
        const QDeadlineTimer answerBy(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        pending = callWithin(
            bus, call, &context, [this](const QDBusMessage& message) { reply = message; },
            answerBy);
    }

    // The service's answer, or none when it gave none in time.
    std::optional<QDBusMessage> answer()
    {
        if (pending)
            pending->waitForFinished();
        const bool silent =
            !reply || reply->errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply");
        return silent ? std::nullopt : reply;
    }

private:
    QObject context;
    QPointer<QDBusPendingCallWatcher> pending;
    std::optional<QDBusMessage> reply;
};

// The watcher's interface without its members.
class WatcherStandIn : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_CLASSINFO("D-Bus Introspection", "<interface name=\"org.kde.StatusNotifierWatcher\"/>")

public:
    explicit WatcherStandIn(QObject* object) : QDBusAbstractAdaptor(object) {}

    static QString interface()
    {
        return QString::fromLatin1(staticMetaObject.classInfo(0).value());
    }
};

} // namespace

// The session bus as libdbus finds it: the address given, or the user's bus in the
// runtime directory. Where neither answers, nothing uses a bus: libdbus would
// otherwise start one for the display that nothing else of the session is on. The
// entry that answered is the one address the toolkit and the programs started from
// here are given; a bus that does not answer counts as none for them too.
void settleSessionBus()
{
    std::string given;
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) {
        given = address;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        struct stat status;
        if (stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
            status.st_uid == getuid())
            given = "unix:path=" + path;
    }
    busAddress = answeringBusAddress(given, BusChoice::FirstAnswering, Clock::now() + kAnswerWait)
                     .value_or(std::string());
    setenv("DBUS_SESSION_BUS_ADDRESS", busAddress.empty() ? kNoBus : busAddress.c_str(), 1);
}

// Qt's tray icon asks, once, when the first icon is made, whether the session's
// StatusNotifierWatcher has a host, and if so puts every icon on the bus for good: it
// then never docks in an X11 tray, not even when that host goes (and it asks the
// watcher without a bound). Zinpod has its own StatusNotifierItem, so Qt's icon stays
// an X11 one: Qt reads the watcher's interface from its cache of interfaces, which is
// filled here from a stand-in of ours that has no such property, without a call to
// any other program.
void keepToolkitTrayOffSessionBus()
{
    QDBusConnection bus = ownSessionBus();
    if (!bus.isConnected())
        return;
    const QString path = QStringLiteral("/ZinpodWatcherStandIn");
    QObject standIn;
    new WatcherStandIn(&standIn);
    if (!bus.registerObject(path, &standIn, QDBusConnection::ExportAdaptors))
        return;
    // NOLINTNEXTLINE(bugprone-unused-raii): made only for the cache entry it leaves
    QDBusInterface(bus.baseService(), path, WatcherStandIn::interface(), bus);
    bus.unregisterObject(path);
}

// Qt's accessibility bridge connects to the bus the user gives it, or else asks the
// accessibility bus' service whether it is on and connects to the bus the service
// names and to the one named on the X server, each time waiting without a bound (25 s
// for an answer, for ever for a bus that takes the connection and never speaks).
// Here the same questions get one second in all, and when anything does not answer
// the bridge is given an address no connection can be made to: it then asks nothing
// and connects nowhere (nor do the programs started from here).
void keepToolkitAccessibilityBounded()
{
    const Clock::time_point deadline = Clock::now() + kAnswerWait;
    const auto keepOff = [] { setenv("AT_SPI_BUS_ADDRESS", kNoBus, 1); };
    // A bus given here is the only one the toolkit connects to, bus or no session bus.
    if (const char* given = std::getenv("AT_SPI_BUS_ADDRESS"); given && *given) {
        const std::optional<std::string> answering =
            answeringBusAddress(given, BusChoice::FirstAnswering, deadline);
        return answering ? void(setenv("AT_SPI_BUS_ADDRESS", answering->c_str(), 1)) : keepOff();
    }
    QDBusConnection bus = ownSessionBus();
    if (!bus.isConnected())
        return;
    const bool alwaysOn = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    std::vector<std::unique_ptr<ServiceQuestion>> onQuestions;
    for (const char* property : kA11yEnabledProperties) {
        if (!alwaysOn)
            onQuestions.push_back(std::make_unique<ServiceQuestion>(
                bus, "org.freedesktop.DBus.Properties", "Get",
                QVariantList{QStringLiteral("org.a11y.Status"), QLatin1String(property)},
                deadline));
    }
    // The bridge connects to the bus named on the X server whether or not it is on;
    // the X server is asked while the service answers.
    const std::string published = x11AccessibilityBusAddress();
    bool enabled = alwaysOn;
    for (const std::unique_ptr<ServiceQuestion>& question : onQuestions) {
        const std::optional<QDBusMessage> answer = question->answer();
        if (!answer)
            return keepOff();
        // With no service there, the toolkit asks nothing more either.
        if (answer->errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
            break;
        enabled = answer->arguments().value(0).value<QDBusVariant>().variant().toBool();
        if (enabled)
            break;
    }
    // The toolkit gets these addresses as they are, and libdbus chooses among them.
    const auto answers = [deadline](const std::string& address) {
        return address.empty() ||
               answeringBusAddress(address, BusChoice::AsLibdbusTakes, deadline).has_value();
    };
    if (!answers(published))
        return keepOff();
    if (!enabled)
        return;
    const std::optional<QDBusMessage> named =
        ServiceQuestion(bus, kA11yService, "GetAddress", {}, deadline).answer();
    if (!named)
        return keepOff();
    const std::string address = named->arguments().value(0).toString().toStdString();
    if (address != published && !answers(address))
        keepOff();
}

QDBusConnection ownSessionBus()
{
    return busAddress.empty() ? QDBusConnection(QString()) : QDBusConnection::sessionBus();
}

QDBusPendingCallWatcher* callWithin(const QDBusConnection& bus, const QDBusMessage& call,
                                    QObject* context,
                                    std::function<void(const QDBusMessage& answer)> answered,
                                    QDeadlineTimer answerBy)
{
    const int timeoutMs =
        answerBy.isForever() ? kCallTimeoutMs
                             : int(std::clamp<qint64>(answerBy.remainingTime(), 1, kCallTimeoutMs));
    auto* pending = new QDBusPendingCallWatcher(bus.asyncCall(call, timeoutMs), context);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, context,
                     [answered = std::move(answered)](QDBusPendingCallWatcher* finished) {
                         answered(finished->reply());
                         finished->deleteLater();
                     });
    return pending;
}

#include "session_bus.moc"
