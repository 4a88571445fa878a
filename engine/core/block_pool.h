#pragma once
// Small blocks for things made and dropped all through play (routine frames
// and their states, event handlers): a freed block is kept, by size class,
// for the next one, so a warm game allocates nothing for them. Blocks live
// as long as the thread that used them; sanitizer builds use the heap
// directly, so that they still see every use after free.
#include <cstddef>
#include <new>

namespace engine {

class BlockPool {
public:
    static constexpr std::size_t kGranule = 32;
    static constexpr std::size_t kMaxBlock = 4096;  // larger ones go to the heap

    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
    // Blocks kept for reuse on this thread, for tests and reports.
    static std::size_t FreeBlocks();
};

// For std::allocate_shared and containers.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() noexcept = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
