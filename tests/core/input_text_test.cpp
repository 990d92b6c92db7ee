#include "core/case_name.h"
#include "core/input_text.h"

#include <gtest/gtest.h>
#include <ostream>

using input_text::Edit;
using input_text::Selection;

namespace {

struct InsertCase
{
    const char* what;
    std::u16string text;
    Selection selection;
    std::u16string inserted;
    std::size_t limit;
    std::u16string expected;
    std::size_t caret;
    bool changed;
};

void PrintTo(const InsertCase& c, std::ostream* os)
{
    *os << c.what;
}

class InsertAtCaret : public testing::TestWithParam<InsertCase>
{};

TEST_P(InsertAtCaret, RebuildsTheCaretLine)
{
    const InsertCase& c = GetParam();
    const Edit edit = input_text::insertAtCaret(c.text, c.selection, c.inserted, c.limit);
    EXPECT_EQ(edit.text, c.expected);
    EXPECT_EQ(edit.caret, c.caret);
    EXPECT_EQ(edit.changed, c.changed);

    // The replacement alone turns the old text into the new one.
    std::u16string replayed = c.text;
    replayed.replace(edit.replacement.start, edit.replacement.length, edit.replacement.text);
    EXPECT_EQ(replayed, edit.text);
    EXPECT_LE(edit.text.size(), c.limit);
}

const std::u16string kPair = u"\U0001F600"; // one character, two code units
const std::u16string kFull(2048, u'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, InsertAtCaret,
    testing::Values(
        InsertCase{"empty box", u"", {0, 0}, u"\u2605", 2048, u"\u2605", 1, true},
        InsertCase{"caret mid line", u"abcd", {2, 2}, u"XY", 2048, u"abXYcd", 4, true},
        InsertCase{
            "end of a line before a break", u"ab\r\ncd", {2, 2}, u"X", 2048, u"abX\r\ncd", 3, true},
        InsertCase{
            "very end after a final break", u"ab\r\n", {4, 4}, u"X", 2048, u"ab\r\nX", 5, true},
        InsertCase{
            "start of the second line", u"ab\r\ncd", {4, 4}, u"X", 2048, u"ab\r\nXcd", 5, true},
        InsertCase{"behind a selection, which stays",
                   u"hello world",
                   {0, 5},
                   u"!",
                   2048,
                   u"hello! world",
                   6,
                   true},
        InsertCase{"selection made backwards",
                   u"hello world",
                   {5, 0},
                   u"!",
                   2048,
                   u"hello! world",
                   6,
                   true},
        InsertCase{
            "selection over a break", u"ab\r\ncd", {1, 5}, u"X", 2048, u"ab\r\ncXd", 6, true},
        InsertCase{
            "empty text, non-empty line", u"ab\r\ncd", {1, 1}, u"", 2048, u"ab\r\ncd", 1, true},
        InsertCase{"empty text, empty line", u"ab\r\n", {4, 4}, u"", 2048, u"ab\r\n", 4, false},
        InsertCase{"CR LF inserted", u"ab", {1, 1}, u"1\r\n2", 2048, u"a1\r\n2b", 5, true},
        InsertCase{"LF inserted", u"ab", {1, 1}, u"1\n2", 2048, u"a1\r\n2b", 5, true},
        InsertCase{"CR inserted", u"ab", {1, 1}, u"1\r2", 2048, u"a1\r\n2b", 5, true},
        InsertCase{
            "paragraph separator inserted", u"ab", {1, 1}, u"1\u20292", 2048, u"a1\r\n2b", 5, true},
        InsertCase{"LF CR is two breaks", u"", {0, 0}, u"\n\r", 2048, u"\r\n\r\n", 4, true},
        InsertCase{"surrogate pair", u"ab", {1, 1}, kPair, 2048, u"a" + kPair + u"b", 3, true},
        InsertCase{
            "caret between CR and LF", u"ab\r\ncd", {3, 3}, u"X", 2048, u"abX\r\ncd", 3, true},
        InsertCase{"selection past the end", u"ab", {7, 9}, u"X", 2048, u"abX", 3, true},
        InsertCase{"limit reached exactly", u"abc", {3, 3}, u"de", 5, u"abcde", 5, true},
        InsertCase{"limit passed by one", u"abc", {3, 3}, u"def", 5, u"abcde", 5, true},
        InsertCase{"limit passed by a surrogate pair", u"abcd", {4, 4}, kPair, 5, u"abcd", 4, true},
        InsertCase{"limit passed inside a CR LF", u"abcd", {2, 2}, u"\r\n", 5, u"abcd", 2, true},
        InsertCase{
            "full box still rewrites its line", kFull, {2048, 2048}, u"y", 2048, kFull, 2048, true},
        InsertCase{"lone surrogates and NUL go in as they are",
                   u"",
                   {0, 0},
                   std::u16string(u"\xD800"
                                  u"a\0\xDC00",
                                  4),
                   2048,
                   std::u16string(u"\xD800"
                                  u"a\0\xDC00",
                                  4),
                   4,
                   true}),
    [](const testing::TestParamInfo<InsertCase>& test) { return caseName(test.param.what); });

TEST(InsertAtCaret, FarPastTheLimitKeepsWhatFitsAndLosesNothingElse)
{
    const std::u16string before = u"keep\r\nthis";
    const std::u16string flood(10'000'000, u'z'); // NOLINT(bugprone-string-constructor): a flood
    const Edit edit = input_text::insertAtCaret(before, {4, 4}, flood);
    EXPECT_EQ(edit.text.size(), input_text::kMaxLength);
    EXPECT_EQ(edit.text.substr(0, 4), u"keep");
    EXPECT_EQ(edit.text.substr(edit.text.size() - 6), u"\r\nthis");
    EXPECT_EQ(edit.caret, input_text::kMaxLength - 6);
}

TEST(FitInsertion, NeverSplitsAPairOrABreak)
{
    EXPECT_EQ(input_text::fitInsertion(u"a\r\nb", 2), u"a");
    EXPECT_EQ(input_text::fitInsertion(u"a\nb", 3), u"a\r\n");
    EXPECT_EQ(input_text::fitInsertion(u"a" + kPair, 2), u"a");
    EXPECT_EQ(input_text::fitInsertion(u"a" + kPair, 3), u"a" + kPair);
    EXPECT_EQ(input_text::fitInsertion(u"abc", 0), u"");
}

TEST(RoomReplacingSelection, CountsTheSelectionAsFreed)
{
    EXPECT_EQ(input_text::roomReplacingSelection(2048, {0, 0}), 0u);
    EXPECT_EQ(input_text::roomReplacingSelection(2048, {10, 4}), 6u);
    EXPECT_EQ(input_text::roomReplacingSelection(100, {0, 0}), 1948u);
    EXPECT_EQ(input_text::roomReplacingSelection(5, {0, 0}, 3), 0u);
}

TEST(AppendLine, AddsTheLineAndABreakAtTheEnd)
{
    Edit edit = input_text::appendLine(u"", u"one");
    EXPECT_EQ(edit.text, u"one\r\n");
    edit = input_text::appendLine(edit.text, u"  two");
    EXPECT_EQ(edit.text, u"one\r\n  two\r\n");
    EXPECT_EQ(edit.caret, edit.text.size());
    EXPECT_TRUE(edit.changed);
    EXPECT_EQ(input_text::appendLine(u"open", u"x").text, u"open\r\nx\r\n");
    EXPECT_FALSE(input_text::appendLine(std::u16string(2048, u'a'), u"x").changed);
}

TEST(IsBlank, ControlsAndSpacesOnly)
{
    for (const std::u16string& blank : {std::u16string(), std::u16string(u" \t\r\n"),
                                        std::u16string(u"\x01\x1f ", 3), std::u16string(1, u'\0')})
        EXPECT_TRUE(input_text::isBlank(blank));
    for (std::u16string text : {u"\u3000", u"\u00A0", u"  a  ", u"\x7f", u"\u200E"})
        EXPECT_FALSE(input_text::isBlank(text));
}

} // namespace
