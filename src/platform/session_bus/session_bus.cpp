#include "platform/session_bus/session_bus.h"

#include "platform/qt_workarounds/bus_addresses_for_qt.h"
#include "platform/session_bus/bus_probe.h"
#include "platform/session_bus/session_bus_connection.h"

#include <QDBusPendingCallWatcher>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// libdbus waits without a bound for a bus to answer its handshake.
constexpr auto kAnswerWait = std::chrono::seconds(1);
// A call to another program on the bus waits this long at most.
constexpr int kCallTimeoutMs = 1000;

// Where the session bus answers; empty without one.
std::string busAddress;

// The bus left a question to itself unanswered for the whole of its bound: from now
// on it counts as none, for Zinpod, for the toolkit's accessibility bridge if it has
// not started yet, and for the programs started from here.
void leaveSilentBus()
{
    busAddress.clear();
    nameSessionBusForQt({});
    nameAccessibilityBusForQt({}, false);
}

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
    nameSessionBusForQt(busAddress);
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
    const bool toTheBus = call.service() == QLatin1String(kBusService);
    QObject::connect(pending, &QDBusPendingCallWatcher::finished, context,
                     [answered = std::move(answered), toTheBus](QDBusPendingCallWatcher* finished) {
                         const QDBusMessage answer = finished->reply();
                         if (toTheBus && answer.errorName() == QLatin1String(kNoReply))
                             leaveSilentBus();
                         answered(answer);
                         finished->deleteLater();
                     });
    return pending;
}
