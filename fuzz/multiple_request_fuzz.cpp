// Arbitrary bytes as the list of a MULTIPLE request: a list found well-formed is
// copied into whole pairs as the toolkit copies it, which must stay inside them.
#include "core/multiple_request.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kAtomPair = 300;

struct Pair
{
    std::uint32_t target;
    std::uint32_t property;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    // The first bytes say the property's type, its format and what the read left.
    const std::uint32_t types[] = {kAtomPair, 0, 4, kAtomPair + 1};
    const WindowProperty list{types[data[0] % 4],
                              data[1],
                              {reinterpret_cast<const char*>(data + 3), size - 3},
                              std::size_t{data[2]} % 3 * 4};
    if (!multiple_request::isWellFormed(list, kAtomPair))
        return 0;
    if (list.bytes.size() > multiple_request::kMaxPairs * sizeof(Pair))
        std::abort();
    std::vector<Pair> pairs(list.bytes.size() / sizeof(Pair));
    std::memcpy(pairs.data(), list.bytes.data(), list.bytes.size());
    return 0;
}
