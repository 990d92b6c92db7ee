#include "platform/desktop/case_mapping.h"

#include <QChar>
#include <algorithm>

namespace {

template <typename Map> std::u16string mapUnits(std::u16string_view text, Map map)
{
    std::u16string mapped(text);
    // QChar's single-unit mapping leaves a unit alone when its mapping would need
    // more than one unit (ß) or lies outside the plane (surrogates).
    std::transform(mapped.begin(), mapped.end(), mapped.begin(),
                   [&](char16_t unit) { return static_cast<char16_t>(map(unit)); });
    return mapped;
}

} // namespace

std::u16string toUpperUnits(std::u16string_view text)
{
    return mapUnits(text, [](char16_t unit) { return QChar::toUpper(char32_t(unit)); });
}

std::u16string toLowerUnits(std::u16string_view text)
{
    return mapUnits(text, [](char16_t unit) { return QChar::toLower(char32_t(unit)); });
}
