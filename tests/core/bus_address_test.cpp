/*
 * Checks the reading and writing of D-Bus addresses against what libdbus accepts. One test sends
 * each address of a table through parse and each entry through routeOf, then has told flatten the
 * route into a line of text, so that whole lists compare at once. The other goes the opposite way,
 * from a socket to an address with addressOf, and reads one awkward address back.
 */
#include "core/bus_address.h"

#include <gtest/gtest.h>

namespace {

using bus_address::Family;
using bus_address::Route;
using bus_address::TcpSocket;
using bus_address::UnixSocket;
using bus_address::Unreachable;

// What a route is, in one line: "unix path P", "tcp H P family noncefile", or why not.
std::string told(const Route& route)
{
    // The abstract flag is told too, since one name as a path and as an abstract name means two
    // different sockets.
    if (const auto* socket = std::get_if<UnixSocket>(&route))
        return std::string(socket->abstract ? "unix abstract " : "unix path ") + socket->path;
    if (const auto* socket = std::get_if<TcpSocket>(&route)) {
        // Indexed by the value of Family, so the words must stand in the order of its enumerators;
        // the same goes for the reasons below and Unreachable.
        const char* families[] = {"any", "ipv4", "ipv6"};
        return "tcp " + socket->host + " " + socket->port + " " +
               families[std::size_t(socket->family)] + " " + socket->nonceFile.value_or("-");
    }
    const char* reasons[] = {"malformed",    "listen only",  "starts a program",
                             "starts a bus", "other system", "unknown"};
    // Only the third kind is left here; std::get would throw for another.
    return reasons[std::size_t(std::get<Unreachable>(route))];
}

// One address, its entries' routes as libdbus on Linux takes them.
struct AddressCase
{
    std::string address;
    std::vector<std::string> routes; // none: libdbus refuses the whole list
};

TEST(BusAddress, EachFormIsReadAsLibdbusReadsIt)
{
    // Some rules the rows pin down: the first of two equal keys wins; %00 ends a value, so /a%00b
    // is /a, while %00a is empty and malformed; tmpdir makes an entry listen-only even beside a
    // path; the longest path is 99 bytes ("/" and 98 p), the longest abstract name 98; one
    // semicolon or comma may trail, but an empty entry in front or between refuses the whole list.
    const AddressCase cases[] = {
        {"unix:path=/run/user/1000/bus", {"unix path /run/user/1000/bus"}},
        {"unix:abstract=/tmp/dbus-x,guid=0123", {"unix abstract /tmp/dbus-x"}},
        {"unix:path=/tmp/a%20b%3bc", {"unix path /tmp/a b;c"}},
        {"unix:path=%2F%2f", {"unix path //"}},
        {"unix:path=/first,path=/second", {"unix path /first"}},
        {"unix:path=/a,unknown=key", {"unix path /a"}},
        {"unix:path=/a%00b", {"unix path /a"}},
        {"unix:path=%00a", {"malformed"}},
        {"tcp:host=%00,port=1", {"malformed"}},
        {"nonce-tcp:port=1,noncefile=%00", {"malformed"}},
        {"unix:path=/a;", {"unix path /a"}},
        {"unix:path=/a,", {"unix path /a"}},
        {"unix:path=/a,abstract=/b", {"malformed"}},
        {"unix:", {"malformed"}},
        {"unix:guid=01", {"malformed"}},
        {"unix:tmpdir=/tmp", {"listen only"}},
        {"unix:path=/a,tmpdir=/tmp", {"listen only"}},
        {"unix:dir=/tmp", {"listen only"}},
        {"unix:runtime=yes", {"listen only"}},
        {"unix:path=/" + std::string(98, 'p'), {"unix path /" + std::string(98, 'p')}},
        {"unix:path=/" + std::string(99, 'p'), {"malformed"}},
        {"unix:abstract=/" + std::string(97, 'p'), {"unix abstract /" + std::string(97, 'p')}},
        {"unix:abstract=/" + std::string(98, 'p'), {"malformed"}},
        {"tcp:host=127.0.0.1,port=4000", {"tcp 127.0.0.1 4000 any -"}},
        {"tcp:port=4000,family=ipv6", {"tcp localhost 4000 ipv6 -"}},
        {"tcp:host=bus.example,port=http,family=ipv4", {"tcp bus.example http ipv4 -"}},
        {"tcp:host=localhost", {"malformed"}},
        {"tcp:host=localhost,port=1,family=ipx", {"malformed"}},
        {"tcp:port=1,noncefile=/n", {"malformed"}},
        {"nonce-tcp:port=1,noncefile=/run/n", {"tcp localhost 1 any /run/n"}},
        {"nonce-tcp:port=1", {"malformed"}},
        {"unixexec:path=/bin/ssh,argv1=host", {"starts a program"}},
        {"autolaunch:", {"starts a bus"}},
        {"autolaunch:scope=*user", {"starts a bus"}},
        {"systemd:", {"listen only"}},
        {"launchd:env=DBUS_LAUNCHD_SESSION_BUS_SOCKET", {"other system"}},
        {"kernel:path=/sys/fs/kdbus/0-user/bus", {"unknown"}},
        {"disabled:", {"unknown"}},
        {":path=/a", {"unknown"}},
        {"unix:path=/nonexistent;tcp:port=1;unix:abstract=/b",
         {"unix path /nonexistent", "tcp localhost 1 any -", "unix abstract /b"}},
        // Refused whole, as libdbus refuses them.
        {"", {}},
        {";unix:path=/a", {}},
        {"unix:path=/a;;unix:path=/b", {}},
        {"unix:path=/a;no-colon", {}},
        {"unix:path=", {}},
        {"unix:=x", {}},
        {"unix:path", {}},
        {"unix:path=/a,,path=/b", {}},
        {"unix:path=/a b", {}},
        {"unix:path=/a%2", {}},
        {"unix:path=/a%", {}},
        {"unix:path=/a%zz", {}},
        {"unix:path=/a%4g", {}},
        {"unix:path=/%C3%A9;tcp:port=1,host=\xc3\xa9", {}},
        {"unix:path=/a=b", {}},
    };
    for (const AddressCase& c : cases) {
        const auto entries = bus_address::parse(c.address);
        // An empty routes stands for a refused list, so parse must then give nothing. ASSERT ends
        // the test at the first address that disagrees.
        ASSERT_EQ(entries.has_value(), !c.routes.empty()) << c.address;
        if (!entries)
            continue;
        std::vector<std::string> routes;
        // Routes are gathered in the entries' order, which the comparison then checks along with
        // their number.
        for (const bus_address::Entry& entry : *entries)
            routes.push_back(told(bus_address::routeOf(entry)));
        EXPECT_EQ(routes, c.routes) << c.address;
    }
}

TEST(BusAddress, AnAddressWrittenForLibdbusNamesTheSameSocket)
{
    const std::optional<std::string_view> noGuid;
    EXPECT_EQ(bus_address::addressOf(UnixSocket{"/run/user/1000/bus", false}, noGuid),
              "unix:path=/run/user/1000/bus");
    // Separators and other special bytes are written as % and two lower-case hex digits: a space
    // becomes %20 and % itself %25. The slash stays, and the guid comes last.
    EXPECT_EQ(bus_address::addressOf(UnixSocket{"/tmp/a b;c,d=e%", true}, "0a1b"),
              "unix:abstract=/tmp/a%20b%3bc%2cd%3de%25,guid=0a1b");
    EXPECT_EQ(bus_address::addressOf(TcpSocket{"::1", "4000", Family::Ipv6, std::nullopt}, noGuid),
              "tcp:host=%3a%3a1,port=4000,family=ipv6");
    // A nonce file turns the transport from tcp into nonce-tcp; a tcp address with a noncefile key
    // is malformed in the table above.
    EXPECT_EQ(bus_address::addressOf(TcpSocket{"127.0.0.1", "1", Family::Ipv4, "/run/n"}, noGuid),
              "nonce-tcp:host=127.0.0.1,port=1,family=ipv4,noncefile=/run/n");

    // Read back, each names what was written.
    const UnixSocket strange{std::string("/\x01\xff%;,=:"), false};
    // The path holds a control byte, a byte above 127 and the address's own separators, so it
    // comes back whole only if each is escaped and unescaped alike.
    const auto entries = bus_address::parse(bus_address::addressOf(strange, "g"));
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(told(bus_address::routeOf(entries->front())), "unix path " + strange.path);
    EXPECT_EQ(entries->front().value("guid"), "g");
}

} // namespace
