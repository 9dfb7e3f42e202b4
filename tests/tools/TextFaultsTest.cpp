// Where a language file's text goes wrong: the byte at which UTF-8 decoding fails, the escape that
// gave it, and the escapes that unescaping drops.
#include "TextFaults.h"

#include "sxLangFile.h"

#include <gtest/gtest.h>

namespace {

struct Utf8FaultCase {
    const char* bytes;
    std::optional<std::size_t> fault;
};

class Utf8Fault : public ::testing::TestWithParam<Utf8FaultCase> {};

TEST_P(Utf8Fault, IsWhereTheLoadersDecodingFails) {
    const std::string_view bytes = GetParam().bytes;
    EXPECT_EQ(FindUtf8Fault(bytes), GetParam().fault) << bytes;
    // A fault found exactly when the loader's decoding of the whole text fails.
    EXPECT_EQ(FindUtf8Fault(bytes).has_value(), DecodeUtf8Text(bytes).empty() && !bytes.empty()) << bytes;
}

INSTANTIATE_TEST_SUITE_P(Table, Utf8Fault,
                         ::testing::Values(Utf8FaultCase{"", std::nullopt},
                                           Utf8FaultCase{"plain", std::nullopt},
                                           Utf8FaultCase{"Язык", std::nullopt},
                                           Utf8FaultCase{"\xE2\x80\x99 and \xF0\x9F\x98\x80", std::nullopt},
                                           Utf8FaultCase{"ab\xCF\xF0", 2},      // 8-bit Cyrillic
                                           Utf8FaultCase{"Я\x80", 2},           // a lone continuation byte
                                           Utf8FaultCase{"x\xD0", 1},           // ends inside a sequence
                                           Utf8FaultCase{"\xE2\x80x", 0},       // a sequence broken off
                                           Utf8FaultCase{"ok \xF8\x88\x80", 3}, // starts no sequence
                                           Utf8FaultCase{"\xC0\x80", std::nullopt}));

struct OriginCase {
    const char* elementText;
    std::size_t unescapedOffset;
    std::size_t offset;
    const char* escape;
};

class Origin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(Origin, TracesAnUnescapedByteToTheElementText) {
    const TTextOrigin origin = OriginOfUnescapedByte(GetParam().elementText, GetParam().unescapedOffset);
    EXPECT_EQ(origin.Offset, GetParam().offset) << GetParam().elementText;
    EXPECT_EQ(origin.Escape, GetParam().escape) << GetParam().elementText;
}

INSTANTIATE_TEST_SUITE_P(Table, Origin,
                         ::testing::Values(OriginCase{"ab\xCF", 2, 2, ""}, OriginCase{"ab%CF", 2, 2, "%CF"},
                                           OriginCase{"%%%41%cfx", 2, 5, "%cf"},
                                           OriginCase{"%4Gx\xCF", 1, 4, ""},
                                           OriginCase{"%0D%0A%D0", 2, 6, "%D0"}));

TEST(MalformedEscapes, AreTheOnesUnescapingDrops) {
    const auto found = FindMalformedEscapes("File %s not found, 100%%, %41%4G%z%");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].Offset, 5u);
    EXPECT_EQ(found[0].Spelling, "%s ");
    EXPECT_EQ(found[1].Spelling, "%4G");
    // An escape takes three bytes whatever they are, the "%" after the "z" too.
    EXPECT_EQ(found[2].Spelling, "%z%");
}

TEST(MalformedEscapes, NoneInWellEscapedTexts) {
    for (const char* text : {"", "plain", "100%%", "%%s", "%0D%0A", "%d0%94", "%%%%"})
        EXPECT_TRUE(FindMalformedEscapes(text).empty()) << text;
    const auto end = FindMalformedEscapes("x%4");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].Spelling, "%4");
}

TEST(Utf8FaultDescription, NamesTheByteAndItsEscape) {
    EXPECT_EQ(DescribeUtf8Fault("ab%CFx", 2), "byte 3 (CF, written %CF)");
    EXPECT_EQ(DescribeUtf8Fault("ab\xCFx", 2), "byte 3 (CF)");
}

} // namespace
