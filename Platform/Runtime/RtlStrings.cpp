/*
 * Provides the run-time's string helpers: ANSI and UTF-8 conversion, trimming, ASCII-only case
 * folding and comparison, and integer parsing. The parser accepts decimal, or hex with a "$" or
 * "0x" prefix. ANSI conversion goes through the operating-system layer, and UTF-8 encoding through
 * os::utf8.
 */
#include "RtlStrings.h"

#include "Exceptions.h"
#include "Os.h"
#include "RuntimeStrings.h"
#include "Utf8CodePage.h"

namespace rtl {

WideString AnsiToWide(std::string_view text) {
    return os::AnsiToWide(text);
}

AnsiString WideToAnsi(std::u16string_view text) {
    return os::WideToAnsi(text);
}

std::string WideToUtf8(std::u16string_view text) {
    std::string out;
    os::utf8::FromWide(text, out);
    return out;
}

// Returns the byte length of the well-formed UTF-8 sequence at "at", or 0 when it is ill-formed or
// at is past the end. Bytes beyond the end read as 0, which no continuation accepts.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    };
    const unsigned char lead = byte(0);
    if (at >= text.size())
        return 0;
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // These bounds on the second byte exclude overlong forms, surrogates and values above
        // U+10FFFF. For example, E0 80 is rejected because E0 needs A0 to BF, and ED A0 (a
        // surrogate) is rejected because ED allows only up to 9F.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

WideString Utf8ToWide(std::string_view text) {
    WideString out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i++]);
        // Stray continuation bytes and F8 to FF each become one U+FFFD. Overlong forms and
        // surrogates are not rejected here; only values above U+10FFFF are.
        int extra = b < 0x80 ? 0 : b < 0xC0 ? -1 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : -1;
        if (extra < 0) {
            out += u'\uFFFD';
            continue;
        }
        // The lead keeps the bits left after its length marker. For example, C3 A9 gives 0x03 from
        // the lead, then (0x03 << 6) | 0x29 = U+00E9.
        char32_t c = extra == 0 ? b : b & (0x3F >> extra);
        int k = 0;
        for (; k < extra && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; ++k, ++i)
            c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        // A sequence cut short gives one U+FFFD. The byte that broke it is not consumed and is
        // decoded afresh.
        if (k < extra || c > 0x10FFFF) {
            out += u'\uFFFD';
        } else if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string_view TrimView(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    // Every byte up to and including space counts as blank, so control characters are trimmed too.
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

AnsiString Trim(std::string_view text) {
    return AnsiString(TrimView(text));
}

namespace {
char AsciiUpper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// Only ASCII capitals are hashed, so any two texts that SameText calls equal hash alike, as a hash
// for case-insensitive lookup requires.
std::size_t SameTextHash::operator()(std::string_view text) const {
    // FNV-1a over the capitals.
    std::uint64_t hash = 14695981039346656037u;
    for (char c : text) {
        hash ^= static_cast<unsigned char>(AsciiUpper(c));
        hash *= 1099511628211u;
    }
    return static_cast<std::size_t>(hash);
}

AnsiString UpperCase(std::string_view text) {
    AnsiString out(text);
    for (char& c : out)
        c = AsciiUpper(c);
    return out;
}

AnsiString IntToStr(std::int64_t value) {
    return std::to_string(value);
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool TryStrToInt(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A text with no digits after its sign or prefix, such as "", "-" or "$", is not a number.
    if (i == text.size())
        return false;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        const int digit = base == 16 ? HexDigitValue(c) : c >= '0' && c <= '9' ? c - '0' : -1;
        if (digit < 0)
            return false;
        magnitude = magnitude * base + digit;
        // 0x80000000 is allowed through so that "-2147483648" parses. The check on result then
        // rejects the positive value 2147483648.
        if (magnitude > 0x80000000LL)
            return false;
    }
    std::int64_t result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(result);
    return true;
}

std::int32_t StrToInt(std::string_view text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(SInvalidInteger, {text});
    return value;
}

} // namespace rtl
