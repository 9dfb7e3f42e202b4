// Text helpers, number conversion and message formatting.
#include "Exceptions.h"
#include "Format.h"
#include "RtlStrings.h"
#include "RuntimeStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(Trim, DropsBlanksAndControlBytesAtBothEndsOnly) {
    EXPECT_EQ(rtl::Trim("  a b\t\r\n"), "a b");
    // Bytes 1 and 31 count as control bytes and go with the blanks, which leaves nothing.
    EXPECT_EQ(rtl::Trim(" \x01\x1F "), "");
    EXPECT_EQ(rtl::Trim("x"), "x");
    EXPECT_EQ(rtl::Trim("\xA0x\xA0"), "\xA0x\xA0"); // bytes above 32 are text
}

TEST(SameText, IgnoresAsciiCaseOnly) {
    EXPECT_TRUE(rtl::SameText("TMainForm", "tmainform"));
    EXPECT_FALSE(rtl::SameText("TMainForm", "TMainForm "));
    EXPECT_FALSE(rtl::SameText("\xC0", "\xE0")); // Cyrillic А/а in 1251: not ASCII, compared as bytes
    // Only a-z change; the digit, the underscore and the byte above 127 stay as they are.
    EXPECT_EQ(rtl::UpperCase("tMain_1\xE0"), "TMAIN_1\xE0");
}

// One row of the table: the text, whether it parses, and the value expected when it does (0 when
// it does not).
struct IntCase {
    const char* text;
    bool valid;
    std::int32_t value;
};

class StrToIntCases : public ::testing::TestWithParam<IntCase> {};

TEST_P(StrToIntCases, AcceptsSignedDecimalAndHexadecimalOnly) {
    const IntCase& c = GetParam();
    std::int32_t value = 0;
    // A failing row prints its text, so it names itself.
    EXPECT_EQ(rtl::TryStrToInt(c.text, value), c.valid) << c.text;
    if (c.valid) {
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(rtl::StrToInt(c.text), c.value);
    } else {
        try {
            rtl::StrToInt(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const EConvertError& e) {
            // The conversion error quotes the input in single quotes, even when the input is
            // empty.
            EXPECT_EQ(e.Message(), "'" + std::string(c.text) + "' is not a valid integer value");
        }
    }
}

// The rows cover both ends of the 32-bit range and one past the top, the $ and 0x hex prefixes, a
// lone sign or prefix, blanks on either side, a trailing letter and a value far too long; no row
// with blanks around it is accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, StrToIntCases,
    ::testing::Values(IntCase{"0", true, 0}, IntCase{"1033", true, 1033}, IntCase{"-1", true, -1},
                      IntCase{"+7", true, 7}, IntCase{"2147483647", true, INT32_MAX},
                      IntCase{"-2147483648", true, INT32_MIN}, IntCase{"2147483648", false, 0},
                      IntCase{"$419", true, 0x419}, IntCase{"0x0409", true, 0x409}, IntCase{"", false, 0},
                      IntCase{"-", false, 0}, IntCase{" 1", false, 0}, IntCase{"1 ", false, 0},
                      IntCase{"12a", false, 0}, IntCase{"0x", false, 0},
                      IntCase{"99999999999999999999", false, 0}));

TEST(Format, FillsSpecifiersInOrder) {
    EXPECT_EQ(rtl::Format("%s (%s, line %d)", {"msg", "Shared/Localiser/ProcHook", 50}),
              "msg (Shared/Localiser/ProcHook, line 50)");
    // %% gives one percent sign and takes no argument, so -3 goes to %d.
    EXPECT_EQ(rtl::Format("100%% of %d", {-3}), "100% of -3");
    // Arguments left over are ignored rather than raising.
    EXPECT_EQ(rtl::Format("no specifiers", {1, "surplus"}), "no specifiers");
    // A string_view with a zero inside is copied whole, all 3 bytes, not cut at the zero.
    EXPECT_EQ(rtl::Format("%s", {std::string_view("a\0b", 3)}), std::string("a\0b", 3));
}

