// The name of a case of a parameterised test, as gtest and ctest show it: the case's
// own words, each character other than a letter or a digit made an underscore.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

inline std::string caseName(std::string_view words)
{
    std::string name;
    for (const char c : words)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}
