// Byte comparisons for buffers that are followed by readable padding, so that sixteen bytes may be
// read from any byte of what is compared (an XML document's bytes, and views of them).
#pragma once

#include <cstddef>
#include <cstring>

#include <emmintrin.h> // SSE2, which every x86-64 processor has

namespace rtl {

// Whether the n bytes at a and at b are the same, where sixteen bytes may be read from each.
inline bool SamePaddedBytes(const char* a, const char* b, std::size_t n) {
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const auto differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
    return (differ & ((1u << n) - 1)) == 0;
}

} // namespace rtl
