/*
 * Copies selection data out of window properties, checks its kind, and joins the pieces of a long
 * transfer.
 */
#include "core/selection_answer.h"

#include <cstring>

namespace selection_answer {

Value valueOf(const WindowProperty& property)
{
    // The property only views its bytes; the value keeps its own copy.
    return {property.type, property.format, std::string(property.bytes)};
}

std::vector<std::uint32_t> targetsOf(const Value& list, std::uint32_t targets)
{
    std::vector<std::uint32_t> atoms;
    if (list.format != 32 || (list.type != kAtomType && list.type != targets))
        return atoms;
    // Rounds down, so an incomplete last atom is dropped: 10 bytes give 2 atoms.
    atoms.resize(list.bytes.size() / sizeof(std::uint32_t));
    std::memcpy(atoms.data(), list.bytes.data(), atoms.size() * sizeof(std::uint32_t));
    return atoms;
}

bool isTextOf(const Value& value, std::uint32_t target)
{
    return value.type == target && value.format == 8;
}

bool comesInPieces(const WindowProperty& first, std::uint32_t incremental)
{
    return first.type == incremental;
}

Pieces::Next Pieces::add(const WindowProperty& piece)
{
    // Tested before the kind, so the closing piece may carry a different type.
    if (piece.bytes.empty())
        return Next::Done;
    if (!value_.bytes.empty() && (piece.type != value_.type || piece.format != value_.format))
        return Next::Mixed;
    value_.type = piece.type;
    value_.format = piece.format;
    // With a limit of 10 and 8 bytes held, a piece of 5 adds 2 and ends the transfer.
    value_.bytes += piece.bytes.substr(0, room());
    return room() == 0 ? Next::Done : Next::More;
}

} // namespace selection_answer
