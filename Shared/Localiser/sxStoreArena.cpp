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

void* TsxStoreArena::AllocateInNewBlock(std::size_t size, std::size_t align) {
    constexpr std::size_t header = alignof(std::max_align_t); // the block's link, then its bytes
    static_assert(sizeof(Block) <= header);
    if (size > (SIZE_MAX - header) / 2)
        throw std::bad_alloc();
    const bool ownBlock = size + align > nextBlock_ / 4;
    const std::size_t bytes = ownBlock ? header + size : nextBlock_;
    auto* block = static_cast<Block*>(::operator new(bytes));
    char* const start = reinterpret_cast<char*>(block) + header;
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
    next_ = start;
    end_ = reinterpret_cast<char*>(block) + bytes;
    nextBlock_ = std::min(2 * nextBlock_, kLargestBlock);
    // The block's start is aligned for any request, so the request fits at once.
    void* const at = next_;
    next_ += size;
    return at;
}

TsxArenaSlot::~TsxArenaSlot() {
    if (arena_ == nullptr)
        return;
    arena_->owner_ = nullptr;
    arena_->ReleaseUnused();
}
