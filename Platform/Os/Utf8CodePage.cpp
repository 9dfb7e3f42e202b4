// Ill-formed UTF-8 is decoded the way Windows' converter (as Wine has it) does, so that a text shows
// the same in both builds: a byte that cannot begin a sequence is one U+FFFD; a lead byte with the
// continuation bytes that still fit a character is one U+FFFD where the sequence breaks off, and the
// byte that broke it is decoded afresh. The first continuation byte is judged together with the lead
// (an overlong form, a surrogate, a value above U+10FFFF): the pair is one U+FFFD, what follows is
// decoded afresh. Where a sequence runs past the end of the text, Wine drops the rest of the text as
// one U+FFFD; here the bytes that are no continuation are kept, as Windows keeps them.
#include "Utf8CodePage.h"

namespace os::utf8 {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The number of continuation bytes that a lead byte announces; 0 for a byte that leads nothing.
int Continuations(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return 1;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 2;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 3;
    return 0;
}

// Whether the lead's bits and the first continuation's six can begin a character that UTF-8 may
// encode with that many bytes.
bool FirstPairAllowed(int continuations, char32_t bits) {
    if (continuations == 2)
        return bits >= 0x20 && !(bits >= 0x360 && bits < 0x380);
    if (continuations == 3)
        return bits >= 0x10 && bits < 0x110;
    return true;
}

void Append(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

} // namespace

std::u16string ToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i++]);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            continue;
        }
        const int continuations = Continuations(lead);
        char32_t c = lead & (0x3F >> continuations);
        int read = 0;
        bool whole = continuations > 0;
        for (; read < continuations; ++read) {
            if (i == text.size() || !IsContinuation(static_cast<unsigned char>(text[i]))) {
                whole = false;
                break;
            }
            c = (c << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
            if (read == 0 && !FirstPairAllowed(continuations, c)) {
                whole = false;
                break;
            }
        }
        Append(out, whole ? c : kReplacement);
    }
    return out;
}

void FromWide(std::u16string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xE000) {
            const bool paired =
                c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
            c = paired ? 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00) : kReplacement;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
}

} // namespace os::utf8
