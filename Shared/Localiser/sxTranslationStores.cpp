#include "sxTranslationStores.h"

#include "Os.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <utility>

void TsxResourceStringsItem::SetText(std::u16string_view Text) {
    text_ = TextArena().Copy(Text);
    ansiText_.reset();
}

const AnsiString& TsxResourceStringsItem::AnsiText() const {
    const unsigned codePage = os::AnsiCodePage();
    if (ansiText_ == nullptr || ansiCodePage_ != codePage) {
        ansiText_ = std::make_unique<AnsiString>(rtl::WideToAnsi(text_));
        ansiCodePage_ = codePage;
    }
    return *ansiText_;
}

namespace {

std::int32_t IdentifierOf(const TsxSortCollectionItem* item) {
    return static_cast<const TsxResourceStringsItem*>(item)->Identifier;
}

bool IdentifierLess(const TsxSortCollectionItem* a, const TsxSortCollectionItem* b) {
    return IdentifierOf(a) < IdentifierOf(b);
}

struct PlacingKey {
    std::int32_t identifier;
    std::uint32_t at; // the item's place in the run
};

// Orders keys [keys, keys + n), which are in the order of their places, stably by identifier: a
// radix sort, one byte of the identifier a pass from the lowest, passing over the bytes in which all
// identifiers agree (the upper two, for string-table identifiers). scratch holds n keys.
void RadixSortKeys(PlacingKey* keys, PlacingKey* scratch, std::size_t n) {
    const auto digits = [](const PlacingKey& key) {
        return static_cast<std::uint32_t>(key.identifier) ^ 0x80000000u; // signed order
    };
    std::uint32_t differ = 0; // the bits in which some identifier differs from the first
    for (std::size_t k = 1; k < n; ++k)
        differ |= digits(keys[k]) ^ digits(keys[0]);
    PlacingKey* from = keys;
    PlacingKey* to = scratch;
    for (int b = 0; b < 4; ++b) {
        const int shift = 8 * b;
        if (((differ >> shift) & 0xFF) == 0)
            continue;
        std::size_t count[256] = {};
        for (std::size_t k = 0; k < n; ++k)
            ++count[(digits(from[k]) >> shift) & 0xFF];
        std::size_t offset = 0;
        for (std::size_t& c : count)
            offset += std::exchange(c, offset);
        for (std::size_t k = 0; k < n; ++k)
            to[count[(digits(from[k]) >> shift) & 0xFF]++] = from[k];
        std::swap(from, to);
    }
    if (from != keys)
        std::copy(from, from + n, keys);
}

// The items before `from` are in order. Moving each waiting item in turn behind the last item whose
// identifier is equal or smaller gives the stable order by identifier of all of them: the waiting
// run sorted stably, then merged stably behind the equal ones that stood before it.
//
// The run's identifiers are read once, in the order in which its items were made (their order in
// memory), into keys with each item's place in the run; the keys are sorted and merged from the
// back with the items before the run, whose identifiers are read only as far as the merge reaches.
// So no item is read in the order of the result, which for a run out of order is all over memory.
// identifiers: those of the run in order, when the caller has them (else none).
void PlaceByIdentifier(std::vector<TsxSortCollectionItem*>& items, std::size_t from, std::size_t to,
                       const std::int32_t* identifiers) {
    const auto first = items.begin();
    const auto middle = first + static_cast<std::ptrdiff_t>(from);
    const auto last = first + static_cast<std::ptrdiff_t>(to);
    const std::size_t n = to - from;
    if (n == 1) {
        std::rotate(std::upper_bound(first, middle, *middle, IdentifierLess), middle, last);
        return;
    }
    const std::unique_ptr<PlacingKey[]> keys(n <= UINT32_MAX / 2 ? new (std::nothrow) PlacingKey[2 * n]
                                                                 : nullptr);
    const std::unique_ptr<TsxSortCollectionItem*[]> run(
        keys != nullptr ? new (std::nothrow) TsxSortCollectionItem*[n] : nullptr);
    if (run == nullptr) {
        // Without memory for the keys: a stable sort and merge over the items themselves.
        std::stable_sort(middle, last, IdentifierLess);
        std::inplace_merge(first, middle, last, IdentifierLess);
        return;
    }
    if (identifiers != nullptr) {
        for (std::size_t k = 0; k < n; ++k)
            keys[k] = {identifiers[k], static_cast<std::uint32_t>(k)};
    } else {
        constexpr std::size_t ahead = 16; // items fetched ahead of the one read
        for (std::size_t k = 0; k < n; ++k) {
            if (k + ahead < n)
                __builtin_prefetch(items[from + k + ahead]);
            keys[k] = {IdentifierOf(items[from + k]), static_cast<std::uint32_t>(k)};
        }
    }
    RadixSortKeys(keys.get(), keys.get() + n, n);
    for (std::size_t k = 0; k < n; ++k)
        run[k] = items[from + keys[k].at];
    // From the back: of equal identifiers the run's come behind the ones that stood before it.
    std::size_t before = from; // the items before the run not yet moved
    std::size_t at = to;       // the places not yet filled
    for (std::size_t k = n; k-- > 0;) {
        while (before > 0 && IdentifierOf(items[before - 1]) > keys[k].identifier)
            items[--at] = items[--before];
        items[--at] = run[k];
    }
}
} // namespace

