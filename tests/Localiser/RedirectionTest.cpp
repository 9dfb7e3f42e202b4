// The resource-string redirection: the program-wide localiser switched on and off, and what every
// use of a resource string yields meanwhile. The test programs are optimised builds, so this also
// shows that no caller of LoadResString bypasses its entry.
#include "sxLocalizer.h"

#include "ComponentStrings.h"
#include "Exceptions.h"
#include "LocaliserStrings.h"
#include "RuntimeStrings.h"
#include "TempDirTest.h"
#include "XmlStrings.h"
#include "sxLangFile.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>

#ifndef _WIN32
#include "InProcModule.h"
#endif

namespace {

// 150 copies of ten digits give 1500 characters, more than 1023, checked by the long-string test.
const std::string kLongText = [] {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "0123456789";
    return text;
}();

#ifdef _WIN32
// Both branches serve identifier 100 with kLongText: on Windows from the program's resources,
// elsewhere from an in-process module. The same TResStringRec therefore works on both.
os::ModuleHandle longStringModule = HInstance; // LongString.rc is part of the test program
#else
const os::InProcStringEntry kLongEntry[] = {{100, kLongText.c_str()}};
os::InProcModule longModule{kLongEntry, 1};
os::ModuleHandle longStringModule = &longModule;
#endif

// Five bytes are compared each time: the patch position against the patch bytes when active, or
// against the saved bytes when inactive.
std::array<std::uint8_t, 5> BytesAt(const void* p) {
    std::array<std::uint8_t, 5> bytes;
    std::memcpy(bytes.data(), p, bytes.size());
    return bytes;
}

class RedirectionTest : public TempDirTest {
protected:
    // The file translates 64978, 65200, 65201 and 65203, which is empty. Each "%%" comes back as a
    // single "%", as the expected lookups show.
    void SetUp() override {
        TempDirTest::SetUp();
        english_ = WriteFile("test.ENU", R"(<L><Info Lang_ID="1033" Lang_Name="English" Lang_Ext="ENU"/>
<Resource_Strings>
  <String ID="64978">File "%%s" not found</String>
  <String ID="65200">Index %%d is not in the list</String>
  <String ID="65201">"%%s" is no integer</String>
  <String ID="65203"></String>
</Resource_Strings></L>)");
    }
    // The localiser is shared by the whole program, so each test leaves it inactive and empty for
    // the next one.
    void TearDown() override {
        localizer().Deactivate();
        localizer().Clear();
        TempDirTest::TearDown();
    }
    static TsxLocalizer& localizer() { return *Localizer(); }

