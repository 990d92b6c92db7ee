/*
 * Checks the reading of version data from a named section of an ELF file. Most cases build a small
 * object file in memory, damage one thing in it, write it to a temporary file and ask for the size
 * of the data, where 0 means none was found. Others read the data into buffers of several sizes or
 * try files that are not ELF. The last ones use the running test program, which carries such a
 * section itself, and start a copy of it from a directory with an unusual name.
 */
#include "platform/process/version_resource.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

// The test program carries version data of its own, as the real program does.
__attribute__((section(".zinpod_version"), used, retain)) const unsigned char kOwnVersionData[] = {
    'z', 'i', 'n', 'p', 'o', 'd', 0x00, 0xFF, 0x7F, 0x80, 0x01, 0xFE};

// Eleven bytes, deliberately no multiple of 8, so that the padding after them must not be counted
// as data.
const std::vector<std::uint8_t> kSectionData = {0xBD, 0x04, 0xEF, 0xFE, 1, 2, 3, 4, 5, 6, 7};

// Where an ELF class keeps the fields the reader uses.
struct ElfFields
{
    std::uint8_t elfClass;
    std::size_t headerSize;
    // The width of offsets and sizes: 4 bytes in ELF32, 8 in ELF64.
    std::size_t wordSize;
    // From here to shstrndx these are positions within the file header; shOffset, shSize and
    // shLink are positions within a section header. A section's name and type are not listed
    // because they lie at 0 and 4 in both classes.
    std::size_t shoff;
    std::size_t shentsize;
    std::size_t shnum;
    std::size_t shstrndx;
    std::size_t sectionHeaderSize;
    std::size_t shOffset;
    std::size_t shSize;
    std::size_t shLink;
};

constexpr ElfFields kElf32{1, 52, 4, 32, 46, 48, 50, 40, 16, 20, 24};
constexpr ElfFields kElf64{2, 64, 8, 40, 58, 60, 62, 64, 24, 32, 40};

// A section named like ours but longer comes first: only the exact name may match.
constexpr std::string_view kNames{"\0.shstrtab\0.zinpod_version.old\0.zinpod_version\0", 47};
// Positions in kNames. The first name takes 1 to 9 and its NUL 10, so the lookalike starts at 11;
// with 19 characters and a NUL at 30, the exact name starts at 31. Its own NUL at 46 is the last
// of the 47 bytes.
constexpr std::uint32_t kShstrtabName = 1;
constexpr std::uint32_t kLookalikeName = 11;
constexpr std::uint32_t kVersionName = 31;
// The section types of the ELF standard: PROGBITS has bytes in the file, STRTAB holds names,
// NOBITS takes up no room in the file.
constexpr std::uint32_t kProgBits = 1;
constexpr std::uint32_t kStrTab = 3;
constexpr std::uint32_t kNoBits = 8;

