// The reader of a PE image's resource directory, on images made by the test: both formats, every
// kind of key, and each kind of damage refused at its offset.
#include "PeResources.h"
#include "PeImage.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two languages of one name, a large numbered name, named and numbered names under one type, a
// non-ASCII name, empty data and a named type with language 0. Each type's resources are
// contiguous, so the directory MakePeImage writes lists them in this list's order, which the first
// test relies on.
const std::vector<TestResource> kResources = {
    {Id(6), Id(1), 0x409, "block one, English"}, {Id(6), Id(1), 0x419, "block one, Russian"},
    {Id(6), Id(4096), 0x409, "last block"},      {Id(10), Named(u"DVCLAL"), 0x409, "licence"},
    {Id(10), Named(u"T\u0416FORM"), 0x409, ""},  {Id(10), Id(7), 0x409, "numbered"},
    {Named(u"CUSTOM"), Id(1), 0, "custom type"},
};

// The parameter picks PE32+ (true) or PE32 (false).
class PeResources : public ::testing::TestWithParam<bool> {};

TEST_P(PeResources, GivesEveryResourceInTheOrderOfTheDirectory) {
    const PeImage image = MakePeImage(kResources, GetParam());
    const std::vector<TPeResource> read = ReadPeResources(image.Bytes);
    ASSERT_EQ(read.size(), kResources.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].Type.IsName, kResources[i].Type.IsName);
        EXPECT_EQ(read[i].Type.Name, kResources[i].Type.Name);
        EXPECT_EQ(read[i].Type.Id, kResources[i].Type.Id);
        EXPECT_EQ(read[i].Name.IsName, kResources[i].Name.IsName);
        EXPECT_EQ(read[i].Name.Name, kResources[i].Name.Name);
        EXPECT_EQ(read[i].Name.Id, kResources[i].Name.Id);
        EXPECT_EQ(read[i].Language, kResources[i].Language);
        EXPECT_EQ(read[i].Data, kResources[i].Bytes);
        // The data lies right after its 16-byte data entry, as a file offset.
        EXPECT_EQ(read[i].DataOffset, image.DataEntries[i] + 16);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PeResources, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "PE32Plus" : "PE32";
                         });

// Such an image reads as having no resources rather than being refused.
TEST(PeResourcesDirectory, AnImageWithoutOneHasNoResources) {
    PeImage noEntry = MakePeImage(kResources);
    // A zero RVA in the resource entry.
    Put32(noEntry.Bytes, noEntry.ResourceDirectory, 0);
    EXPECT_TRUE(ReadPeResources(noEntry.Bytes).empty());
    PeImage fewDirectories = MakePeImage(kResources, false);
    // Only two data directories, so directory 2 is absent; opt + 92 is where PE32 keeps the count,
    // hence the PE32 image.
    Put32(fewDirectories.Bytes, fewDirectories.OptionalHeader + 92, 2);
    EXPECT_TRUE(ReadPeResources(fewDirectories.Bytes).empty());
}

TEST(PeResourcesDirectory, TakesTheLowWordOfANumberedEntry) {
    PeImage image = MakePeImage({{Id(10), Id(7), 0x409, "x"}});
    // With the high word set, 0x12340419 must still read as language 0x419.
    Put32(image.Bytes, image.LanguageEntries[0], 0x12340419);
    EXPECT_EQ(ReadPeResources(image.Bytes).at(0).Language, 0x419);
}

// Apply damages an image, Offset gives the offset the error must report for that damaged image,
// and Message is a piece its text must contain.
struct Damage {
    const char* Name;
    std::function<void(PeImage&)> Apply;
    std::function<std::size_t(const PeImage&)> Offset;
    const char* Message;
};

constexpr std::uint32_t kHigh = 0x80000000;
const std::size_t kTypeEntry = 16;  // the first entry of the root
const std::size_t kCoff = 0x80 + 4; // where MakePeImage puts the file header

