// The seat's selection is a module of its own, loaded at the start of a Wayland
// session: on X11 the program never loads libwayland-client at all.
#include "platform/clipboard/seat_clipboard.h"
#include "platform/clipboard/wayland/seat_clipboard_module.h"
#include "platform/process/display.h"

#include <dlfcn.h>
#include <filesystem>

namespace {

// Beside the program first (the build tree), then where the package puts it.
const SeatClipboardModule* load()
{
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    for (const char* relative : {ZINPOD_SEAT_CLIPBOARD_FILE, ZINPOD_SEAT_CLIPBOARD_INSTALLED}) {
        void* module = dlopen((folder / relative).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            continue;
        using Entry = const SeatClipboardModule* (*)();
        if (auto entry = reinterpret_cast<Entry>(dlsym(module, kSeatClipboardEntry)))
            return entry();
        dlclose(module);
    }
    return nullptr;
}

// Loaded once, at the first use on a Wayland session.
const SeatClipboardModule* module()
{
    if (!onWaylandSession())
        return nullptr;
    static const SeatClipboardModule* loaded = load();
    return loaded;
}

} // namespace

void prepareSeatSelection()
{
    if (const SeatClipboardModule* seat = module())
        seat->prepare();
}

bool offerSeatSelection(const QString& text)
{
    const SeatClipboardModule* seat = module();
    return seat && seat->offer(text);
}

std::optional<QString> ownSeatSelection()
{
    const SeatClipboardModule* seat = module();
    return seat ? seat->own() : std::nullopt;
}
