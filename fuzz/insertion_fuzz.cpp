// Checks the insertion rule against a naive model of it, on any text, selection
// and inserted code units (lone surrogates, CR, LF and NUL included).
#include "core/input_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool isHigh(char16_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(char16_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Every break of any kind becomes CR LF, one character at a time.
std::u16string naiveNormalise(const std::u16string& text)
{
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            out += u"\r\n";
            ++i;
        } else if (text[i] == u'\r' || text[i] == u'\n' || text[i] == 0x2029) {
            out += u"\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

// The longest prefix within `room` that ends neither inside a CR LF nor inside a pair.
std::u16string naiveFit(const std::u16string& text, std::size_t room)
{
    const std::u16string all = naiveNormalise(text);
    for (std::size_t cut = std::min(room, all.size());; --cut) {
        const bool splitsBreak =
            cut > 0 && cut < all.size() && all[cut - 1] == u'\r' && all[cut] == u'\n';
        const bool splitsPair =
            cut > 0 && cut < all.size() && isHigh(all[cut - 1]) && isLow(all[cut]);
        if (!splitsBreak && !splitsPair)
            return all.substr(0, cut);
    }
}

// Two bytes, the low one first.
std::size_t littleEndian(const uint8_t* bytes)
{
    return std::size_t{bytes[0]} | std::size_t{bytes[1]} << 8;
}

std::u16string units(const uint8_t* data, std::size_t size)
{
    std::u16string text;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text += char16_t(littleEndian(data + i));
    return text;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 7)
        return 0;
    const std::size_t start = littleEndian(data);
    const std::size_t end = littleEndian(data + 2);
    const std::size_t limit = data[4] & 1 ? input_text::kMaxLength : data[5];
    const std::size_t split = std::min<std::size_t>(data[6] * 2u, size - 7);
    const std::u16string text = units(data + 7, split).substr(0, limit);
    const std::u16string inserted = units(data + 7 + split, size - 7 - split);

    const input_text::Edit edit = input_text::insertAtCaret(text, {start, end}, inserted, limit);

    std::size_t caret = std::min(std::max(start, end), text.size());
    if (caret > 0 && caret < text.size() && text[caret - 1] == u'\r' && text[caret] == u'\n')
        --caret;
    const std::u16string fitted = naiveFit(inserted, limit - text.size());
    check(edit.text == text.substr(0, caret) + fitted + text.substr(caret));
    check(edit.caret == caret + fitted.size());
    check(edit.text.size() <= limit);

    std::u16string replayed = text;
    replayed.replace(edit.replacement.start, edit.replacement.length, edit.replacement.text);
    check(replayed == edit.text);
    return 0;
}
