// Qt's accessibility bridge connects to the bus the user gives it, or else asks the
// accessibility bus' service whether it is on and connects to the bus the service
// names and to the one named on the X server, each time waiting without a bound (25 s
// for an answer, for ever for a bus that takes the connection and never speaks), and
// Qt offers no way to bound it. Here the same questions get one second in all, and
// when anything does not answer the bridge is given an address no connection can be
// made to: it then asks nothing and connects nowhere (nor do the programs started
// from here).
#include "platform/qt_workarounds/accessibility_bridge_bound.h"

#include "platform/qt_workarounds/bus_addresses_for_qt.h"
#include "platform/session_bus/bus_probe.h"
#include "platform/session_bus/session_bus_connection.h"
#include "platform/x11/x11_accessibility_bus.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kAnswerWait = std::chrono::seconds(1);
// Where the toolkit's accessibility bridge finds the accessibility bus, and what it
// reads there first, in its order.
constexpr const char* kA11yService = "org.a11y.Bus";
constexpr const char* kA11yPath = "/org/a11y/bus";
constexpr std::array<const char*, 2> kA11yEnabledProperties{"ScreenReaderEnabled", "IsEnabled"};

// A question to the accessibility bus' service, or to the bus itself, asked at once, so
// that several go side by side; the toolkit starts no service either.
class ServiceQuestion
{
public:
    ServiceQuestion(const QDBusConnection& bus, const char* interface, const char* member,
                    const QVariantList& arguments, Clock::time_point deadline,
                    const char* service = kA11yService, const char* path = kA11yPath)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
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
        const bool silent = !reply || reply->errorName() == QLatin1String(kNoReply);
        return silent ? std::nullopt : reply;
    }

private:
    QObject context;
    QPointer<QDBusPendingCallWatcher> pending;
    std::optional<QDBusMessage> reply;
};

} // namespace

void keepToolkitAccessibilityBounded()
{
    const Clock::time_point deadline = Clock::now() + kAnswerWait;
    const auto keepOff = [] { nameAccessibilityBusForQt({}); };
    // A bus given here is the only one the toolkit connects to, bus or no session bus.
    if (const char* given = std::getenv("AT_SPI_BUS_ADDRESS"); given && *given) {
        return nameAccessibilityBusForQt(
            answeringBusAddress(given, BusChoice::FirstAnswering, deadline)
                .value_or(std::string()));
    }
    QDBusConnection bus = ownSessionBus();
    if (!bus.isConnected())
        return;
    const bool alwaysOn = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    // The toolkit asks the bus first whether the service is there, and the service
    // nothing when it is not; the service is asked beside it whether it is on.
    ServiceQuestion there(bus, kBusService, "NameHasOwner", {QLatin1String(kA11yService)}, deadline,
                          kBusService, kBusPath);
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
    const std::optional<QDBusMessage> thereAnswer = there.answer();
    if (!thereAnswer)
        return keepOff();
    const bool serviceThere = thereAnswer->arguments().value(0).toBool();
    bool enabled = alwaysOn;
    for (const std::unique_ptr<ServiceQuestion>& question : onQuestions) {
        if (!serviceThere)
            break;
        const std::optional<QDBusMessage> answer = question->answer();
        if (!answer)
            return keepOff();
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
    // Without the service the bridge would ask the bus once more, waiting 25 s for a bus
    // that stops answering now, before it connects to that bus: it is given the bus at
    // once, or none. A service that comes later is not followed.
    if (!serviceThere)
        return nameAccessibilityBusForQt(published);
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
