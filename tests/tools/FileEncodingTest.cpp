// The encoding a language file shows in its first bytes.
#include "FileEncoding.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

// evidence is the exact text the sniffer must give for its choice; it is empty for every UTF-8 or
// ASCII case.
struct SniffCase {
    std::string bytes;
    TFileEncoding encoding;
    const char* evidence;
};

class Sniff : public ::testing::TestWithParam<SniffCase> {};

TEST_P(Sniff, TellsUtf16AndUtf32FromUtf8) {
    const TEncodingSniff sniff = SniffEncoding(GetParam().bytes);
    EXPECT_EQ(sniff.Encoding, GetParam().encoding);
    EXPECT_EQ(sniff.Evidence, GetParam().evidence);
}

// The ""s literals keep the zero bytes a plain literal would end at. FF FE 00 00 must read as
// UTF-32 little-endian although it starts with the UTF-16 mark; without a mark, whether the zero
// bytes come before or after each character and whether there are one or three decide the
// encoding; empty input and a lone "<" fall back to UTF-8 or ASCII.
INSTANTIATE_TEST_SUITE_P(
    Table, Sniff,
    ::testing::Values(
        SniffCase{"<?xml version=\"1.0\"?>", TFileEncoding::Utf8OrAscii, ""},
        SniffCase{"\xEF\xBB\xBF<Language/>", TFileEncoding::Utf8OrAscii, ""},
        SniffCase{"", TFileEncoding::Utf8OrAscii, ""}, SniffCase{"<", TFileEncoding::Utf8OrAscii, ""},
        SniffCase{"\xFF\xFE<\0?\0"s, TFileEncoding::Utf16LittleEndian, "byte-order mark FF FE"},
        SniffCase{"\xFE\xFF\0<\0?"s, TFileEncoding::Utf16BigEndian, "byte-order mark FE FF"},
        SniffCase{"\xFF\xFE\0\0<\0\0\0"s, TFileEncoding::Utf32LittleEndian, "byte-order mark FF FE 00 00"},
        SniffCase{"\0\0\xFE\xFF\0\0\0<"s, TFileEncoding::Utf32BigEndian, "byte-order mark 00 00 FE FF"},
        SniffCase{"<\0?\0x\0"s, TFileEncoding::Utf16LittleEndian,
                  "no byte-order mark, but zero bytes between its characters"},
        SniffCase{"\0<\0?"s, TFileEncoding::Utf16BigEndian,
                  "no byte-order mark, but zero bytes between its characters"},
        SniffCase{"<\0\0\0?\0\0\0"s, TFileEncoding::Utf32LittleEndian,
                  "no byte-order mark, but zero bytes between its characters"},
        SniffCase{"\0\0\0<\0\0\0?"s, TFileEncoding::Utf32BigEndian,
                  "no byte-order mark, but zero bytes between its characters"}));

} // namespace
