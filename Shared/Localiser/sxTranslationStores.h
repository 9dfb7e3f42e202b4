// The two stores of a loaded language: translated resource strings by identifier, and translated
// form texts by form key and property path.
#pragma once

#include "RtlStrings.h"
#include "sxSortCollection.h"
#include "sxStoreArena.h"

#include <cstdint>
#include <memory>
#include <string_view>

// The items of the stores live in their store's arena, with their texts (sxStoreArena.h); an item
// made otherwise, by its type's virtual constructor, in an arena of its own. They are always made by
// new: never on the stack or inside another object.

// ---- Resource strings ------------------------------------------------------------------------------

class TsxResourceStringsItem final : public TsxItemType<TsxResourceStringsItem>,
                                     public TsxArenaMemory<TsxResourceStringsItem> {
public:
    static constexpr char TypeName[] = "TsxResourceStringsItem";
    std::int32_t Identifier = 0;

    // Leaves the list while it is still whole: leaving has the list place its waiting items first,
    // which reads their identifiers, this one's included.
    ~TsxResourceStringsItem() override { SetCollection(nullptr); }

    // The translated text; set when the item is added to its list.
    std::u16string_view Text() const { return text_; }
    // A copy of Text in the item's arena; the room of the text it replaces comes back with the arena.
    void SetText(std::u16string_view Text);

    // Text in the process's ANSI code page, converted on first use and kept (again only when the
    // code page has changed since): the redirected loader answers every later lookup with a copy.
    const AnsiString& AnsiText() const;

private:
    friend class TsxResourceStringsList;
    friend TsxSortCollectionItem* TsxCreateItem<TsxResourceStringsItem>(TsxSortCollection*);
    TsxResourceStringsItem() = default;

    std::u16string_view text_;
    // Made on the first lookup only, so that the store costs no more than the wide texts until then.
    mutable std::unique_ptr<AnsiString> ansiText_;
    mutable unsigned ansiCodePage_ = 0;
};

// Kept in ascending order of Identifier while items are added, items with equal identifiers in the
// order of adding. The order is the store's invariant: Add is the only way it places items.
class TsxResourceStringsList : public TsxSortCollectionOf<TsxResourceStringsItem> {
public:
    // Items that still wait for their places are placed as the list goes, which reads waiting_: the
    // list deletes its items while it is whole.
    ~TsxResourceStringsList() override { DestroyItems(); }

    // Appends an item and moves it into its place: behind the last item whose identifier is equal or
    // smaller, the order that exchanging it forward step by step would give. An item out of order
    // waits for its place until a position is next read (AddUnplaced): a run of such items is
    // placed at once, by a stable sort and merge, which gives the same order.
    TsxResourceStringsItem* Add(std::int32_t Identifier, std::u16string_view Text);

    // The halving search over the ascending identifiers; none when no item carries Identifier. Of
    // several items with that identifier it finds the first one that the search meets.
    TsxResourceStringsItem* Find(std::int32_t Identifier) const;

private:
    using TsxSortCollectionOf<TsxResourceStringsItem>::Add;
    using TsxSortCollection::Exchange;
    using TsxSortCollection::Sort;
    static TsxSortCollectionItem* MakeItem(TsxSortCollection& list);
    static void PlaceWaiting(const TsxSortCollection& list, std::vector<TsxSortCollectionItem*>& items,
                             std::size_t from, std::size_t to);

    TsxArenaSlot arena_;
    // The identifiers of the items waiting for their places, in the order of adding, so that placing
    // them need not read the items; given up (emptied) when they do not match the waiting run.
    mutable std::vector<std::int32_t> waiting_;
};

// ---- Form properties -------------------------------------------------------------------------------

class TsxRCDataProperyItem final : public TsxItemType<TsxRCDataProperyItem>,
                                   public TsxArenaMemory<TsxRCDataProperyItem> {
public:
    static constexpr char TypeName[] = "TsxRCDataProperyItem";
    // Set when the item is added to its list, in the item's arena.
    std::string_view PropPath() const { return propPath_; }
    std::string_view Value() const { return value_; }

private:
    friend class TsxRCDataProperyList;
    friend TsxSortCollectionItem* TsxCreateItem<TsxRCDataProperyItem>(TsxSortCollection*);
    TsxRCDataProperyItem() = default;

    std::string_view propPath_;
    std::string_view value_;
};

// The property items of one form, in the order of adding.
class TsxRCDataProperyList : public TsxSortCollectionOf<TsxRCDataProperyItem> {
public:
    // The items are made in arena, which the list holds while it lives.
    explicit TsxRCDataProperyList(TsxStoreArena& arena);
    ~TsxRCDataProperyList() override;
    TsxRCDataProperyList(const TsxRCDataProperyList&) = delete;
    TsxRCDataProperyList& operator=(const TsxRCDataProperyList&) = delete;

    // Appends an item; PropPath is Path without blanks (bytes 0 to 32) at its ends, Value is Text.
    TsxRCDataProperyItem* Add(std::string_view Path, std::string_view Text);

private:
    using TsxSortCollectionOf<TsxRCDataProperyItem>::Add;
    static TsxSortCollectionItem* MakeItem(TsxSortCollection& list);

    TsxStoreArena* arena_;
};

class TsxRCDataFormItem final : public TsxItemType<TsxRCDataFormItem>,
                                public TsxArenaMemory<TsxRCDataFormItem> {
public:
    static constexpr char TypeName[] = "TsxRCDataFormItem";

    AnsiString FormName;
    TsxRCDataProperyList& Properties() const { return *properties_; }

    // Name equals FormName without regard to ASCII letter case; Name is not trimmed.
    bool IsFormName(std::string_view Name) const;

private:
    friend class TsxRCDataFormList;
    friend TsxSortCollectionItem* TsxCreateItem<TsxRCDataFormItem>(TsxSortCollection*);
    // The item owns its property list for its whole life; the properties are made in the arena that
    // holds the item.
    TsxRCDataFormItem() : properties_(std::make_unique<TsxRCDataProperyList>(TextArena())) {}

    std::unique_ptr<TsxRCDataProperyList> properties_;
};

// Form entries in the order of adding.
class TsxRCDataFormList : public TsxSortCollectionOf<TsxRCDataFormItem> {
public:
    // Appends a form item whose FormName is FormKey without blanks at its ends, with no properties.
    TsxRCDataFormItem* Add(std::string_view FormKey);
    // The first item whose FormName equals FormKey, trimmed, without regard to ASCII letter case.
    TsxRCDataFormItem* Find(std::string_view FormKey) const;

private:
    using TsxSortCollectionOf<TsxRCDataFormItem>::Add;
    static TsxSortCollectionItem* MakeItem(TsxSortCollection& list);

    TsxArenaSlot arena_;
};