    std::string english_;
};

// Activating places the patch at LoadResString's entry. A second Activate or SetActive(true) keeps
// the same hook, and switching off puts the saved bytes back. A Deactivate while inactive changes
// nothing.
TEST_F(RedirectionTest, ActivatingMakesThePatchOnceAndSwitchesItOn) {
    localizer().Activate();
    const TProcHook* hook = ResStringHook();
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(hook->PatchPosition(), reinterpret_cast<std::uint8_t*>(&LoadResString));
    EXPECT_EQ(BytesAt(hook->PatchPosition()), BytesAt(hook->PatchBytes()));
    localizer().Activate();
    localizer().SetActive(true);
    EXPECT_EQ(ResStringHook(), hook);
    EXPECT_TRUE(localizer().Active());
    localizer().SetActive(false);
    EXPECT_FALSE(localizer().Active());
    EXPECT_EQ(BytesAt(hook->PatchPosition()), BytesAt(hook->SavedBytes()));
    localizer().Deactivate(); // inactive: nothing
    localizer().SetActive(false);
    EXPECT_EQ(BytesAt(hook->PatchPosition()), BytesAt(hook->SavedBytes()));
}

// Fallbacks: SInvalidLangFile is not in the file, so the compiled Russian text is returned. A
// record whose Identifier is an address yields the text there. A null record sets the target to
// empty, overwriting "stale".
TEST_F(RedirectionTest, ActiveLookupsAnswerFromTheStoreWithTheCompiledTextAsFallback) {
    localizer().LoadFromFile(english_);
    localizer().Activate();
    EXPECT_EQ(ResStr(SFileNotFound), "File \"%s\" not found");
    EXPECT_EQ(rtl::AnsiToWide(ResStr(SInvalidLangFile)),
              u"Файл \"%s\" поврежден или не является файлом перевода");
    EXPECT_EQ(ResStr(SUnknownProperty), "Property %s does not exist"); // an empty translation is never stored
    static const char inlineText[] = "text at an address";
    const TResStringRec atAddress{&HInstance, reinterpret_cast<std::intptr_t>(inlineText)};
    EXPECT_EQ(ResStr(atAddress), inlineText);
    AnsiString none = "stale";
    LoadResString(nullptr, &none);
    EXPECT_EQ(none, "");
}

TEST_F(RedirectionTest, MessagesOfEveryLayerFollowTheSwitch) {
    localizer().LoadFromFile(english_);
    // The three messages come from three layers: the list's index error, StrToInt's convert error
    // and a direct ResStr. All of them must follow the switch.
    const auto messages = [] {
        std::vector<AnsiString> texts;
        try {
            TsxResourceStringsList list;
            list.Items(5);
        } catch (const EListError& e) {
            texts.push_back(e.Message());
        }
        try {
            rtl::StrToInt("x1");
        } catch (const EConvertError& e) {
            texts.push_back(e.Message());
        }
        texts.push_back(ResStr(SFileNotFound));
        return texts;
    };
    const std::vector<AnsiString> translated = {"Index 5 is not in the list", "\"x1\" is no integer",
                                                "File \"%s\" not found"};
    const std::vector<AnsiString> compiled = {"List index out of bounds (5)",
                                              "'x1' is not a valid integer value",
                                              rtl::WideToAnsi(u"Файл \"%s\" не найден")};
    EXPECT_EQ(messages(), compiled);
    localizer().Activate();
    const TProcHook* hook = ResStringHook();
    const auto saved = BytesAt(hook->SavedBytes());
    EXPECT_EQ(messages(), translated);
    localizer().Deactivate();
    EXPECT_EQ(messages(), compiled);
    localizer().Activate();
    EXPECT_EQ(messages(), translated);
    EXPECT_EQ(ResStringHook(), hook);
    EXPECT_EQ(BytesAt(hook->SavedBytes()), saved); // not saved a second time
}

// The missing-file message is built from translation 64978. The English file has no 64979, and the
// failed load empties the store, so SFileNotFound falls back to compiled text while the localiser
// stays active.
TEST_F(RedirectionTest, FileNotFoundSpeaksTheLoadedLanguageButTheDamagedFileMessageIsAlwaysCompiled) {
    localizer().LoadFromFile(english_);
    localizer().Activate();
    const std::string missing = Path("none.ENU");
    try {
        localizer().LoadFromFile(missing);
        FAIL();
    } catch (const EsxLangFileError& e) {
        EXPECT_EQ(e.Message(), "File \"" + missing + "\" not found");
    }
    const std::string damaged =
        WriteFile("v2.ENU", R"(<L><Info Lang_ID="1" Lang_Name="x" Lang_Ext="X" Version="2"/></L>)");
    try {
        localizer().LoadFromFile(damaged);
        FAIL();
    } catch (const EsxLangFileError& e) {
        EXPECT_EQ(rtl::AnsiToWide(e.Message()),
                  u"Файл \"" + rtl::AnsiToWide(damaged) + u"\" поврежден или не является файлом перевода");
    }
    EXPECT_FALSE(localizer().Loaded());
    EXPECT_EQ(localizer().LangID(), 0);
    EXPECT_TRUE(localizer().Active());
    EXPECT_EQ(rtl::AnsiToWide(ResStr(SFileNotFound)), u"Файл \"%s\" не найден");
    EXPECT_EQ(ResStr(SListIndexError), "List index out of bounds (%d)");
}

TEST_F(RedirectionTest, ActiveWithNothingLoadedEveryStringIsCompiled) {
    localizer().Activate();
    EXPECT_EQ(ResStr(SListIndexError), "List index out of bounds (%d)");
}

// With nothing loaded, the active lookup falls back to the compiled string, which must come out as
// all 1500 characters, both narrow and as LoadCompiledResString's wide text.
TEST_F(RedirectionTest, ALongCompiledStringComesOutWholeEitherWay) {
    const TResStringRec longString{&longStringModule, 100};
    ASSERT_GT(kLongText.size(), 1023u);
    EXPECT_EQ(ResStr(longString), kLongText);
    localizer().Activate();
    EXPECT_EQ(ResStr(longString), kLongText);
    EXPECT_EQ(LoadCompiledResString(&longString), rtl::AnsiToWide(kLongText));
}

// The program's string table holds the tables of every layer that it links, each string at its
// identifier; the localiser's load errors at the identifiers that language files translate.
TEST(ProgramStringTable, HoldsTheStringsOfEveryLinkedLayer) {
    // Each row pairs a record with its expected identifier, module and compiled text. The
    // identifier is streamed with a failure, so a wrong row can be found.
    const struct {
        const TResStringRec* rec;
        int identifier;
        const char16_t* text;
    } cases[] = {{&SFileNotFound, 64978, u"Файл \"%s\" не найден"},
                 {&SInvalidLangFile, 64979, u"Файл \"%s\" поврежден или не является файлом перевода"},
                 {&SLangFileUtf16, 64981,
                  u"Файл \"%s\" сохранен в кодировке UTF-16; файлы перевода должны быть в кодировке UTF-8"},
                 {&SInvalidPropertyPath, 65202, u"Invalid property name"},
                 {&SXmlBinaryForm, 65213, u"The binary form of XML documents is not supported"},
                 {&SListIndexError, 65200, u"List index out of bounds (%d)"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.rec->Identifier, c.identifier);
        EXPECT_EQ(c.rec->Module, &HInstance);
        EXPECT_EQ(LoadCompiledResString(c.rec), c.text) << c.identifier;
    }
}

// A null record and an identifier absent from the table (4242) both give an empty string. A record
// holding an address is converted through the code page.
TEST(LoadCompiledResString, ReadsTheStringTableOrTheTextAtTheAddress) {
    EXPECT_EQ(LoadCompiledResString(nullptr), u"");
    EXPECT_EQ(LoadCompiledResString(&SListIndexError), u"List index out of bounds (%d)");
    const TResStringRec missing{&HInstance, 4242};
    EXPECT_EQ(LoadCompiledResString(&missing), u"");
    static const char text[] = "\xC4\xE0"; // Да in the test's code page 1251
    const TResStringRec atAddress{&HInstance, reinterpret_cast<std::intptr_t>(text)};
    EXPECT_EQ(LoadCompiledResString(&atAddress), u"Да");
}

} // namespace
