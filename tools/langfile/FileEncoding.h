// What a file's first bytes tell of its encoding, before anything tries to read it as XML: a
// language file is UTF-8, and a translator's editor may well have saved it as UTF-16 ("Unicode").
#pragma once

#include <string>
#include <string_view>

enum class TFileEncoding {
    Utf8OrAscii,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf32LittleEndian,
    Utf32BigEndian
};

struct TEncodingSniff {
    TFileEncoding Encoding = TFileEncoding::Utf8OrAscii;
    // How it shows ("byte-order mark FF FE"); empty for UTF-8.
    std::string Evidence;
};

// By a byte-order mark, or without one by the zero bytes that UTF-16 and UTF-32 give every ASCII
// character (an XML document starts with one); a UTF-8 byte-order mark is UTF-8.
TEncodingSniff SniffEncoding(std::string_view bytes);

// "UTF-16 (little-endian)" and so on.
std::string EncodingName(TFileEncoding encoding);
