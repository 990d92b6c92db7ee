#include "platform/window/window_actions.h"

#include "platform/x11/x11_atom.h"
#include "platform/x11/x11_connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <array>

namespace {

// The Motif hints, which many window managers read for the buttons they draw and
// what they let the user do; the toolkit's own leave out the functions of a window
// without minimise and maximise buttons only partly.
struct MotifHints
{
    uint32_t flags;
    uint32_t functions;
    uint32_t decorations;
    int32_t inputMode;
    uint32_t status;
};
constexpr uint32_t kHintFunctions = 1, kHintDecorations = 2;
constexpr uint32_t kFunctionMove = 4, kFunctionClose = 32;
constexpr uint32_t kDecorationBorder = 2, kDecorationTitle = 8, kDecorationMenu = 16;

void setProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                 xcb_atom_t type, const void* values, uint32_t count)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 32, count,
                        values);
}

} // namespace

void allowOnlyMoveAndClose(QWidget* widget)
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection || !widget->internalWinId())
        return;
    const auto window = xcb_window_t(widget->internalWinId());

    const MotifHints hints{kHintFunctions | kHintDecorations, kFunctionMove | kFunctionClose,
                           kDecorationBorder | kDecorationTitle | kDecorationMenu, 0, 0};
    const xcb_atom_t motif = internAtom(connection, "_MOTIF_WM_HINTS");
    setProperty(connection, window, motif, motif, &hints, sizeof hints / 4);

    // A window manager keeps this list itself once it manages the window; those that
    // take a client's wish read it at the mapping.
    const std::array<xcb_atom_t, 5> allowed{
        internAtom(connection, "_NET_WM_ACTION_MOVE"),
        internAtom(connection, "_NET_WM_ACTION_CLOSE"),
        internAtom(connection, "_NET_WM_ACTION_ABOVE"),
        internAtom(connection, "_NET_WM_ACTION_BELOW"),
        internAtom(connection, "_NET_WM_ACTION_CHANGE_DESKTOP"),
    };
    setProperty(connection, window, internAtom(connection, "_NET_WM_ALLOWED_ACTIONS"),
                XCB_ATOM_ATOM, allowed.data(), uint32_t(allowed.size()));
    xcb_flush(connection);
}
