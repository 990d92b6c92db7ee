// The core's UTF-16 text and Qt's, unit for unit: no decoding on the way, so lone
// surrogates and NUL survive.
#pragma once

#include <QString>
#include <string>
#include <string_view>

inline QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

inline std::u16string toU16(QStringView text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          std::size_t(text.size()));
}
