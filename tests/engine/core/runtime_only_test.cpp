/*
 * Checks a wrapper for run-time state that behaves as the value it holds but does not pass that
 * value on when copied. Copy construction and copy assignment both give the type's default, while
 * a move carries the value over. The last test shows the use: a component keeps authored data in
 * plain fields and wraps the rest, so Instantiate on a running object yields a component that
 * starts afresh.
 */
#include "engine/core/runtime_only.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/types.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

// The defaults are deliberately not all zero, so a reset to them can be told from zeroed memory.
struct Live {
    int index = -1;
    bool fresh = true;
    std::vector<int> seen;
};

TEST(RuntimeOnly, CopiesStartFromTheDefaultWhileMovesKeepTheValue) {
    RuntimeOnly<Live> live;
    live.index = 4;
    live.fresh = false;
    live.seen = {1, 2};
    RuntimeOnly<float> t = 2.5f;
    RuntimeOnly<Vector3> v = Vector3(1.f, 2.f, 3.f);
    int target = 7;
    RuntimeOnly<int*> p = &target;

    RuntimeOnly<Live> liveCopy = live;
    EXPECT_EQ(liveCopy.index, -1);  // the struct's own defaults, not zeros
    EXPECT_TRUE(liveCopy.fresh);
    EXPECT_TRUE(liveCopy.seen.empty());
    EXPECT_EQ(RuntimeOnly<float>(t), 0.f);
    EXPECT_EQ(RuntimeOnly<Vector3>(v).Get(), Vector3(0.f));
    EXPECT_EQ(RuntimeOnly<int*>(p), nullptr);

    RuntimeOnly<float> assigned = 9.f;
    // Gives neither the old 9 nor the source's 2.5, but 0.
    assigned = t;
    EXPECT_EQ(assigned, 0.f) << "copy assignment resets too";
    liveCopy = live;
    EXPECT_EQ(liveCopy.index, -1);

    // Still holds 4 and {1, 2}: the copies taken above left the source as it was.
    RuntimeOnly<Live> moved = std::move(live);
    EXPECT_EQ(moved.index, 4);
    EXPECT_EQ(moved.seen, (std::vector<int>{1, 2}));
    RuntimeOnly<std::unique_ptr<int>> owned = std::make_unique<int>(3);
    // A unique_ptr cannot be copied, so the wrapper has to pass moves through, leaving the source
    // null.
    RuntimeOnly<std::unique_ptr<int>> taken = std::move(owned);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 3);
    EXPECT_EQ(owned, nullptr);
    RuntimeOnly<int*> movedPointer = std::move(p);
    EXPECT_EQ(movedPointer, &target);
}

TEST(RuntimeOnly, IsUsedAsTheValueItHolds) {
    RuntimeOnly<std::optional<Vector3>> pending;
    EXPECT_FALSE(pending.has_value());
    pending = Vector3(1.f);
    ASSERT_TRUE(pending);
    // The arrow reaches through the optional to the vector, as it would on the optional itself.
    EXPECT_EQ(pending->x, 1.f);
    pending.reset();
    EXPECT_FALSE(pending);

    RuntimeOnly<std::function<int(int)>> fn;
    EXPECT_FALSE(fn);
    fn = [](int x) { return x * 2; };
    EXPECT_EQ(fn(4), 8);

    RuntimeOnly<double> time;
    time += 1.5;
    time -= 0.5;
    time *= 4.0;
    // 0 + 1.5 - 0.5 = 1, times 4 is 4; the sum relies on the default being zero.
    EXPECT_EQ(time, 4.0);
    RuntimeOnly<uint64_t> serial;
    ++serial;
    serial++;
    EXPECT_EQ(serial, 2u);

    Live target;
    RuntimeOnly<Live*> p;
    EXPECT_FALSE(p);
    p = &target;
    // Writes through to target; the wrapper holds the pointer, not a copy of the struct.
    p->index = 3;
    EXPECT_EQ((*p).index, 3);
    EXPECT_EQ(target.index, 3);
}

// A template copy takes the authored field and none of the run-time state.
struct Counter : Component {
    int step = 1;
    RuntimeOnly<int> count;
    RuntimeOnly<std::vector<int>> history;
    void Tick() override {
        count += step;
        history.push_back(count);
    }
};

TEST(RuntimeOnly, ATemplateCopyOfARunningComponentStartsAfresh) {
    Harness h;
    auto* original = h.Create("Counter")->AddComponent<Counter>();
    original->step = 3;
    h.Step();
    h.Step();
    // Two ticks of step 3. The original must have real state, or the zeros below would prove
    // nothing.
    ASSERT_EQ(original->count, 6);

    GameObject* copy = h.Rt().Instantiate(*original->gameObject());
    auto* copied = copy->GetComponent<Counter>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->step, 3);
    EXPECT_EQ(copied->count, 0);
    EXPECT_TRUE(copied->history.empty());
    EXPECT_EQ(original->count, 6);
}

}  // namespace
}  // namespace engine::test
