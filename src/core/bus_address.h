// D-Bus addresses as the environment gives them (the session bus', the accessibility
// bus'): a list of entries "transport:key=value,..." separated by ';', each value
// %-escaped. Read as libdbus reads them, and told which entries a client can reach
// and how. Nothing here touches the system.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace bus_address {

struct Entry
{
    std::string transport;
    std::vector<std::pair<std::string, std::string>> values; // unescaped, in their order

    // The first value given for `key`, as libdbus hands it on (up to a NUL); none
    // where the key is not given.
    std::optional<std::string_view> value(std::string_view key) const;
};

// Every entry of `list`; none where libdbus refuses the whole list: an empty list or
// entry, an entry without ':', a key without '=' or value, a '%' without two hex
// digits, a byte that must be escaped and is not.
std::optional<std::vector<Entry>> parse(std::string_view list);

// A socket on this machine, by its path in the file system or the abstract namespace.
struct UnixSocket
{
    std::string path;
    bool abstract = false;
};

enum class Family
{
    Any,
    Ipv4,
    Ipv6,
};

// A host and port, looked up as libdbus does (the host "localhost" when not given);
// with a nonce file, its 16 bytes go first on every connection.
struct TcpSocket
{
    std::string host;
    std::string port;
    Family family = Family::Any;
    std::optional<std::string> nonceFile;
};

// Why no connection is made to an entry here.
enum class Unreachable
{
    Malformed,     // keys its transport cannot do with: both path and abstract, no port,
                   // a value that is empty up to its first NUL, ...
    ListenOnly,    // where a server listens (unix dir, tmpdir, runtime; systemd)
    StartsProgram, // unixexec: each connection runs a program of its own
    StartsBus,     // autolaunch: runs dbus-launch, which may start a bus for the display
    OtherSystem,   // launchd: macOS only
    Unknown,       // a transport libdbus does not know
};

using Route = std::variant<UnixSocket, TcpSocket, Unreachable>;

// How a client reaches the bus `entry` names, as libdbus on Linux would.
Route routeOf(const Entry& entry);

// The one address that names `route` to libdbus, with the server's `guid` where the
// entry asked for one, every value escaped.
std::string addressOf(const UnixSocket& socket, std::optional<std::string_view> guid);
std::string addressOf(const TcpSocket& socket, std::optional<std::string_view> guid);

} // namespace bus_address
