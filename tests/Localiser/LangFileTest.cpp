// The language file: text decoding, header rules, entry rules and the two load errors.
#include "sxLangFile.h"

#include "Exceptions.h"
#include "Os.h"

#include "TempDirTest.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// ---- %-escapes -------------------------------------------------------------------------------------

struct EscapeCase {
    // Raw bytes given to UnescapeText, which may hold any byte, including ones that are not UTF-8.
    const char* input;
    // A std::string rather than a C string, so that a case can expect an embedded NUL, as "%00x"
    // does.
    std::string expected;
};

class UnescapeCases : public ::testing::TestWithParam<EscapeCase> {};

// Each table row is checked on its own, and a failure message names the input. So a row can be
// added to the table without writing a new test.
TEST_P(UnescapeCases, DecodesEscapesAndDropsMalformedOnes) {
    EXPECT_EQ(UnescapeText(GetParam().input), GetParam().expected) << GetParam().input;
}

// "%%" gives one literal '%', and an escape takes exactly two hex digits, which may be either case
// ("%aF" and "%Af" both give byte AF). A '%' that has no two hex digits after it is dropped, along
// with whatever it consumed. For example, "%4G1" loses "%4G" and keeps "1", "a%4" loses the
// cut-short escape, and "%%%" gives "%" from the pair, then drops the lone trailing '%'. The
// output of "%%" is not read again, so "%%41" stays "%41".
INSTANTIATE_TEST_SUITE_P(
    Table, UnescapeCases,
    ::testing::Values(EscapeCase{"plain", "plain"}, EscapeCase{"100%", "100"}, EscapeCase{"100%%", "100%"},
                      EscapeCase{"%41%62c", "Abc"}, EscapeCase{"%4G1", "1"}, EscapeCase{"a%4", "a"},
                      EscapeCase{"%0D%0A", "\r\n"}, EscapeCase{"%D0%94", "\xD0\x94"}, EscapeCase{"%25", "%"},
                      EscapeCase{"%%41", "%41"}, EscapeCase{"%aF%Af", "\xAF\xAF"},
                      EscapeCase{"%00x", std::string("\0x", 2)}, EscapeCase{"%", ""}, EscapeCase{"%%%", "%"},
                      EscapeCase{"x%G", "x"}, EscapeCase{"%%s", "%s"}, EscapeCase{"%s\"", ""},
                      EscapeCase{"", ""}));

// ---- UTF-8 decoding --------------------------------------------------------------------------------

struct Utf8Case {
    // Bytes meant to be UTF-8, paired with the UTF-16 result expected from them.
    std::string input;
    std::u16string expected;
};

class DecodeCases : public ::testing::TestWithParam<Utf8Case> {};

// Failure is all or nothing. Any cut-short or broken sequence makes the whole result empty rather
// than dropping just the bad bytes.
TEST_P(DecodeCases, DecodesOrEmptiesTheWholeText) {
    EXPECT_EQ(DecodeUtf8Text(GetParam().input), GetParam().expected);
}

