// Memory for the items of the translation stores and for their texts.
//
// A store is filled once per load, with tens of thousands of items, and emptied as a whole. Made as
// heap blocks of their own, an item and each of its texts would cost an allocation to make and
// another to free, for every entry of the file; in an arena they are carved out of large blocks, and
// freeing them costs no more than freeing the blocks.
//
// An arena lives as long as something made in it does: every item in it holds a reference (the
// stores are used on one thread only, so the count is a plain number). A store that fills an arena
// holds none (TsxArenaSlot): when its last item goes, the arena goes with it, whether the store
// was cleared or the items left it one by one, and an item that has left its store keeps its arena,
// and so its texts, alive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>

class TsxStoreArena {
public:
    TsxStoreArena(const TsxStoreArena&) = delete;
    TsxStoreArena& operator=(const TsxStoreArena&) = delete;

    // A new arena that no one holds yet: it lives until the last reference taken goes.
    static TsxStoreArena* Create() { return new TsxStoreArena(nullptr); }

    void AddRef() noexcept { ++refs_; }
    // For an arena that no one has taken a reference to: it goes.
    void ReleaseUnused() noexcept {
        if (refs_ == 0)
            Destroy();
    }
    void Release() noexcept {
        if (--refs_ == 0)
            Destroy();
    }

    // size bytes at a multiple of align (a power of two, at most kMaxAlign), valid as long as the
    // arena: room for texts. Raises std::bad_alloc.
    void* Allocate(std::size_t size, std::size_t align) { return AllocateIn(texts_, size, align); }
    // The same for an item. Items are kept apart from the texts, side by side, so that a walk over
    // many items reads no text in between.
    void* AllocateItem(std::size_t size, std::size_t align) { return AllocateIn(items_, size, align); }
    // The largest alignment Allocate and AllocateItem give: a cache line.
    static constexpr std::size_t kMaxAlign = 64;

    // A copy of text in the arena; the empty text takes no room.
    template <class Char> std::basic_string_view<Char> Copy(std::basic_string_view<Char> text) {
        if (text.empty())
            return {};
        const std::size_t bytes = text.size() * sizeof(Char);
        void* copy = Allocate(bytes, alignof(Char));
        std::memcpy(copy, text.data(), bytes);
        return {static_cast<const Char*>(copy), text.size()};
    }

    // The bytes the arena holds from the heap, its blocks' unused ends included.
    std::size_t Capacity() const { return capacity_; }

private:
    friend class TsxArenaSlot;

    struct Block {
        Block* previous;
    };
    // Where the next piece of one kind goes: the free part of its current block.
    struct Region {
        char* next = nullptr;
        char* end = nullptr;
        std::size_t nextBlock = kFirstBlock;
    };
    // The first block is small (a store may hold a handful of texts); each next one is twice the
    // last, up to kLargestBlock. A request above a quarter of the block to come gets a block of its
    // own, so that the current block's free end is not given up for it.
    static constexpr std::size_t kFirstBlock = 1024;
    static constexpr std::size_t kLargestBlock = 64 * 1024;

    explicit TsxStoreArena(TsxStoreArena** owner) : owner_(owner) {}
    ~TsxStoreArena();
    void Destroy() noexcept;
    [[gnu::always_inline]] void* AllocateIn(Region& region, std::size_t size, std::size_t align) {
        const std::uintptr_t at =
            (reinterpret_cast<std::uintptr_t>(region.next) + (align - 1)) & ~(align - 1);
        const auto end = reinterpret_cast<std::uintptr_t>(region.end);
        if (at != 0 && at <= end && size <= end - at) {
            region.next = reinterpret_cast<char*>(at + size);
            return reinterpret_cast<void*>(at);
        }
        return AllocateInNewBlock(region, size, align);
    }
    void* AllocateInNewBlock(Region& region, std::size_t size, std::size_t align);

    Block* last_ = nullptr; // the blocks of both regions, the last made first
    Region texts_;
    Region items_;
    std::size_t capacity_ = 0;
    std::size_t refs_ = 0;
    // The pointer of the store that fills the arena, cleared when the arena goes; none once the
    // store has gone.
    TsxStoreArena** owner_;
};

// A store's hold on the arena that it fills: no reference, only a pointer, which the arena clears
// when the last item made in it goes. The next item made then starts a new arena.
class TsxArenaSlot {
public:
    TsxArenaSlot() = default;
    TsxArenaSlot(const TsxArenaSlot&) = delete;
    TsxArenaSlot& operator=(const TsxArenaSlot&) = delete;
    // The items made in the arena keep it alive; an arena with no item goes now.
    ~TsxArenaSlot();

    // The arena that the store fills, made when there is none.
    TsxStoreArena& Arena() {
        if (arena_ == nullptr)
            arena_ = new TsxStoreArena(&arena_);
        return *arena_;
    }
    // The arena, if any.
    const TsxStoreArena* Current() const { return arena_; }

private:
    TsxStoreArena* arena_ = nullptr;
};

// The memory of a store item of type TSelf: made by its store in the store's arena, as
// new (arena) TSelf; made in any other way (the item type's virtual constructor), in an arena of its
// own. Either way the arena holds the item's texts too (TextArena) and stays while the item lives.
// The arena is found in a word in front of the item, so TSelf must be the type of the whole object
// (a final class), and it is never made on the stack or inside another object (its constructors
// are private to the item type and its store).
template <class TSelf> class TsxArenaMemory {
public:
    static void* operator new(std::size_t size) {
        TsxStoreArena* own = TsxStoreArena::Create();
        try {
            return Place(size, *own);
        } catch (...) {
            own->ReleaseUnused();
            throw;
        }
    }
    static void* operator new(std::size_t size, TsxStoreArena& arena) { return Place(size, arena); }
    static void operator delete(void* item) noexcept { ArenaOf(item).Release(); }
    // For a constructor that fails in the store's arena.
    static void operator delete(void* item, TsxStoreArena&) noexcept { ArenaOf(item).Release(); }

protected:
    // The arena that holds the item, where its texts go too.
    TsxStoreArena& TextArena() const { return ArenaOf(static_cast<const TSelf*>(this)); }

private:
    // One word: the items of the stores need no more than a pointer's alignment.
    static constexpr std::size_t kHeader = sizeof(TsxStoreArena*);

    static void* Place(std::size_t size, TsxStoreArena& arena) {
        static_assert(alignof(TSelf) <= kHeader, "a store item's alignment is that of its header");
        // An item that fills a cache line with its header takes one line, not parts of two.
        const std::size_t align =
            (kHeader + size) % TsxStoreArena::kMaxAlign == 0 ? TsxStoreArena::kMaxAlign : kHeader;
        char* block = static_cast<char*>(arena.AllocateItem(kHeader + size, align));
        *reinterpret_cast<TsxStoreArena**>(block) = &arena;
        arena.AddRef();
        return block + kHeader;
    }
    static TsxStoreArena& ArenaOf(const void* item) {
        return **reinterpret_cast<TsxStoreArena* const*>(static_cast<const char*>(item) - kHeader);
    }
};
