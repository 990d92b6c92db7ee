#include "platform/session_bus/bus_probe.h"

#include "core/bus_address.h"
#include "core/bus_handshake.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using bus_address::Entry;
using bus_address::TcpSocket;
using bus_address::UnixSocket;
using bus_address::Unreachable;

// A nonce-tcp bus' nonce: what libdbus reads of its file and sends.
constexpr std::size_t kNonceLength = 16;

enum class Outcome
{
    Pending,
    NotTaken,     // no socket took the connection: libdbus goes on to the next entry
    TakenUnasked, // libdbus would take it, and nothing here can ask it within a bound
    Refused,      // taken, and no answer came by the deadline
    Answered,
};

struct EntryAnswer
{
    Outcome outcome = Outcome::Pending;
    std::string address;
};

class FileDescriptor
{
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    FileDescriptor(FileDescriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd >= 0)
            close(fd);
    }

    int fd;
};

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

int millisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return int(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
}

// Whether `fd` is ready for `events` by the deadline.
bool ready(int fd, short events, Clock::time_point deadline)
{
    pollfd watched{fd, events, 0};
    int got;
    do {
        got = poll(&watched, 1, millisecondsLeft(deadline));
    } while (got < 0 && errno == EINTR);
    return got > 0;
}

// A socket connected to `address`; else NotTaken where it is refused, as libdbus
// then goes on, or Refused where the deadline comes first, as libdbus would wait.
std::variant<FileDescriptor, Outcome> connectedTo(const sockaddr* address, socklen_t length,
                                                  Clock::time_point deadline)
{
    FileDescriptor socket(
        ::socket(address->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd < 0)
        return Outcome::NotTaken;
    while (connect(socket.fd, address, length) != 0) {
        if (errno == EINPROGRESS || errno == EINTR) {
            int error = 0;
            socklen_t size = sizeof error;
            if (!ready(socket.fd, POLLOUT, deadline))
                return Outcome::Refused;
            if (getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0)
                return Outcome::NotTaken;
            break;
        }
        // A full backlog refuses a socket that does not block; the bus may take it in a
        // moment, as libdbus' blocking one waits for.
        if (errno != EAGAIN)
            return Outcome::NotTaken;
        if (millisecondsLeft(deadline) == 0)
            return Outcome::Refused;
        poll(nullptr, 0, std::min(10, millisecondsLeft(deadline)));
    }
    return socket;
}

// The conversation with the bus on `socket`, to its end or the deadline.
Outcome talk(const FileDescriptor& socket, bus_handshake::Conversation& conversation,
             Clock::time_point deadline)
{
    char bytes[4096];
    for (;;) {
        for (std::string out = conversation.takeOutgoing(); !out.empty();) {
            const ssize_t sent = send(socket.fd, out.data(), out.size(), MSG_NOSIGNAL);
            if (sent > 0)
                out.erase(0, std::size_t(sent));
            else if ((errno != EAGAIN && errno != EINTR) || !ready(socket.fd, POLLOUT, deadline))
                return Outcome::Refused;
        }
        if (!ready(socket.fd, POLLIN, deadline))
            return Outcome::Refused;
        const ssize_t got = recv(socket.fd, bytes, sizeof bytes, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            return Outcome::Refused;
        if (got < 0)
            continue;
        switch (conversation.received({bytes, std::size_t(got)})) {
        case bus_handshake::State::Answered:
            return Outcome::Answered;
        case bus_handshake::State::Refused:
            return Outcome::Refused;
        case bus_handshake::State::Talking:
            break;
        }
    }
}

Outcome greet(const FileDescriptor& socket, std::string_view nonce,
              std::optional<std::string_view> guid, Clock::time_point deadline)
{
    bus_handshake::Conversation conversation(
        getuid(), nonce, guid ? std::optional<std::string>(*guid) : std::nullopt);
    return talk(socket, conversation, deadline);
}

EntryAnswer askUnix(const UnixSocket& route, std::optional<std::string_view> guid,
                    Clock::time_point deadline)
{
    // As libdbus names it: the abstract name after a NUL, a path without its own.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = route.abstract ? 1 : 0;
    route.path.copy(address.sun_path + offset, route.path.size());
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + route.path.size());
    auto connection = connectedTo(reinterpret_cast<const sockaddr*>(&address), length, deadline);
    if (const Outcome* failed = std::get_if<Outcome>(&connection))
        return {*failed, {}};
    if (greet(std::get<FileDescriptor>(connection), {}, guid, deadline) != Outcome::Answered)
        return {Outcome::Refused, {}};
    return {Outcome::Answered, bus_address::addressOf(route, guid)};
}

// The nonce file's bytes; none where they cannot be read at once (libdbus would wait
// for ever on a FIFO there).
std::optional<std::string> nonceOf(const std::string& path)
{
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status;
    if (file.fd < 0 || fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    std::string nonce(kNonceLength, '\0');
    const ssize_t got = read(file.fd, nonce.data(), nonce.size());
    return got > 0 ? std::optional(nonce) : std::nullopt;
}

// A looked-up host, kept until the lookup ends: one given up on still writes here.
struct Lookup
{
    std::string host;
    std::string port;
    addrinfo hints{};
    gaicb request{};
};

// What `route` names, as libdbus looks it up; else NotTaken where the lookup fails, or
// Refused where the deadline comes first (a lookup through the network may take
// much longer, and libdbus would wait for it).
std::variant<AddressList, Outcome> lookedUp(const TcpSocket& route, Clock::time_point deadline)
{
    auto lookup = std::make_unique<Lookup>(Lookup{route.host, route.port, {}, {}});
    constexpr int kFamilies[] = {AF_UNSPEC, AF_INET, AF_INET6};
    lookup->hints.ai_family = kFamilies[std::size_t(route.family)];
    lookup->hints.ai_socktype = SOCK_STREAM;
    lookup->hints.ai_protocol = IPPROTO_TCP;
    lookup->hints.ai_flags = AI_ADDRCONFIG;
    lookup->request.ar_name = lookup->host.c_str();
    lookup->request.ar_service = lookup->port.c_str();
    lookup->request.ar_request = &lookup->hints;
    gaicb* requests[] = {&lookup->request};
    if (getaddrinfo_a(GAI_NOWAIT, requests, 1, nullptr) != 0)
        return Outcome::NotTaken;
    while (gai_error(&lookup->request) == EAI_INPROGRESS && millisecondsLeft(deadline) > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::nanoseconds>(deadline - Clock::now()).count();
        const timespec wait{time_t(left / 1'000'000'000), long(left % 1'000'000'000)};
        gai_suspend(requests, 1, &wait);
    }
    if (gai_error(&lookup->request) == EAI_INPROGRESS) {
        const int cancelled = gai_cancel(&lookup->request);
        // The lookup goes on and writes into its request when it ends: left to it.
        if (cancelled == EAI_NOTCANCELED)
            static_cast<void>(lookup.release());
        if (cancelled != EAI_ALLDONE)
            return Outcome::Refused;
    }
    if (gai_error(&lookup->request) != 0)
        return Outcome::NotTaken;
    return AddressList(lookup->request.ar_result, freeaddrinfo);
}

EntryAnswer askTcp(TcpSocket route, std::optional<std::string_view> guid,
                   Clock::time_point deadline)
{
    std::string nonce;
    if (route.nonceFile) {
        const std::optional<std::string> read = nonceOf(*route.nonceFile);
        if (!read)
            return {Outcome::NotTaken, {}};
        nonce = *read;
    }
    auto found = lookedUp(route, deadline);
    if (const Outcome* failed = std::get_if<Outcome>(&found))
        return {*failed, {}};
    // libdbus takes the first of them whose socket takes the connection.
    for (const addrinfo* candidate = std::get<AddressList>(found).get(); candidate;
         candidate = candidate->ai_next) {
        auto connection = connectedTo(candidate->ai_addr, candidate->ai_addrlen, deadline);
        if (const Outcome* failed = std::get_if<Outcome>(&connection)) {
            if (*failed == Outcome::NotTaken)
                continue;
            return {*failed, {}};
        }
        char host[NI_MAXHOST];
        char port[NI_MAXSERV];
        if (greet(std::get<FileDescriptor>(connection), nonce, guid, deadline) !=
                Outcome::Answered ||
            getnameinfo(candidate->ai_addr, candidate->ai_addrlen, host, sizeof host, port,
                        sizeof port, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
            return {Outcome::Refused, {}};
        route.host = host;
        route.port = port;
        route.family = candidate->ai_family == AF_INET6 ? bus_address::Family::Ipv6
                                                        : bus_address::Family::Ipv4;
        return {Outcome::Answered, bus_address::addressOf(route, guid)};
    }
    return {Outcome::NotTaken, {}};
}

EntryAnswer ask(const Entry& entry, Clock::time_point deadline)
{
    const auto guid = entry.value("guid");
    const bus_address::Route route = bus_address::routeOf(entry);
    if (const auto* socket = std::get_if<UnixSocket>(&route))
        return askUnix(*socket, guid, deadline);
    if (const auto* socket = std::get_if<TcpSocket>(&route))
        return askTcp(*socket, guid, deadline);
    const Unreachable why = std::get<Unreachable>(route);
    const bool taken = why == Unreachable::StartsProgram || why == Unreachable::StartsBus;
    return {taken ? Outcome::TakenUnasked : Outcome::NotTaken, {}};
}

// The entry chosen, once the answers say which: the address where it answered, or
// none; nothing yet while an answer that decides is still pending.
std::optional<std::optional<std::string>> chosen(const std::vector<EntryAnswer>& answers,
                                                 BusChoice choice)
{
    for (const EntryAnswer& answer : answers) {
        switch (answer.outcome) {
        case Outcome::Pending:
            return std::nullopt;
        case Outcome::Answered:
            return answer.address;
        case Outcome::NotTaken:
            break;
        case Outcome::TakenUnasked:
        case Outcome::Refused:
            if (choice == BusChoice::AsLibdbusTakes)
                return std::optional<std::string>();
            break;
        }
    }
    return std::optional<std::string>();
}

// The answers of several entries, asked side by side: a silent one does not take
// the time of those after it.
struct Answers
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<EntryAnswer> answers;
};

} // namespace

std::optional<std::string> answeringBusAddress(std::string_view addresses, BusChoice choice,
                                               Clock::time_point deadline)
{
    const std::optional<std::vector<Entry>> entries = bus_address::parse(addresses);
    if (!entries)
        return std::nullopt;
    if (entries->size() == 1)
        return *chosen({ask(entries->front(), deadline)}, choice);
    const auto shared = std::make_shared<Answers>();
    shared->answers.resize(entries->size());
    for (std::size_t i = 0; i < entries->size(); ++i) {
        std::thread([shared, i, entry = (*entries)[i], deadline] {
            EntryAnswer answer = ask(entry, deadline);
            const std::lock_guard locked(shared->lock);
            shared->answers[i] = std::move(answer);
            shared->changed.notify_all();
        }).detach();
    }
    std::unique_lock locked(shared->lock);
    shared->changed.wait_until(locked, deadline,
                               [&] { return chosen(shared->answers, choice).has_value(); });
    // An entry still asking at the deadline did not answer in time.
    for (EntryAnswer& answer : shared->answers)
        if (answer.outcome == Outcome::Pending)
            answer.outcome = Outcome::Refused;
    return *chosen(shared->answers, choice);
}