// Rows mix pure ASCII, two-byte runs and longer sequences at different offsets. This exercises
// both the fast stretches named in the comments and the byte-by-byte tail. A four-byte sequence
// yields two UTF-16 units, a surrogate pair, in the expected u16string.
INSTANTIATE_TEST_SUITE_P(
    Table, DecodeCases,
    ::testing::Values(
        Utf8Case{"Abc", u"Abc"}, Utf8Case{"\xD0\x94", u"Д"}, Utf8Case{"\xE2\x82\xAC", u"€"},
        Utf8Case{"\xF0\x9F\x98\x80", u"\U0001F600"},
        // ends inside a sequence
        Utf8Case{"ok\xD0", u""}, Utf8Case{"ok\xE2\x82", u""}, Utf8Case{"\xF0\x9F\x98", u""},
        // a byte that must continue a sequence does not: the whole text is lost
        Utf8Case{"\xD0\x94 \xD0x \xD0\x94", u""}, Utf8Case{"\xE2\x82x", u""},
        // two Cyrillic letters in the Windows code page, not UTF-8
        Utf8Case{"\xD0\xF3", u""},
        // not UTF-8, but neither failure: a replacement character
        Utf8Case{"\xED\xA0\x80", u"\uFFFD"}, Utf8Case{"\xF4\x90\x80\x80", u"\uFFFD"}, Utf8Case{"", u""},
        // runs of ASCII (eight bytes at a time and the rest) and of two-byte sequences
        Utf8Case{"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, world!", u"Привет, world!"},
        Utf8Case{"12345678\xD0\x94", u"12345678Д"}, Utf8Case{"1234567\x80", u""},
        Utf8Case{"A long ASCII text \xD0\x94\xD0\x94 and more ASCII after it",
                 u"A long ASCII text ДД and more ASCII after it"},
        Utf8Case{"\xD0\x94\xE2\x82\xAC\xD0\x94", u"Д€Д"},
        // a run of two-byte sequences that ends inside one, or in a byte that does not continue it
        Utf8Case{"\xD0\x94\xD0\x94\xD0", u""}, Utf8Case{"\xD0\x94\xD0\x94\xD0x", u""},
        // an overlong sequence gives the character it spells
        Utf8Case{"\xC1\xBF", u"\x7F"},
        // sixteen bytes at a time: ASCII (a "%" is no escape here) and eight two-byte sequences
        Utf8Case{"0123456789abcdef%0123456789abcdef\xD0\x94", u"0123456789abcdef%0123456789abcdefД"},
        Utf8Case{"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\xD0\x9C\xD0\xB8\xD1\x80 ok",
                 u"ПриветМир ok"},
        Utf8Case{"\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0x", u""}));

// ---- Entry texts: %-escapes, then UTF-8 -----------------------------------------------------------

class EntryCases : public ::testing::TestWithParam<Utf8Case> {};

// DecodeEntryText expands %-escapes before decoding UTF-8. Escapes can therefore build a sequence
// alone or together with raw bytes, as "\xD0%94" does.
TEST_P(EntryCases, UnescapeThenDecode) {
    EXPECT_EQ(DecodeEntryText(GetParam().input), GetParam().expected) << GetParam().input;
}

// The text followed by bytes that would change the result if they were taken for part of it: an
// escape, a sequence's lead byte and continuation bytes.
TEST_P(EntryCases, APaddedTextDecodesTheSameAndNothingBeyondIt) {
    const std::string& input = GetParam().input;
    // The padding starts with an escape, a lead byte and stray continuations. If the decoder read
    // past the view's end, these bytes would either complete a cut-short sequence or turn a good
    // text into a failure.
    const std::string padded = input + "%41\xD0\x94\xD0%%\x80\x80\x80\xE2\x82\xACz";
    TsxTextDecoder decoder;
    // The view covers only the original input bytes. The test checks that the bytes lying after it
    // in the same buffer are never taken as part of the text.
    decoder.DecodePaddedEntry(std::string_view(padded).substr(0, input.size()));
    // Decoded() is copied into a u16string before comparing, so its own return type does not
    // matter here.
    EXPECT_EQ(std::u16string(decoder.Decoded()), GetParam().expected) << input;
}

