// Minable resources: drop steps, look steps, used up and growing back, and
// pooled copies going home.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/vector_ops.h"
#include "tests/game/stations/minable_fixture.h"

namespace game::test {
namespace {

struct DropCase {
    const char* name;
    int maxHealth;
    int dropCount;
    std::vector<int> hits;
    // Drops thrown by each hit.
    std::vector<int> drops;
    // Index of the hit that uses it up; -1 when none does.
    int usedUpAt;
};

class MinableDrops : public MinableTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(MinableDrops, DropsAtItsHealthSteps) {
    const DropCase& c = GetParam();
    Shape s;
    s.maxHealth = c.maxHealth;
    s.dropCount = c.dropCount;
    Minable* m = Make(s);
    h.Step();
    ASSERT_TRUE(m->IsActive());
    int before = 0;
    for (size_t i = 0; i < c.hits.size(); ++i) {
        const bool usedUp = m->Hit(c.hits[i]);
        const int now = Thrown();
        EXPECT_EQ(now - before, c.drops[i]) << "hit " << i;
        EXPECT_EQ(usedUp, static_cast<int>(i) == c.usedUpAt) << "hit " << i;
        before = now;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MinableDrops,
    ::testing::Values(DropCase{"FiveStepsHitsOfTwo", 10, 5, {2, 2, 2, 2, 2}, {1, 1, 1, 1, 1}, 4},
                      DropCase{"FiveStepsOneHeavyHit", 10, 5, {10}, {5}, 0},
                      DropCase{"ThreeStepsHitsOfTwo", 10, 3, {2, 2, 2, 2, 2}, {0, 1, 1, 0, 1}, 4},
                      DropCase{"ThreeStepsOvershootGivesAFourth", 10, 3, {2, 2, 2, 3, 3}, {0, 1, 1, 1, 1}, 4},
                      DropCase{"NoStepsDropsOnlyFarBelowZero", 10, 0, {10}, {0}, 0},
                      DropCase{"NoStepsHeavyHitDropsOnce", 10, 0, {13}, {1}, 0},
                      // More drops than health: one per point, and no endless loop.
                      DropCase{"MoreStepsThanHealth", 2, 5, {1, 1}, {2, 1}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MinableTest, DropsAreThrownAwayAndLand) {
    Minable* m = Make({});
    h.Step();
    m->Hit(2);
    ASSERT_EQ(Thrown(), 1);
    h.StepSeconds(0.5f);
    EXPECT_EQ(landed, 1);
    for (auto* p : h.Rt().FindObjectsOfType<PickupItem_Currency>()) {
        const float d = engine::math::Distance(p->transform().Position(), m->transform().Position());
        EXPECT_GE(d, 0.7f - 1e-3f);
        EXPECT_LE(d, 1.f + 1e-3f);
    }
}

TEST_F(MinableTest, LookStepsFollowHealth) {
    struct Row {
        int health;
        std::vector<int> separate;
        std::vector<int> combined;
    };
    const std::vector<Row> rows = {
        {10, {0, 1, 2}, {2}}, {7, {0, 1}, {1}}, {6, {0}, {0}}, {3, {}, {}}, {1, {}, {}}};
    for (bool combined : {false, true}) {
        Shape s;
        s.dropCount = 10;
        s.combined = combined;
        Minable* m = Make(s);
        h.Step();
        int health = 10;
        for (const Row& r : rows) {
            m->Hit(health - r.health);
            health = r.health;
            EXPECT_EQ(Shown(m), combined ? r.combined : r.separate)
                << "health " << health << " combined " << combined;
            EXPECT_TRUE(m->IsActive()) << "still there to hit at health " << health;
        }
        EXPECT_FALSE(m->leftOver->ActiveSelf());
        m->Hit(1);
        EXPECT_TRUE(Shown(m).empty());
        EXPECT_TRUE(m->leftOver->ActiveSelf()) << "used up shows what is left";
    }
}

TEST_F(MinableTest, UsedUpCountsDownAndGrowsBackWhole) {
    Shape s;
    s.respawn = 2.f;
    Minable* m = Make(s);
    h.Step();
    int mined = 0;
    m->FullMineEvent = [&](Minable*) { ++mined; };
    EXPECT_TRUE(m->Hit(10));
    EXPECT_EQ(mined, 1);
    EXPECT_FALSE(m->IsActive()) << "its collider is off";
    EXPECT_FALSE(m->Hit(5)) << "nothing to take while used up";
    EXPECT_EQ(m->State(), "countdown");
    EXPECT_TRUE(m->timer_anim->gameObject()->ActiveSelf());
    h.StepSeconds(1.f);
    EXPECT_NEAR(m->image_fill->fillAmount, 0.5f, 0.05f);
    h.StepSeconds(1.1f);
    EXPECT_TRUE(m->IsActive());
    EXPECT_EQ(m->Health(), 10);
    EXPECT_EQ(Shown(m), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(m->timer_anim->gameObject()->ActiveSelf());
    EXPECT_FALSE(m->leftOver->ActiveSelf());
    EXPECT_EQ(m->State(), "active");
}

TEST_F(MinableTest, PartlyMinedKeepsItsHealth) {
    Minable* m = Make({});
    h.Step();
    m->Hit(4);
    h.StepSeconds(8.f);
    EXPECT_EQ(m->Health(), 6);
    EXPECT_TRUE(m->IsActive());
}

// Without a countdown display it still grows back, after the same time.
TEST_F(MinableTest, GrowsBackWithoutACountdownDisplay) {
    Shape s;
    s.countdown = false;
    s.respawn = 1.f;
    Minable* m = Make(s);
    h.Step();
    m->Hit(10);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(m->IsActive());
    h.StepSeconds(0.6f);
    EXPECT_TRUE(m->IsActive());
    EXPECT_EQ(m->Health(), 10);
}

// Hidden while counting down (its group switched off), it finishes when shown.
TEST_F(MinableTest, HidingDuringTheCountdownDoesNotLoseTheRegrowth) {
    Shape s;
    s.respawn = 2.f;
    Minable* m = Make(s);
    h.Step();
    m->Hit(10);
    h.StepSeconds(1.f);
    m->gameObject()->SetActive(false);
    h.StepSeconds(5.f);
    m->gameObject()->SetActive(true);
    EXPECT_EQ(m->State(), "countdown");
    h.StepSeconds(0.9f);
    EXPECT_FALSE(m->IsActive()) << "the time already counted still counts";
    h.StepSeconds(0.2f);
    EXPECT_TRUE(m->IsActive());
}

TEST_F(MinableTest, APooledCopyGoesHomeWhenUsedUpAndNeverCountsDown) {
    Minable* templ = Make({}, {}, true, "Crop");
    int mined = 0;
    Minable* m = templ->Create({3.f, 0.f, 1.f}, [&](Minable*) { ++mined; });
    ASSERT_NE(m, nullptr);
    h.Step();
    EXPECT_FALSE(m->AutoRespawn());
    EXPECT_TRUE(m->IsActive());
    EXPECT_EQ(m->Health(), 10);
    EXPECT_EQ(m->transform().Position(), engine::Vector3(3.f, 0.f, 1.f));
    EXPECT_TRUE(m->Hit(10));
    EXPECT_EQ(mined, 1);
    EXPECT_FALSE(m->gameObject()->ActiveSelf()) << "back in its pool";
    EXPECT_FALSE(m->IsCountingDown());
    h.StepSeconds(12.f);
    EXPECT_FALSE(m->gameObject()->ActiveSelf());
    Minable* again = templ->Create({0.f, 0.f, 0.f}, nullptr);
    EXPECT_EQ(again, m) << "the pool hands the same copy out again";
    EXPECT_EQ(again->Health(), 10);
    EXPECT_TRUE(again->IsActive());
}

}  // namespace
}  // namespace game::test
