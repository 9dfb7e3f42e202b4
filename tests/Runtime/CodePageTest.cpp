// ANSI <-> UTF-16 conversion in the process's code page. The same source is built into three test
// programs: run with LANG=ru_RU.UTF-8 (1251), with LANG=en_US.UTF-8 (1252), and in UTF-8 (65001),
// which the Windows program gets from its manifest and the native one chooses when it starts.
// QRL_EXPECTED_CODE_PAGE names the one its program runs under.
#include "Os.h"
#include "RtlStrings.h"

#include <gtest/gtest.h>

namespace {

struct Mapping {
    std::string_view ansi;
    std::u16string_view wide;
};

#if QRL_EXPECTED_CODE_PAGE == 1251
constexpr Mapping kSamples[] = {{"\xC0", u"А"},      {"\xFF", u"я"},     {"\xA8", u"Ё"}, {"\xB8", u"ё"},
                                {"\x88", u"€"},      {"\xB9", u"№"},     {"\xA5", u"Ґ"}, {"\x80", u"Ђ"},
                                {"\x98", u"\u0098"}, {"\xA0", u"\u00A0"}};
constexpr char16_t kUnmapped[] = {u'é', u'Ω', u'中'};
#elif QRL_EXPECTED_CODE_PAGE == 1252
constexpr Mapping kSamples[] = {{"\xC0", u"À"}, {"\xFF", u"ÿ"},      {"\x80", u"€"}, {"\x8A", u"Š"},
                                {"\x9F", u"Ÿ"}, {"\x81", u"\u0081"}, {"\x98", u"˜"}, {"\xA0", u"\u00A0"}};
constexpr char16_t kUnmapped[] = {u'Д', u'Ω', u'中'};
#else
// Each length of sequence, at its first and last character, and letters of several scripts.
constexpr Mapping kSamples[] = {{"\x7F", u"\u007F"},
                                {"\xC2\x80", u"\u0080"},
                                {"\xDF\xBF", u"\u07FF"},
                                {"\xE0\xA0\x80", u"\u0800"},
                                {"\xED\x9F\xBF", u"\uD7FF"},
                                {"\xEE\x80\x80", u"\uE000"},
                                {"\xEF\xBF\xBF", u"\uFFFF"},
                                {"\xF0\x90\x80\x80", u"\U00010000"},
                                {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
                                {"\xC3\xA9", u"é"},
                                {"\xD0\x94", u"Д"},
                                {"\xCE\xA9", u"Ω"},
                                {"\xE2\x82\xAC", u"€"},
                                {"\xE4\xB8\xAD", u"中"},
                                {"\xF0\x9F\x93\xA6", u"\U0001F4E6"},
                                {"\xF0\xA0\x80\x8B", u"\U0002000B"}};
#endif

struct CodePage : testing::Test {
    static void SetUpTestSuite() {
#ifdef QRL_CHOOSE_CODE_PAGE
        ASSERT_TRUE(os::SetAnsiCodePage(QRL_EXPECTED_CODE_PAGE));
#endif
    }
};

TEST_F(CodePage, ProcessRunsUnderTheExpectedCodePage) {
    EXPECT_EQ(os::AnsiCodePage(), QRL_EXPECTED_CODE_PAGE);
}

TEST_F(CodePage, KnownBytesMapBothWays) {
    for (const Mapping& m : kSamples) {
        const auto wide = std::u16string(m.wide);
        EXPECT_EQ(rtl::AnsiToWide(std::string(m.ansi)), wide) << std::hex << int(m.wide[0]);
        EXPECT_EQ(rtl::WideToAnsi(wide), m.ansi) << std::hex << int(m.wide[0]);
    }
}

#if QRL_EXPECTED_CODE_PAGE != 65001
TEST_F(CodePage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const WideString wide = rtl::AnsiToWide(all);
    ASSERT_EQ(wide.size(), all.size());
    for (int b = 1; b < 128; ++b)
        EXPECT_EQ(wide[static_cast<std::size_t>(b - 1)], static_cast<char16_t>(b));
    EXPECT_EQ(rtl::WideToAnsi(wide), all);
}

TEST_F(CodePage, CharactersTheCodePageLacksBecomeItsDefaultCharacter) {
    for (char16_t c : kUnmapped)
        EXPECT_EQ(rtl::WideToAnsi(std::u16string{u'a', c, u'b'}), "a?b") << int(c);
    EXPECT_EQ(rtl::WideToAnsi(u"\U0001F600"), "??"); // each half of a surrogate pair, as Windows does
    EXPECT_EQ(rtl::WideToAnsi(u""), "");
    EXPECT_EQ(rtl::AnsiToWide(""), u"");
}

// Every UTF-16 code unit, in one text: what AnsiToWide makes of some byte goes back to that byte,
// every other unit becomes "?"; and the conversion into a kept string gives the same.
TEST_F(CodePage, EveryUnitConvertsToItsByteOrTheDefaultCharacter) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const WideString wide = rtl::AnsiToWide(all);
    std::string expected(0x10000, '?');
    for (int b = 0; b < 256; ++b)
        expected[wide[static_cast<std::size_t>(b)]] = static_cast<char>(b);
    std::u16string units(0x10000, u'\0');
    for (std::size_t c = 0; c < units.size(); ++c)
        units[c] = static_cast<char16_t>(c);
    const std::string converted = rtl::WideToAnsi(units);
    ASSERT_EQ(converted.size(), expected.size());
    for (std::size_t c = 0; c < units.size(); ++c)
        EXPECT_EQ(converted[c], expected[c]) << std::hex << c;
    std::string kept(0x10010, 'x');
    os::WideToAnsi(units, kept);
    EXPECT_EQ(kept, converted);
    os::WideToAnsi(u"ab", kept);
    EXPECT_EQ(kept, "ab");
    os::WideToAnsi(u"", kept);
    EXPECT_EQ(kept, "");
}

#else
// Ill-formed UTF-8 as Windows' converter reads it (Wine's, in the Windows build of this test): one
// U+FFFD for a byte that leads nothing, for a sequence broken off, and for a lead byte with a first
// continuation byte that no character starts with.
TEST_F(CodePage, IllFormedBytesBecomeReplacementCharacters) {
    const Mapping cases[] = {
        {"a\x80"
         "b",
         u"a\uFFFD"
         "b"}, // a continuation byte alone
        {"a\xFF"
         "b",
         u"a\uFFFD"
         "b"}, // never in UTF-8
        {"a\xF5\x80"
         "b",
         u"a\uFFFD\uFFFD"
         "b"}, // would lead beyond U+10FFFF
        {"a\xC3"
         "b",
         u"a\uFFFD"
         "b"}, // broken off by an ASCII byte
        {"a\xE2\x82"
         "b",
         u"a\uFFFD"
         "b"},
        {"a\xF0\x9F\x98"
         "b",
         u"a\uFFFD"
         "b"},
        {"\xE2\xE2\x82\xAC", u"\uFFFD€"}, // broken off by the next lead byte
        {"a\xE2", u"a\uFFFD"},            // broken off by the end of the text
        {"a\xE2\x82", u"a\uFFFD"},
        {"a\xF0\x9F\x98", u"a\uFFFD"},
        {"a\xC0\xAF"
         "b",
         u"a\uFFFD\uFFFD"
         "b"}, // overlong two-byte forms
        {"\xC1\xBF", u"\uFFFD\uFFFD"},
        {"a\xE0\x80\x80"
         "b",
         u"a\uFFFD\uFFFD"
         "b"}, // overlong: the lead and first continuation
        {"\xE0\x9F\xBF"
         "b",
         u"\uFFFD\uFFFD"
         "b"},
        {"\xF0\x8F\xBF\xBF", u"\uFFFD\uFFFD\uFFFD"},
        {"a\xED\xA0\x80"
         "b",
         u"a\uFFFD\uFFFD"
         "b"}, // a surrogate
        {"\xED\xBF\xBF", u"\uFFFD\uFFFD"},
        {"a\xF4\x90\x80\x80"
         "b",
         u"a\uFFFD\uFFFD\uFFFD"
         "b"}, // beyond U+10FFFF
    };
    for (const Mapping& c : cases)
        EXPECT_EQ(rtl::AnsiToWide(std::string(c.ansi)), c.wide)
            << testing::PrintToString(std::string(c.ansi));
}

TEST_F(CodePage, UnpairedSurrogatesBecomeReplacementCharacters) {
    const Mapping cases[] = {
        {"a\xEF\xBF\xBD"
         "b",
         u"a\xD800"
         "b"},
        {"a\xEF\xBF\xBD"
         "b",
         u"a\xDC00"
         "b"},
        {"a\xEF\xBF\xBD", u"a\xD83D"},
        {"\xEF\xBF\xBD\xEF\xBF\xBD", u"\xDE00\xD83D"}, // the halves in the wrong order
        {"\xEF\xBF\xBD\xF0\x9F\x98\x80", u"\xD83D\xD83D\xDE00"},
    };
    for (const Mapping& c : cases)
        EXPECT_EQ(rtl::WideToAnsi(std::u16string(c.wide)), c.ansi)
            << testing::PrintToString(std::string(c.ansi));
}

// Every character of Unicode in one text: it goes to UTF-8 of the right length and comes back the
// same; and the conversion into a kept string gives the same.
TEST_F(CodePage, EveryCharacterRoundTrips) {
    std::u16string all;
    std::size_t utf8Size = 0;
    for (char32_t c = 1; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c < 0xE000)
            continue;
        if (c < 0x10000) {
            all += static_cast<char16_t>(c);
        } else {
            all += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            all += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        utf8Size += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    const std::string converted = rtl::WideToAnsi(all);
    EXPECT_EQ(converted.size(), utf8Size);
    EXPECT_TRUE(rtl::AnsiToWide(converted) == all);
    std::string kept(utf8Size + 16, 'x');
    os::WideToAnsi(all, kept);
    EXPECT_TRUE(kept == converted);
    os::WideToAnsi(u"ab", kept);
    EXPECT_EQ(kept, "ab");
}
#endif

TEST_F(CodePage, EmbeddedNulBytesSurvive) {
    const std::string ansi("a\0b", 3);
    EXPECT_EQ(rtl::AnsiToWide(ansi), std::u16string(u"a\0b", 3));
    EXPECT_EQ(rtl::WideToAnsi(std::u16string(u"a\0b", 3)), ansi);
}

} // namespace
