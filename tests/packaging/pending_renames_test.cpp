/*
 * Checks the removal of a program's own entries from the Windows list of file renames pending
 * until restart. The list is a run of strings in pairs, a source and its target, where an empty
 * target means deletion. A pair goes if either of its paths is installed according to the
 * predicate passed in; the others stay in order. A list that does not divide into pairs gives no
 * result at all.
 */
#include "pending_renames.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>

namespace {

// The strings of a REG_MULTI_SZ, each with its NUL; an empty last one is the list's end.
std::u16string multiString(std::initializer_list<std::u16string_view> items)
{
    // The NULs are appended one by one because they are part of the value: {u"a", u""} becomes a,
    // NUL, NUL.
    std::u16string value;
    for (const std::u16string_view item : items)
        value.append(item).append(1, u'\0');
    return value;
}

// The transparent std::less<> lets contains() take a string_view without building a string. The
// folder stands here without a final backslash, so a listed path has to be brought to that form
// before it is looked up.
const std::set<std::u16string, std::less<>> kInstalled = {
    u"C:\\Program Files\\Zinpod",
    u"C:\\Program Files\\Zinpod\\uninstall.exe",
    u"C:\\Program Files\\Zinpod\\zinpod.exe",
};

bool installed(std::u16string_view path)
{
    return kInstalled.contains(path);
}

constexpr std::u16string_view kUninstaller = u"\\??\\C:\\Program Files\\Zinpod\\uninstall.exe";
constexpr std::u16string_view kFolder = u"\\??\\C:\\Program Files\\Zinpod\\";

struct Case
{
    const char* what;
    std::u16string value;
    // nullopt means the value is malformed; an empty string means that nothing is left of it.
    std::optional<std::u16string> kept;
};

TEST(PendingRenames, OnlyThePairsNamingAnInstalledPathGo)
{
    // In a well-formed list an odd string at the end must be the empty one that closes it. When
    // all pairs go, that end goes too and the result is empty, but an end that stood alone is kept
    // as it was. A "!" before a target asks for an existing file to be replaced and has to be
    // skipped to compare the path.
    const Case cases[] = {
        {"an uninstall's deletions as Wine lists them, without the list's end",
         multiString({kUninstaller, u"", kFolder, u""}), u""},
        {"as Windows lists them, with the list's end",
         multiString({kUninstaller, u"", kFolder, u"", u""}), u""},
        {"other programs' deletions and renames around ours keep their order and the end",
         multiString({u"\\??\\C:\\Other\\old.dll", u"", kUninstaller, u"",
                      u"\\??\\C:\\Other\\new.dll", u"!\\??\\C:\\Other\\cur.dll", kFolder, u"",
                      u"\\??\\C:\\Temp\\x.tmp", u"", u""}),
         multiString({u"\\??\\C:\\Other\\old.dll", u"", u"\\??\\C:\\Other\\new.dll",
                      u"!\\??\\C:\\Other\\cur.dll", u"\\??\\C:\\Temp\\x.tmp", u"", u""})},
        {"a rename onto an installed file",
         multiString(
             {u"\\??\\C:\\Temp\\zinpod.new", u"!\\??\\C:\\Program Files\\Zinpod\\zinpod.exe"}),
         u""},
        {"a rename of an installed file away",
         multiString({u"\\??\\C:\\Program Files\\Zinpod\\zinpod.exe", u"\\??\\C:\\Temp\\old.exe"}),
         u""},
        {"a path without the NT prefix", multiString({u"C:\\Program Files\\Zinpod\\", u""}), u""},
        {"folders whose names begin as ours",
         multiString({u"\\??\\C:\\Program Files\\Zinpod2\\uninstall.exe", u"",
                      u"\\??\\C:\\Program Files\\Zinpod Tools\\", u""}),
         multiString({u"\\??\\C:\\Program Files\\Zinpod2\\uninstall.exe", u"",
                      u"\\??\\C:\\Program Files\\Zinpod Tools\\", u""})},
        {"nothing of ours: the value as it was",
         multiString({u"\\??\\C:\\Other\\old.dll", u"", u""}),
         multiString({u"\\??\\C:\\Other\\old.dll", u"", u""})},
        {"the end alone", multiString({u""}), multiString({u""})},
        {"no value", u"", u""},
        {"a source without its target", multiString({kUninstaller, u"", u"\\??\\C:\\Other\\a.dll"}),
         std::nullopt},
        {"a last string without its NUL", multiString({kUninstaller}) + u"\\??\\C:\\Other",
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pending_renames::without(c.value, installed), c.kept) << c.what;
}

TEST(PendingRenames, PathsCompareWithoutTheNtPrefixAndAFoldersBackslash)
{
    // A drive's root keeps its backslash, since "C:" without it means the current directory on
    // that drive.
    const std::pair<std::u16string_view, std::u16string_view> cases[] = {
        {kFolder, u"C:\\Program Files\\Zinpod"},
        {kUninstaller, u"C:\\Program Files\\Zinpod\\uninstall.exe"},
        {u"C:\\Program Files\\Zinpod", u"C:\\Program Files\\Zinpod"},
        {u"\\??\\C:\\", u"C:\\"},
        {u"", u""},
    };
    for (const auto& [path, comparable] : cases)
        EXPECT_EQ(pending_renames::comparablePath(path), comparable);
}

} // namespace
