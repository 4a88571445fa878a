#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/core/ring_queue.h"

namespace engine {
namespace {

// Against std::deque through growth and many wraps of the buffer.
TEST(RingQueue, KeepsFirstInFirstOutThroughGrowthAndWrapping) {
    RingQueue<int> q;
    std::deque<int> expected;
    int next = 0;
    for (int round = 0; round < 200; ++round) {
        const int pushes = (round * 7) % 13 + 1, pops = (round * 5) % 11;
        for (int i = 0; i < pushes; ++i) {
            q.push_back(next);
            expected.push_back(next++);
        }
        for (int i = 0; i < pops && !expected.empty(); ++i) {
            ASSERT_EQ(q.front(), expected.front());
            q.pop_front();
            expected.pop_front();
        }
        ASSERT_EQ(q.size(), expected.size());
        // Walked and indexed front to back, across the wrap.
        size_t i = 0;
        for (int v : q) {
            ASSERT_EQ(v, expected[i]);
            ASSERT_EQ(q[i], expected[i]);
            ++i;
        }
        ASSERT_EQ(i, expected.size());
    }
    while (!expected.empty()) {
        ASSERT_EQ(q.front(), expected.front());
        q.pop_front();
        expected.pop_front();
    }
    EXPECT_TRUE(q.empty());
}

TEST(RingQueue, LetsGoOfWhatItPopsAndClears) {
    auto held = std::make_shared<int>(1);
    RingQueue<std::shared_ptr<int>> q;
    q.push_back(held);
    q.push_back(held);
    EXPECT_EQ(held.use_count(), 3);
    q.pop_front();
    EXPECT_EQ(held.use_count(), 2);
    q.clear();
    EXPECT_EQ(held.use_count(), 1);
    EXPECT_TRUE(q.empty());
}

}  // namespace
}  // namespace engine
