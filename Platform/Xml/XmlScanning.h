// The scans of the XML reader: the classes of bytes, and the loops that find the end of a name, a run
// of character data or a quoted value, most of them sixteen bytes at a time. Every buffer they run
// over (the document's bytes, each entity's replacement text) is followed by the scan sentinel and
// the padding, so that their inner loops need no bound check.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <emmintrin.h> // SSE2, which every x86-64 processor has

namespace xml::detail {

// Every buffer the parser scans (the document and each entity's replacement text) is followed by this
// byte. It stops the scans of names, character data and attribute values, so that their inner loops
// need no bound check; the code looks at the position afterwards to tell the end from real markup.
inline constexpr char kSentinel = '<';

// The document's bytes, and each entity's replacement text, are followed by the sentinel and then by
// this many more, so that the scans may read sixteen bytes at a time.
inline constexpr std::size_t kScanPadding = 15;

enum CharClass : std::uint8_t {
    kNameStart = 1,
    kNameChar = 2,
    kSpace = 4,     // the XML white space: space, tab, line feed, carriage return
    kPubidChar = 8, // allowed in a public identifier
};

constexpr std::array<std::uint8_t, 256> MakeCharClasses() {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        std::uint8_t v = 0;
        if (letter || c == '_' || c == ':' || c >= 0x80)
            v |= kNameStart | kNameChar;
        if (digit || c == '-' || c == '.')
            v |= kNameChar;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            v |= kSpace;
        if (letter || digit || c == ' ' || c == '\r' || c == '\n' ||
            std::string_view("-'()+,./:=?;!*#@$_%").find(static_cast<char>(c)) != std::string_view::npos)
            v |= kPubidChar;
        t[static_cast<std::size_t>(c)] = v;
    }
    return t;
}

inline constexpr std::array<std::uint8_t, 256> kClass = MakeCharClasses();

inline bool Is(char c, CharClass cls) {
    return (kClass[static_cast<unsigned char>(c)] & cls) != 0;
}

// The first byte from p on that is not of the class. The scan sentinel must stop it.
inline const char* SkipWhile(const char* p, CharClass cls) {
    while (Is(*p, cls))
        ++p;
    return p;
}

// The bytes of x that lie in lo .. lo + n - 1 (as unsigned bytes), as a byte mask.
inline __m128i InRange(__m128i x, unsigned char lo, unsigned char n) {
    const __m128i shifted = _mm_add_epi8(x, _mm_set1_epi8(static_cast<char>(0x80 - lo)));
    return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(0x80 + n)));
}

// The C0 controls that XML allows, as a set of bits by byte value.
inline constexpr std::uint32_t kAllowedControls = (1u << '\t') | (1u << '\n') | (1u << '\r');

// Whether the byte may begin a character that XML does not allow: a C0 control other than TAB, LF and
// CR, or 0xEF, the lead byte of U+FFFE and U+FFFF (and of other characters, which the caller lets
// pass).
inline bool IsSuspect(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && ((kAllowedControls >> byte) & 1u) == 0) || byte == 0xEF;
}

// The bytes of x that are no C0 control and not 0xEF have the high bit set in the result, the others
// have it clear. Three operations: x ^ 0xEF makes 0xEF 0 and the controls 0xE0 to 0xFF, so that
// adding 0x20 puts just those 33 values at 0 to 0x20, and the saturating add of 0x5F lifts every
// other value to 0x80 or more (0x20 is a constant that the scan of character data has at hand
// already). TAB, LF and CR are among the controls: telling them apart would cost every block more
// than looking at the few blocks that hold them.
inline __m128i NotControlOrEf(__m128i x) {
    const __m128i folded =
        _mm_add_epi8(_mm_xor_si128(x, _mm_set1_epi8(static_cast<char>(0xEF))), _mm_set1_epi8(0x20));
    return _mm_adds_epu8(folded, _mm_set1_epi8(0x5F));
}

// The bytes of x that a checked scan stops at besides those it looks for (hits): the suspect ones, and
// TAB, LF and CR too, which FirstStop passes. One bit a byte, as _mm_movemask_epi8 gives them.
inline unsigned StopsOrControls(__m128i x, __m128i hits) {
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(hits, NotControlOrEf(x)))) & 0xFFFFu;
}

