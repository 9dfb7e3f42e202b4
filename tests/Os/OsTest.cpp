// The operating-system layer's program path, file search, locales and the choice of the code page, against
// Wine in the Windows build and the in-process implementation natively. Run with LANG=en_US.UTF-8 (code page
// 1252).
#include "Os.h"
#include "TempDirTest.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <vector>
#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The name is cut after the last of the folder delimiters, so the check holds for either
// separator; only the Windows build carries the .exe suffix.
TEST(ProgramPath, NamesThisTestProgram) {
    std::string path = os::ProgramPath();
    std::string name = path.substr(path.find_last_of(os::FolderDelimiters) + 1);
#ifdef _WIN32
    EXPECT_EQ(name, "os_tests.exe");
#else
    EXPECT_EQ(name, "os_tests");
#endif
    EXPECT_TRUE(os::FileExists(path)) << path;
}

using FindFilesTest = TempDirTest;

// Exact, case-sensitive match on Name. Gives a pointer into the vector, so it stays valid only
// while that vector lives unchanged; nullptr when no entry has the name.
const os::FindEntry* FindByName(const std::vector<os::FindEntry>& entries, const std::string& name) {
    auto found =
        std::find_if(entries.begin(), entries.end(), [&](const os::FindEntry& e) { return e.Name == name; });
    return found == entries.end() ? nullptr : &*found;
}

