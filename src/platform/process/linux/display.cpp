#include "platform/process/display.h"

#include "platform/process/display_server.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <optional>
#include <ranges>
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

std::string waylandSocketPath()
{
    std::string path(environment("WAYLAND_DISPLAY"));
    if (path.empty())
        path = "wayland-0";
    if (path.front() != '/')
        path = std::string(environment("XDG_RUNTIME_DIR")) + "/" + path;
    return path;
}

bool canConnectToWayland()
{
    const std::string path = waylandSocketPath();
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

// Host and display number; the screen and the way of writing a local display drop out.
std::string normalisedXDisplay()
{
    std::string display(environment("DISPLAY"));
    char* host = nullptr;
    int number = 0;
    if (!xcb_parse_display(display.c_str(), &host, &number, nullptr))
        return display;
    std::string name = host;
    std::free(host);
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == "unix")
        name.clear();
    return name + ":" + std::to_string(number);
}

std::string_view requestedPlatforms()
{
    const std::string_view platforms = environment("QT_QPA_PLATFORM");
    if (!platforms.empty())
        return platforms;
    return !environment("WAYLAND_DISPLAY").empty() && environment("DISPLAY").empty() ? "wayland"
                                                                                     : "xcb";
}

// The first platform asked for whose display can be reached, as the toolkit tries
// them; a platform other than X11 or Wayland the toolkit judges.
std::optional<std::string_view> reachablePlatform(std::string& reason)
{
    for (const auto entry : std::views::split(requestedPlatforms(), ';')) {
        const std::string_view platform(entry.begin(), entry.end());
        if (platform.starts_with("wayland")) {
            if (canConnectToWayland())
                return platform;
            reason = "the Wayland display cannot be reached";
        } else if (platform.starts_with("xcb")) {
            if (environment("DISPLAY").empty())
                reason = "no display is set (DISPLAY is empty)";
            else if (!canConnectToX())
                reason =
                    "the X display " + std::string(environment("DISPLAY")) + " cannot be reached";
            else
                return platform;
        } else if (!platform.empty()) {
            return platform;
        }
    }
    return std::nullopt;
}

} // namespace

void preferXWaylandOnWayland()
{
    const std::string_view platforms = environment("QT_QPA_PLATFORM");
    const auto isXcb = [](const auto entry) {
        return std::string_view(entry.begin(), entry.end()).starts_with("xcb");
    };
    if (environment("DISPLAY").empty() ||
        std::ranges::any_of(std::views::split(platforms, ';'), isXcb))
        return;
    // A platform of the user's choice that cannot start falls back to X11 (XWayland):
    // the toolkit tries the entries of the list in turn.
    if (!platforms.empty())
        setenv("QT_QPA_PLATFORM", (std::string(platforms) + ";xcb").c_str(), 1);
    else if (onWaylandSession())
        setenv("QT_QPA_PLATFORM", "xcb", 1);
}

bool onWaylandSession()
{
    return environment("XDG_SESSION_TYPE") == "wayland" || !environment("WAYLAND_DISPLAY").empty();
}

std::string unreachableDisplayReason()
{
    std::string reason;
    return reachablePlatform(reason) ? std::string() : reason;
}

std::string displayServerIdentity()
{
    // Only a choice between platforms needs to reach them.
    std::string_view platform = requestedPlatforms();
    if (platform.find(';') != std::string_view::npos) {
        std::string reason;
        platform = reachablePlatform(reason).value_or(platform.substr(platform.rfind(';') + 1));
    }
    if (platform.starts_with("xcb"))
        return "x11-" + normalisedXDisplay();
    if (platform.starts_with("wayland")) {
        char real[PATH_MAX];
        const std::string path = waylandSocketPath();
        return "wayland-" + std::string(realpath(path.c_str(), real) ? real : path.c_str());
    }
    return "qpa-" + std::string(platform);
}
