// Characters as XML 1.0 defines them, and their UTF-8 bytes.
#pragma once

#include <array>
#include <cstdint>

namespace xml::detail {

// The UTF-8 bytes of a character; the number written.
inline int EncodeUtf8(std::uint32_t c, char* out) {
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

inline bool IsXmlChar(std::uint32_t c) {
    if (c < 0x20)
        return c == 0x9 || c == 0xA || c == 0xD;
    if (c >= 0xD800 && c <= 0xDFFF)
        return false;
    if (c == 0xFFFE || c == 0xFFFF)
        return false;
    return c <= 0x10FFFF;
}

// A character read from well-formed UTF-8: its code and its number of bytes; size 0 where the bytes
// are not well-formed UTF-8 (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate, beyond U+10FFFF).
struct Utf8Char {
    std::uint32_t code = 0;
    int size = 0;
};

// Reads no further than the first byte that does not continue the sequence, so that a sequence cut
// short by the scan sentinel stops there.
inline Utf8Char DecodeUtf8(const char* p) {
    const auto byte = [p](int i) { return static_cast<unsigned char>(p[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80)
        return {lead, 1};
    int size = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0; // the smallest code of that many bytes: below it the form is overlong
    if (lead >= 0xC2 && lead <= 0xDF)
        size = 2, code = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        size = 3, code = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        size = 4, code = lead & 0x07, least = 0x10000;
    else
        return {};
    for (int i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    return {code, size};
}

// The characters beyond ASCII that may start a name (NameStartChar of XML 1.0, fifth edition), and
// those that may only go on with one (the rest of NameChar), as ranges of codes.
struct CodeRange {
    std::uint32_t first;
    std::uint32_t last;
};

inline constexpr std::array<CodeRange, 12> kNameStartRanges{{{0xC0, 0xD6},
                                                             {0xD8, 0xF6},
                                                             {0xF8, 0x2FF},
                                                             {0x370, 0x37D},
                                                             {0x37F, 0x1FFF},
                                                             {0x200C, 0x200D},
                                                             {0x2070, 0x218F},
                                                             {0x2C00, 0x2FEF},
                                                             {0x3001, 0xD7FF},
                                                             {0xF900, 0xFDCF},
                                                             {0xFDF0, 0xFFFD},
                                                             {0x10000, 0xEFFFF}}};

inline constexpr std::array<CodeRange, 3> kNameOnlyRanges{{{0xB7, 0xB7}, {0x300, 0x36F}, {0x203F, 0x2040}}};

template <std::size_t N> bool InRanges(std::uint32_t c, const std::array<CodeRange, N>& ranges) {
    for (const CodeRange& r : ranges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

// For characters beyond ASCII; the byte classes of the scans tell ASCII ones.
inline bool IsNameStartChar(std::uint32_t c) {
    return InRanges(c, kNameStartRanges);
}

inline bool IsNameChar(std::uint32_t c) {
    return IsNameStartChar(c) || InRanges(c, kNameOnlyRanges);
}

} // namespace xml::detail
