/*
 * Checks how the answer to a selection request is read: as a list of targets, as text, or as the
 * start of a transfer in pieces. For such a transfer, an accumulator with a bound takes one
 * property after another and says after each whether more is awaited, the value is complete, or
 * the pieces do not fit together. The finished value is then taken out and compared. Atoms are
 * plain numbers handed to the functions, so no X server is involved.
 */
#include "core/format32_items.h"
#include "core/selection_answer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using selection_answer::Pieces;
using selection_answer::Value;

constexpr std::uint32_t kTargets = 300;
constexpr std::uint32_t kUtf8 = 301;
constexpr std::uint32_t kIncr = 302;
constexpr std::uint32_t kPng = 303;

TEST(SelectionAnswer, AListOfTargetsIsAtomsWhereItSaysSo)
{
    // Two whole atoms; with "ab" appended, the two odd bytes must be dropped without losing the
    // atoms before them.
    const std::string two = format32Items({kUtf8, kPng});
    struct Case
    {
        const char* what;
        Value list;
        std::vector<std::uint32_t> targets;
    };
    // Both the type and the format have to fit: ATOM or TARGETS, and 32 bits. Otherwise the list
    // comes back empty, which is also the result for a default value.
    const Case cases[] = {
        {"type ATOM", {selection_answer::kAtomType, 32, two}, {kUtf8, kPng}},
        {"type TARGETS", {kTargets, 32, two}, {kUtf8, kPng}},
        {"a piece of an atom left over", {kTargets, 32, two + "ab"}, {kUtf8, kPng}},
        {"format 8", {kTargets, 8, two}, {}},
        {"format 16", {selection_answer::kAtomType, 16, two}, {}},
        {"another type", {kPng, 32, two}, {}},
        {"none", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(selection_answer::targetsOf(c.list, kTargets), c.targets);
    }
}

TEST(SelectionAnswer, TextIsEightBitDataOfTheTargetAskedFor)
{
    EXPECT_TRUE(selection_answer::isTextOf({kUtf8, 8, "ab"}, kUtf8));
    // Empty text is still text; only the type and the format decide.
    EXPECT_TRUE(selection_answer::isTextOf({kUtf8, 8, ""}, kUtf8));
    EXPECT_FALSE(selection_answer::isTextOf({kPng, 8, "ab"}, kUtf8));
    EXPECT_FALSE(selection_answer::isTextOf({kUtf8, 16, "ab"}, kUtf8));
    EXPECT_FALSE(selection_answer::isTextOf({kUtf8, 32, "abcd"}, kUtf8));
    EXPECT_FALSE(selection_answer::isTextOf({}, kUtf8));
}

TEST(SelectionAnswer, PiecesFollowAnIncrPropertyWhateverSizeItAnnounces)
{
    struct Case
    {
        const char* what;
        WindowProperty first;
        bool pieces;
    };
    // The type INCR alone decides. The announced size may be missing or of another format, so it
    // cannot be relied on for the length of the transfer.
    const Case cases[] = {
        {"text", {kUtf8, 8, "ab"}, false},
        {"no property", {}, false},
        {"one size", {kIncr, 32, format32Items({100'000})}, true},
        {"no size, as xclip sends it", {kIncr, 32, ""}, true},
        {"a size of 8 bits", {kIncr, 8, "abcd"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(selection_answer::comesInPieces(c.first, kIncr), c.pieces);
    }
}

// A transfer's pieces, one by one, what each gives, and the value at the end.
TEST(SelectionAnswer, PiecesOfOneKindAreGatheredUpToTheBound)
{
    struct Step
    {
        WindowProperty piece;
        Pieces::Next next;
    };
    struct Case
    {
        const char* what;
        std::vector<Step> steps;
        std::optional<Value> value; // none where the pieces are no value
    };
    const WindowProperty ab{kUtf8, 8, "ab"};
    const WindowProperty end{kUtf8, 8, ""};
    // An empty piece ends the transfer whatever its type and format: the 32-bit row ends with an
    // empty piece of kUtf8 at 8 bits and is not Mixed. If that is the first piece, its type is not
    // taken over, and the result equals a default Value.
    const Case cases[] = {
        {"to the empty piece",
         {{ab, Pieces::Next::More}, {ab, Pieces::Next::More}, {end, Pieces::Next::Done}},
         Value{kUtf8, 8, "abab"}},
        {"ended by a deleted property",
         {{ab, Pieces::Next::More}, {{}, Pieces::Next::Done}},
         Value{kUtf8, 8, "ab"}},
        {"nothing at all", {{end, Pieces::Next::Done}}, Value{}},
        {"the bound reached exactly",
         {{ab, Pieces::Next::More},
          {ab, Pieces::Next::More},
          {{kUtf8, 8, "cd"}, Pieces::Next::Done}},
         Value{kUtf8, 8, "ababcd"}},
        {"a piece beyond the bound, cut at it",
         {{ab, Pieces::Next::More}, {{kUtf8, 8, "cdefgh"}, Pieces::Next::Done}},
         Value{kUtf8, 8, "abcdef"}},
        {"a piece of another type",
         {{ab, Pieces::Next::More}, {{kPng, 8, "ab"}, Pieces::Next::Mixed}},
         std::nullopt},
        {"a piece of another format",
         {{ab, Pieces::Next::More}, {{kUtf8, 32, "abcd"}, Pieces::Next::Mixed}},
         std::nullopt},
        {"pieces of 32 bits, gathered as they are",
         {{{kPng, 32, "abcd"}, Pieces::Next::More}, {end, Pieces::Next::Done}},
         Value{kPng, 32, "abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a bound of 6, "ab", "ab", "cd" fill it exactly, and the third add gives Done
        // without waiting for an empty piece. "ab" and "cdefgh" would make 8, so the second is cut
        // to "cdef".
        Pieces pieces(6);
        for (const Step& step : c.steps) {
            EXPECT_EQ(pieces.add(step.piece), step.next);
            EXPECT_LE(pieces.room(), 6u);
        }
        // Mixed pieces yield no value, so take() is not called for them.
        if (!c.value)
            continue;
        const Value value = pieces.take();
        EXPECT_EQ(value.type, c.value->type);
        EXPECT_EQ(value.format, c.value->format);
        EXPECT_EQ(value.bytes, c.value->bytes);
    }
}

} // namespace
