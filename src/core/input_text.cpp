#include "core/input_text.h"

#include <algorithm>

namespace input_text {
namespace {

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
bool isLineBreakUnit(char16_t unit)
{
    return unit == u'\r' || unit == u'\n' || unit == 0x2029;
}

// A position between the CR and the LF of a break belongs to the end of its line.
std::size_t outsideLineBreak(std::u16string_view text, std::size_t position)
{
    if (position > 0 && position < text.size() && text[position - 1] == u'\r' &&
        text[position] == u'\n')
        return position - 1;
    return position;
}

std::size_t lineStart(std::u16string_view text, std::size_t position)
{
    if (position < kLineBreak.size())
        return 0;
    const std::size_t found = text.rfind(kLineBreak, position - kLineBreak.size());
    return found == std::u16string_view::npos ? 0 : found + kLineBreak.size();
}

std::size_t lineEnd(std::u16string_view text, std::size_t position)
{
    const std::size_t found = text.find(kLineBreak, position);
    return found == std::u16string_view::npos ? text.size() : found;
}

Edit replaceLine(std::u16string_view text, std::size_t start, std::size_t end, std::size_t column,
                 std::u16string_view fitted)
{
    const std::u16string_view line = text.substr(start, end - start);
    std::u16string rebuilt;
    rebuilt.reserve(line.size() + fitted.size());
    rebuilt.append(line.substr(0, column)).append(fitted).append(line.substr(column));

    std::u16string whole;
    whole.reserve(text.size() + fitted.size());
    whole.append(text.substr(0, start)).append(rebuilt).append(text.substr(end));

    const bool changed = !line.empty() || !fitted.empty();
    return {std::move(whole),
            start + column + fitted.size(),
            changed,
            {start, line.size(), std::move(rebuilt)}};
}

} // namespace

bool isBlank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t unit) { return unit <= 0x20; });
}

std::u16string fitInsertion(std::u16string_view inserted, std::size_t room)
{
    std::u16string fitted;
    fitted.reserve(std::min(room, inserted.size() * 2));
    for (std::size_t i = 0; i < inserted.size(); ++i) {
        const char16_t unit = inserted[i];
        std::u16string_view piece(&inserted[i], 1);
        if (isLineBreakUnit(unit)) {
            if (unit == u'\r' && i + 1 < inserted.size() && inserted[i + 1] == u'\n')
                ++i;
            piece = kLineBreak;
        } else if (isHighSurrogate(unit) && i + 1 < inserted.size() &&
                   isLowSurrogate(inserted[i + 1])) {
            piece = inserted.substr(i++, 2);
        }
        if (fitted.size() + piece.size() > room)
            break;
        fitted.append(piece);
    }
    return fitted;
}

std::size_t roomReplacingSelection(std::size_t length, Selection selection, std::size_t limit)
{
    const std::size_t start = std::min(selection.start, length);
    const std::size_t end = std::min(selection.end, length);
    const std::size_t kept = length - (std::max(start, end) - std::min(start, end));
    return kept >= limit ? 0 : limit - kept;
}

Edit insertAtCaret(std::u16string_view text, Selection selection, std::u16string_view inserted,
                   std::size_t limit)
{
    const std::size_t caret =
        outsideLineBreak(text, std::min(std::max(selection.start, selection.end), text.size()));
    const std::size_t start = lineStart(text, caret);
    const std::size_t room = text.size() >= limit ? 0 : limit - text.size();
    return replaceLine(text, start, lineEnd(text, caret), caret - start,
                       fitInsertion(inserted, room));
}

Edit appendLine(std::u16string_view text, std::u16string_view line, std::size_t limit)
{
    std::u16string appended;
    if (!text.empty() && !text.ends_with(kLineBreak))
        appended.append(kLineBreak);
    appended.append(line).append(kLineBreak);

    const std::size_t room = text.size() >= limit ? 0 : limit - text.size();
    std::u16string fitted = fitInsertion(appended, room);
    std::u16string whole(text);
    whole.append(fitted);
    const std::size_t caret = whole.size();
    const bool changed = !fitted.empty();
    return {std::move(whole), caret, changed, {text.size(), 0, std::move(fitted)}};
}

} // namespace input_text
