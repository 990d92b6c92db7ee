#include "platform/clipboard/clipboard_ownership.h"

#include "platform/x11/x11_atom.h"
#include "platform/x11/x11_connection.h"

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

xcb_window_t owner = XCB_NONE;

xcb_atom_t clipboardAtom(xcb_connection_t* connection)
{
    static const xcb_atom_t atom = internAtom(connection, "CLIPBOARD");
    return atom;
}

} // namespace

void rememberClipboardOwner()
{
    owner = XCB_NONE;
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection)
        return;
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, clipboardAtom(connection)), nullptr);
    if (reply)
        owner = reply->owner;
    std::free(reply);
}

// The server's current time, not the toolkit's last event's, so the new ownership
// is always later than the one it renews and than the toolkit's own.
bool renewClipboardOwnership()
{
    xcb_connection_t* connection = toolkitX11Connection();
    if (!connection || owner == XCB_NONE)
        return false;
    xcb_set_selection_owner(connection, owner, clipboardAtom(connection), XCB_CURRENT_TIME);
    xcb_flush(connection);
    return true;
}
