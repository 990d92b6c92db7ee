// Arbitrary bytes as what an owner hands over: a first property, then the pieces of
// a transfer, checked against a naive model of gathering them up to a bound.
#include "core/selection_answer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::uint32_t kTargets = 300;
constexpr std::uint32_t kIncr = 301;
constexpr std::uint32_t kTypes[] = {0, selection_answer::kAtomType, kTargets, kIncr, 302, 303};

// One property from the front of the input: type, format, length, then its bytes.
WindowProperty take(std::span<const std::uint8_t>& input)
{
    if (input.size() < 3)
        return {};
    const std::size_t length = std::min<std::size_t>(input[2], input.size() - 3);
    const WindowProperty property{kTypes[input[0] % std::size(kTypes)],
                                  input[1],
                                  {reinterpret_cast<const char*>(input.data() + 3), length},
                                  std::size_t(input[0] >> 7) * 4};
    input = input.subspan(3 + length);
    return property;
}

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t limit = data[0];
    std::span<const std::uint8_t> input(data + 1, size - 1);

    const WindowProperty first = take(input);
    const selection_answer::Value value = selection_answer::valueOf(first);
    const std::vector<std::uint32_t> targets = selection_answer::targetsOf(value, kTargets);
    check(targets.size() * 4 <= first.bytes.size());
    check(!selection_answer::isTextOf(value, first.type) || first.format == 8);
    if (!selection_answer::comesInPieces(first, kIncr))
        return 0;

    // The model: pieces appended up to the bound, all of the first one's type and
    // format, until an empty one; the input's end reads as an empty one.
    using Next = selection_answer::Pieces::Next;
    selection_answer::Pieces pieces(limit);
    std::string gathered;
    std::uint32_t type = 0;
    std::uint8_t format = 0;
    for (Next next = Next::More; next == Next::More;) {
        const WindowProperty piece = take(input);
        const std::size_t room = limit - gathered.size();
        check(pieces.room() == room);
        next = pieces.add(piece);
        if (piece.bytes.empty()) {
            check(next == Next::Done);
        } else if (!gathered.empty() && (piece.type != type || piece.format != format)) {
            check(next == Next::Mixed);
            return 0;
        } else {
            gathered += piece.bytes.substr(0, room);
            type = piece.type;
            format = piece.format;
            check(next == (gathered.size() == limit ? Next::Done : Next::More));
        }
    }
    const selection_answer::Value whole = pieces.take();
    check(whole.bytes == gathered && whole.bytes.size() <= limit);
    return 0;
}
