// Another X client may ask a selection's owner for several targets at once
// (MULTIPLE, ICCCM 2.6.2), naming a property on its own window that lists pairs
// of 32-bit atoms, target then property, with type ATOM_PAIR. What that property
// holds is the other client's choice: it is read no further than the most pairs
// a request can sensibly ask for, and checked before anything acts on it.
#pragma once

#include "core/window_property.h"

#include <cstddef>
#include <cstdint>

namespace multiple_request {

// The program's selections offer 8 targets for the clipboard's text and 11 for the
// box's selection (four text forms, HTML, Markdown and ODF, TARGETS, MULTIPLE,
// TIMESTAMP, SAVE_TARGETS). A request names each at most once; room is left for a
// form a later toolkit may add.
inline constexpr std::size_t kMaxPairs = 16;

// How much of the property to read, in 32-bit units; a longer list leaves bytes after.
inline constexpr std::uint32_t kReadLength = 2 * kMaxPairs;

// Whether the property read is a list of 1 to kMaxPairs whole pairs of type
// `atomPair` and format 32, read to its end.
bool isWellFormed(const WindowProperty& pairs, std::uint32_t atomPair);

} // namespace multiple_request
