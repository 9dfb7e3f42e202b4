// The memory of a document's tree.
#pragma once

#include "XmlScanning.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace xml::detail {

// Bump allocation for the tree and the decoded texts; everything it holds is trivially destructible.
// Blocks are of one size (a larger piece gets a block of its own), so that the unused end of the
// last one is small beside the tree.
class Arena {
public:
    // Inlined: the tree allocates an element at each start tag.
    [[gnu::always_inline]] void* Allocate(std::size_t size, std::size_t align) {
        std::size_t pad = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(cur_)) & (align - 1);
        if (size + pad > left_) [[unlikely]] {
            Grow(size + align);
            pad = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(cur_)) & (align - 1);
        }
        char* p = cur_ + pad;
        cur_ = p + size;
        left_ -= size + pad;
        return p;
    }

    template <class T> T* New() { return new (Allocate(sizeof(T), alignof(T))) T(); }

    template <class T> T* NewArray(std::size_t n) {
        return static_cast<T*>(Allocate(sizeof(T) * n, alignof(T)));
    }

    // A copy of the bytes; with `sentinel` the copy is followed by the scan sentinel and the padding.
    std::string_view Copy(std::string_view text, bool sentinel = false) {
        char* p = static_cast<char*>(Allocate(text.size() + (sentinel ? 1 + kScanPadding : 0), 1));
        if (!text.empty())
            std::memcpy(p, text.data(), text.size());
        if (sentinel) {
            p[text.size()] = kSentinel;
            std::memset(p + text.size() + 1, 0, kScanPadding);
        }
        return {p, text.size()};
    }

private:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    [[gnu::noinline]] void Grow(std::size_t atLeast) {
        const std::size_t blockSize = std::max(atLeast, kBlockSize);
        blocks_.emplace_back(new char[blockSize]); // not cleared: every byte is written before it is read
        cur_ = blocks_.back().get();
        left_ = blockSize;
    }

    std::vector<std::unique_ptr<char[]>> blocks_;
    char* cur_ = nullptr;
    std::size_t left_ = 0;
};

} // namespace xml::detail
