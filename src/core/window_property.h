// A property of an X window as another client wrote it and the server handed it
// over: its type and format are what that client chose, its bytes what was read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct WindowProperty
{
    std::uint32_t type = 0;     // an atom; 0 (None) where the window has no such property
    std::uint8_t format = 0;    // bits per item, as the writer said: 8, 16 or 32
    std::string_view bytes;     // as many as were asked for at most
    std::size_t bytesAfter = 0; // what the read left beyond them
};
