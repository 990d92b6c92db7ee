#include "platform/display.h"

#include <cstdlib>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

std::string_view environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool canConnectToX()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
}

bool canConnectToWayland()
{
    std::string path(environment("WAYLAND_DISPLAY"));
    if (path.empty())
        path = "wayland-0";
    if (path.front() != '/')
        path = std::string(environment("XDG_RUNTIME_DIR")) + "/" + path;
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool ok =
        fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return ok;
}

} // namespace

void preferXWaylandOnWayland()
{
    const bool wayland =
        environment("XDG_SESSION_TYPE") == "wayland" || !environment("WAYLAND_DISPLAY").empty();
    if (wayland && !environment("DISPLAY").empty() && environment("QT_QPA_PLATFORM").empty())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

std::string unreachableDisplayReason()
{
    const std::string_view platform = environment("QT_QPA_PLATFORM");
    const bool wantsWayland = platform.starts_with("wayland") ||
                              (platform.empty() && !environment("WAYLAND_DISPLAY").empty() &&
                               environment("DISPLAY").empty());
    if (wantsWayland)
        return canConnectToWayland() ? std::string() : "the Wayland display cannot be reached";
    if (!platform.empty() && !platform.starts_with("xcb"))
        return {}; // a platform of the user's choice: let the toolkit judge it
    if (environment("DISPLAY").empty())
        return "no display is set (DISPLAY is empty)";
    if (!canConnectToX())
        return "the X display " + std::string(environment("DISPLAY")) + " cannot be reached";
    return {};
}
