// The form entries of one load by their key, so that a file whose consecutive entries name different
// forms does not walk the form store at every change of form.
#pragma once

#include "RtlStrings.h"
#include "sxTranslationStores.h"

#include <cstddef>
#include <cstdint>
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
    // bytes, so that the same bytes again find their entry without trimming or letter-case folding.
    TsxRCDataFormItem& Entry(std::string_view Key, bool Lasting);

private:
    struct Slot {
        const char* data = nullptr; // none: the slot is free
        std::size_t size = 0;
        TsxRCDataFormItem* form = nullptr;
    };

    static std::uint64_t HashBytes(std::string_view Key);
    Slot& SlotOf(std::string_view Key, std::uint64_t Hash);
    void Grow();

    TsxRCDataFormList* forms_;
    // By the key as Find compares it (trimmed, without regard to ASCII letter case), keyed by each
    // entry's own FormName, which lives as long as the entry.
    std::unordered_map<std::string_view, TsxRCDataFormItem*, rtl::SameTextHash, rtl::SameTextEqual> byName_;
    // By the exact bytes of lasting keys: open addressing, a power of two slots, at most half used.
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};