void put(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint64_t value,
         std::size_t width)
{
    // Lowest byte first: 0x0102 in two bytes becomes 02 01. The width may be at most 8, and at()
    // throws if a case writes beyond the image.
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// An object file with sections: null, .shstrtab, the lookalike, .zinpod_version.
struct ElfImage
{
    // Refers to one of the two constants above, which outlive the image.
    const ElfFields& fields;
    std::vector<std::uint8_t> bytes;
    std::size_t sectionTable = 0;

    std::size_t header(std::size_t index) const
    {
        return sectionTable + index * fields.sectionHeaderSize;
    }
    std::size_t versionHeader() const { return header(3); }

    // Sets only four fields of the header. The others stay zero from the resize that made room for
    // the table.
    void putSection(std::size_t index, std::uint32_t name, std::uint32_t type, std::size_t offset,
                    std::size_t size)
    {
        put(bytes, header(index), name, 4);
        put(bytes, header(index) + 4, type, 4);
        put(bytes, header(index) + fields.shOffset, offset, fields.wordSize);
        put(bytes, header(index) + fields.shSize, size, fields.wordSize);
    }
};

ElfImage elfImage(const ElfFields& fields)
{
    ElfImage image{fields, std::vector<std::uint8_t>(fields.headerSize)};
    std::vector<std::uint8_t>& bytes = image.bytes;
    const std::uint8_t magic[] = {0x7F, 'E', 'L', 'F'};
    std::copy(std::begin(magic), std::end(magic), bytes.begin());
    bytes[4] = fields.elfClass;
    bytes[5] = 1; // little-endian
    bytes[6] = 1; // EV_CURRENT

    // Positions are kept as offsets, not pointers, because each insert may move the bytes.
    const std::size_t names = bytes.size();
    bytes.insert(bytes.end(), kNames.begin(), kNames.end());
    const std::size_t lookalike = bytes.size();
    bytes.insert(bytes.end(), {9, 9, 9, 9});
    const std::size_t data = bytes.size();
    bytes.insert(bytes.end(), kSectionData.begin(), kSectionData.end());
    // Rounds up to a multiple of 8 for the table. In ELF64 the names start at 64, the lookalike's
    // data at 111 and ours at 115, ending at 126; the table then starts at 128 and the file is 384
    // bytes long.
    bytes.resize((bytes.size() + 7) / 8 * 8);

    image.sectionTable = bytes.size();
    // Four headers, all zero at first; the one at index 0 stays so, as the null section has to be.
    bytes.resize(bytes.size() + 4 * fields.sectionHeaderSize);
    put(bytes, fields.shoff, image.sectionTable, fields.wordSize);
    put(bytes, fields.shentsize, fields.sectionHeaderSize, 2);
    put(bytes, fields.shnum, 4, 2);
    put(bytes, fields.shstrndx, 1, 2);
    image.putSection(1, kShstrtabName, kStrTab, names, kNames.size());
    image.putSection(2, kLookalikeName, kProgBits, lookalike, 4);
    image.putSection(3, kVersionName, kProgBits, data, kSectionData.size());
    return image;
}

class TemporaryFile
{
public:
    // A name of its own: the cases run at the same time in several processes.
    explicit TemporaryFile(std::span<const std::uint8_t> content)
    {
        std::string pattern = testing::TempDir() + "version_resource_XXXXXX";
        // mkstemp() creates the file and writes the name it chose into the pattern, so the path
        // can be taken only afterwards. The descriptor is not needed, as the stream below opens
        // the file by name.
        close(mkstemp(pattern.data()));
        path_ = pattern;
        // The stream is local, so the content is flushed and the file closed by the time the
        // constructor returns.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
    }
    ~TemporaryFile() { std::filesystem::remove(path_); }
    // A copy would remove the same file a second time, and too early for the other.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

struct ElfCase
{
    const char* name;
    const ElfFields& fields;
    // Damages the finished image, or leaves it alone; one alteration per case shows which check
    // fails.
    std::function<void(ElfImage&)> change;
    std::size_t expectedSize;
};

TEST(VersionResourceElf, FindsOnlyAWellFormedSection)
{
    const auto none = [](ElfImage&) {};
    const ElfCase cases[] = {
        {"ELF64", kElf64, none, kSectionData.size()},
        {"ELF32", kElf32, none, kSectionData.size()},
        {"counts kept in section 0", kElf64,
         [](ElfImage& image) {
             // ELF keeps counts too large for the file header in section 0. A count of 0 sends the
             // reader to that section's size, and a name table index of 0xFFFF to its link. The
             // values are the usual 4 and 1, so the data must still be found.
             put(image.bytes, image.fields.shnum, 0, 2);
             put(image.bytes, image.fields.shstrndx, 0xFFFF, 2);
             put(image.bytes, image.header(0) + image.fields.shSize, 4, image.fields.wordSize);
             put(image.bytes, image.header(0) + image.fields.shLink, 1, 4);
         },
         kSectionData.size()},
        {"not ELF", kElf64, [](ElfImage& image) { image.bytes[1] = 'X'; }, 0},
        {"big-endian", kElf64, [](ElfImage& image) { image.bytes[5] = 2; }, 0},
        {"unknown class", kElf64, [](ElfImage& image) { image.bytes[4] = 3; }, 0},
        {"only the header", kElf64,
         [](ElfImage& image) { image.bytes.resize(image.fields.headerSize); }, 0},
        {"no section table", kElf64,
         [](ElfImage& image) { put(image.bytes, image.fields.shoff, 0, image.fields.wordSize); },
         0},
        {"section table past the end", kElf32,
         [](ElfImage& image) {
             // Leaves 8 bytes for the table, less than a single header of 40.
             put(image.bytes, image.fields.shoff, image.bytes.size() - 8, image.fields.wordSize);
         },
         0},
        {"more sections than the file holds", kElf64,
         [](ElfImage& image) { put(image.bytes, image.fields.shnum, 0xFFFE, 2); }, 0},
        {"section headers too small", kElf64,
         [](ElfImage& image) { put(image.bytes, image.fields.shentsize, 20, 2); }, 0},
        {"section headers of no size", kElf64,
         [](ElfImage& image) { put(image.bytes, image.fields.shentsize, 0, 2); }, 0},
        {"name table index out of range", kElf64,
         [](ElfImage& image) { put(image.bytes, image.fields.shstrndx, 4, 2); }, 0},
        {"name table without bytes", kElf32,
         [](ElfImage& image) { put(image.bytes, image.header(1) + 4, kNoBits, 4); }, 0},
        {"name past the name table", kElf64,
         [](ElfImage& image) { put(image.bytes, image.versionHeader(), kNames.size(), 4); }, 0},
        {"name running off the name table", kElf64,
         [](ElfImage& image) {
             // A size of 46 cuts off just the last NUL, so the name has no end within its table.
             put(image.bytes, image.header(1) + image.fields.shSize, kNames.size() - 1,
                 image.fields.wordSize);
         },
         0},
        {"name without the dot", kElf64,
         [](ElfImage& image) { put(image.bytes, image.versionHeader(), kVersionName + 1, 4); }, 0},
        {"section without bytes", kElf64,
         [](ElfImage& image) { put(image.bytes, image.versionHeader() + 4, kNoBits, 4); }, 0},
        {"section data past the end", kElf32,
         [](ElfImage& image) {
             // The offset itself is valid, but 103 plus the file's 280 bytes runs beyond the end.
             put(image.bytes, image.versionHeader() + image.fields.shSize, image.bytes.size(),
                 image.fields.wordSize);
         },
         0},
        {"section offset past the end", kElf64,
         [](ElfImage& image) {
             // The largest offset there is. Adding the size of 11 in 64 bits wraps round to 10,
             // which would look like a position within the file.
             put(image.bytes, image.versionHeader() + image.fields.shOffset, ~std::uint64_t{0},
                 image.fields.wordSize);
         },
         0},
    };
    for (const ElfCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElfImage image = elfImage(c.fields);
        c.change(image);
        // Has to live until the size has been read, since its destructor removes the file.
        const TemporaryFile file(image.bytes);
        EXPECT_EQ(versionInfoSize(file.path()), c.expectedSize);
    }
}

TEST(VersionResourceElf, ReadsTheSectionIntoABufferLargeEnough)
{
    const TemporaryFile file(elfImage(kElf64).bytes);

    std::vector<std::uint8_t> exact(kSectionData.size());
    ASSERT_TRUE(readVersionInfo(file.path(), exact));
    EXPECT_EQ(exact, kSectionData);

    // Only the first 11 of the 16 bytes are compared; what becomes of the rest is left open.
    std::vector<std::uint8_t> larger(kSectionData.size() + 5, 0xCD);
    ASSERT_TRUE(readVersionInfo(file.path(), larger));
    EXPECT_TRUE(std::equal(kSectionData.begin(), kSectionData.end(), larger.begin()));

    // One byte short has to be refused; the data is not cut to fit.
    std::vector<std::uint8_t> smaller(kSectionData.size() - 1);
    EXPECT_FALSE(readVersionInfo(file.path(), smaller));
}

TEST(VersionResourceElf, FilesWithoutVersionDataHaveNone)
{
    const std::string text = "#!/bin/sh\necho zinpod\n";
    const TemporaryFile script(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    const TemporaryFile empty(std::span<const std::uint8_t>{});
    // Larger than the data of the other tests, so a refusal cannot come from lack of room.
    std::vector<std::uint8_t> buffer(64);
    for (const std::string& path :
         {script.path(), empty.path(), testing::TempDir(), std::string("/nonexistent/zinpod")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(versionInfoSize(path), 0u);
        EXPECT_FALSE(readVersionInfo(path, buffer));
    }
}

TEST(VersionResourceProgram, FindsTheDataThisProgramCarries)
{
    const version_data::FileOperations operations = programFileOperations();
    // AddressSanitizer may pad the array within the section.
    const std::size_t size = operations.size("/proc/self/exe");
    // Compared with >= because the section may be larger than the array; accordingly only the
    // array's own bytes are compared below.
    ASSERT_GE(size, sizeof kOwnVersionData);
    std::vector<std::uint8_t> buffer(size);
    ASSERT_TRUE(operations.read("/proc/self/exe", buffer));
    EXPECT_TRUE(std::equal(std::begin(kOwnVersionData), std::end(kOwnVersionData), buffer.begin()));
}

TEST(VersionResourceProgram, ItsOwnPathLeadsToItsData)
{
    EXPECT_GE(versionInfoSize(programFilePath()), sizeof kOwnVersionData);
}

// A copy of this program in a directory whose name is no UTF-8 runs the test above.
TEST(VersionResourceProgram, ItsOwnPathHoldsInADirectoryNamedInNoEncoding)
{
    // The bytes FF and FE occur in no UTF-8 text, so a path that went through a text conversion on
    // the way would no longer lead to the file.
    char pattern[] = "/tmp/zinpod-\xFF\xFE-XXXXXX";
    const std::filesystem::path directory = mkdtemp(pattern);
    const std::filesystem::path copy = directory / "platform_tests";
    std::filesystem::copy_file("/proc/self/exe", copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    // The quotes keep the shell from interpreting the path. The filter selects one test, so the
    // copy does not run this one and start yet another copy.
    const std::string command =
        "'" + copy.string() + "' --gtest_filter=VersionResourceProgram.ItsOwnPathLeadsToItsData";
    FILE* run = popen(command.c_str(), "r");
    ASSERT_TRUE(run);
    std::string output;
    // The output is read to its end before pclose(), so the child cannot be held up by a full
    // pipe.
    for (char chunk[256]; std::fgets(chunk, sizeof chunk, run);)
        output += chunk;
    EXPECT_EQ(pclose(run), 0) << output;
    // The exit status alone is not enough: GoogleTest also reports success when the filter matches
    // no test.
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
    std::filesystem::remove_all(directory);
}

} // namespace
