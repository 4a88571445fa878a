// The flight of a shot: the arc, following the target, what stops it.
#include <gtest/gtest.h>

#include "tests/game/combat/combat_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class Shot : public CombatTest {
protected:
    Projectile* Fire(Vector3 from, engine::Transform* to, engine::Transform* shooter = nullptr) {
        return arrow->Create(
            from, [to] { return to->Position() + Vector3(0.f, 0.5f, 0.f); },
            [this](const BulletHitData& hit) { reports.push_back(hit); }, shooter);
    }
    std::vector<BulletHitData> reports;
};

TEST_F(Shot, ItFliesAnArcToTheTargetAndReportsTheHit) {
    TestTarget* deer = Target({0.f, 0.f, 6.f}, 1000);
    Projectile* p = Fire({0.f, 0.5f, 0.f}, &deer->transform());
    EXPECT_NEAR(p->hitDuration, 6.f / 12.f, 1e-3f);
    EXPECT_NEAR(p->heightMultiplier, 1.f, 1e-4f);
    float highest = 0.f;
    for (int i = 0; i < 60 && reports.empty(); ++i) {
        h.Step();
        highest = std::max(highest, p->transform().Position().y);
    }
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].hitTarget, deer);
    EXPECT_GT(highest, 0.5f + 0.4f) << "the arc rises above the straight line";
    EXPECT_NEAR(reports[0].BulletDir.z, 1.f, 0.01f);
    EXPECT_FALSE(p->gameObject()->ActiveSelf()) << "back in its pool";
}

TEST_F(Shot, AWallStopsItAndAZoneDoesNot) {
    struct Case {
        bool trigger;
        size_t hits;
    } cases[] = {{false, 0u}, {true, 1u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger ? "zone" : "wall");
        TestTarget* deer = Target({0.f, 0.f, 6.f}, 1000);
        engine::BoxCollider* wall = Wall({0.f, 1.f, 3.f}, {4.f, 4.f, 0.3f}, c.trigger);
        Projectile* p = Fire({0.f, 0.5f, 0.f}, &deer->transform());
        h.StepSeconds(1.f);
        EXPECT_EQ(reports.size(), c.hits);
        EXPECT_FALSE(p->gameObject()->ActiveSelf());
        if (!c.trigger) {
            EXPECT_LT(p->transform().Position().z, 3.f) << "stopped at the wall";
        }
        engine::Destroy(deer->gameObject());
        engine::Destroy(wall->gameObject());
        h.Step(2);
        reports.clear();
    }
}

TEST_F(Shot, ItPassesThroughItsShootersOwnBody) {
    MakeFighter({0.f, 0.f, 0.f});
    TestTarget* deer = Target({0.f, 0.f, 5.f}, 1000);
    Fire({0.1f, 1.f, 0.f}, &deer->transform(), &player->transform());
    h.StepSeconds(1.f);
    ASSERT_EQ(reports.size(), 1u) << "the shooter's capsule did not stop it";
    EXPECT_EQ(reports[0].hitTarget, deer);

    // Told no shooter, the shot hits the fighter's own health at the muzzle.
    reports.clear();
    Fire({0.1f, 1.f, 0.f}, &deer->transform());
    h.StepSeconds(1.f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].hitTarget, hp);
}

TEST_F(Shot, ItFollowsAMovingTargetAndAMissDoesNothing) {
    TestTarget* deer = Target({0.f, 0.f, 6.f}, 1000);
    engine::GameObject* mark = h.Create("Mark");
    mark->transform().SetPosition({0.f, 0.f, 6.f});
    Projectile* p = Fire({0.f, 0.5f, 0.f}, &mark->transform());
    h.Step(10);
    // The aim point walks away from the target: the arrow lands beside it.
    mark->transform().SetPosition({4.f, 0.f, 6.f});
    for (int i = 0; i < 40 && p->canMove; ++i) h.Step();
    EXPECT_FALSE(p->canMove);
    EXPECT_NEAR(p->transform().Position().x, 4.f, 0.01f);
    EXPECT_TRUE(p->gameObject()->ActiveSelf()) << "it lies there a moment";
    h.StepSeconds(0.25f);
    EXPECT_FALSE(p->gameObject()->ActiveSelf());
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(deer->hits.empty());
}

}  // namespace
}  // namespace game::test
