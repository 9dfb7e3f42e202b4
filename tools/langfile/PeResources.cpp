/*
 * Reads the resource tree of a PE image into a flat list; each item holds its type key, name key,
 * language, bytes and file offset. ReadPeResources checks the MZ and PE signatures, reads the
 * section table and maps the resource directory's RVA to a file offset. TreeWalker then descends
 * the type, name and language directories. Every field read goes through ImageBytes, which checks
 * bounds and raises EPeError with the offset of the faulty structure. TPeFile reads a whole file
 * and puts its name in front of any such error.
 */
#include "PeResources.h"

#include "Streams.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

EPeError::EPeError(std::size_t offset, std::string_view what)
    : Exception("offset " + std::to_string(offset) + ": " + AnsiString(what)), offset_(offset) {}

// Raises the error again with the file's name in front, keeping its offset.
EPeError::EPeError(const std::string& fileName, const EPeError& error)
    : Exception(fileName + ": " + error.Message()), offset_(error.Offset()) {}

namespace {

constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
// In a directory entry, the high bit of the name word marks a string name, and the high bit of the
// target word marks a subdirectory.
constexpr std::uint32_t kHighBit = 0x80000000;
constexpr std::size_t kDirectorySize = 16;
constexpr std::size_t kEntrySize = 8;
constexpr std::size_t kDataEntrySize = 16;
constexpr std::size_t kSectionHeaderSize = 40;

// Upper-case hex without leading zeros: 0x10B gives "0x10B". The do-loop emits one digit even for
// zero, giving "0x0".
std::string Hex(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string digits;
    do {
        digits.insert(digits.begin(), kDigits[value % 16]);
        value /= 16;
    } while (value != 0);
    return "0x" + digits;
}

// Little-endian fields of the image, each checked against its end.
class ImageBytes {
public:
    explicit ImageBytes(std::string_view image) : image_(image) {}

    std::size_t Size() const { return image_.size(); }
    // Checking offset first and then comparing size with size() - offset means offset + size is
    // never formed, so it cannot overflow. For example, offset 10 and size 4 in a 12-byte image
    // fails because 4 > 2.
    bool Holds(std::uint64_t offset, std::uint64_t size) const {
        return offset <= image_.size() && size <= image_.size() - offset;
    }
    std::uint16_t U16(std::uint64_t offset, std::string_view what) const {
        Need(offset, 2, what);
        return static_cast<std::uint16_t>(Byte(offset) | Byte(offset + 1) << 8);
    }
    std::uint32_t U32(std::uint64_t offset, std::string_view what) const {
        Need(offset, 4, what);
        return static_cast<std::uint32_t>(Byte(offset) | Byte(offset + 1) << 8 | Byte(offset + 2) << 16) |
               static_cast<std::uint32_t>(Byte(offset + 3)) << 24;
    }
    std::string_view View(std::size_t offset, std::size_t size) const { return image_.substr(offset, size); }

private:
    void Need(std::uint64_t offset, std::uint64_t size, std::string_view what) const {
        if (!Holds(offset, size))
            throw EPeError(static_cast<std::size_t>(std::min<std::uint64_t>(offset, image_.size())),
                           "truncated: the " + std::string(what) + " runs past the end of the file");
    }
    unsigned Byte(std::uint64_t offset) const {
        return static_cast<unsigned char>(image_[static_cast<std::size_t>(offset)]);
    }

    std::string_view image_;
};

struct Section {
    std::uint32_t VirtualAddress;
    std::uint32_t RawSize;
    std::uint32_t RawOffset;
};

// Where the bytes of an address range lie in the file: inside the file data of one section.
std::optional<std::size_t> FileOffsetOf(const ImageBytes& bytes, const std::vector<Section>& sections,
                                        std::uint32_t rva, std::uint32_t size) {
    // Sections are tried in table order, and the first whose raw data holds the whole range wins.
    // The range must also lie inside the file, because RawOffset + RawSize may run past its end.
    for (const Section& s : sections) {
        if (rva < s.VirtualAddress)
            continue;
        const std::uint64_t within = rva - s.VirtualAddress;
        if (within + size > s.RawSize)
            continue;
        const std::uint64_t offset = std::uint64_t{s.RawOffset} + within;
        if (bytes.Holds(offset, size))
            return static_cast<std::size_t>(offset);
    }
    return std::nullopt;
}

// The three levels of the resource tree below its root, which lies at base; every structure of the
// tree must lie between base and limit (the end of the file data of the section that holds it).
class TreeWalker {
public:
    TreeWalker(const ImageBytes& bytes, const std::vector<Section>& sections, std::size_t base,
               std::size_t limit)
        : bytes_(bytes), sections_(sections), base_(base), limit_(limit) {}

    // The root is marked visited before the descent, so an entry that points back at relative
    // offset 0 counts as a loop. Walk moves the collected list out.
    std::vector<TPeResource> Walk() {
        visited_.insert(0);
        Directory(0, TypeLevel, base_);
        return std::move(resources_);
    }

private:
    enum Level { TypeLevel, NameLevel, LanguageLevel };

