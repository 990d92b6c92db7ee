#include "platform/session_bus.h"

#include "platform/linux/dbus/session_bus_connection.h"
#include "platform/linux/x11/x11_accessibility_bus.h"

#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// libdbus waits without a bound for a bus to answer its handshake.
constexpr auto kAnswerWait = std::chrono::seconds(1);
// A call to another program on the bus waits this long at most.
constexpr int kCallTimeoutMs = 1000;
// An address no connection can be made to: libdbus and so the toolkit give up at once.
constexpr const char* kNoBus = "disabled:";
// The bus itself, which answers its own questions at once, and its word for a call that
// had no answer in time.
constexpr const char* kBusService = "org.freedesktop.DBus";
constexpr const char* kBusPath = "/org/freedesktop/DBus";
constexpr const char* kNoReply = "org.freedesktop.DBus.Error.NoReply";
// Where the toolkit's accessibility bridge finds the accessibility bus, and what it
// reads there first, in its order.
constexpr const char* kA11yService = "org.a11y.Bus";
constexpr const char* kA11yPath = "/org/a11y/bus";
constexpr std::array<const char*, 2> kA11yEnabledProperties{"ScreenReaderEnabled", "IsEnabled"};

std::string unescaped(std::string_view value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '%' && i + 2 < value.size()) {
            out += char(std::strtol(std::string(value.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The socket of the first unix address in a D-Bus address list; none for a list whose
// entries are all of kinds libdbus reaches some other way.
std::optional<sockaddr_un> unixSocketOf(std::string_view addresses)
{
    while (!addresses.empty()) {
        const std::size_t end = addresses.find(';');
        std::string_view address = addresses.substr(0, end);
        addresses = end == std::string_view::npos ? "" : addresses.substr(end + 1);
        if (!address.starts_with("unix:"))
            continue;
        for (std::string_view keys = address.substr(5); !keys.empty();) {
            const std::size_t comma = keys.find(',');
            const std::string_view pair = keys.substr(0, comma);
            keys = comma == std::string_view::npos ? "" : keys.substr(comma + 1);
            const bool abstract = pair.starts_with("abstract=");
            if (!abstract && !pair.starts_with("path="))
                continue;
            const std::string path = unescaped(pair.substr(pair.find('=') + 1));
            sockaddr_un socket{};
            socket.sun_family = AF_UNIX;
            if (path.size() + 1 >= sizeof(socket.sun_path))
                return std::nullopt;
            std::memcpy(socket.sun_path + (abstract ? 1 : 0), path.data(), path.size());
            return socket;
        }
    }
    return std::nullopt;
}

// The bus' own Hello, the first call of every client, as D-Bus marshals it.
std::string helloMessage()
{
    struct Field
    {
        char code;
        char type;
        const char* value;
    };
    constexpr std::array<Field, 4> kFields{{{1, 'o', "/org/freedesktop/DBus"},
                                            {6, 's', "org.freedesktop.DBus"},
                                            {2, 's', "org.freedesktop.DBus"},
                                            {3, 's', "Hello"}}};
    std::string message;
    const auto align = [&message](std::size_t to) {
        message.resize((message.size() + to - 1) / to * to, '\0');
    };
    const auto put32 = [&message](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            message += char(value >> shift & 0xff);
    };
    message.append("l\1\0\1", 4); // little endian, a method call, no flags, version 1
    put32(0);                     // no body
    put32(1);                     // serial
    put32(0);                     // the fields' length, filled in below
    for (const Field& field : kFields) {
        align(8);
        message += field.code;
        message += '\1';
        message += field.type;
        message += '\0';
        put32(std::uint32_t(std::strlen(field.value)));
        message += field.value;
        message += '\0';
    }
    const std::uint32_t fieldsLength = std::uint32_t(message.size() - 16);
    for (int i = 0; i < 4; ++i)
        message[12 + i] = char(fieldsLength >> (8 * i) & 0xff);
    align(8);
    return message;
}

class Probe
{
public:
    explicit Probe(const sockaddr_un& address,
                   Clock::time_point answerBy = Clock::now() + kAnswerWait)
        : deadline(answerBy)
    {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // A full backlog refuses a socket that does not block; the bus may still take it.
        while (fd >= 0 &&
               connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            if (errno != EAGAIN || !await(0))
                close();
        }
    }
    ~Probe() { close(); }

    // The bus takes us and answers our Hello.
    bool answers()
    {
        const std::string uid = std::to_string(getuid());
        std::string auth = std::string(1, '\0') + "AUTH EXTERNAL ";
        for (const char digit : uid) {
            constexpr const char* kHex = "0123456789abcdef";
            auth += kHex[digit >> 4];
            auth += kHex[digit & 0xf];
        }
        auth += "\r\n";
        if (!send(auth) || !receive("\r\n").starts_with("OK "))
            return false;
        if (!send("BEGIN\r\n" + helloMessage()))
            return false;
        // The first message back answers Hello: a method return, by its header's type.
        const std::string reply = receive({}, 16);
        return reply.size() == 16 && reply[1] == 2;
    }

private:
    void close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

    // Waits for the socket to be ready for `events` (no events: just a moment) until
    // the deadline.
    bool await(short events)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return false;
        pollfd ready{fd, events, 0};
        const int timeout = events ? int(left.count()) : std::min(10, int(left.count()));
        return poll(events ? &ready : nullptr, events ? 1 : 0, timeout) > 0 || !events;
    }

    bool send(std::string_view bytes)
    {
        while (fd >= 0 && !bytes.empty()) {
            const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent > 0)
                bytes.remove_prefix(std::size_t(sent));
            else if ((sent < 0 && errno != EAGAIN) || !await(POLLOUT))
                return false;
        }
        return fd >= 0;
    }

    // Reads until the text ends with `end` (a line of the handshake, read byte by byte,
    // as nothing follows it), or holds `count` bytes.
    std::string receive(std::string_view end, std::size_t count = 0)
    {
        std::string text;
        while (fd >= 0) {
            if ((!end.empty() && text.ends_with(end)) || (count && text.size() >= count))
                return text;
            char bytes[16];
            const ssize_t got = recv(fd, bytes, count ? count - text.size() : 1, 0);
            if (got > 0)
                text.append(bytes, std::size_t(got));
            else if (got == 0 || errno != EAGAIN || !await(POLLIN))
                break;
        }
        return {};
    }

    Clock::time_point deadline;
    int fd = -1;
};

// Where the session bus answers; empty without one.
std::string busAddress;

// The bus left a question to itself unanswered for the whole of its bound: from now
// on it counts as none, for Zinpod, for the toolkit's accessibility bridge if it has
// not started yet, and for the programs started from here.
void leaveSilentBus()
{
    busAddress.clear();
    setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    setenv("AT_SPI_BUS_ADDRESS", kNoBus, 0);
}

} // namespace

// The session bus as libdbus finds it: the address given, or the user's bus in the
// runtime directory. Without either nothing of Zinpod's own uses a bus (libdbus would
// start one for the display that nothing else of the session is on). A bus that does
// not answer counts as none for the toolkit too, and for the programs started from here.
void settleSessionBus()
{
    if (const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS"); given && *given) {
        busAddress = given;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::string path = std::string(runtime) + "/bus";
        struct stat status;
        if (stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
            status.st_uid == getuid())
            busAddress = "unix:path=" + path;
    }
    const std::optional<sockaddr_un> socket = unixSocketOf(busAddress);
    if (socket && !Probe(*socket).answers()) {
        busAddress.clear();
        setenv("DBUS_SESSION_BUS_ADDRESS", kNoBus, 1);
    }
}

// Qt's accessibility bridge asks the accessibility bus' service whether it is on, and
// connects to the bus the service names and to the one named on the X server, each
// time waiting without a bound (25 s for an answer, for ever for a bus that takes the
// connection and never speaks). Here the
// same questions get one second in all, and when anything does not answer the bridge
// is given an address no connection can be made to: it then asks nothing and connects
// nowhere (nor do the programs started from here).
void keepToolkitAccessibilityBounded()
{
    QDBusConnection bus = ownSessionBus();
    if (!bus.isConnected() || qEnvironmentVariableIsSet("AT_SPI_BUS_ADDRESS"))
        return;
    const Clock::time_point deadline = Clock::now() + kAnswerWait;
    // The answer, or none when none came in time.
    const auto ask = [&bus, deadline](const char* service, const char* path, const char* interface,
                                      const char* member, const QVariantList& arguments) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(QLatin1String(service), QLatin1String(path),
                                           QLatin1String(interface), QLatin1String(member));
        call.setArguments(arguments);
        call.setAutoStartService(false); // the toolkit starts no service either
        std::optional<QDBusMessage> answer;
        QObject context;
        const QDeadlineTimer answerBy(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        callWithin(
            bus, call, &context, [&answer](const QDBusMessage& reply) { answer = reply; }, answerBy)
            ->waitForFinished();
        const bool silent = !answer || answer->errorName() == QLatin1String(kNoReply);
        return silent ? std::nullopt : answer;
    };
    const auto askService = [&ask](const char* interface, const char* member,
                                   const QVariantList& arguments) {
        return ask(kA11yService, kA11yPath, interface, member, arguments);
    };
    const auto keepOff = [] { setenv("AT_SPI_BUS_ADDRESS", kNoBus, 1); };

    // The toolkit asks the bus first whether the service is there, and the service
    // nothing when it is not.
    const std::optional<QDBusMessage> there =
        ask(kBusService, kBusPath, kBusService, "NameHasOwner", {QLatin1String(kA11yService)});
    if (!there)
        return keepOff();
    const bool serviceThere = there->arguments().value(0).toBool();
    bool enabled = qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    for (const char* property : kA11yEnabledProperties) {
        if (enabled || !serviceThere)
            break;
        const std::optional<QDBusMessage> answer =
            askService("org.freedesktop.DBus.Properties", "Get",
                       {QStringLiteral("org.a11y.Status"), QLatin1String(property)});
        if (!answer)
            return keepOff();
        enabled = answer->arguments().value(0).value<QDBusVariant>().variant().toBool();
    }
    const auto answers = [deadline](const std::string& address) {
        const std::optional<sockaddr_un> socket = unixSocketOf(address);
        return !socket || Probe(*socket, deadline).answers();
    };
    // The bridge connects to the bus named on the X server whether or not it is on.
    const std::string published = x11AccessibilityBusAddress();
    if (!answers(published))
        return keepOff();
    // Without the service the bridge would ask the bus once more, waiting 25 s for a bus
    // that stops answering now, before it connects to that bus: it is given the bus at
    // once, or none. A service that comes later is not followed.
    if (!serviceThere) {
        setenv("AT_SPI_BUS_ADDRESS", published.empty() ? kNoBus : published.c_str(), 1);
        return;
    }
    if (!enabled)
        return;
    const std::optional<QDBusMessage> named = askService(kA11yService, "GetAddress", {});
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
