// The stores' arena: where its pieces go, and that it lives exactly as long as what was made in it.
// Lifetimes that go wrong show under the sanitizer build as a use after free or a leak.
#include "sxStoreArena.h"
#include "sxTranslationStores.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::uintptr_t Address(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

// An arena that goes at the end of the test: it is held by one reference.
struct HeldArena {
    HeldArena() : arena(TsxStoreArena::Create()) { arena->AddRef(); }
    ~HeldArena() { arena->Release(); }
    HeldArena(const HeldArena&) = delete;
    HeldArena& operator=(const HeldArena&) = delete;
    TsxStoreArena* arena;
};

TEST(StoreArena, PiecesAreAlignedAndApart) {
    struct Request {
        std::size_t size, align;
    };
    const std::vector<Request> requests = {{1, 1}, {3, 2}, {8, 8},  {1, 1},   {16, 16}, {5, 4},
                                           {7, 8}, {2, 2}, {1, 16}, {100, 8}, {1, 1}};
    HeldArena held;
    std::vector<std::pair<std::uintptr_t, std::size_t>> pieces;
    for (const Request& r : requests) {
        const std::uintptr_t at = Address(held.arena->Allocate(r.size, r.align));
        EXPECT_EQ(at % r.align, 0u) << r.size << " at " << r.align;
        for (const auto& [other, size] : pieces)
            EXPECT_TRUE(at + r.size <= other || other + size <= at) << r.size << " overlaps";
        pieces.emplace_back(at, r.size);
        std::memset(reinterpret_cast<void*>(at), 0xA5, r.size); // the sanitizer checks the bounds
    }
}

// Items and texts made in turn: the items stand side by side, the texts too, each kind in blocks of
// its own; an item of a cache line's size takes one line. (Twelve of each fit the first blocks.)
TEST(StoreArena, ItemsAndTextsStandApart) {
    HeldArena held;
    std::vector<std::uintptr_t> items, texts;
    for (int i = 0; i < 12; ++i) {
        items.push_back(Address(held.arena->AllocateItem(64, 64)));
        texts.push_back(Address(held.arena->Allocate(1 + i % 3, 1)));
    }
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_EQ(items[i], items[i - 1] + 64) << i;
        EXPECT_EQ(texts[i], texts[i - 1] + 1 + (i - 1) % 3) << i;
    }
    for (const std::uintptr_t item : items) {
        EXPECT_EQ(item % 64, 0u);
        for (const std::uintptr_t text : texts)
            EXPECT_TRUE(text < item || text >= item + 64);
    }
}

// A request too large for the blocks gets a block of its own; the pieces after it go on in the
// block that was being filled.
TEST(StoreArena, ALargeRequestLeavesTheCurrentBlockInUse) {
    HeldArena held;
    char* first = static_cast<char*>(held.arena->Allocate(8, 8));
    const std::size_t capacity = held.arena->Capacity();
    void* large = held.arena->Allocate(100000, 8);
    std::memset(large, 0, 100000);
    EXPECT_GE(held.arena->Capacity() - capacity, 100000u);
    EXPECT_LT(held.arena->Capacity() - capacity, 100000u + 64);
    EXPECT_EQ(held.arena->Allocate(8, 8), first + 8);
}

TEST(StoreArena, BlocksGrowAsTheArenaFills) {
    HeldArena held;
    for (int i = 0; i < 10000; ++i)
        held.arena->Allocate(24, 8);
    // 240 000 bytes in blocks of at most 64 KB: no more than the last block's worth unused.
    EXPECT_GE(held.arena->Capacity(), 240000u);
    EXPECT_LT(held.arena->Capacity(), 240000u + 70000u);
}

TEST(StoreArena, CopiesTexts) {
    HeldArena held;
    const std::string source = "Файл";
    const std::string_view copy = held.arena->Copy(std::string_view(source));
    EXPECT_EQ(copy, source);
    EXPECT_NE(copy.data(), source.data());
    const std::u16string_view wide = held.arena->Copy(std::u16string_view(u"Ω ok"));
    EXPECT_EQ(wide, u"Ω ok");
    EXPECT_EQ(Address(wide.data()) % alignof(char16_t), 0u);
    const std::size_t capacity = held.arena->Capacity();
    EXPECT_TRUE(held.arena->Copy(std::string_view()).empty());
    EXPECT_EQ(held.arena->Capacity(), capacity);
}

