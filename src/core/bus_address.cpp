/*
 * Splits a D-Bus address list into entries, decides for each entry whether it leads to a socket,
 * and writes a socket back as an address. The text is cut at its separators first and each value
 * is unescaped only afterwards, so an escaped ',' or ';' never splits anything. The route is then
 * chosen by transport from the unescaped values, and writing an address escapes them again. The
 * functions work on their arguments alone and share no state.
 */
#include "core/bus_address.h"

#include <algorithm>
#include <array>

namespace bus_address {

namespace {

// libdbus' limit on a socket's name, the abstract namespace's leading NUL included.
constexpr std::size_t kLongestSocketName = 99;

// Used in both directions, so whatever escaped() leaves bare, unescaped() accepts bare. The plain
// ranges keep the answer independent of the locale.
bool mayStandUnescaped(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-_/\\*.").find(c) != std::string_view::npos;
}

std::optional<int> hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return std::nullopt;
}

std::optional<std::string> unescaped(std::string_view escaped)
{
    std::string value;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (mayStandUnescaped(escaped[i])) {
            value += escaped[i];
            continue;
        }
        // Both digits must lie within the value: for "%4", i + 2 equals the size and the value is
        // refused.
        if (escaped[i] != '%' || i + 2 >= escaped.size())
            return std::nullopt;
        const std::optional<int> high = hexDigit(escaped[i + 1]);
        const std::optional<int> low = hexDigit(escaped[i + 2]);
        if (!high || !low)
            return std::nullopt;
        // "%2C" gives 2 and 12, hence 0x2c, a comma. "%00" is accepted as well and puts a NUL into
        // the value, where Entry::value later cuts it.
        value += char(*high << 4 | *low);
        i += 2;
    }
    return value;
}

std::string escaped(std::string_view value)
{
    constexpr std::string_view kHex = "0123456789abcdef";
    std::string text;
    for (const char c : value) {
        if (mayStandUnescaped(c)) {
            text += c;
        } else {
            text += '%';
            // Without the cast, a byte such as 0xe3 would be negative where char is signed, and so
            // would the index.
            text += kHex[(unsigned char)c >> 4];
            text += kHex[(unsigned char)c & 0xf];
        }
    }
    return text;
}

std::optional<Entry> entryOf(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    Entry entry{std::string(text.substr(0, colon)), {}};
    // An entry may have no pairs at all ("unix:"), and one trailing comma is accepted because
    // nothing is left after it. An empty pair between two commas has no '=' and fails the entry.
    for (std::string_view pairs = text.substr(colon + 1); !pairs.empty();) {
        const std::size_t comma = std::min(pairs.find(','), pairs.size());
        const std::string_view pair = pairs.substr(0, comma);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos || equals == 0 || equals + 1 == pair.size())
            return std::nullopt;
        std::optional<std::string> value = unescaped(pair.substr(equals + 1));
        if (!value)
            return std::nullopt;
        entry.values.emplace_back(std::string(pair.substr(0, equals)), std::move(*value));
        pairs.remove_prefix(std::min(comma + 1, pairs.size()));
    }
    return entry;
}

// The guid goes last, after a comma, so the address handed in must already hold at least one key.
std::string withGuid(std::string address, std::optional<std::string_view> guid)
{
    if (guid)
        address += ",guid=" + escaped(*guid);
    return address;
}

Route unixRoute(const Entry& entry)
{
    const auto path = entry.value("path");
    const auto abstract = entry.value("abstract");
    // A tmpdir decides even next to a path; dir and runtime count only where neither path nor
    // abstract is given.
    if (entry.value("tmpdir") ||
        (!path && !abstract && (entry.value("dir") || entry.value("runtime"))))
        return Unreachable::ListenOnly;
    // Equal means both or neither, and exactly one of them must name the socket.
    if (path.has_value() == abstract.has_value())
        return Unreachable::Malformed;
    const std::string_view name = path ? *path : *abstract;
    // The leading NUL of an abstract name is not stored but counts: 99 bytes fit for a path, 98
    // for an abstract name.
    if (name.empty() || name.size() + (abstract ? 1 : 0) > kLongestSocketName)
        return Unreachable::Malformed;
    return UnixSocket{std::string(name), abstract.has_value()};
}