    // The directory at relative, which the structure at referrer names (the entry that points at
    // it, or for the root the data directory).
    void Directory(std::uint32_t relative, int level, std::size_t referrer) {
        // The error is reported at the referrer, the structure that named this offset, because the
        // directory itself has no valid position to report.
        if (!InTree(relative, kDirectorySize))
            throw EPeError(referrer, "a resource directory lies past the end of the resource section");
        const std::size_t at = base_ + relative;
        // The entry count is the sum of the header's named-entry and ID-entry counts; for example,
        // 1 named and 3 numbered give 4 entries, read in order.
        const std::size_t count = std::size_t{bytes_.U16(at + 12, "resource directory")} +
                                  bytes_.U16(at + 14, "resource directory");
        // The range is checked in 64 bits, so up to 131070 entries of 8 bytes each are checked
        // against the section end before any is read.
        if (!InTree(relative + std::uint64_t{kDirectorySize}, count * kEntrySize))
            throw EPeError(at,
                           "the entries of a resource directory run past the end of the resource section");
        for (std::size_t i = 0; i < count; ++i)
            Entry(at + kDirectorySize + i * kEntrySize, level);
    }

    void Entry(std::size_t at, int level) {
        const std::uint32_t name = bytes_.U32(at, "resource directory entry");
        const std::uint32_t target = bytes_.U32(at + 4, "resource directory entry");
        TPeResourceKey key;
        // With the high bit set, the name is an offset to a length-prefixed UTF-16 string inside
        // the tree; otherwise its low 16 bits are a numeric ID. A language entry must be numeric
        // because its ID is recorded as the resource's language.
        if ((name & kHighBit) != 0) {
            if (level == LanguageLevel)
                throw EPeError(at, "a language entry has a name instead of a number");
            key = {NameAt(at, name & ~kHighBit), 0, true};
        } else {
            key.Id = static_cast<std::uint16_t>(name);
        }
        const bool isDirectory = (target & kHighBit) != 0;
        const std::uint32_t relative = target & ~kHighBit;
        // Entries at the language level must point at data entries, and entries at higher levels
        // must point at subdirectories; either mismatch raises.
        if (level == LanguageLevel) {
            if (isDirectory)
                throw EPeError(at, "a language entry points at a directory instead of resource data");
            Data(at, relative, key.Id);
            return;
        }
        if (!isDirectory)
            throw EPeError(at, level == TypeLevel
                                   ? "a type entry points at resource data instead of a directory"
                                   : "a name entry points at resource data instead of a directory");
        // visited_ holds every directory offset entered so far. A cycle, or one directory shared
        // by two entries, raises here instead of recursing without end.
        if (!visited_.insert(relative).second)
            throw EPeError(at, "the entry points at a resource directory read before (a loop in the tree)");
        (level == TypeLevel ? type_ : name_) = std::move(key);
        // type_ or name_ is set just before the descent. Because the walk is depth-first, Data
        // pairs each leaf with the keys of the path that reached it.
        Directory(relative, level + 1, at);
    }

    std::u16string NameAt(std::size_t entry, std::uint32_t relative) {
        if (!InTree(relative, 2))
            throw EPeError(entry, "a resource name lies past the end of the resource section");
        const std::size_t at = base_ + relative;
        const std::size_t length = bytes_.U16(at, "resource name");
        // A name is its count of UTF-16 units followed by that many units, so a name of length 4
        // needs 10 bytes from its start.
        if (!InTree(relative + std::uint64_t{2}, 2 * length))
            throw EPeError(at, "a resource name runs past the end of the resource section");
        std::u16string text(length, u'\0');
        for (std::size_t k = 0; k < length; ++k)
            text[k] = static_cast<char16_t>(bytes_.U16(at + 2 + 2 * k, "resource name"));
        return text;
    }

    void Data(std::size_t entry, std::uint32_t relative, std::uint16_t language) {
        if (!InTree(relative, kDataEntrySize))
            throw EPeError(entry, "a resource data entry lies past the end of the resource section");
        const std::size_t at = base_ + relative;
        const std::uint32_t rva = bytes_.U32(at, "resource data entry");
        const std::uint32_t size = bytes_.U32(at + 4, "resource data entry");
        // The data entry gives an RVA and a size rather than a file offset, so the range is mapped
        // through the sections. The data may lie outside the resource section.
        const std::optional<std::size_t> offset = FileOffsetOf(bytes_, sections_, rva, size);
        if (!offset)
            throw EPeError(at, "the resource data (RVA " + Hex(rva) + ", " + std::to_string(size) +
                                   " bytes) lies outside the file data of every section");
        resources_.push_back({type_, name_, language, bytes_.View(*offset, size), *offset});
    }

