/*
 * Builds X window properties by hand and checks which of them pass as the parameter list of a
 * MULTIPLE request. Each table row holds a property as it was read, with its type, format, bytes
 * and the count of bytes left unread, and the verdict expected. The predicate is told the number
 * of ATOM_PAIR, so the test needs no X server.
 */
#include "core/format32_items.h"
#include "core/multiple_request.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kAtomPair = 300;
constexpr std::uint32_t kUtf8 = 301;
constexpr std::uint32_t kTargets = 302;
constexpr std::uint32_t kInto = 303;

// A list of `count` pairs, each asking for UTF8_STRING.
std::vector<std::uint32_t> pairs(std::size_t count)
{
    std::vector<std::uint32_t> atoms;
    // pairs(2) gives kUtf8, kInto, kUtf8, kInto: two atoms a pair, so the list is never odd.
    for (std::size_t i = 0; i < count; ++i)
        atoms.insert(atoms.end(), {kUtf8, kInto});
    return atoms;
}

struct RequestCase
{
    const char* what;
    std::uint32_t type;
    std::uint8_t format;
    std::string bytes;
    std::size_t bytesAfter;
    bool wellFormed;
};

TEST(MultipleRequest, OnlyWholePairsOfAtomsUpToTheBoundAreWellFormed)
{
    // An atom takes four bytes and a pair eight, so a bytesAfter of 8 means one pair beyond the
    // bound. Whatever was left unread makes the request malformed, even if the part read consists
    // of whole pairs.
    const RequestCase cases[] = {
        {"two pairs", kAtomPair, 32, format32Items({kUtf8, kInto, kTargets, kInto}), 0, true},
        {"one pair", kAtomPair, 32, format32Items({kUtf8, kInto}), 0, true},
        {"the most pairs", kAtomPair, 32, format32Items(pairs(multiple_request::kMaxPairs)), 0,
         true},
        {"three atoms", kAtomPair, 32, format32Items({kUtf8, kInto, kTargets}), 0, false},
        {"one atom", kAtomPair, 32, format32Items({kUtf8}), 0, false},
        {"no pair", kAtomPair, 32, "", 0, false},
        {"more than were read", kAtomPair, 32, format32Items(pairs(multiple_request::kMaxPairs)), 8,
         false},
        {"20,000 pairs, as far as read", kAtomPair, 32,
         format32Items(pairs(multiple_request::kMaxPairs)),
         (20'000 - multiple_request::kMaxPairs) * 8, false},
        {"type ATOM", 4, 32, format32Items({kUtf8, kInto}), 0, false},
        {"no such property", 0, 0, "", 0, false},
        {"format 8", kAtomPair, 8, format32Items({kUtf8, kInto}), 0, false},
        {"format 16", kAtomPair, 16, format32Items({kUtf8, kInto}), 0, false},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            multiple_request::isWellFormed({c.type, c.format, c.bytes, c.bytesAfter}, kAtomPair),
            c.wellFormed);
    }
}

} // namespace
