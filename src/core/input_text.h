// The input box's text model: UTF-16 code units, lines joined by CR LF (a break
// counts two), positions from 0 to the length. Kept free of any widget so the
// rules can be tested and fuzzed on their own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace input_text {

inline constexpr std::size_t kMaxLength = 2048;
inline constexpr std::u16string_view kLineBreak = u"\r\n";

struct Selection
{
    std::size_t start;
    std::size_t end;
};

// One replacement of a range of the text, as the box performs it.
struct Replacement
{
    std::size_t start;
    std::size_t length; // code units removed at start
    std::u16string text;
};

struct Edit
{
    std::u16string text; // the whole text afterwards
    std::size_t caret;
    bool changed; // whether the box reports a change of its text
    Replacement replacement;
};

// Blank: no code unit above U+0020.
bool isBlank(std::u16string_view text);

// The longest prefix of `inserted` that fits in `room` code units, with every line
// break (CR LF, CR, LF, U+2029) turned into CR LF. A surrogate pair or a CR LF is
// never split: the cut falls before it.
std::u16string fitInsertion(std::u16string_view inserted, std::size_t room);

// Room left for text that replaces `selection` without passing `limit`.
std::size_t roomReplacingSelection(std::size_t length, Selection selection,
                                   std::size_t limit = kMaxLength);

// Inserts behind the selection's end by rebuilding the caret's line and writing it
// back in one replacement; the selected text stays. Past the limit only what fits
// of `inserted` goes in, and the caret stands behind it.
Edit insertAtCaret(std::u16string_view text, Selection selection, std::u16string_view inserted,
                   std::size_t limit = kMaxLength);

// Appends `line` and a line break as a new last line, as far as the limit allows.
Edit appendLine(std::u16string_view text, std::u16string_view line, std::size_t limit = kMaxLength);

} // namespace input_text