// Each case damages the image built in the test below, whose first type is the named type FIRST
// with data "abc". E.g. cutting at 0x3E leaves two of the four bytes at 0x3C; 0xFFFF sections of
// 40 bytes reach far past the file; an optional header of 100 bytes ends before the count at 108,
// one of 128 holds two directories but not the third; a zeroed target with the high bit points
// back at the root; and 0x100000 is the 1048576 bytes in the last message.
const Damage kDamage[] = {
    {"NoMZ", [](PeImage& i) { i.Bytes[0] = 'X'; }, [](const PeImage&) { return 0; }, "not a program file"},
    {"TooShortForTheHeaderOffset", [](PeImage& i) { i.Bytes.resize(0x3E); },
     [](const PeImage&) { return 0x3C; }, "truncated: the DOS header runs past the end of the file"},
    {"HeaderOffsetPastTheEnd", [](PeImage& i) { Put32(i.Bytes, 0x3C, 0x7FFFFFF0); },
     [](const PeImage& i) { return i.Bytes.size(); }, "not a PE image"},
    {"NoPESignature", [](PeImage& i) { i.Bytes[0x81] = 'X'; }, [](const PeImage&) { return 0x80; },
     "not a PE image"},
    {"UnknownMagic", [](PeImage& i) { Put16(i.Bytes, i.OptionalHeader, 0x30B); },
     [](const PeImage& i) { return i.OptionalHeader; }, "unknown optional header magic 0x30B"},
    {"OptionalHeaderTooShortForTheCount", [](PeImage& i) { Put16(i.Bytes, kCoff + 16, 100); },
     [](const PeImage& i) { return i.OptionalHeader; }, "too short to hold its data directories"},
    {"OptionalHeaderTooShortForTheResourceEntry", [](PeImage& i) { Put16(i.Bytes, kCoff + 16, 112 + 16); },
     [](const PeImage& i) { return i.OptionalHeader; }, "too short to hold its data directories"},
    {"SectionTablePastTheEnd", [](PeImage& i) { Put16(i.Bytes, kCoff + 2, 0xFFFF); },
     [](const PeImage& i) { return i.SectionHeader; }, "the section table runs past the end of the file"},
    {"DirectoryInNoSection", [](PeImage& i) { Put32(i.Bytes, i.ResourceDirectory, 0x9000); },
     [](const PeImage& i) { return i.ResourceDirectory; },
     "RVA 0x9000) lies outside the file data of every section"},
    {"SectionDataPastTheEnd", [](PeImage& i) { Put32(i.Bytes, i.SectionHeader + 20, 0x10000); },
     [](const PeImage& i) { return i.ResourceDirectory; }, "lies outside the file data of every section"},
    {"FileCutInTheRoot", [](PeImage& i) { i.Bytes.resize(i.Root + 20); },
     [](const PeImage& i) { return i.Root; },
     "the entries of a resource directory run past the end of the resource section"},
    {"TooManyEntries", [](PeImage& i) { Put16(i.Bytes, i.Root + 14, 0xFFFF); },
     [](const PeImage& i) { return i.Root; }, "the entries of a resource directory run past the end"},
    {"SubdirectoryPastTheSection",
     [](PeImage& i) { Put32(i.Bytes, i.Root + kTypeEntry + 4, kHigh | 0x7FFFFF00); },
     [](const PeImage& i) { return i.Root + kTypeEntry; },
     "a resource directory lies past the end of the resource section"},
    {"TypeEntryBackToTheRoot", [](PeImage& i) { Put32(i.Bytes, i.Root + kTypeEntry + 4, kHigh); },
     [](const PeImage& i) { return i.Root + kTypeEntry; },
     "a resource directory read before (a loop in the tree)"},
    {"TwoTypesSharingADirectory",
     [](PeImage& i) { Put32(i.Bytes, i.Root + kTypeEntry + 8 + 4, Get32(i.Bytes, i.Root + kTypeEntry + 4)); },
     [](const PeImage& i) { return i.Root + kTypeEntry + 8; }, "read before"},
    {"TypeEntryAtData", [](PeImage& i) { Put32(i.Bytes, i.Root + kTypeEntry + 4, 0x10); },
     [](const PeImage& i) { return i.Root + kTypeEntry; },
     "a type entry points at resource data instead of a directory"},
    {"NameEntryAtData", [](PeImage& i) { Put32(i.Bytes, i.NameEntries[0] + 4, 0x10); },
     [](const PeImage& i) { return i.NameEntries[0]; }, "a name entry points at resource data"},
    {"LanguageEntryAtADirectory", [](PeImage& i) { Put32(i.Bytes, i.LanguageEntries[0] + 4, kHigh | 0x100); },
     [](const PeImage& i) { return i.LanguageEntries[0]; }, "a language entry points at a directory"},
    {"NamedLanguage", [](PeImage& i) { Put32(i.Bytes, i.LanguageEntries[0], kHigh | 0x10); },
     [](const PeImage& i) { return i.LanguageEntries[0]; },
     "a language entry has a name instead of a number"},
    {"NamePastTheSection", [](PeImage& i) { Put32(i.Bytes, i.Root + kTypeEntry, kHigh | 0x7FFFFF00); },
     [](const PeImage& i) { return i.Root + kTypeEntry; },
     "a resource name lies past the end of the resource section"},
    {"DataEntryPastTheSection", [](PeImage& i) { Put32(i.Bytes, i.LanguageEntries[0] + 4, 0x7FFFFF00); },
     [](const PeImage& i) { return i.LanguageEntries[0]; }, "a resource data entry lies past the end"},
    {"DataInNoSection", [](PeImage& i) { Put32(i.Bytes, i.DataEntries[0], 0x50000); },
     [](const PeImage& i) { return i.DataEntries[0]; },
     "the resource data (RVA 0x50000, 3 bytes) lies outside"},
    {"DataLongerThanTheSection", [](PeImage& i) { Put32(i.Bytes, i.DataEntries[0] + 4, 0x100000); },
     [](const PeImage& i) { return i.DataEntries[0]; },
     "1048576 bytes) lies outside the file data of every section"},
};

class PeResourcesDamage : public ::testing::TestWithParam<Damage> {};

// MakePeImage's default makes this a PE32+ image.
TEST_P(PeResourcesDamage, IsRefusedAtTheOffsetAtFault) {
    // A named type, so that a name can be damaged; its one name, one language and data "abc".
    PeImage image = MakePeImage({{Named(u"FIRST"), Id(1), 0x409, "abc"}, {Id(10), Id(2), 0x409, "def"}});
    // Offset is computed after Apply, so a case such as HeaderOffsetPastTheEnd sees the size of
    // the damaged file.
    GetParam().Apply(image);
    try {
        ReadPeResources(image.Bytes);
        // Reached only when nothing was thrown; exceptions other than EPeError reach the test
        // framework.
        FAIL() << "not refused";
    } catch (const EPeError& e) {
        EXPECT_EQ(e.Offset(), GetParam().Offset(image));
        EXPECT_NE(e.Message().find(GetParam().Message), std::string::npos) << e.Message();
        // rfind at position 0 tests for a prefix: the message must begin with "offset N: " for the
        // N that Offset() gives.
        EXPECT_EQ(e.Message().rfind("offset " + std::to_string(e.Offset()) + ": ", 0), 0u) << e.Message();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PeResourcesDamage, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<Damage>& info) { return info.param.Name; });

} // namespace
