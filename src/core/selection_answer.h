// What another program hands over when a paste or a drop asks it for a selection:
// the list of its targets, then the text, whole in one property of our window or in
// pieces (INCR, ICCCM 2.7.2), each a property it wrote. Nothing of it is taken on
// trust: a list is atoms only where it says so, a text is 8-bit data of the very
// target asked for, and the pieces of a transfer, all of one kind, are gathered up
// to a bound and no further, whatever size the transfer announced.
#pragma once

#include "core/window_property.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace selection_answer {

// The predefined atom ATOM, the type of a list of atoms.
inline constexpr std::uint32_t kAtomType = 4;

// A value as gathered: the type and format it came with, and its bytes.
struct Value
{
    std::uint32_t type = 0; // None: the owner had nothing of the target
    std::uint8_t format = 0;
    std::string bytes;
};

Value valueOf(const WindowProperty& property);

// The atoms of a list of targets: format 32, type ATOM or `targets`; none otherwise.
std::vector<std::uint32_t> targetsOf(const Value& list, std::uint32_t targets);

// Whether a converted value is text of `target`: 8-bit data of that very type.
bool isTextOf(const Value& value, std::uint32_t target);

// Whether the value of a conversion follows in pieces: the first property the owner
// wrote is of type `incremental`. The size it announces is not read (xclip announces
// none, with no item at all), so it can neither refuse nor enlarge a transfer.
bool comesInPieces(const WindowProperty& first, std::uint32_t incremental);

// The pieces of a transfer, gathered up to `limit` bytes.
class Pieces
{
public:
    explicit Pieces(std::size_t limit) : limit_(limit) {}

    enum class Next
    {
        More,  // another piece is to be read
        Done,  // the value is whole, or holds `limit` bytes
        Mixed, // a piece of another type or format than the first: no value
    };

    // An empty piece ends the value. A piece is taken up to the room left.
    Next add(const WindowProperty& piece);

    // How many bytes the next piece may bring: read no more.
    std::size_t room() const { return limit_ - value_.bytes.size(); }

    Value take() { return std::move(value_); }

private:
    std::size_t limit_;
    Value value_;
};

} // namespace selection_answer