Route tcpRoute(const Entry& entry, bool withNonce)
{
    const auto nonceFile = entry.value("noncefile");
    const auto port = entry.value("port");
    const std::string_view host = entry.value("host").value_or("localhost");
    // A nonce file must be there for nonce-tcp and must not be for tcp. The port stays text and is
    // not checked to be a number; a host of "%00" is given but empty, so the default does not step
    // in.
    if (nonceFile.has_value() != withNonce || !port || port->empty() || host.empty() ||
        (nonceFile && nonceFile->empty()))
        return Unreachable::Malformed;
    TcpSocket socket{std::string(host), std::string(*port), Family::Any, std::nullopt};
    if (const auto family = entry.value("family")) {
        if (*family == "ipv4")
            socket.family = Family::Ipv4;
        else if (*family == "ipv6")
            socket.family = Family::Ipv6;
        else
            return Unreachable::Malformed;
    }
    if (nonceFile)
        socket.nonceFile = std::string(*nonceFile);
    return socket;
}

} // namespace

// The view points into this entry's own string and must not outlive it; the routes therefore copy
// what they keep.
std::optional<std::string_view> Entry::value(std::string_view key) const
{
    const auto found =
        std::ranges::find_if(values, [key](const auto& pair) { return pair.first == key; });
    if (found == values.end())
        return std::nullopt;
    const std::string_view text = found->second;
    return text.substr(0, text.find('\0'));
}

std::optional<std::vector<Entry>> parse(std::string_view list)
{
    if (list.empty())
        return std::nullopt;
    std::vector<Entry> entries;
    while (!list.empty()) {
        const std::size_t end = std::min(list.find(';'), list.size());
        std::optional<Entry> entry = entryOf(list.substr(0, end));
        if (!entry)
            return std::nullopt;
        entries.push_back(std::move(*entry));
        // One ';' at the end is accepted, as the list is then empty. A leading or doubled ';'
        // makes an empty entry, which entryOf refuses for want of a colon, and the whole list with
        // it.
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return entries;
}

Route routeOf(const Entry& entry)
{
    const std::string_view transport = entry.transport;
    if (transport == "unix")
        return unixRoute(entry);
    if (transport == "tcp" || transport == "nonce-tcp")
        return tcpRoute(entry, transport == "nonce-tcp");
    if (transport == "unixexec")
        return Unreachable::StartsProgram;
    if (transport == "autolaunch")
        return Unreachable::StartsBus;
    if (transport == "systemd")
        return Unreachable::ListenOnly;
    if (transport == "launchd")
        return Unreachable::OtherSystem;
    return Unreachable::Unknown;
}

std::string addressOf(const UnixSocket& socket, std::optional<std::string_view> guid)
{
    return withGuid((socket.abstract ? "unix:abstract=" : "unix:path=") + escaped(socket.path),
                    guid);
}

std::string addressOf(const TcpSocket& socket, std::optional<std::string_view> guid)
{
    // Indexed by Family, so the texts must keep the order of its enumerators; Any adds nothing to
    // the address.
    constexpr std::array<std::string_view, 3> kFamilies{"", ",family=ipv4", ",family=ipv6"};
    std::string address = (socket.nonceFile ? "nonce-tcp:host=" : "tcp:host=") +
                          escaped(socket.host) + ",port=" + escaped(socket.port) +
                          std::string(kFamilies[std::size_t(socket.family)]);
    if (socket.nonceFile)
        address += ",noncefile=" + escaped(*socket.nonceFile);
    return withGuid(std::move(address), guid);
}

} // namespace bus_address
