/*
 * Guesses a file's Unicode encoding from its first bytes, first by byte-order mark and then by
 * where zero bytes fall, and names encodings for messages; anything it cannot place counts as
 * UTF-8.
 */
#include "FileEncoding.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    // substr clamps, so a file shorter than the prefix simply fails to match.
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

TEncodingSniff SniffEncoding(std::string_view bytes) {
    using namespace std::string_view_literals;
    // UTF-32's marks first: the little-endian one begins with UTF-16's.
    if (StartsWith(bytes, "\xFF\xFE\0\0"sv))
        return {TFileEncoding::Utf32LittleEndian, "byte-order mark FF FE 00 00"};
    if (StartsWith(bytes, "\0\0\xFE\xFF"sv))
        return {TFileEncoding::Utf32BigEndian, "byte-order mark 00 00 FE FF"};
    if (StartsWith(bytes, "\xFF\xFE"sv))
        return {TFileEncoding::Utf16LittleEndian, "byte-order mark FF FE"};
    if (StartsWith(bytes, "\xFE\xFF"sv))
        return {TFileEncoding::Utf16BigEndian, "byte-order mark FE FF"};
    // The first character of a document in any of them is ASCII ("<" or a blank), so its zero bytes
    // show where it stands.
    if (bytes.size() >= 4 && bytes[0] != 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0)
        return {TFileEncoding::Utf32LittleEndian,
                "no byte-order mark, but zero bytes between its characters"};
    // The four-byte tests come before the two-byte ones, because "<" followed by three zero bytes
    // would also pass the UTF-16 little-endian test.
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 0 && bytes[3] != 0)
        return {TFileEncoding::Utf32BigEndian, "no byte-order mark, but zero bytes between its characters"};
    // Example: '<', 0, '?', 0 fails the UTF-32 test at its third byte and is taken as UTF-16
    // little-endian.
    if (bytes.size() >= 2 && bytes[0] != 0 && bytes[1] == 0)
        return {TFileEncoding::Utf16LittleEndian,
                "no byte-order mark, but zero bytes between its characters"};
    if (bytes.size() >= 2 && bytes[0] == 0 && bytes[1] != 0)
        return {TFileEncoding::Utf16BigEndian, "no byte-order mark, but zero bytes between its characters"};
    // An empty file, a UTF-8 mark or plain bytes give UTF-8 with no evidence.
    return {};
}

std::string EncodingName(TFileEncoding encoding) {
    switch (encoding) {
    case TFileEncoding::Utf8OrAscii:
        return "UTF-8";
    case TFileEncoding::Utf16LittleEndian:
        return "UTF-16 (little-endian)";
    case TFileEncoding::Utf16BigEndian:
        return "UTF-16 (big-endian)";
    case TFileEncoding::Utf32LittleEndian:
        return "UTF-32 (little-endian)";
    case TFileEncoding::Utf32BigEndian:
        return "UTF-32 (big-endian)";
    }
    // Reached only for a value outside the enumeration.
    return {};
}
