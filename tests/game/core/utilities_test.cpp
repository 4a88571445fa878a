/*
 * Checks the weighted random list and the holder that hands out points in a shuffled order. Each
 * new list entry starts with a chance of 10, and a pick moves part of the picked entry's chance to
 * the others. The tests read those chances directly, because single picks are random and can't be
 * predicted.
 */
#include <gtest/gtest.h>

#include "game/core/utilities.h"
#include "tests/support/harness.h"

namespace game {
namespace {

// Only the addresses matter: the list stores plain pointers and the values are not read.
int a, b, c;

TEST(WeightedList, PickingTheMiddleOfThreeSpreadsHalfItsChance) {
    engine::test::Harness h;
    WeightedList list;
    for (int* p : {&a, &b, &c}) list.AddItem(p);
    list.DecreaseChance(1);
    // All three start at 10. Index 1 drops to 5, and the 5 it lost is split between the other two:
    // 10 + 2.5 = 12.5.
    EXPECT_FLOAT_EQ(list.items[0].currentChance, 12.5f);
    EXPECT_FLOAT_EQ(list.items[1].currentChance, 5.f);
    EXPECT_FLOAT_EQ(list.items[2].currentChance, 12.5f);
    // The total stays the same whatever is picked.
    for (int i = 0; i < 50; ++i) ASSERT_NE(list.GetItem(), nullptr);
    float total = 0;
    for (auto& e : list.items) total += e.currentChance;
    EXPECT_NEAR(total, 30.f, 1e-3);
}

TEST(WeightedList, EdgeCases) {
    engine::test::Harness h;
    WeightedList list;
    EXPECT_EQ(list.GetItem(), nullptr);  // empty
    list.AddItem(&a);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list.GetItem(), &a);
    EXPECT_FLOAT_EQ(list.items[0].currentChance, 10.f);  // one entry keeps its chance

    list.AddItem(&b);
    std::vector<const void*> all{&a, &b};
    EXPECT_EQ(list.GetItem(&all), nullptr);
    // A pick that finds every entry excluded must also leave the chances as they were.
    EXPECT_FLOAT_EQ(list.items[1].currentChance, 10.f);

    std::vector<const void*> notA{&a};
    EXPECT_EQ(list.GetItem(&notA), &b);

    list.RemoveItem(&a);
    list.AddItem(&a);  // removed values never come back
    EXPECT_EQ(list.Count(), 1);
}

TEST(PointHolder, HandsOutAShuffledRotationThatRepeats) {
    engine::test::Harness h;
    auto* holder = h.Create("holder")->AddComponent<PointHolder>();
    holder->transform().SetPosition({1, 0, 0});
    holder->localposes = {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    h.Step();
    std::vector<engine::Vector3> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(holder->GetPos());
    EXPECT_EQ(holder->GetPos(), seen[0]);
    // The local points have x = 0 and the holder stands at x = 1, so the results are in world
    // space.
    for (auto& p : seen) EXPECT_FLOAT_EQ(p.x, 1.f);
}

}  // namespace
}  // namespace game
