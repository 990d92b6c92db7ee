// Qt connects to the session bus (QDBusConnection::sessionBus(): Zinpod's own tray item
// and notifications, and Qt's own parts, its accessibility bridge among them) and to
// the accessibility bus through libdbus, which waits without a bound for a bus that
// takes the connection and never speaks; Qt offers no bound for these connections and
// no way to keep its own parts off a bus. They go where the environment says, so it
// names the bus that answered, or an address no connection can be made to: libdbus
// gives up at once there, where an unset address would have it start a bus for the
// display. The programs started from here inherit the same.
#include "platform/qt_workarounds/bus_addresses_for_qt.h"

#include <cstdlib>

namespace {

constexpr const char* kNoBus = "disabled:";

void name(const char* variable, const std::string& address, bool overGiven)
{
    setenv(variable, address.empty() ? kNoBus : address.c_str(), overGiven ? 1 : 0);
}

} // namespace

void nameSessionBusForQt(const std::string& address)
{
    name("DBUS_SESSION_BUS_ADDRESS", address, true);
}

void nameAccessibilityBusForQt(const std::string& address, bool overGiven)
{
    name("AT_SPI_BUS_ADDRESS", address, overGiven);
}
