// An X11 atom by its name, made if the server does not know it yet.
#pragma once

#include <array>
#include <cstddef>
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

// Atoms asked for now and answered when first used, when the answers have as a rule
// long arrived: neither the asker nor the user waits for the round trip.
template <std::size_t N> class LaterAtoms
{
public:
    LaterAtoms(xcb_connection_t* connection, const std::array<const char*, N>& names)
        : connection_(connection)
    {
        for (std::size_t i = 0; i < N; ++i)
            questions_[i] = askForAtom(connection, names[i]);
    }

    // The atoms, in the order of their names.
    const std::array<xcb_atom_t, N>& get()
    {
        if (!answered_) {
            for (std::size_t i = 0; i < N; ++i)
                atoms_[i] = atomOf(connection_, questions_[i]);
            answered_ = true;
        }
        return atoms_;
    }

private:
    xcb_connection_t* connection_;
    std::array<xcb_intern_atom_cookie_t, N> questions_{};
    bool answered_ = false;
    std::array<xcb_atom_t, N> atoms_{};
};