void TsxResourceStringsList::PlaceWaiting(const TsxSortCollection& list,
                                          std::vector<TsxSortCollectionItem*>& items, std::size_t from,
                                          std::size_t to) {
    std::vector<std::int32_t>& waiting = static_cast<const TsxResourceStringsList&>(list).waiting_;
    PlaceByIdentifier(items, from, to, waiting.size() == to - from ? waiting.data() : nullptr);
    std::vector<std::int32_t>().swap(waiting); // nothing kept once no item waits
}

TsxSortCollectionItem* TsxResourceStringsList::MakeItem(TsxSortCollection& list) {
    TsxStoreArena& arena = static_cast<TsxResourceStringsList&>(list).arena_.Arena();
    return TsxJoinNewItem(new (arena) TsxResourceStringsItem, &list);
}

TsxResourceStringsItem* TsxResourceStringsList::Add(std::int32_t Identifier, std::u16string_view Text) {
    // An item that belongs at the end stands there at once; any other waits for its place, so that a
    // load of identifiers out of order places them all at once instead of moving the items behind
    // each new one.
    const bool inPlace = !HasUnplaced() && (Count() == 0 || ItemAt(Count() - 1)->Identifier <= Identifier);
    // Room for the identifier before the item joins, so that keeping it cannot fail afterwards.
    if (!inPlace && waiting_.size() == waiting_.capacity())
        waiting_.reserve(2 * waiting_.size() + 16);
    auto* item = static_cast<TsxResourceStringsItem*>(inPlace ? AddMadeBy(&MakeItem)
                                                              : AddUnplaced(&PlaceWaiting, &MakeItem));
    if (!inPlace) {
        // A hook that read a position while the item joined has placed the items before it.
        if (waiting_.size() + 1 != UnplacedCount())
            waiting_.clear();
        waiting_.push_back(Identifier);
    }
    item->Identifier = Identifier;
    item->SetText(Text);
    return item;
}

TsxResourceStringsItem* TsxResourceStringsList::Find(std::int32_t Identifier) const {
    const int count = Count();
    if (count == 0)
        return nullptr;
    // Placed once, then read without a test per step.
    const auto at = [items = PlacedItems()](int index) {
        return static_cast<TsxResourceStringsItem*>(items[index]);
    };
    if (count == 1)
        return at(0)->Identifier == Identifier ? at(0) : nullptr;
    int lo = 0;
    int hi = count;
    for (;;) {
        const int mid = (lo + hi) / 2;
        TsxResourceStringsItem* item = at(mid);
        if (item->Identifier == Identifier)
            return item;
        if (item->Identifier > Identifier)
            hi = mid;
        else
            lo = mid;
        if (hi - lo == 1) {
            if (hi < count && at(hi)->Identifier == Identifier)
                return at(hi);
            return at(lo)->Identifier == Identifier ? at(lo) : nullptr;
        }
    }
}

TsxRCDataProperyList::TsxRCDataProperyList(TsxStoreArena& arena) : arena_(&arena) {
    arena_->AddRef();
}

TsxRCDataProperyList::~TsxRCDataProperyList() {
    // The items hold the arena themselves while the base class deletes them.
    arena_->Release();
}

TsxSortCollectionItem* TsxRCDataProperyList::MakeItem(TsxSortCollection& list) {
    return TsxJoinNewItem(new (*static_cast<TsxRCDataProperyList&>(list).arena_) TsxRCDataProperyItem, &list);
}

TsxRCDataProperyItem* TsxRCDataProperyList::Add(std::string_view Path, std::string_view Text) {
    auto* item = static_cast<TsxRCDataProperyItem*>(AddMadeBy(&MakeItem));
    item->propPath_ = arena_->Copy(rtl::TrimView(Path));
    item->value_ = arena_->Copy(Text);
    return item;
}

bool TsxRCDataFormItem::IsFormName(std::string_view Name) const {
    return rtl::SameText(Name, FormName);
}

TsxSortCollectionItem* TsxRCDataFormList::MakeItem(TsxSortCollection& list) {
    TsxStoreArena& arena = static_cast<TsxRCDataFormList&>(list).arena_.Arena();
    return TsxJoinNewItem(new (arena) TsxRCDataFormItem, &list);
}

TsxRCDataFormItem* TsxRCDataFormList::Add(std::string_view FormKey) {
    auto* item = static_cast<TsxRCDataFormItem*>(AddMadeBy(&MakeItem));
    item->FormName = rtl::Trim(FormKey);
    return item;
}

TsxRCDataFormItem* TsxRCDataFormList::Find(std::string_view FormKey) const {
    const std::string_view key = rtl::TrimView(FormKey);
    for (int i = 0; i < Count(); ++i)
        if (rtl::SameText(Items(i)->FormName, key))
            return Items(i);
    return nullptr;
}
