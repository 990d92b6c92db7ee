// The bytes of a format-32 property as the X server hands them over: one 32-bit
// item for each value, in the client's own byte order.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

inline std::string format32Items(const std::vector<std::uint32_t>& values)
{
    std::string bytes(values.size() * sizeof(std::uint32_t), '\0');
    std::memcpy(bytes.data(), values.data(), bytes.size());
    return bytes;
}
