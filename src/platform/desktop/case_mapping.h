// Case mapping one UTF-16 code unit to one, so a text's length never changes.
#pragma once

#include <string>
#include <string_view>

std::u16string toUpperUnits(std::u16string_view text);
std::u16string toLowerUnits(std::u16string_view text);