// The same rows feed both tests above, so every row must decode the same whether alone or padded.
// "\xD0\x94%" shows a trailing lone '%' is dropped without spoiling the text. "%FF" and "%80A"
// show that a bad byte produced by an escape fails the text just as a raw one does.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryCases,
    ::testing::Values(
        Utf8Case{"plain", u"plain"}, Utf8Case{"100%%", u"100%"}, Utf8Case{"%0D%0A", u"\r\n"},
        Utf8Case{"a%4", u"a"}, Utf8Case{"%", u""}, Utf8Case{"x%G", u"x"}, Utf8Case{"%4G1", u"1"},
        Utf8Case{"\xD0\x94%", u"Д"}, Utf8Case{"", u""},
        // escapes that spell UTF-8, whole or in part
        Utf8Case{"%D0%94", u"Д"}, Utf8Case{"\xD0%94", u"Д"}, Utf8Case{"%E2%82%AC", u"€"},
        Utf8Case{"%41\xD0\x94%%%E2\x82%AC", u"AД%€"},
        // an escape that leaves a sequence unfinished, or breaks one, loses the whole text
        Utf8Case{"ok %D0", u""}, Utf8Case{"\xD0\x94 %D0x", u""}, Utf8Case{"\xE2%82x", u""},
        // a broken sequence before an escape, and one after it
        Utf8Case{"abc\xE2\x82x%41", u""}, Utf8Case{"%41abc\xE2\x82", u""},
        // a byte that starts no sequence, as it stands or from an escape, before and after escapes
        Utf8Case{"\xFF%41", u""}, Utf8Case{"%41\x80", u""}, Utf8Case{"%FF", u""}, Utf8Case{"%FFA", u""},
        Utf8Case{"A%FF", u""}, Utf8Case{"%80A", u""}, Utf8Case{"\xF8%88%80%80%80", u""},
        // not UTF-8 but no failure: an encoded surrogate
        Utf8Case{"%ED%A0%80%41", u"\uFFFDA"}, Utf8Case{"\xE2\x82\xAC%41\xF0\x9F\x98\x80", u"€A\U0001F600"},
        // Cyrillic and ASCII with line breaks, and escapes after sixteen-byte stretches
        Utf8Case{"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82%0D%0A\xD0\xBC\xD0\xB8\xD1\x80",
                 u"Привет\r\nмир"},
        Utf8Case{"0123456789abcdef%41ghijklmnopqrstuv%", u"0123456789abcdefAghijklmnopqrstuv"},
        Utf8Case{"01234567%%89abcdef0123456789", u"01234567%89abcdef0123456789"},
        Utf8Case{"\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0\x94\xD0\x94%D0%94", u"ДДДДДДДДД"}));

// ---- Each class of byte at the start, in the middle and at the end of a text -----------------------

// A byte of each class where a character starts: alone (before ASCII or at the end) and, for the
// classes that start sequences, with continuation bytes. Every byte from 80 up that starts no whole
// sequence skips the text.
struct ByteClassCase {
    // Used as the generated test name, so it must be unique and a valid identifier.
    const char* name;
    std::string bytes;
    // Non-empty decoded text is expected to be wrapped by the ASCII before and after it.
    std::u16string decoded; // empty: the text is skipped
};

class ByteClassCases : public ::testing::TestWithParam<ByteClassCase> {};

// The bytes written as %-escapes, one per byte.
std::string Escaped(const std::string& bytes) {
    std::string out;
    for (const unsigned char b : bytes) {
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", b);
        out += escape;
    }
    return out;
}

// Every byte class is tried in three positions: first, between ASCII letters, and last. This
// covers a failing byte that is followed by ASCII, and one that ends the text.
TEST_P(ByteClassCases, DecodeOrSkipWhereverTheyStand) {
    const ByteClassCase& c = GetParam();
    const struct {
        const char* place;
        std::string before, after;
    } places[] = {{"start", "", "yz"}, {"middle", "ab", "yz"}, {"end", "ab", ""}};
    for (const auto& place : places) {
        // A skipped text loses its surrounding ASCII too, so the expected result is then empty.
        // Otherwise, for example, "middle" with TwoBytes expects "ab" + "Д" + "yz".
        const std::u16string expected =
            c.decoded.empty() ? u""
                              : rtl::AnsiToWide(place.before) + c.decoded + rtl::AnsiToWide(place.after);
        const std::string raw = place.before + c.bytes + place.after;
        // The same bytes written entirely as escapes must give the same outcome. This shows that
        // the decision depends on the byte values, not on how they were written.
        const std::string escaped = place.before + Escaped(c.bytes) + place.after;
        EXPECT_EQ(DecodeUtf8Text(raw), expected) << place.place;
        EXPECT_EQ(DecodeEntryText(raw), expected) << place.place << ", as the bytes stand";
        EXPECT_EQ(DecodeEntryText(escaped), expected) << place.place << ", as escapes";
        // a view of a document's bytes, with the bytes of a whole sequence after it
        const std::string padded = raw + "\x80\x80\x80\xD0\x94 0123456789abcdef";
        TsxTextDecoder decoder;
        // The padding after the view holds continuation bytes and a whole sequence. A cut-short
        // lead byte at the end would be completed if the decoder looked beyond the view.
        decoder.DecodePaddedEntry(std::string_view(padded).substr(0, raw.size()));
        EXPECT_EQ(std::u16string(decoder.Decoded()), expected) << place.place << ", padded";
    }
}

