/*
 * Checks reading of version resources on real files, through the size and read calls and through
 * the table of system operations handed to fileVersionText. The running test program serves as the
 * sample: its own path, turned into UTF-8, is read back and compared with the version it was built
 * with. The tests also compare the system's query with the project's own on one buffer, and cover
 * files that have no version data.
 */
#include "platform/process/version_resource.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

// This test program carries a version resource of its own (see windows_tests.cmake):
// translation 0x0409/0x04B0, FileVersion "3.1.4.1 (test)".

namespace {

constexpr std::u16string_view kFileVersion = u"3.1.4.1 (test)";

std::filesystem::path ownPath()
{
    std::wstring path(MAX_PATH, L'\0');
    // The call returns the length without the terminator, so this trims the padding that would
    // otherwise stay in the path as zeros.
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path;
}

std::string utf8(const std::filesystem::path& path)
{
    // u8string yields char8_t, which does not convert to std::string, so the bytes are copied one
    // by one.
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Empty when the size is zero or the read fails, so callers check for empty before they query.
std::vector<std::uint8_t> versionData(const std::string& path)
{
    std::vector<std::uint8_t> buffer(versionInfoSize(path));
    if (buffer.empty() || !readVersionInfo(path, buffer))
        return {};
    return buffer;
}

std::u16string textOf(std::span<const std::uint8_t> value)
{
    std::u16string text;
    // Stops at the first zero unit or the end, and ignores an odd last byte. Low byte first: 0x33
    // 0x00 gives '3'.
    for (std::size_t i = 0; i + 1 < value.size() && (value[i] || value[i + 1]); i += 2)
        text.push_back(char16_t(value[i] | value[i + 1] << 8));
    return text;
}

// The destructor deletes the folder with its contents, also when a failed ASSERT returns early.
class TemporaryFolder
{
public:
    explicit TemporaryFolder(const std::wstring& name)
        : path_(std::filesystem::temp_directory_path() / name)
    {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace

TEST(VersionResource, ReadsTheFileVersionOfTheRunningProgramThroughTheSystem)
{
    EXPECT_EQ(version_data::fileVersionText(utf8(ownPath()), programFileOperations()),
              kFileVersion);
}

TEST(VersionResource, TheSystemsQueryAndOursAgreeOnTheResourceTheBuildWrites)
{
    const std::vector<std::uint8_t> data = versionData(utf8(ownPath()));
    ASSERT_FALSE(data.empty());
    const version_data::QueryValue system = programFileOperations().query;

    const auto translation = system(data, u"\\VarFileInfo\\Translation");
    const auto ours = version_data::queryValue(data, u"\\VarFileInfo\\Translation");
    ASSERT_TRUE(translation && ours);
    ASSERT_EQ(translation->size(), 4u);
    // The four-iterator form compares lengths too.
    EXPECT_TRUE(std::equal(translation->begin(), translation->end(), ours->begin(), ours->end()));

    for (const std::u16string_view name : {u"FileVersion", u"ProductVersion", u"ProductName"}) {
        // 040904B0 is the translation's two words, 0x0409 and 0x04B0, in hex.
        const std::u16string path = u"\\StringFileInfo\\040904B0\\" + std::u16string(name);
        const auto systemValue = system(data, path);
        const auto ourValue = version_data::queryValue(data, path);
        ASSERT_TRUE(systemValue && ourValue);
        // Compared as text, so bytes after a terminator do not matter.
        EXPECT_EQ(textOf(*systemValue), textOf(*ourValue));
    }
    EXPECT_FALSE(system(data, u"\\StringFileInfo\\041203B5\\FileVersion"));
}

TEST(VersionResource, APathOutsideAsciiIsReadToo)
{
    const TemporaryFolder folder(L"진포드 시험");
    const std::filesystem::path copy = folder.path() / L"복사본.exe";
    std::filesystem::copy_file(ownPath(), copy);
    EXPECT_EQ(version_data::fileVersionText(utf8(copy), programFileOperations()), kFileVersion);
}

TEST(VersionResource, FilesWithoutVersionDataHaveNone)
{
    const TemporaryFolder folder(L"zinpod-version-test");
    const std::filesystem::path text = folder.path() / L"plain.txt";
    std::ofstream(text) << "no version here";
    for (const std::filesystem::path& path :
         {text, folder.path() / L"missing.exe", folder.path()}) {
        SCOPED_TRACE(utf8(path));
        EXPECT_EQ(versionInfoSize(utf8(path)), 0u);
        // Not empty, so a refusal comes from the file and not from a lack of room.
        std::vector<std::uint8_t> buffer(64);
        EXPECT_FALSE(readVersionInfo(utf8(path), buffer));
        EXPECT_EQ(version_data::fileVersionText(utf8(path), programFileOperations()), u"");
    }
}

// What the main window's version label shows after "V".
TEST(VersionResource, ZinpodExeCarriesItsFileVersion)
{
    // The expected text must change together with the program's version resource.
    EXPECT_EQ(version_data::fileVersionText(ZINPOD_PROGRAM_FILE, programFileOperations()),
              u"2.0.0.20");
}