// On Windows a hidden and a system file come from file attributes. Natively the hidden entry is a
// folder whose name starts with a dot.
TEST_F(FindFilesTest, GivesEveryEntryWithItsAttributes) {
    std::filesystem::create_directory(dir_ / "sub");
    WriteFile("file.txt", "x");
#ifdef _WIN32
    std::string hiddenName = "hidden.txt";
    WriteFile(hiddenName, "x");
    WriteFile("system.txt", "x");
    ASSERT_TRUE(SetFileAttributesA(Path(hiddenName).c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesA(Path("system.txt").c_str(), FILE_ATTRIBUTE_SYSTEM));
#else
    std::string hiddenName = ".hidden";
    std::filesystem::create_directory(dir_ / hiddenName);
#endif

    // The star pattern over the whole folder: the counts include "." and "..". That is 6 entries
    // on Windows (the two dot entries, sub, file.txt, hidden.txt, system.txt) and 5 natively (the
    // same without system.txt, with .hidden).
    std::vector<os::FindEntry> entries = os::FindFiles(Path("") + "*");
#ifdef _WIN32
    ASSERT_EQ(entries.size(), 6u);
    const os::FindEntry* system = FindByName(entries, "system.txt");
    ASSERT_NE(system, nullptr);
    EXPECT_TRUE(system->System);
    EXPECT_FALSE(system->Hidden);
#else
    ASSERT_EQ(entries.size(), 5u);
#endif
    struct Expected {
        std::string Name;
        bool Directory;
        bool Hidden;
    };
    // The hidden entry is expected to be a directory only natively, where its name starts with
    // '.'. "." and ".." also start with a dot yet must not be reported hidden, and none of these
    // five may be reported as system.
    for (const Expected& e :
         {Expected{".", true, false}, Expected{"..", true, false}, Expected{"sub", true, false},
          Expected{"file.txt", false, false}, Expected{hiddenName, hiddenName[0] == '.', true}}) {
        const os::FindEntry* entry = FindByName(entries, e.Name);
        ASSERT_NE(entry, nullptr) << e.Name;
        EXPECT_EQ(entry->Directory, e.Directory) << e.Name;
        EXPECT_EQ(entry->Hidden, e.Hidden) << e.Name;
        EXPECT_FALSE(entry->System) << e.Name;
    }
}

// A missing folder yields an empty list and leaves a nonzero LastError; the exact code is not
// pinned.
TEST_F(FindFilesTest, FindsNothingInAFolderThatDoesNotExist) {
    EXPECT_TRUE(os::FindFiles(Path("missing") + os::PathDelim + "*").empty());
    EXPECT_NE(os::LastError(), 0u);
}

#ifndef _WIN32
// Even patterns that would match file.txt, and the empty one, are refused with EINVAL instead of
// being matched.
TEST_F(FindFilesTest, NativelyAcceptsOnlyTheStarPattern) {
    WriteFile("file.txt", "x");
    for (const char* name : {"*.txt", "file.txt", "", "?"}) {
        EXPECT_TRUE(os::FindFiles(Path("") + name).empty()) << name;
        EXPECT_EQ(os::LastError(), static_cast<std::uint32_t>(EINVAL)) << name;
    }
}
#endif

// The callback returns true to keep going. A failed EXPECT_TRUE here is recorded but the ids
// gathered are still returned.
std::vector<std::string> AllLocaleIds() {
    std::vector<std::string> ids;
    EXPECT_TRUE(os::EnumSupportedLocales([&](const char* id) {
        ids.emplace_back(id);
        return true;
    }));
    return ids;
}

// Each id must be exactly eight hex digits, in either case; 00000409 must be among more than 200
// ids.
TEST(EnumSupportedLocales, GivesEightHexDigitsPerLocale) {
    std::vector<std::string> ids = AllLocaleIds();
    EXPECT_GT(ids.size(), 200u);
    for (const std::string& id : ids)
        EXPECT_TRUE(id.size() == 8 && id.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)
            << id;
    EXPECT_NE(std::find(ids.begin(), ids.end(), "00000409"), ids.end());
}

// ++calls < 3 gives true, true, false, so the third call ends the enumeration. The function still
// returns true: a callback's false is a stop, not a failure.
TEST(EnumSupportedLocales, StopsWhenTheCallbackSaysSo) {
    int calls = 0;
    EXPECT_TRUE(os::EnumSupportedLocales([&](const char*) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
}

// The first outer callback runs a complete inner enumeration. The outer one must then resume and
// give the same full list in the same order, so nested runs keep separate state.
TEST(EnumSupportedLocales, ACallbackMayEnumerateToo) {
    std::vector<std::string> all = AllLocaleIds();
    std::vector<std::string> outer;
    std::size_t inner = 0;
    os::EnumSupportedLocales([&](const char* id) {
        if (outer.empty())
            inner = AllLocaleIds().size();
        outer.emplace_back(id);
        return true;
    });
    EXPECT_EQ(inner, all.size());
    EXPECT_EQ(outer, all);
}

// The throw on the second call leaves the enumeration with no third call.
TEST(EnumSupportedLocales, AnExceptionOfTheCallbackEndsTheEnumeration) {
    int calls = 0;
    EXPECT_THROW(os::EnumSupportedLocales([&](const char*) -> bool {
                     if (++calls == 2)
                         throw std::runtime_error("stop");
                     return true;
                 }),
                 std::runtime_error);
    EXPECT_EQ(calls, 2);
    EXPECT_GT(AllLocaleIds().size(), 200u); // the next enumeration is not disturbed
}

// The asserted page guards the expected bytes: \xE9 and \xE5 are single bytes in 1252, while the
// long a has no byte there and becomes '?'.
TEST(GetLocaleText, GivesTheItemsInTheAnsiCodePage) {
    ASSERT_EQ(os::AnsiCodePage(), 1252u) << "run with LANG=en_US.UTF-8";
    struct Case {
        std::uint32_t LangId;
        int Item;
        const char* Expected;
    };
    for (const Case& c : {
             Case{0x0409, os::LocaleAbbrevLanguage, "ENU"},
             Case{0x0409, os::LocaleLanguage, "English (United States)"},
             Case{0x0419, os::LocaleAbbrevLanguage, "RUS"},
             Case{0x0419, os::LocaleLanguage, "Russian (Russia)"},
             Case{0x0407, os::LocaleAbbrevLanguage, "DEU"},
             Case{0x200c, os::LocaleLanguage, "French (R\xE9union)"}, // in code page 1252
             Case{0x0481, os::LocaleLanguage, "M?ori (New Zealand)"}, // long a: not in 1252
             Case{0x0414, os::LocaleLanguage, "Norwegian Bokm\xE5l (Norway)"},
             Case{0xffff, os::LocaleAbbrevLanguage, ""},     // no such locale
             Case{0x10407, os::LocaleAbbrevLanguage, "DEU"}, // only the low 16 bits count
             Case{0x0409, os::LocaleName, "en-US"},
             Case{0x0419, os::LocaleName, "ru-RU"},
             Case{0x082c, os::LocaleName, "az-Cyrl-AZ"},
             Case{0xffff, os::LocaleName, ""},
         })
        EXPECT_EQ(os::GetLocaleText(c.LangId, c.Item), c.Expected) << std::hex << c.LangId << " " << c.Item;
}

// In 1251 Я is \xDF but À has no byte, so it becomes '?'. A refused page leaves the current one
// unchanged. Under 65001 a lone \xDF at the end becomes U+FFFD. The test ends back on 1252, the
// page the other tests of this program assert.
TEST(SetAnsiCodePage, ChangesEveryConversionAndRefusesWhatTheBuildCannotConvert) {
    ASSERT_EQ(os::AnsiCodePage(), 1252u) << "run with LANG=en_US.UTF-8";
    ASSERT_TRUE(os::SetAnsiCodePage(1251));
    EXPECT_EQ(os::AnsiCodePage(), 1251u);
    EXPECT_EQ(os::WideToAnsi(u"\u042F\u00C0"), "\xDF?");
    EXPECT_EQ(os::AnsiToWide("\xDF"), u"\u042F");
    for (unsigned refused : {0u, 1u, 99999u}) {
        EXPECT_FALSE(os::SetAnsiCodePage(refused)) << refused;
        EXPECT_EQ(os::AnsiCodePage(), 1251u) << refused;
    }
    ASSERT_TRUE(os::SetAnsiCodePage(65001));
    EXPECT_EQ(os::AnsiCodePage(), 65001u);
    EXPECT_EQ(os::WideToAnsi(u"\u042F\u00C0"), "\xD0\xAF\xC3\x80");
    EXPECT_EQ(os::AnsiToWide("\xD0\xAF\xDF"), u"\u042F\uFFFD");
    ASSERT_TRUE(os::SetAnsiCodePage(1252));
    EXPECT_EQ(os::WideToAnsi(u"\u042F\u00C0"), "?\xC0");
    EXPECT_EQ(os::AnsiToWide("\xDF"), u"\u00DF");
}

} // namespace
