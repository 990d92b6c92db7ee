/*
 * Accepts a list of pairs only when its type, format, completeness and length all hold: 8 to 128
 * bytes, in steps of 8.
 */
#include "core/multiple_request.h"

namespace multiple_request {

namespace {

constexpr std::size_t kPairBytes = 2 * 4;

} // namespace

bool isWellFormed(const WindowProperty& pairs, std::uint32_t atomPair)
{
    const std::size_t size = pairs.bytes.size();
    return pairs.type == atomPair && pairs.format == 32 && pairs.bytesAfter == 0 && size > 0 &&
           size % kPairBytes == 0 && size / kPairBytes <= kMaxPairs;
}

} // namespace multiple_request