// The lambda turns each row's name into its test name. "LeadF8WithContinuations" and
// "LeadFCWithContinuations" show that five- and six-byte forms are refused even when complete.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteClassCases,
    ::testing::Values(ByteClassCase{"Ascii", "A", u"A"}, ByteClassCase{"Ascii7F", "\x7F", u"\x7F"},
                      ByteClassCase{"Continuation80", "\x80", u""},
                      ByteClassCase{"ContinuationBF", "\xBF", u""}, ByteClassCase{"LeadC0Alone", "\xC0", u""},
                      ByteClassCase{"LeadDFAlone", "\xDF", u""}, ByteClassCase{"TwoBytes", "\xD0\x94", u"Д"},
                      ByteClassCase{"TwoBytesAndAStrayContinuation", "\xD0\x94\x94", u""},
                      ByteClassCase{"LeadE0Alone", "\xE0", u""}, ByteClassCase{"LeadEFAlone", "\xEF", u""},
                      ByteClassCase{"ThreeBytesCutShort", "\xE2\x82", u""},
                      ByteClassCase{"ThreeBytes", "\xE2\x82\xAC", u"€"},
                      ByteClassCase{"LeadF0Alone", "\xF0", u""}, ByteClassCase{"LeadF7Alone", "\xF7", u""},
                      ByteClassCase{"FourBytesCutShort", "\xF0\x9F\x98", u""},
                      ByteClassCase{"FourBytes", "\xF0\x9F\x98\x80", u"\U0001F600"},
                      ByteClassCase{"LeadF8Alone", "\xF8", u""}, ByteClassCase{"LeadFFAlone", "\xFF", u""},
                      ByteClassCase{"LeadFEAlone", "\xFE", u""},
                      ByteClassCase{"LeadF8WithContinuations", "\xF8\x88\x80\x80\x80", u""},
                      ByteClassCase{"LeadFCWithContinuations", "\xFC\x84\x80\x80\x80\x80", u""},
                      ByteClassCase{"LeadFFWithAContinuation", "\xFF\x80", u""}),
    [](const ::testing::TestParamInfo<ByteClassCase>& info) { return std::string(info.param.name); });

// ---- Texts that need no decoding -----------------------------------------------------------------

// A text of ASCII bytes without '%' is taken as it stands for a form text: exactly the texts whose
// decoding, converted to the code page, gives their own bytes.
TEST(PlainAscii, TakenOnlyWhereDecodingGivesTheSameBytes) {
    // Sixteen bytes of ASCII push the byte under test past the first sixteen-byte stretch, so both
    // the stretch and the remainder are checked.
    const std::string sixteen = "0123456789abcdef";
    const struct {
        std::string text;
        bool plain;
    } cases[] = {{"", true},
                 {"Open file", true},
                 {std::string("nul\0 and\r\n\x01", 11), true},
                 {sixteen + sixteen + "tail", true},
                 {"100%", false},
                 {"%41", false},
                 {sixteen + "%", false},
                 {"\xD0\x94", false},
                 {sixteen + "\x7F\x80", false},
                 {sixteen + sixteen + "\xFF", false}};
    // Plain here means no '%' and no byte from 80 up. NUL, CR, LF and other control bytes still
    // count as plain, as the third row shows.
    for (const auto& c : cases) {
        EXPECT_EQ(IsPlainAscii(c.text), c.plain) << c.text;
        if (c.plain) {
            // The round trip proves that taking a plain text as it stands gives exactly what full
            // decoding plus conversion to the code page would give.
            EXPECT_EQ(os::WideToAnsi(DecodeEntryText(c.text)), c.text);
        }
    }
}

// ---- Reading files ---------------------------------------------------------------------------------

class LangFileTest : public TempDirTest {
protected:
    // Writes the content under the test's temporary folder and returns the path, by default with
    // the "ENU" extension.
    std::string Write(const std::string& content, const char* name = "test.ENU") {
        return WriteFile(name, content);
    }
};

// A header that passes every rule. Doc puts it first under a "Language" root so that entry tests
// can add groups after it.
constexpr const char* kInfo = R"(<Info Lang_ID="1033" Lang_Name="English" Lang_Ext="ENU"/>)";