    // Offsets are checked against the section's remaining length, limit - base, without forming
    // relative + size. base lies below limit because ReadPeResources checks this before the walker
    // is made.
    bool InTree(std::uint64_t relative, std::uint64_t size) const {
        return relative <= limit_ - base_ && size <= limit_ - base_ - relative;
    }

    const ImageBytes& bytes_;
    const std::vector<Section>& sections_;
    std::size_t base_;
    std::size_t limit_;
    std::unordered_set<std::uint32_t> visited_;
    TPeResourceKey type_;
    TPeResourceKey name_;
    std::vector<TPeResource> resources_;
};

} // namespace

std::vector<TPeResource> ReadPeResources(std::string_view image) {
    const ImageBytes bytes(image);
    if (image.size() < 2 || image[0] != 'M' || image[1] != 'Z')
        throw EPeError(0, "not a program file: it does not begin with \"MZ\"");
    const std::uint32_t pe = bytes.U32(0x3C, "DOS header");
    // The value at 0x3C can point anywhere. Holds is checked before substr, so an offset past the
    // end reports a missing signature instead of failing inside substr.
    if (!bytes.Holds(pe, 4) || image.substr(pe, 4) != std::string_view("PE\0\0", 4))
        throw EPeError(std::min<std::size_t>(pe, image.size()), "not a PE image: no \"PE\" signature");
    const std::size_t coff = std::size_t{pe} + 4;
    // The COFF header follows the signature: the section count is at +2, the optional header's
    // size at +16, and the optional header itself starts 20 bytes in.
    const std::size_t sectionCount = bytes.U16(coff + 2, "file header");
    const std::size_t optionalSize = bytes.U16(coff + 16, "file header");
    const std::size_t optionalHeader = coff + 20;
    const std::uint16_t magic = bytes.U16(optionalHeader, "optional header");
    if (magic != kMagicPe32 && magic != kMagicPe32Plus)
        throw EPeError(optionalHeader,
                       "unknown optional header magic " + Hex(magic) + " (neither PE32 nor PE32+)");
    // The data directories follow the count of them, which stands after the fields that differ in size.
    const std::size_t directoryCountAt = optionalHeader + (magic == kMagicPe32 ? 92 : 108);
    // The data directories must also lie within the optional header's declared size, not only
    // within the file. A PE32 header declared as 94 bytes fails because the directory count ends
    // at byte 96.
    const auto requireInHeader = [&](std::size_t end) {
        if (end > optionalHeader + optionalSize)
            throw EPeError(optionalHeader, "the optional header is too short to hold its data directories");
    };
    requireInHeader(directoryCountAt + 4);
    const std::uint32_t directoryCount = bytes.U32(directoryCountAt, "optional header");
    const std::size_t sectionTable = optionalHeader + optionalSize;
    // The section table starts where the declared optional header size says it does. With at most
    // 65535 sections of 40 bytes each, the product fits.
    if (!bytes.Holds(sectionTable, sectionCount * kSectionHeaderSize))
        throw EPeError(std::min(sectionTable, image.size()),
                       "truncated: the section table runs past the end of the file");
    std::vector<Section> sections;
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t at = sectionTable + i * kSectionHeaderSize;
        sections.push_back({bytes.U32(at + 12, "section header"), bytes.U32(at + 16, "section header"),
                            bytes.U32(at + 20, "section header")});
    }
    // A count of two or fewer has no resource entry, and an RVA of 0 marks the entry as unused.
    // Both mean an empty list rather than an error.
    if (directoryCount <= kResourceDirectoryIndex)
        return {};
    const std::size_t entry = directoryCountAt + 4 + kResourceDirectoryIndex * 8;
    requireInHeader(entry + 8);
    const std::uint32_t rva = bytes.U32(entry, "optional header");
    if (rva == 0)
        return {};
    // The RVA must start inside a section's raw data. limit is cut to the file's size, and base <
    // limit rules out raw data that begins past the end of the file.
    for (const Section& s : sections) {
        if (rva < s.VirtualAddress || rva - s.VirtualAddress >= s.RawSize)
            continue;
        const std::uint64_t base = std::uint64_t{s.RawOffset} + (rva - s.VirtualAddress);
        const std::uint64_t limit =
            std::min<std::uint64_t>(std::uint64_t{s.RawOffset} + s.RawSize, image.size());
        if (base < limit)
            return TreeWalker(bytes, sections, static_cast<std::size_t>(base),
                              static_cast<std::size_t>(limit))
                .Walk();
    }
    throw EPeError(entry, "the resource directory (RVA " + Hex(rva) +
                              ") lies outside the file data of every section");
}

TPeFile::TPeFile(const std::string& fileName) {
    TFileStream file(fileName, os::FileMode::ReadDenyWrite);
    image_.resize(static_cast<std::size_t>(file.Size()));
    file.ReadBuffer(image_.data(), static_cast<std::int64_t>(image_.size()));
    try {
        resources_ = ReadPeResources(image_);
    } catch (const EPeError& e) {
        throw EPeError(fileName, e);
    }
}