// A type made the way the store items are: in a store's arena, or by itself in one of its own.
struct TTestPiece final : TsxArenaMemory<TTestPiece> {
    explicit TTestPiece(std::string_view text, bool fail = false) {
        if (fail)
            throw std::runtime_error("constructor failed");
        this->text = TextArena().Copy(text);
    }
    std::string_view text;
};

TEST(StoreArena, TheSlotsArenaGoesWithTheLastPieceMadeInIt) {
    TsxArenaSlot slot;
    EXPECT_EQ(slot.Current(), nullptr);
    auto* a = new (slot.Arena()) TTestPiece("a");
    const TsxStoreArena* arena = slot.Current();
    auto* b = new (slot.Arena()) TTestPiece("b");
    EXPECT_EQ(slot.Current(), arena) << "one arena for the store";
    delete a;
    EXPECT_EQ(slot.Current(), arena);
    EXPECT_EQ(b->text, "b");
    delete b;
    EXPECT_EQ(slot.Current(), nullptr) << "the arena went with its last piece";
    auto* c = new (slot.Arena()) TTestPiece("c");
    EXPECT_NE(slot.Current(), nullptr);
    delete c;
}

TEST(StoreArena, APieceOutlivesTheSlotWithItsArena) {
    TTestPiece* piece = nullptr;
    {
        TsxArenaSlot slot;
        piece = new (slot.Arena()) TTestPiece("kept");
    }
    EXPECT_EQ(piece->text, "kept");
    delete piece; // frees the arena
}

TEST(StoreArena, AFailedConstructorGivesItsReferenceBack) {
    TsxArenaSlot slot;
    EXPECT_THROW(new (slot.Arena()) TTestPiece("x", true), std::runtime_error);
    EXPECT_EQ(slot.Current(), nullptr);
    EXPECT_THROW(new TTestPiece("x", true), std::runtime_error); // its own arena goes too
}

TEST(StoreArena, APieceMadeByItselfHasAnArenaOfItsOwn) {
    std::unique_ptr<TTestPiece> a(new TTestPiece("alone"));
    std::unique_ptr<TTestPiece> b(new TTestPiece("too"));
    EXPECT_EQ(a->text, "alone");
    EXPECT_EQ(b->text, "too");
}

// The stores' items keep their texts when they outlive their store.
TEST(StoreArena, ItemsThatLeaveTheirStoresKeepTheirTexts) {
    TsxResourceStringsItem* text = nullptr;
    TsxRCDataFormItem* form = nullptr;
    {
        TsxResourceStringsList strings;
        strings.Add(2, u"two");
        text = strings.Add(1, u"one");
        strings.Add(3, u"three");
        text->SetCollection(nullptr);
        TsxRCDataFormList forms;
        form = forms.Add("TMainForm");
        form->Properties().Add("Caption", "Main");
        forms.Add("TAbout")->Properties().Add("Caption", "About");
        form->SetCollection(nullptr);
    }
    EXPECT_EQ(text->Text(), u"one");
    text->SetText(text->Text().substr(1)); // from its own arena into its own arena
    EXPECT_EQ(text->Text(), u"ne");
    text->SetText(std::u16string(300, u'x'));
    EXPECT_EQ(text->Text(), std::u16string(300, u'x'));
    delete text;
    EXPECT_EQ(form->FormName, "TMainForm");
    ASSERT_EQ(form->Properties().Count(), 1);
    EXPECT_EQ(form->Properties().Items(0)->PropPath(), "Caption");
    EXPECT_EQ(form->Properties().Items(0)->Value(), "Main");
    form->Properties().Add("Hint", "Help");
    EXPECT_EQ(form->Properties().Items(1)->Value(), "Help");
    delete form;
}

// Items made by their type's constructor, outside any store, and joined to one later.
TEST(StoreArena, ItemsMadeByTheirTypeJoinAndLeaveStores) {
    TsxResourceStringsList strings;
    TsxResourceStringsItem* made = TsxResourceStringsItem::Create(nullptr);
    made->Identifier = 4;
    made->SetText(u"four");
    made->SetCollection(&strings);
    EXPECT_EQ(strings.Find(4), made);
    std::unique_ptr<TsxRCDataFormItem> form(TsxRCDataFormItem::Create(nullptr));
    form->Properties().Add(" Caption ", "Alone");
    EXPECT_EQ(form->Properties().Items(0)->PropPath(), "Caption");
    strings.Clear();
    EXPECT_EQ(strings.Count(), 0);
}

} // namespace
