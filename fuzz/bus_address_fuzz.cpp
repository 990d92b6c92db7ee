// Any bytes as a D-Bus address list: reading never fails, and each reachable entry,
// written back as one address, reads again as the same socket.
#include "core/bus_address.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

template <typename Socket>
void checkWrittenBack(const Socket& socket, std::optional<std::string_view> guid)
{
    const auto entries = bus_address::parse(bus_address::addressOf(socket, guid));
    if (!entries || entries->size() != 1)
        std::abort();
    const bus_address::Route again = bus_address::routeOf(entries->front());
    const auto* same = std::get_if<Socket>(&again);
    if (!same || entries->front().value("guid") != guid)
        std::abort();
    if constexpr (std::is_same_v<Socket, bus_address::UnixSocket>) {
        if (same->path != socket.path || same->abstract != socket.abstract)
            std::abort();
    } else {
        if (same->host != socket.host || same->port != socket.port ||
            same->family != socket.family || same->nonceFile != socket.nonceFile)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view list(reinterpret_cast<const char*>(data), size);
    const auto entries = bus_address::parse(list);
    if (!entries)
        return 0;
    if (entries->empty())
        std::abort();
    for (const bus_address::Entry& entry : *entries) {
        const bus_address::Route route = bus_address::routeOf(entry);
        const auto guid = entry.value("guid");
        if (guid && guid->empty())
            continue; // no bus has that id: such an entry never answers
        if (const auto* unixSocket = std::get_if<bus_address::UnixSocket>(&route))
            checkWrittenBack(*unixSocket, guid);
        else if (const auto* tcpSocket = std::get_if<bus_address::TcpSocket>(&route))
            checkWrittenBack(*tcpSocket, guid);
    }
    return 0;
}
