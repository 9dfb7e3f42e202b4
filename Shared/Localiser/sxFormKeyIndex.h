// The form entries of one load by their key, so that a file whose consecutive entries name different
// forms does not walk the form store at every change of form.
#pragma once

#include "PaddedBytes.h"
#include "RtlStrings.h"
#include "sxTranslationStores.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

class TsxFormKeyIndex {
public:
    // For a form store that was emptied before the load and that only this index adds to while it
    // lives: every entry it holds then came through Entry.
    explicit TsxFormKeyIndex(TsxRCDataFormList& Forms) : forms_(&Forms) {}

    // The form entry that Forms.Find(Key) gives, or a new one from Forms.Add(Key) when there is none.
    // Lasting: Key's bytes stay as they are while the index lives and are followed by at least 15
    // readable bytes (a view of the loaded document); such a key is also remembered by its exact
    // bytes, so that the same bytes again find their entry without trimming or letter-case folding:
    // at once when they are the bytes of the key before.
    TsxRCDataFormItem& Entry(std::string_view Key, bool Lasting) {
        if (Lasting && !Key.empty()) {
            if (Key.size() == last_.size && rtl::SamePaddedBytes(Key.data(), last_.data, Key.size()))
                return *last_.form;
            if (!slots_.empty()) {
                const Slot& slot = SlotOf(Key, HashBytes(Key));
                if (slot.data != nullptr) {
                    last_ = slot;
                    return *slot.form;
                }
            }
        }
        return NewKey(Key, Lasting);
    }

private:
    struct Slot {
        const char* data = nullptr; // none: the slot is free
        std::size_t size = 0;
        TsxRCDataFormItem* form = nullptr;
    };

    static std::uint64_t Word(const char* p) {
        std::uint64_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // The n lowest bytes of v (n at most 8).
    static std::uint64_t LowBytes(std::uint64_t v, std::size_t n) {
        return n >= 8 ? v : v & ((std::uint64_t{1} << (8 * n)) - 1);
    }
    static std::uint64_t HashBytes(std::string_view Key) {
        // Sixteen bytes may be read from the key's start and from sixteen bytes before its end: the
        // first sixteen bytes, and for a longer key its last sixteen too, with the bytes beyond it
        // left out.
        const char* const p = Key.data();
        const std::size_t n = Key.size();
        std::uint64_t lo = LowBytes(Word(p), n);
        std::uint64_t hi = n > 8 ? LowBytes(Word(p + 8), n - 8) : 0;
        if (n > 16) {
            lo ^= Word(p + n - 16) * 0x9E3779B97F4A7C15u;
            hi ^= Word(p + n - 8) * 0xC2B2AE3D27D4EB4Fu;
        }
        std::uint64_t h = (lo * 0x9E3779B97F4A7C15u) ^ (hi * 0xBF58476D1CE4E5B9u) ^ n;
        h ^= h >> 32;
        h *= 0xD6E8FEB86659FD93u;
        return h ^ (h >> 32);
    }
    Slot& SlotOf(std::string_view Key, std::uint64_t Hash) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash & mask;; i = (i + 1) & mask) {
            Slot& slot = slots_[i];
            if (slot.data == nullptr ||
                (slot.size == Key.size() && rtl::SamePaddedBytes(slot.data, Key.data(), Key.size())))
                return slot;
        }
    }
    // Entry for a key whose bytes are not remembered yet.
    TsxRCDataFormItem& NewKey(std::string_view Key, bool Lasting);
    void Grow();

    TsxRCDataFormList* forms_;
    // By the key as Find compares it (trimmed, without regard to ASCII letter case), keyed by each
    // entry's own FormName, which lives as long as the entry.
    std::unordered_map<std::string_view, TsxRCDataFormItem*, rtl::SameTextHash, rtl::SameTextEqual> byName_;
    // By the exact bytes of lasting keys: open addressing, a power of two slots, at most half used.
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    Slot last_; // the lasting key found last
};