std::string Doc(const std::string& body) {
    return "<Language>" + std::string(kInfo) + body + "</Language>";
}

// Damaged and Utf16 are both EsxLangFileError and are told apart only by the message text.
// ConvertError and SyntaxError are separate exception types.
enum class Outcome { Loads, Damaged, Utf16, ConvertError, SyntaxError };

struct HeaderCase {
    const char* name;
    std::string content;
    Outcome outcome;
};

class HeaderCases : public LangFileTest, public ::testing::WithParamInterface<HeaderCase> {};

// A row that should fail but loads trips the EXPECT in the try block. An exception of a type not
// caught here fails the test as uncaught.
TEST_P(HeaderCases, AcceptOrRefuseInTheOrderOfTheRules) {
    const HeaderCase& c = GetParam();
    const std::string path = Write(c.content);
    try {
        TsxLangFileReader reader(path);
        EXPECT_EQ(c.outcome, Outcome::Loads);
    } catch (const EsxLangFileError& e) {
        EXPECT_TRUE(c.outcome == Outcome::Damaged || c.outcome == Outcome::Utf16);
        // The message quotes the path exactly as passed to the reader, and its wording depends on
        // which of the two refusals applies.
        EXPECT_EQ(rtl::AnsiToWide(e.Message()),
                  u"Файл \"" + rtl::AnsiToWide(path) +
                      (c.outcome == Outcome::Utf16
                           ? u"\" сохранен в кодировке UTF-16; файлы перевода должны быть в кодировке UTF-8"
                           : u"\" поврежден или не является файлом перевода"));
    } catch (const EConvertError&) {
        EXPECT_EQ(c.outcome, Outcome::ConvertError);
    } catch (const EXmlSyntaxError&) {
        EXPECT_EQ(c.outcome, Outcome::SyntaxError);
    }
}

// The root name "L" is arbitrary, because the AnyRootName row shows that any root is accepted.
std::string WithInfo(const std::string& attributes) {
    return "<L><Info " + attributes + "/></L>";
}

// ASCII text as a Windows editor saves it as "Unicode": UTF-16, little-endian unless big, with a
// byte-order mark or without.
std::string Utf16(std::string_view ascii, bool big, bool mark) {
    // The marks are the little-endian FF FE and the big-endian FE FF. Each ASCII character then
    // takes two bytes with a zero high byte, so in little-endian 'L' becomes 'L', NUL.
    std::string bytes = mark ? (big ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char c : ascii)
        bytes.append(big ? std::string{'\0', c} : std::string{c, '\0'});
    return bytes;
}

// The same header as the OnlyInfo row. It serves as the payload for the UTF-16 rows and follows
// the UTF-8 mark in Utf8MarkThenHeader.
const std::string kGoodHeader = WithInfo(R"(Lang_ID="1033" Lang_Name="English" Lang_Ext="ENU")");