// The first of the bytes in `stops` (one bit a byte from p on, not zero) that is not TAB, LF or CR,
// or nullptr where they all are.
[[gnu::always_inline]] inline const char* FirstStop(const char* p, unsigned stops) {
    do {
        const char* const at = p + std::countr_zero(stops);
        const auto byte = static_cast<unsigned char>(*at);
        if (byte > '\r' || ((kAllowedControls >> byte) & 1u) == 0) [[likely]]
            return at;
        stops &= stops - 1;
    } while (stops != 0);
    return nullptr;
}

// The first byte from p on that is a, b or c, sixteen bytes at a time. It may read up to 15 bytes
// beyond the one it returns, within the buffer's padding: the returned byte is at the latest the
// sentinel, so one of the three must be '<' or be sure to stand before the end. Checked, it stops at
// a suspect byte (IsSuspect) too; none of a, b and c may then be TAB, LF or CR. Most blocks hold
// neither kind of byte and cost one test; only a block that holds one is looked at byte by byte.
template <bool Checked = false>
[[gnu::always_inline]] inline const char* Find(const char* p, char a, char b, char c) {
    const __m128i va = _mm_set1_epi8(a);
    const __m128i vb = _mm_set1_epi8(b);
    const __m128i vc = _mm_set1_epi8(c);
    for (;; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb)), _mm_cmpeq_epi8(x, vc));
        if constexpr (Checked) {
            if (const unsigned stops = StopsOrControls(x, hits))
                if (const char* const stop = FirstStop(p, stops))
                    return stop;
        } else if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits))) {
            return p + std::countr_zero(mask);
        }
    }
}

[[gnu::always_inline]] inline const char* FindChecked(const char* p, char a, char b, char c) {
    return Find<true>(p, a, b, c);
}

// The first byte from p on that is not a name character, sixteen bytes at a time (reading within the
// buffer's padding). The scan sentinel stops it. Bytes from 0x80 up count as name characters in the
// names of a checked document; the parser, which checks the characters beyond ASCII one by one, has
// them stop the scan (Ascii).
template <bool Ascii = false> [[gnu::always_inline]] inline const char* SkipNameChars(const char* p) {
    for (;; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i letter = InRange(_mm_or_si128(x, _mm_set1_epi8(0x20)), 'a', 26);
        // '-', '.', the digits and ':', but not '/'
        const __m128i punct =
            _mm_andnot_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8('/')), InRange(x, '-', ':' - '-' + 1));
        __m128i name = _mm_or_si128(_mm_or_si128(letter, punct), _mm_cmpeq_epi8(x, _mm_set1_epi8('_')));
        if constexpr (!Ascii)
            name = _mm_or_si128(name, _mm_cmplt_epi8(x, _mm_setzero_si128())); // 0x80 and above
        if (const auto stop = ~static_cast<unsigned>(_mm_movemask_epi8(name)) & 0xFFFFu)
            return p + std::countr_zero(stop);
    }
}

// The first '<', '&', ']' or suspect byte (IsSuspect) from p on, sixteen bytes at a time (reading
// within the buffer's padding); blank is cleared when a byte before it is above 32. The scan
// sentinel stops it.
inline const char* ScanCharData(const char* p, bool& blank) {
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i bracket = _mm_set1_epi8(']');
    const __m128i space = _mm_set1_epi8(32);
    for (;; p += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, lt), _mm_cmpeq_epi8(x, amp)),
                                          _mm_cmpeq_epi8(x, bracket));
        const auto above =
            ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(x, space), x))) & 0xFFFFu;
        if (const unsigned stops = StopsOrControls(x, hits))
            if (const char* const stop = FirstStop(p, stops)) {
                if ((above & ((1u << (stop - p)) - 1)) != 0)
                    blank = false;
                return stop;
            }
        if (above != 0)
            blank = false;
    }
}

// The four or eight bytes at p as one number.
inline std::uint32_t Four(const char* p) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

inline std::uint64_t Eight(const char* p) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    return v;
}

// Names are short: compared in place, without a call.
[[gnu::always_inline]] inline bool SameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    // Four to sixteen bytes (most names): the first four or eight and the last as many, which may
    // overlap.
    if (n >= 4 && n <= 8)
        return Four(a.data()) == Four(b.data()) && Four(a.data() + n - 4) == Four(b.data() + n - 4);
    if (n > 8 && n <= 16)
        return Eight(a.data()) == Eight(b.data()) && Eight(a.data() + n - 8) == Eight(b.data() + n - 8);
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace xml::detail
