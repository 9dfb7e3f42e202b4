#include "sxFormKeyIndex.h"

#include <cstring>

void TsxFormKeyIndex::Grow() {
    std::vector<Slot> old(std::max<std::size_t>(16, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old)
        if (slot.data != nullptr) {
            const std::string_view key(slot.data, slot.size);
            SlotOf(key, HashBytes(key)) = slot;
        }
}

TsxRCDataFormItem& TsxFormKeyIndex::NewKey(std::string_view Key, bool Lasting) {
    // Only keys with bytes are remembered by them: an empty view need not point anywhere readable.
    Lasting = Lasting && !Key.empty();
    Slot* slot = nullptr;
    if (Lasting) {
        if (2 * (used_ + 1) > slots_.size())
            Grow();
        slot = &SlotOf(Key, HashBytes(Key));
        if (slot->data != nullptr) {
            last_ = *slot;
            return *slot->form;
        }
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
        last_ = *slot;
        ++used_;
    }
    return *form;
}
