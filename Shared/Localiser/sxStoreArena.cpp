#include "sxStoreArena.h"

#include <algorithm>

TsxStoreArena::~TsxStoreArena() {
    while (last_ != nullptr) {
        Block* previous = last_->previous;
        ::operator delete(last_);
        last_ = previous;
    }
}

void TsxStoreArena::Destroy() noexcept {
    if (owner_ != nullptr)
        *owner_ = nullptr;
    delete this;
}

void* TsxStoreArena::AllocateInNewBlock(Region& region, std::size_t size, std::size_t align) {
    constexpr std::size_t header = alignof(std::max_align_t); // the block's link, then its bytes
    static_assert(sizeof(Block) <= header);
    // The room that aligning the block's first piece may take.
    const std::size_t slack = align > header ? align - header : 0;
    if (size > (SIZE_MAX - header - kMaxAlign) / 2)
        throw std::bad_alloc();
    const bool ownBlock = size + align > region.nextBlock / 4;
    const std::size_t bytes = ownBlock ? header + slack + size : region.nextBlock;
    auto* block = static_cast<Block*>(::operator new(bytes));
    const auto first = reinterpret_cast<std::uintptr_t>(block) + header;
    char* const start = reinterpret_cast<char*>((first + (align - 1)) & ~(align - 1));
    capacity_ += bytes;
    if (ownBlock) {
        // Linked in behind the current block, whose free end stays in use.
        if (last_ != nullptr) {
            block->previous = last_->previous;
            last_->previous = block;
        } else {
            block->previous = nullptr;
            last_ = block;
        }
        return start;
    }
    block->previous = last_;
    last_ = block;
    region.next = start + size; // a block is far larger than a quarter of it plus the slack
    region.end = reinterpret_cast<char*>(block) + bytes;
    region.nextBlock = std::min(2 * region.nextBlock, kLargestBlock);
    return start;
}

TsxArenaSlot::~TsxArenaSlot() {
    if (arena_ == nullptr)
        return;
    arena_->owner_ = nullptr;
    arena_->ReleaseUnused();
}