TEST(Format, MismatchedOrMissingArgumentsRaiseTheConversionError) {
    // Each format wants something the single text cannot give: a number, a second argument, or a
    // complete specifier after a lone %.
    for (const char* format : {"%d", "%x", "%", "%s %s", "%s %d"}) {
        EXPECT_THROW(rtl::Format(format, {std::string_view("text")}), EConvertError) << format;
    }
    // A number given for %s is refused as well, so %s does not convert its argument.
    EXPECT_THROW(rtl::Format("%s", {5}), EConvertError);
}

TEST(Utf8, RoundTripsEveryPlane) {
    const WideString wide = u"A\u0414\u20AC\U0001F600";
    const std::string utf8 = "A\xD0\x94\xE2\x82\xAC\xF0\x9F\x98\x80";
    EXPECT_EQ(rtl::WideToUtf8(wide), utf8);
    EXPECT_EQ(rtl::Utf8ToWide(utf8), wide);
    EXPECT_EQ(rtl::WideToUtf8(u"\xD800x"), "\xEF\xBF\xBDx"); // lone surrogate
    // Input that cannot be converted becomes a replacement character on either side rather than
    // raising.
    EXPECT_EQ(rtl::Utf8ToWide("\xC0"), u"\uFFFD");
}

// Well-formed sequences only: the boundaries of each lead byte's second-byte range, cut sequences,
// and positions inside a text and past its end.
TEST(Utf8, SequenceLengthIsThatOfWellFormedSequencesOnly) {
    struct Case {
        std::string_view text;
        std::size_t at;
        std::size_t length;
    };
    // Each row gives the text, the offset to look at and the expected length, where 0 means no
    // well-formed sequence starts there, including at an offset equal to the text's size.
    const Case cases[] = {
        {"A", 0, 1},
        {"\x7F", 0, 1},
        {"\xC2\x80", 0, 2},
        {"\xDF\xBF", 0, 2},
        {"\xC1\xBF", 0, 0},
        {"\xC2", 0, 0},
        {"\xC2"
         "A",
         0, 0},
        {"\x80", 0, 0},
        {"\xE0\xA0\x80", 0, 3},
        {"\xE0\x9F\xBF", 0, 0},
        {"\xED\x9F\xBF", 0, 3},
        {"\xED\xA0\x80", 0, 0},
        {"\xEF\xBF\xBF", 0, 3},
        {"\xEF\xBF", 0, 0},
        {"\xF0\x90\x80\x80", 0, 4},
        {"\xF0\x8F\xBF\xBF", 0, 0},
        {"\xF4\x8F\xBF\xBF", 0, 4},
        {"\xF4\x90\x80\x80", 0, 0},
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {"a\xD0\x94", 1, 2},
        {"a\xD0\x94", 2, 0},
        {"ab", 2, 0},
    };
    // The std::string copy lets gtest print a failing row's bytes escaped.
    for (const Case& c : cases)
        EXPECT_EQ(rtl::Utf8SequenceLength(c.text, c.at), c.length)
            << testing::PrintToString(std::string(c.text)) << " at " << c.at;
}

TEST(Exceptions, CarryTheirClassNameAndFormattedMessage) {
    // The 5 is filled into the SListIndexError text, giving the message checked below.
    EListError list(SListIndexError, {5});
    EXPECT_EQ(list.Message(), "List index out of bounds (5)");
    EXPECT_STREQ(list.what(), "List index out of bounds (5)");
    EXPECT_STREQ(list.ClassName(), "EListError");
    EFOpenError open("x");
    // Through a base-class reference ClassName still gives the most derived class's name.
    const EStreamError& asStream = open;
    EXPECT_STREQ(asStream.ClassName(), "EFOpenError");
}

TEST(Exceptions, OsErrorNamesTheCodeAndTheSystemText) {
    try {
        rtl::RaiseOSError(5);
        FAIL();
    } catch (const EOSError& e) {
        // Only the prefix is fixed; the system text after it is only checked to be there.
        EXPECT_EQ(e.ErrorCode(), 5u);
        const std::string prefix = "System Error.  Code: 5.\r\n";
        ASSERT_GT(e.Message().size(), prefix.size());
        EXPECT_EQ(e.Message().substr(0, prefix.size()), prefix);
    }
}

} // namespace
