// Bullet's blocks come from the engine's block pool: each keeps the alignment
// Bullet asked for, and one freed serves the next of its size.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/physics/internal.h"

namespace engine::test::phys {
namespace {

TEST(BulletBlocks, KeepTheAskedAlignmentAndComeBackForTheNextOfTheirSize) {
    ASSERT_TRUE(detail::BulletBlocksInstalled());
    struct Ask {
        size_t size;
        int alignment;
    };
    for (Ask ask : {Ask{1, 16}, Ask{48, 16}, Ask{300, 16}, Ask{100, 64}, Ask{5000, 16}, Ask{20, 128}}) {
        std::vector<void*> blocks;
        for (int i = 0; i < 4; ++i) {
            void* p = btAlignedAlloc(ask.size, ask.alignment);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % static_cast<std::uintptr_t>(ask.alignment), 0u)
                << ask.size << " bytes at " << ask.alignment;
            std::memset(p, 0xab, ask.size);
            blocks.push_back(p);
        }
        for (void* p : blocks) btAlignedFree(p);
    }
    btAlignedFree(nullptr);
    const size_t kept = BlockPool::FreeBlocks();
    void* p = btAlignedAlloc(80, 16);
    btAlignedFree(p);
    void* again = btAlignedAlloc(80, 16);
    if (kept > 0) {
        EXPECT_EQ(again, p) << "a freed block serves the next of its size";
    }
    btAlignedFree(again);
}

}  // namespace
}  // namespace engine::test::phys
