#include "platform/process/version_resource.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kSectionName = ".zinpod_version";
constexpr std::array<std::uint8_t, 4> kElfMagic = {0x7F, 'E', 'L', 'F'};
constexpr std::size_t kIdentSize = 16;
constexpr std::size_t kClassIndex = 4;
constexpr std::size_t kDataIndex = 5;
constexpr std::uint8_t kLittleEndian = 1;
constexpr std::uint32_t kNoBitsType = 8;         // SHT_NOBITS: no bytes in the file
constexpr std::uint64_t kExtendedIndex = 0xFFFF; // SHN_XINDEX: the index lives in section 0
constexpr std::size_t kLargestHeader = 64;

// Where the fields used here lie in each class of ELF file.
struct ElfLayout
{
    std::size_t headerSize;
    std::size_t wordSize;              // of addresses and offsets
    std::size_t sectionTableField;     // e_shoff
    std::size_t sectionEntrySizeField; // e_shentsize; e_shnum and e_shstrndx follow
    std::size_t sectionHeaderSize;
    std::size_t sectionOffsetField; // sh_offset; sh_size follows
    std::size_t sectionLinkField;   // sh_link
};

constexpr ElfLayout kElf32{52, 4, 32, 46, 40, 16, 24};
constexpr ElfLayout kElf64{64, 8, 40, 58, 64, 24, 40};

std::uint64_t readLittleEndian(std::span<const std::uint8_t> bytes, std::size_t offset,
                               std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | bytes[offset + i];
    return value;
}

class ReadOnlyFile
{
public:
    // Non-blocking so that a FIFO at the path cannot stall the open. Only the
    // file's stated size is ever read, so devices (size 0) give nothing.
    explicit ReadOnlyFile(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))
    {
        struct stat status = {};
        if (fd_ >= 0 && ::fstat(fd_, &status) == 0)
            size_ = static_cast<std::uint64_t>(status.st_size);
    }
    ~ReadOnlyFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::uint64_t size() const { return size_; }

    bool holds(std::uint64_t offset, std::uint64_t length) const
    {
        return offset <= size_ && length <= size_ - offset;
    }

    bool readAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const
    {
        if (!holds(offset, buffer.size()))
            return false;
        while (!buffer.empty()) {
            const ssize_t got =
                ::pread(fd_, buffer.data(), buffer.size(), static_cast<off_t>(offset));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return false;
            buffer = buffer.subspan(static_cast<std::size_t>(got));
            offset += static_cast<std::uint64_t>(got);
        }
        return true;
    }

private:
    int fd_;
    std::uint64_t size_ = 0;
};

struct Section
{
    std::uint32_t name;
    std::uint32_t type;
    std::uint32_t link;
    std::uint64_t offset;
    std::uint64_t size;
};

struct SectionTable
{
    const ElfLayout& layout;
    std::uint64_t offset;
    std::uint64_t entrySize;
    std::uint64_t count;
};

std::optional<Section> readSection(const ReadOnlyFile& file, const SectionTable& table,
                                   std::uint64_t index)
{
    std::array<std::uint8_t, kLargestHeader> storage{};
    const auto header = std::span(storage).first(table.layout.sectionHeaderSize);
    if (index >= table.count || !file.readAt(table.offset + index * table.entrySize, header))
        return std::nullopt;
    const ElfLayout& layout = table.layout;
    return Section{
        static_cast<std::uint32_t>(readLittleEndian(header, 0, 4)),
        static_cast<std::uint32_t>(readLittleEndian(header, 4, 4)),
        static_cast<std::uint32_t>(readLittleEndian(header, layout.sectionLinkField, 4)),
        readLittleEndian(header, layout.sectionOffsetField, layout.wordSize),
        readLittleEndian(header, layout.sectionOffsetField + layout.wordSize, layout.wordSize)};
}

bool hasBytesInFile(const ReadOnlyFile& file, const Section& section)
{
    return section.type != kNoBitsType && file.holds(section.offset, section.size);
}

bool isNamed(const ReadOnlyFile& file, const Section& names, std::uint32_t nameOffset)
{
    std::array<std::uint8_t, kSectionName.size() + 1> name{};
    if (nameOffset > names.size || names.size - nameOffset < name.size() ||
        !file.readAt(names.offset + nameOffset, name))
        return false;
    return std::equal(kSectionName.begin(), kSectionName.end(), name.begin()) && name.back() == 0;
}

const ElfLayout* layoutOf(const ReadOnlyFile& file)
{
    std::array<std::uint8_t, kIdentSize> ident{};
    if (!file.readAt(0, ident) || !std::equal(kElfMagic.begin(), kElfMagic.end(), ident.begin()) ||
        ident[kDataIndex] != kLittleEndian)
        return nullptr;
    switch (ident[kClassIndex]) {
    case 1:
        return &kElf32;
    case 2:
        return &kElf64;
    default:
        return nullptr;
    }
}

std::optional<Section> findVersionSection(const ReadOnlyFile& file)
{
    const ElfLayout* layout = layoutOf(file);
    if (!layout)
        return std::nullopt;
    std::array<std::uint8_t, kLargestHeader> storage{};
    const auto header = std::span(storage).first(layout->headerSize);
    if (!file.readAt(0, header))
        return std::nullopt;

    const std::size_t countsField = layout->sectionEntrySizeField;
    SectionTable table{
        *layout, readLittleEndian(header, layout->sectionTableField, layout->wordSize),
        readLittleEndian(header, countsField, 2), readLittleEndian(header, countsField + 2, 2)};
    std::uint64_t namesIndex = readLittleEndian(header, countsField + 4, 2);
    if (table.offset == 0 || table.entrySize < layout->sectionHeaderSize)
        return std::nullopt;

    // Counts too large for the header are kept in section 0.
    if (table.count == 0 || namesIndex == kExtendedIndex) {
        const auto first = readSection(file, {*layout, table.offset, table.entrySize, 1}, 0);
        if (!first)
            return std::nullopt;
        if (table.count == 0)
            table.count = first->size;
        if (namesIndex == kExtendedIndex)
            namesIndex = first->link;
    }
    if (table.offset > file.size() || table.count > (file.size() - table.offset) / table.entrySize)
        return std::nullopt;

    const auto names = readSection(file, table, namesIndex);
    if (!names || !hasBytesInFile(file, *names))
        return std::nullopt;
    for (std::uint64_t index = 0; index < table.count; ++index) {
        const auto section = readSection(file, table, index);
        if (section && isNamed(file, *names, section->name))
            return hasBytesInFile(file, *section) ? section : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::string programFilePath()
{
    // Qt's path is decoded text: a name that is not UTF-8 would not lead back here.
    std::string path(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

std::size_t versionInfoSize(const std::string& path)
{
    const ReadOnlyFile file(path);
    const auto section = findVersionSection(file);
    return section ? static_cast<std::size_t>(section->size) : 0;
}

bool readVersionInfo(const std::string& path, std::span<std::uint8_t> buffer)
{
    const ReadOnlyFile file(path);
    const auto section = findVersionSection(file);
    return section && section->size != 0 && section->size <= buffer.size() &&
           file.readAt(section->offset, buffer.first(static_cast<std::size_t>(section->size)));
}

version_data::FileOperations programFileOperations()
{
    return {versionInfoSize, readVersionInfo};
}