// Only Version 1 is accepted, or a missing Version, as in OnlyInfo. A Lang_ID of zero or a missing
// one is refused, but a negative one loads. A name or extension must be non-empty, and the name
// must be valid UTF-8. Info must be the first direct child of the root with that exact name, and
// later Info elements are ignored. "OneByte" is Damaged rather than Utf16, whereas two bytes of a
// mark are enough to be taken as UTF-16.
INSTANTIATE_TEST_SUITE_P(
    Table, HeaderCases,
    ::testing::Values(
        HeaderCase{"OnlyInfo", WithInfo(R"(Lang_ID="1033" Lang_Name="English" Lang_Ext="ENU")"),
                   Outcome::Loads},
        HeaderCase{"VersionOne", WithInfo(R"(Lang_ID="1" Lang_Name="x" Lang_Ext="X" Version="1")"),
                   Outcome::Loads},
        HeaderCase{"VersionTwo", WithInfo(R"(Lang_ID="1" Lang_Name="x" Lang_Ext="X" Version="2")"),
                   Outcome::Damaged},
        HeaderCase{"VersionZero", WithInfo(R"(Lang_ID="1" Lang_Name="x" Lang_Ext="X" Version="0")"),
                   Outcome::Damaged},
        HeaderCase{"NoLangID", WithInfo(R"(Lang_Name="x" Lang_Ext="X")"), Outcome::Damaged},
        HeaderCase{"ZeroLangID", WithInfo(R"(Lang_ID="0" Lang_Name="x" Lang_Ext="X")"), Outcome::Damaged},
        HeaderCase{"NegativeLangID", WithInfo(R"(Lang_ID="-5" Lang_Name="x" Lang_Ext="X")"), Outcome::Loads},
        HeaderCase{"NameInWindowsCyrillic",
                   WithInfo("Lang_ID=\"1049\" Lang_Name=\"\xD0\xF3\" Lang_Ext=\"RUS\""), Outcome::Damaged},
        HeaderCase{"NameInUtf8", WithInfo("Lang_ID=\"1049\" Lang_Name=\"\xD0\xA0\xD1\x83\" Lang_Ext=\"RUS\""),
                   Outcome::Loads},
        // one letter of code page 1251 from the top of its range, and a stray continuation byte
        HeaderCase{"NameWithAByteThatStartsNoSequence",
                   WithInfo("Lang_ID=\"1049\" Lang_Name=\"\xFF\" Lang_Ext=\"RUS\""), Outcome::Damaged},
        HeaderCase{"NameWithALoneContinuationByte",
                   WithInfo("Lang_ID=\"1033\" Lang_Name=\"English\x80\" Lang_Ext=\"ENU\""), Outcome::Damaged},
        HeaderCase{"EmptyName", WithInfo(R"(Lang_ID="1" Lang_Name="" Lang_Ext="X")"), Outcome::Damaged},
        HeaderCase{"EmptyExt", WithInfo(R"(Lang_ID="1" Lang_Name="x" Lang_Ext="")"), Outcome::Damaged},
        HeaderCase{"InfoInOtherCase", R"(<L><info Lang_ID="1" Lang_Name="x" Lang_Ext="X"/></L>)",
                   Outcome::Damaged},
        HeaderCase{"NoInfo", "<L><Resource_Strings/></L>", Outcome::Damaged},
        HeaderCase{"AnyRootName", R"(<whatever><Info Lang_ID="1" Lang_Name="x" Lang_Ext="X"/></whatever>)",
                   Outcome::Loads},
        HeaderCase{"FirstInfoCounts",
                   R"(<L><Info Lang_ID="1" Lang_Name="x" Lang_Ext="X"/><Info Lang_ID="0"/></L>)",
                   Outcome::Loads},
        HeaderCase{"InfoNotADirectChild", R"(<L><x><Info Lang_ID="1" Lang_Name="x" Lang_Ext="X"/></x></L>)",
                   Outcome::Damaged},
        HeaderCase{"EmptyFile", "", Outcome::Damaged},
        HeaderCase{"OnlyDeclaration", R"(<?xml version="1.0" encoding="utf-8"?>)", Outcome::Damaged},
        HeaderCase{"LangIDNotANumber", WithInfo(R"(Lang_ID="abc" Lang_Name="x" Lang_Ext="X")"),
                   Outcome::ConvertError},
        // every attribute is read before any rule is tested
        HeaderCase{"ConversionBeatsZeroLangID",
                   WithInfo(R"(Lang_ID="0" Lang_Name="x" Lang_Ext="X" Version="v")"), Outcome::ConvertError},
        HeaderCase{"ConversionBeatsBadVersion", WithInfo(R"(Lang_ID="x" Version="2")"),
                   Outcome::ConvertError},
        HeaderCase{"NotWellFormed", "<L><Info Lang_ID=\"1\" Lang_Name=\"x\" Lang_Ext=\"X\"></L>",
                   Outcome::SyntaxError},
        HeaderCase{"ControlCharacterInTheHeader",
                   WithInfo("Lang_ID=\"1033\" Lang_Name=\"Eng\x01lish\" Lang_Ext=\"ENU\""),
                   Outcome::SyntaxError},
        // the first bytes are looked at before the XML reader runs: UTF-16 whatever follows them
        HeaderCase{"Utf16LittleEndianWithMark", Utf16(kGoodHeader, false, true), Outcome::Utf16},
        HeaderCase{"Utf16BigEndianWithMark", Utf16(kGoodHeader, true, true), Outcome::Utf16},
        HeaderCase{"Utf16LittleEndianWithoutMark", Utf16(kGoodHeader, false, false), Outcome::Utf16},
        HeaderCase{"Utf16BigEndianWithoutMark", Utf16(kGoodHeader, true, false), Outcome::Utf16},
        HeaderCase{"Utf16MarkOnly", "\xFF\xFE", Outcome::Utf16},
        HeaderCase{"Utf16BlankLineFirst", Utf16("\r\n" + kGoodHeader, false, false), Outcome::Utf16},
        HeaderCase{"Utf8MarkThenHeader", "\xEF\xBB\xBF" + kGoodHeader, Outcome::Loads},
        HeaderCase{"OneByte", "x", Outcome::Damaged}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// A leading UTF-8 mark is skipped, and the extension is kept in the case it was written.
TEST_F(LangFileTest, HeaderIsHeldAsRead) {
    TsxLangFileReader reader(Write(
        "\xEF\xBB\xBF<L><Info Lang_ID=\"1049\" Lang_Name=\"\xD0\xA0\xD1\x83%41\" Lang_Ext=\"rus\"/></L>"));
    EXPECT_EQ(reader.Header().Version, 1);
    EXPECT_EQ(reader.Header().LangID, 1049);
    // Unlike entry texts, the header name is UTF-8 decoded only.
    EXPECT_EQ(reader.Header().LangName, u"Ру%41"); // the name is not %-unescaped
    EXPECT_EQ(reader.Header().LangExt, "rus");
    // A file with no Resource_Strings or RCData group holds zero entries of each kind.
    EXPECT_EQ(reader.StringCount(), 0);
    EXPECT_EQ(reader.PropertyCount(), 0);
}

TEST_F(LangFileTest, MissingFileRaisesTheFileNotFoundErrorWithThePathAsGiven) {
    // The "sub" folder does not exist. The message must still show this path unnormalised, with
    // its "..", exactly as given.
    const std::string path = (dir_ / "sub" / ".." / "none.ENU").string();
    try {
        TsxLangFileReader::RequireFile(path);
        // Reached only if RequireFile does not throw for a missing file.
        FAIL();
    } catch (const EsxLangFileError& e) {
        EXPECT_EQ(rtl::AnsiToWide(e.Message()), u"Файл \"" + rtl::AnsiToWide(path) + u"\" не найден");
    }
    // An existing, valid file passes RequireFile without error.
    EXPECT_NO_THROW(TsxLangFileReader::RequireFile(Write(Doc(""))));
    EXPECT_THROW(TsxLangFileReader::RequireFile(dir_.string()), EsxLangFileError); // a folder is no file
}

TEST_F(LangFileTest, StringEntriesOutsideTheIdentifierRangeOrWithoutTextAreSkipped) {
    // The identifier range is 1 to 65535 inclusive, and an element without an ID is skipped. A
    // text of only spaces is skipped, yet text is never trimmed, and "%20" decoding to a single
    // space is kept. A repeated ID 1 is returned again in its own slot, not merged with the first.
    TsxLangFileReader reader(Write(Doc(R"(<Resource_Strings>
<String ID="0">zero</String><String ID="-1">minus</String><String ID="65536">big</String>
<String ID="1">one</String><String ID="65535">max</String><String>no id</String>
<String ID="2">   </String><String ID="3">%20</String><String ID="4"> both ends </String>
<String ID="5">bad %D0x</String><String ID="1">second one</String><String ID="6">%%s and %25d</String>
</Resource_Strings>)")));
    // One slot per String element, in document order. nullopt marks an element that ReadString
    // skips, though it still counts in StringCount.
    const std::vector<std::optional<std::pair<int, std::u16string>>> expected = {std::nullopt,
                                                                                 std::nullopt,
                                                                                 std::nullopt,
                                                                                 std::pair{1, u"one"},
                                                                                 std::pair{65535, u"max"},
                                                                                 std::nullopt,
                                                                                 std::nullopt,
                                                                                 std::pair{3, u" "},
                                                                                 std::pair{4, u" both ends "},
                                                                                 std::nullopt,
                                                                                 std::pair{1, u"second one"},
                                                                                 std::pair{6, u"%s and %d"}};
    ASSERT_EQ(reader.StringCount(), static_cast<int>(expected.size()));
    for (int i = 0; i < reader.StringCount(); ++i) {
        auto entry = reader.ReadString(i);
        // Presence is asserted first, so the fields are read only when the entry exists.
        ASSERT_EQ(entry.has_value(), expected[i].has_value()) << "element " << i;
        if (entry) {
            EXPECT_EQ(entry->Identifier, expected[i]->first) << "element " << i;
            EXPECT_EQ(entry->Text, expected[i]->second) << "element " << i;
        }
    }
}

// The file loads, and the bad identifier surfaces only when that entry is read.
TEST_F(LangFileTest, NonIntegerIdentifierFailsWithTheConversionError) {
    TsxLangFileReader reader(
        Write(Doc(R"(<Resource_Strings><String ID="x1">t</String></Resource_Strings>)")));
    EXPECT_THROW(reader.ReadString(0), EConvertError);
}

// Form and Property values are kept untrimmed. An entry is skipped if its Form is missing or
// empty, its Property is missing, or its text is empty. The text comes back as code-page bytes,
// not UTF-16.
TEST_F(LangFileTest, PropertyEntriesNeedFormPathAndTextAndGoToTheCodePage) {
    TsxLangFileReader reader(Write(Doc(R"(<RCData>
<Property Form=" TMainForm " Property=" Caption ">Quorlin</Property>
<Property Property="Caption">no form</Property><Property Form="" Property="Caption">empty form</Property>
<Property Form="TMainForm">no path</Property><Property Form="TMainForm" Property="Caption"></Property>
<Property Form="TMainForm" Property="Label.Caption">)"
                                       "\xD0\x94\xD0\xB0 \xE2\x82\xAC \xCE\xA9"
                                       R"(</Property>
</RCData>)")));
    ASSERT_EQ(reader.PropertyCount(), 6);
    auto first = reader.ReadProperty(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Form, " TMainForm ");
    EXPECT_EQ(first->Property, " Caption ");
    EXPECT_EQ(first->Text, "Quorlin");
    // Elements 1 to 4 are, in order, no form, empty form, no path and empty text.
    for (int i = 1; i <= 4; ++i)
        EXPECT_FALSE(reader.ReadProperty(i)) << "element " << i;
    auto cyrillic = reader.ReadProperty(5);
    ASSERT_TRUE(cyrillic);
    EXPECT_EQ(cyrillic->Text, "\xC4\xE0 \x88 ?"); // Да € in 1251; Ω is not in the code page
}

// Group and entry names match case-sensitively, and only direct children of the first matching
// group are read. Here that leaves only ID 3: "string" in lower case, the String nested under x,
// and the second Resource_Strings group are all ignored, as is the second RCData.
TEST_F(LangFileTest, OnlyTheFirstGroupsAndExactNamesCount) {
    TsxLangFileReader reader(Write(Doc(R"(
<resource_strings><String ID="1">a</String></resource_strings>
<Resource_Strings><string ID="2">b</string><String ID="3">c</String><x><String ID="4">d</String></x></Resource_Strings>
<Resource_Strings><String ID="5">e</String></Resource_Strings>
<RCData><Property Form="F" Property="P">f</Property></RCData>
<RCData><Property Form="G" Property="P">g</Property></RCData>)")));
    ASSERT_EQ(reader.StringCount(), 1);
    EXPECT_EQ(reader.ReadString(0)->Identifier, 3);
    ASSERT_EQ(reader.PropertyCount(), 1);
    EXPECT_EQ(reader.ReadProperty(0)->Form, "F");
}

// Line breaks and indentation inside an element survive intact. Text pieces split by CDATA are
// joined with a single space, so "a", "<b>" and "c" become "a <b> c".
TEST_F(LangFileTest, ElementTextKeepsLayoutAndJoinsPieces) {
    TsxLangFileReader reader(Write(Doc("<Resource_Strings><String ID=\"1\">\n  two\n  lines\n</String>"
                                       "<String ID=\"2\">a<![CDATA[<b>]]>c</String></Resource_Strings>")));
    EXPECT_EQ(reader.ReadString(0)->Text, u"\n  two\n  lines\n");
    EXPECT_EQ(reader.ReadString(1)->Text, u"a <b> c");
}

} // namespace
