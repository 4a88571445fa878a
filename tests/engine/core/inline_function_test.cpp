#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/core/inline_function.h"

namespace engine {
namespace {

// Counts live copies of what a callable captured.
struct Tracked {
    static inline int alive = 0;
    int value;
    explicit Tracked(int v) : value(v) { ++alive; }
    Tracked(const Tracked& o) : value(o.value) { ++alive; }
    Tracked(Tracked&& o) noexcept : value(o.value) { ++alive; }
    ~Tracked() { --alive; }
};

using Fn = InlineFunction<int(int)>;

TEST(InlineFunction, CallsCopiesMovesAndDestroysWhatItHoldsExactlyOnce) {
    Tracked::alive = 0;
    {
        auto shared = std::make_shared<int>(5);
        Fn f = [t = Tracked(10), shared](int x) { return t.value + *shared + x; };
        EXPECT_EQ(f(1), 16);
        EXPECT_EQ(Tracked::alive, 1);
        Fn copy = f;
        EXPECT_EQ(Tracked::alive, 2);
        EXPECT_EQ(shared.use_count(), 3);
        Fn moved = std::move(f);
        EXPECT_FALSE(static_cast<bool>(f));
        EXPECT_EQ(Tracked::alive, 2);
        EXPECT_EQ(moved(2), 17);
        copy = nullptr;
        EXPECT_FALSE(static_cast<bool>(copy));
        EXPECT_EQ(Tracked::alive, 1);
        moved = moved;  // self-assignment keeps it
        EXPECT_EQ(moved(0), 15);
        copy = moved;
        moved = Fn([](int x) { return -x; });
        EXPECT_EQ(Tracked::alive, 1);
        EXPECT_EQ(moved(3), -3);
        EXPECT_EQ(copy(0), 15);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(InlineFunction, ACallableTooBigForTheBufferStillWorks) {
    Tracked::alive = 0;
    {
        std::array<int, 64> big{};
        big[63] = 7;
        Fn f = [big, t = Tracked(1)](int x) { return big[63] + t.value + x; };
        Fn g = f;
        Fn h = std::move(f);
        EXPECT_EQ(g(1), 9);
        EXPECT_EQ(h(2), 10);
        EXPECT_EQ(Tracked::alive, 2);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(InlineFunction, EmptyAndNullFunctionPointersAreFalse) {
    Fn empty;
    EXPECT_FALSE(static_cast<bool>(empty));
    int (*none)(int) = nullptr;
    Fn fromNull = none;
    EXPECT_FALSE(static_cast<bool>(fromNull));
    Fn fromPointer = +[](int x) { return x * 2; };
    EXPECT_EQ(fromPointer(4), 8);
    InlineFunction<std::string()> text = [s = std::string(100, 'a')] { return s; };
    EXPECT_EQ(text().size(), 100u);
}

}  // namespace
}  // namespace engine
