/*
 * Implements the symbol notation in both directions. ToSymbols walks the bytes: a control byte is
 * kept or replaced by its picture according to Kept and the line-break mode, a byte that starts no
 * well-formed sequence becomes U+EF00 + byte, and a character that the notation itself uses gets
 * U+2426 in front. FromSymbols reverses this with one flag: after U+2426, the next character is
 * copied as it stands. Both go through SequenceLength, which counts U+FFFE and U+FFFF as no
 * sequence, so their bytes are written as stray-byte symbols and are read back byte by byte.
 */
#include "TextSymbols.h"

#include "RtlStrings.h"

#include <cstdint>

namespace {

constexpr char32_t kControlPictures = 0x2400;
constexpr char32_t kDeletePicture = 0x2421;
constexpr char32_t kLiteral = 0x2426;
// IsNotation claims U+EF80 to U+EFFF from this base, the range that the stray bytes 80 to FF
// reach.
constexpr char32_t kStrayBytes = 0xEF00;

// Returns 0 past the end, so look-ahead tests such as the U+FFFE check never read out of range: 0
// fails each of them.
unsigned char Byte(std::string_view text, std::size_t i) {
    return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// The length of the well-formed UTF-8 sequence at i, or 0. U+FFFE and U+FFFF count as no sequence:
// XML has no such characters.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    // EF BF BE and EF BF BF encode U+FFFE and U+FFFF; masking the third byte with FE matches both.
    if (Byte(text, i) == 0xEF && Byte(text, i + 1) == 0xBF && (Byte(text, i + 2) & 0xFE) == 0xBE)
        return 0;
    return rtl::Utf8SequenceLength(text, i);
}

char32_t CodePoint(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1)
        return lead;
    // 0x7F shifted by the length leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for
    // three. For E2 90 80: 2, then (2 << 6) | 0x10 = 0x90, then (0x90 << 6) | 0 = 0x2400.
    char32_t value = lead & (0x7F >> sequence.size());
    for (std::size_t k = 1; k < sequence.size(); ++k)
        value = (value << 6) | (static_cast<unsigned char>(sequence[k]) & 0x3F);
    return value;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Only the characters of the notation come here, all in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsNotation(char32_t c) {
    return (c >= kControlPictures && c <= kDeletePicture) || c == kLiteral ||
           (c >= kStrayBytes + 0x80 && c <= kStrayBytes + 0xFF);
}

// Whether the control byte at i goes out as it stands; count tells how many bytes it takes.
bool Kept(std::string_view text, std::size_t i, TLineBreaks kept, std::size_t& count) {
    // Each byte takes one place, except a CR LF pair kept whole in CrLf mode.
    count = 1;
    const unsigned char byte = Byte(text, i);
    if (byte == '\t')
        return true;
    switch (kept) {
    case TLineBreaks::None:
        return false;
    case TLineBreaks::Lf:
        return byte == '\n';
    case TLineBreaks::CrLf:
        // In CrLf mode, a CR is kept only when an LF follows. A lone LF differs from '\r', so it
        // fails here and becomes a symbol.
        if (byte != '\r' || i + 1 >= text.size() || text[i + 1] != '\n')
            return false;
        count = 2;
        return true;
    case TLineBreaks::Any:
        return byte == '\n' || byte == '\r';
    }
    return false;
}

} // namespace

std::string SymbolOf(unsigned char byte) {
    std::string out;
    AppendUtf8(out, kControlPictures + byte);
    return out;
}

std::string ToSymbols(std::string_view bytes, TLineBreaks kept) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char byte = Byte(bytes, i);
        std::size_t count = 1;
        // C0 controls and DEL; without this test, a raw control byte would pass as a one-byte
        // sequence.
        if (byte < 0x20 || byte == 0x7F) {
            if (Kept(bytes, i, kept, count))
                out.append(bytes.substr(i, count));
            else
                AppendUtf8(out, byte == 0x7F ? kDeletePicture : kControlPictures + byte);
            i += count;
            continue;
        }
        const std::size_t length = SequenceLength(bytes, i);
        if (length == 0) {
            AppendUtf8(out, kStrayBytes + byte);
            ++i;
            continue;
        }
        const std::string_view sequence = bytes.substr(i, length);
        // A text holding U+2400 itself goes out as U+2426 U+2400, so FromSymbols gives back U+2400
        // rather than the byte 00.
        if (IsNotation(CodePoint(sequence)))
            AppendUtf8(out, kLiteral);
        out.append(sequence);
        i += length;
    }
    return out;
}

std::string FromSymbols(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Set by U+2426 and cleared by whichever character comes next, so U+2426 U+2426 yields one
    // literal U+2426.
    bool literal = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(text, i);
        if (length == 0) {
            // Not the notation's own output; the byte is taken as it stands.
            out += text[i++];
            literal = false;
            continue;
        }
        const std::string_view sequence = text.substr(i, length);
        i += length;
        const char32_t c = CodePoint(sequence);
        if (literal || !IsNotation(c)) {
            out.append(sequence);
            literal = false;
        } else if (c == kLiteral) {
            literal = true;
        } else if (c == kDeletePicture) {
            out += '\x7F';
        } else {
            // U+2421 is handled above because 0x2421 - 0x2400 would give '!' rather than 7F. Stray
            // symbols give 80 to FF, and control pictures give 00 to 20.
            out += static_cast<char>(c >= kStrayBytes ? c - kStrayBytes : c - kControlPictures);
        }
    }
    // A U+2426 at the end introduces nothing: it is the character itself.
    if (literal)
        AppendUtf8(out, kLiteral);
    return out;
}
