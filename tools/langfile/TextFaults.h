// Where a text of a language file goes wrong, told with the loader's own decoding (sxLangFile): the
// loader says only that it skips a text; these find the byte at fault for the translator.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The offset of the first byte at which UTF-8 decoding fails: a byte that starts no sequence that
// DecodeUtf8Text decodes. None when the text decodes.
std::optional<std::size_t> FindUtf8Fault(std::string_view bytes);

// A byte of an unescaped text traced back to the element text it came from: its offset there, and
// the escape that gave it ("%CF"), empty when it stands as itself.
struct TTextOrigin {
    std::size_t Offset = 0;
    std::string Escape;
};
TTextOrigin OriginOfUnescapedByte(std::string_view elementText, std::size_t unescapedOffset);

// The %-escapes that UnescapeText drops: a "%" followed by anything but "%" or two hexadecimal
// digits, and a "%" with at most one byte after it at the end.
struct TMalformedEscape {
    std::size_t Offset = 0;
    std::string Spelling; // the bytes the escape takes
};
std::vector<TMalformedEscape> FindMalformedEscapes(std::string_view elementText);

// A one-line description of a text not UTF-8 at fault, for messages: "byte 7 (CF, written %CF)".
std::string DescribeUtf8Fault(std::string_view elementText, std::size_t unescapedOffset);
