// State kept per runtime behind static accessors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/per_world.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

PerWorld<std::string> g_key{"start"};
PerWorld<int> g_count;

TEST(WorldState, EachRuntimeStartsFromTheDeclaredValueAndKeepsItsOwn) {
    auto outer = std::make_unique<test::Harness>();
    EXPECT_EQ(g_key, "start");
    g_key = "outer";
    ++g_count.get();
    {
        // A runtime made inside another one (as a test within a test run).
        test::Harness inner;
        EXPECT_EQ(g_key, "start");
        EXPECT_EQ(g_count, 0);
        g_key = "inner";
    }
    EXPECT_EQ(g_key, "outer");
    EXPECT_EQ(g_count, 1);
    outer.reset();

    // The next runtime may well reuse the memory of the last one.
    test::Harness next;
    EXPECT_EQ(g_key, "start");
    EXPECT_EQ(g_count, 0);
}

TEST(WorldState, WithoutARuntimeThereIsNoValue) {
    EXPECT_EQ(g_count.Find(), nullptr);
    EXPECT_THROW(g_count.get(), std::logic_error);
}

}  // namespace
}  // namespace engine
