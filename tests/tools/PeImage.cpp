/*
 * Builds a small PE file in memory for the resource tests. SectionWriter lays out a three-level
 * resource tree of type, name and language directories, then data entries each followed by its
 * data, then name strings, and notes in the PeImage where each resource's name, language and data
 * entries fall, as offsets within the section. MakePeImage writes the DOS and PE signatures, a
 * file header, a PE32 or PE32+ optional header with 16 data directories and one section header,
 * appends the section at file offset 0x200 and RVA 0x1000, and shifts the noted offsets to file
 * offsets. Put16, Put32 and Get32 handle little-endian fields.
 */
#include "PeImage.h"

#include <algorithm>

TPeResourceKey Id(std::uint16_t id) {
    return {u"", id, false};
}

TPeResourceKey Named(std::u16string name) {
    return {std::move(name), 0, true};
}

// Writes the low two bytes of value, low byte first, e.g. 0x1234 as 34 12; the string must already
// reach at + 1, as operator[] does not grow it.
void Put16(std::string& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

// Reads from at + 3 down to at, so the byte at at ends lowest; the unsigned char cast keeps a byte
// such as 0xFF from being sign-extended.
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t k = 4; k-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    return value;
}

namespace {

// In an entry's name field it marks an offset to a name string, in its target field an offset to a
// subdirectory.
constexpr std::uint32_t kHighBit = 0x80000000;
constexpr std::size_t kHeadersSize = 0x200;
constexpr std::uint32_t kSectionRva = 0x1000;

// Rounds up to a multiple, e.g. Align(19, 8) is 24 and Align(24, 8) stays 24.
std::size_t Align(std::size_t value, std::size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

bool SameKey(const TPeResourceKey& a, const TPeResourceKey& b) {
    return a.IsName == b.IsName && a.Name == b.Name && a.Id == b.Id;
}

// A directory of the tree: its keys in order, each with the indices of the resources below it.
struct Level {
    std::vector<TPeResourceKey> Keys;
    std::vector<std::vector<std::size_t>> Members;

    // Keeps keys in the order they first appear, with Members parallel to Keys: for
    // PeResourcesTest's list, types 6, 10 and CUSTOM get members {0, 1, 2}, {3, 4, 5} and {6}.
    void Add(const TPeResourceKey& key, std::size_t resource) {
        auto at =
            std::find_if(Keys.begin(), Keys.end(), [&](const TPeResourceKey& k) { return SameKey(k, key); });
        if (at == Keys.end()) {
            Keys.push_back(key);
            Members.emplace_back();
            at = Keys.end() - 1;
        }
        Members[static_cast<std::size_t>(at - Keys.begin())].push_back(resource);
    }
};

// The resource section: directories first, then names, data entries and data, as compilers write it.
class SectionWriter {
public:
    explicit SectionWriter(const std::vector<TestResource>& resources) : resources_(resources) {}

    std::string Write(PeImage& image) {
        Level types;
        for (std::size_t i = 0; i < resources_.size(); ++i)
            types.Add(resources_[i].Type, i);
        std::vector<Level> names(types.Keys.size());
        for (std::size_t t = 0; t < names.size(); ++t)
            for (std::size_t i : types.Members[t])
                names[t].Add(resources_[i].Name, i);
        // Offsets: the root, the type directories, the name directories, then the rest.
        std::size_t end = DirectorySize(types.Keys.size());
        // E.g. a named type and a numbered type with one name each: the root of two entries takes
        // 32 bytes, the type directories sit at 32 and 56, the name directories at 80 and 104, and
        // the directories end at 128.
        std::vector<std::size_t> typeDirs;
        for (const Level& level : names) {
            typeDirs.push_back(end);
            end += DirectorySize(level.Keys.size());
        }
        std::vector<std::vector<std::size_t>> nameDirs(names.size());
        for (std::size_t t = 0; t < names.size(); ++t)
            for (const std::vector<std::size_t>& members : names[t].Members) {
                nameDirs[t].push_back(end);
                end += DirectorySize(members.size());
            }
        // Zero-filled, so each directory's characteristics, time stamp and version stay zero and
        // only its counts and entries are written.
        bytes_.assign(end, '\0');
        image.NameEntries.assign(resources_.size(), 0);
        image.LanguageEntries.assign(resources_.size(), 0);
        image.DataEntries.assign(resources_.size(), 0);
        WriteDirectory(0, types.Keys);
        for (std::size_t t = 0; t < names.size(); ++t) {
            WriteEntry(16 + 8 * t, types.Keys[t], kHighBit | static_cast<std::uint32_t>(typeDirs[t]));
            WriteDirectory(typeDirs[t], names[t].Keys);
            for (std::size_t n = 0; n < names[t].Keys.size(); ++n) {
                WriteEntry(typeDirs[t] + 16 + 8 * n, names[t].Keys[n],
                           kHighBit | static_cast<std::uint32_t>(nameDirs[t][n]));
                WriteDirectory(nameDirs[t][n], std::vector<TPeResourceKey>(names[t].Members[n].size()));
                for (std::size_t l = 0; l < names[t].Members[n].size(); ++l) {
                    image.NameEntries[names[t].Members[n][l]] = typeDirs[t] + 16 + 8 * n;
                    image.LanguageEntries[names[t].Members[n][l]] = nameDirs[t][n] + 16 + 8 * l;
                }
            }
        }
        // Each data entry starts on an 8-byte boundary, with its data right after: in the example,
        // the first at 128 gives RVA 0x1000 + 144 and size 3, and after "abc" the next lands at
        // 152. A language entry's target carries no high bit, which marks it as a leaf.
        for (std::size_t i = 0; i < resources_.size(); ++i) {
            bytes_.resize(Align(bytes_.size(), 8));
            const std::size_t dataEntry = bytes_.size();
            bytes_.resize(dataEntry + 16);
            Put32(bytes_, image.LanguageEntries[i], resources_[i].Language);
            Put32(bytes_, image.LanguageEntries[i] + 4, static_cast<std::uint32_t>(dataEntry));
            Put32(bytes_, dataEntry, kSectionRva + static_cast<std::uint32_t>(dataEntry + 16));
            Put32(bytes_, dataEntry + 4, static_cast<std::uint32_t>(resources_[i].Bytes.size()));
            bytes_ += resources_[i].Bytes;
            image.DataEntries[i] = dataEntry;
        }
        // Names come last because their offsets are known only once all else is placed; each is a
        // 16-bit count of UTF-16 units, then the units, so "FIRST" takes 12 bytes.
        for (auto& [at, name] : pendingNames_) {
            bytes_.resize(Align(bytes_.size(), 2));
            Put32(bytes_, at, kHighBit | static_cast<std::uint32_t>(bytes_.size()));
            std::string string(2 + 2 * name.size(), '\0');
            Put16(string, 0, static_cast<std::uint32_t>(name.size()));
            for (std::size_t k = 0; k < name.size(); ++k)
                Put16(string, 2 + 2 * k, name[k]);
            bytes_ += string;
        }
        return bytes_;
    }

private:
    static std::size_t DirectorySize(std::size_t entries) { return 16 + 8 * entries; }

    // The counts of named and numbered entries; a compiler's tree has the named ones first.
    void WriteDirectory(std::size_t at, const std::vector<TPeResourceKey>& keys) {
        const auto named =
            std::count_if(keys.begin(), keys.end(), [](const TPeResourceKey& k) { return k.IsName; });
        Put16(bytes_, at + 12, static_cast<std::uint32_t>(named));
        Put16(bytes_, at + 14, static_cast<std::uint32_t>(keys.size()) - static_cast<std::uint32_t>(named));
    }
    // A named key's name field stays zero until Write places its string at the end.
    void WriteEntry(std::size_t at, const TPeResourceKey& key, std::uint32_t target) {
        if (key.IsName)
            pendingNames_.emplace_back(at, key.Name);
        else
            Put32(bytes_, at, key.Id);
        Put32(bytes_, at + 4, target);
    }

    const std::vector<TestResource>& resources_;
    std::string bytes_;
    std::vector<std::pair<std::size_t, std::u16string>> pendingNames_;
};

} // namespace

PeImage MakePeImage(const std::vector<TestResource>& resources, bool pe32Plus) {
    PeImage image;
    std::string section = SectionWriter(resources).Write(image);
    const std::size_t rawSize = Align(section.size(), 0x200);
    std::string& b = image.Bytes;
    b.assign(kHeadersSize, '\0');
    b[0] = 'M';
    b[1] = 'Z';
    const std::size_t pe = 0x80;
    Put32(b, 0x3C, pe);
    b.replace(pe, 4, std::string("PE\0\0", 4));
    const std::size_t coff = pe + 4;
    // 96 or 112 bytes of fixed fields plus 16 data directories of 8 bytes: 224 for PE32, 240 for
    // PE32+.
    const std::size_t optionalSize = (pe32Plus ? 112 : 96) + 16 * 8;
    Put16(b, coff, pe32Plus ? 0x8664 : 0x14C);
    Put16(b, coff + 2, 1);
    Put16(b, coff + 16, static_cast<std::uint32_t>(optionalSize));
    Put16(b, coff + 18, pe32Plus ? 0x0022 : 0x0102);
    const std::size_t opt = coff + 20;
    image.OptionalHeader = opt;
    Put16(b, opt, pe32Plus ? 0x20B : 0x10B);
    // PE32+ has a 64-bit image base at +24; PE32 has BaseOfData there and a 32-bit base at +28.
    if (pe32Plus) {
        Put32(b, opt + 24, 0x40000000); // image base 0x140000000
        Put32(b, opt + 28, 0x1);
    } else {
        Put32(b, opt + 28, 0x400000);
    }
    Put32(b, opt + 32, 0x1000); // section alignment
    Put32(b, opt + 36, 0x200);  // file alignment
    Put16(b, opt + 40, 6);      // operating system version
    Put16(b, opt + 48, 6);      // subsystem version
    Put32(b, opt + 56, static_cast<std::uint32_t>(kSectionRva + Align(section.size(), 0x1000)));
    Put32(b, opt + 60, kHeadersSize);
    Put16(b, opt + 68, 2); // a windowed program
    // The stack and heap sizes are 8-byte fields in PE32+ and 4-byte in PE32, hence the steps of 8
    // or 4.
    const std::size_t stack = opt + 72;
    const std::size_t countAt = opt + (pe32Plus ? 108 : 92);
    Put32(b, stack, 0x100000);
    Put32(b, stack + (pe32Plus ? 8 : 4), 0x1000);
    Put32(b, stack + (pe32Plus ? 16 : 8), 0x100000);
    Put32(b, stack + (pe32Plus ? 24 : 12), 0x1000);
    Put32(b, countAt, 16);
    // Data directory 2, the resources, after the count and two 8-byte entries.
    image.ResourceDirectory = countAt + 4 + 2 * 8;
    Put32(b, image.ResourceDirectory, kSectionRva);
    Put32(b, image.ResourceDirectory + 4, static_cast<std::uint32_t>(section.size()));
    // Right after the optional header: 0x98 + 240 = 0x188 for PE32+, ending at 0x1B0, inside the
    // 0x200 of headers.
    image.SectionHeader = opt + optionalSize;
    b.replace(image.SectionHeader, 5, ".rsrc");
    Put32(b, image.SectionHeader + 8, static_cast<std::uint32_t>(section.size()));
    Put32(b, image.SectionHeader + 12, kSectionRva);
    Put32(b, image.SectionHeader + 16, static_cast<std::uint32_t>(rawSize));
    Put32(b, image.SectionHeader + 20, kHeadersSize);
    Put32(b, image.SectionHeader + 36, 0x40000040); // initialised data, readable
    section.resize(rawSize, '\0');
    b += section;
    image.Root = kHeadersSize;
    // Adding the header size turns section offsets into file offsets, so tests can damage the
    // bytes in place.
    for (std::vector<std::size_t>* entries : {&image.NameEntries, &image.LanguageEntries, &image.DataEntries})
        for (std::size_t& at : *entries)
            at += kHeadersSize;
    image.SectionRva = kSectionRva;
    return image;
}
