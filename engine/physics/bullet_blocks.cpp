// Bullet's memory. A collider that comes and goes (every pooled arrow, pickup
// and animal, at each use) makes and frees a shape, a collision object, a
// broad-phase proxy and tree nodes. Bullet's blocks come from the engine's
// block pool, so a freed one serves the next: only a new high-water mark
// reaches the heap. Bullet frees without a size, so each block carries its own.
#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>

#include "engine/core/block_pool.h"

namespace engine::detail {
namespace {

constexpr std::size_t kHeader = 16;  // keeps the block as aligned as the heap's

struct Header {
    std::size_t size;    // as asked of the pool
    std::size_t offset;  // from the pool's block to the one handed out
};
static_assert(sizeof(Header) <= kHeader);

Header* HeaderOf(void* p) {
    return reinterpret_cast<Header*>(static_cast<unsigned char*>(p) - kHeader);
}

void* Allocate(std::size_t size, int alignment) {
    const std::size_t align = alignment > static_cast<int>(kHeader) ? static_cast<std::size_t>(alignment) : 0;
    const std::size_t total = size + kHeader + align;
    auto* base = static_cast<unsigned char*>(BlockPool::Allocate(total));
    auto start = reinterpret_cast<std::uintptr_t>(base + kHeader);
    if (align) start = (start + align - 1) / align * align;
    void* p = reinterpret_cast<void*>(start);
    *HeaderOf(p) = {total, static_cast<std::size_t>(static_cast<unsigned char*>(p) - base)};
    return p;
}

void Free(void* p) {
    if (!p) return;
    const Header h = *HeaderOf(p);
    BlockPool::Free(static_cast<unsigned char*>(p) - h.offset, h.size);
}

// Before main, so that every Bullet block is freed by the function that made it.
const bool g_installed = [] {
    btAlignedAllocSetCustomAligned(Allocate, Free);
    return true;
}();

}  // namespace

bool BulletBlocksInstalled() {
    return g_installed;
}

}  // namespace engine::detail
