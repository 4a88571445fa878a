#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

TEST(WeightedList, EveryRollFromZeroToTheTotalLandsOnAnEntry) {
    WeightedList list;
    for (int* p : {&a, &b, &c}) list.AddItem(p);
    list.DecreaseChance(1);  // 12.5, 5, 12.5: edges at 12.5 and 17.5, total 30
    const float below30 = std::nextafter(30.f, 0.f);
    struct Case {
        float roll;
        int index;
    } cases[] = {
        {0.f, 0},    {12.4f, 0}, {12.5f, 1},  // an edge belongs to the next entry
        {17.4f, 1},  {17.5f, 2}, {below30, 2},
        {30.f, 2},                // the top of the range
        {30.001f, 2},             // a hair over it, as a sum in another order may give
    };
    for (const Case& k : cases) EXPECT_EQ(list.IndexAt(k.roll), k.index) << "roll " << k.roll;

    // Excluded entries own no part of the range, the top included.
    std::vector<const void*> notC{&c};
    EXPECT_EQ(list.IndexAt(0.f, &notC), 0);
    EXPECT_EQ(list.IndexAt(12.5f, &notC), 1);
    EXPECT_EQ(list.IndexAt(17.5f, &notC), 1);
    std::vector<const void*> notB{&b};
    EXPECT_EQ(list.IndexAt(12.5f, &notB), 2);
    EXPECT_EQ(list.IndexAt(25.f, &notB), 2);
    std::vector<const void*> all{&a, &b, &c};
    EXPECT_EQ(list.IndexAt(0.f, &all), -1);
    EXPECT_EQ(WeightedList().IndexAt(0.f), -1);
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
