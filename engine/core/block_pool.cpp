#include "engine/core/block_pool.h"

#include <cstdint>
#include <vector>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kClasses = BlockPool::kMaxBlock / BlockPool::kGranule;

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    FreeBlock* heads[kClasses] = {};
    std::size_t count = 0;
};

// Never destroyed: blocks may come back during static destruction.
Lists& ThisThread() {
    thread_local Lists* lists = new Lists;
    return *lists;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / BlockPool::kGranule;
}

}  // namespace

void* BlockPool::Allocate(std::size_t size) {
    if (!kPooled || size > kMaxBlock) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Lists& lists = ThisThread();
    if (FreeBlock* b = lists.heads[c]) {
        lists.heads[c] = b->next;
        --lists.count;
        return b;
    }
    return ::operator new((c + 1) * kGranule);
}

void BlockPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size > kMaxBlock) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = ClassOf(size);
    Lists& lists = ThisThread();
    auto* b = static_cast<FreeBlock*>(p);
    b->next = lists.heads[c];
    lists.heads[c] = b;
    ++lists.count;
}

std::size_t BlockPool::FreeBlocks() {
    return ThisThread().count;
}

}  // namespace engine
