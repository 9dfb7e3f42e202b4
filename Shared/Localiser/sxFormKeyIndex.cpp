#include "sxFormKeyIndex.h"

#include <bit>
#include <cstring>

#include <emmintrin.h> // SSE2, which every x86-64 processor has

namespace {

std::uint64_t Word(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The n lowest bytes of v (n at most 8).
std::uint64_t LowBytes(std::uint64_t v, std::size_t n) {
    return n >= 8 ? v : v & ((std::uint64_t{1} << (8 * n)) - 1);
}

// Whether the n bytes at a and at b are the same, where sixteen bytes may be read from each.
bool SameBytes(const char* a, const char* b, std::size_t n) {
    if (n > 16)
        return std::memcmp(a, b, n) == 0;
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const auto differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
    return differ == 0 || std::countr_zero(differ) >= static_cast<int>(n);
}

std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93u;
    h ^= h >> 32;
    return h;
}

} // namespace

std::uint64_t TsxFormKeyIndex::HashBytes(std::string_view Key) {
    // Sixteen bytes may be read from the key's start and from sixteen bytes before its end: the first
    // sixteen bytes, and for a longer key its last sixteen too, with the bytes beyond it left out.
    const char* const p = Key.data();
    const std::size_t n = Key.size();
    std::uint64_t lo = LowBytes(Word(p), n);
    std::uint64_t hi = n > 8 ? LowBytes(Word(p + 8), n - 8) : 0;
    if (n > 16) {
        lo ^= Word(p + n - 16) * 0x9E3779B97F4A7C15u;
        hi ^= Word(p + n - 8) * 0xC2B2AE3D27D4EB4Fu;
    }
    return Mix((lo * 0x9E3779B97F4A7C15u) ^ (hi * 0xBF58476D1CE4E5B9u) ^ n);
}

TsxFormKeyIndex::Slot& TsxFormKeyIndex::SlotOf(std::string_view Key, std::uint64_t Hash) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.data == nullptr || (slot.size == Key.size() && SameBytes(slot.data, Key.data(), Key.size())))
            return slot;
    }
}

void TsxFormKeyIndex::Grow() {
    std::vector<Slot> old(std::max<std::size_t>(16, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.data != nullptr) {
            const std::string_view key(slot.data, slot.size);
            SlotOf(key, HashBytes(key)) = slot;
        }
}

TsxRCDataFormItem& TsxFormKeyIndex::Entry(std::string_view Key, bool Lasting) {
    // Only keys with bytes are remembered by them: an empty view need not point anywhere readable.
    Lasting = Lasting && !Key.empty();
    Slot* slot = nullptr;
    std::uint64_t hash = 0;
    if (Lasting) {
        if (2 * (used_ + 1) > slots_.size())
            Grow();
        hash = HashBytes(Key);
        slot = &SlotOf(Key, hash);
        if (slot->data != nullptr)
            return *slot->form;
    }
    // Every entry of the store came through here, so the first entry with this key is the one the
    // index holds under it.
    TsxRCDataFormItem* form;
    const auto known = byName_.find(rtl::TrimView(Key));
    if (known != byName_.end()) {
        form = known->second;
    } else {
        form = forms_->Add(Key);
        byName_.emplace(form->FormName, form);
    }
    if (Lasting) {
        *slot = {Key.data(), Key.size(), form};
        ++used_;
    }
    return *form;
}
