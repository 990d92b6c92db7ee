// An X11 atom by its name, made if the server does not know it yet.
#pragma once

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

// The question alone: the answer is read with atomOf when it is needed, so no one
// waits for the server's round trip in between.
inline xcb_intern_atom_cookie_t askForAtom(xcb_connection_t* connection, const char* name)
{
    return xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
}

inline xcb_atom_t atomOf(xcb_connection_t* connection, xcb_intern_atom_cookie_t question)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, question, nullptr);
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return value;
}

inline xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    return atomOf(connection, askForAtom(connection, name));
}
