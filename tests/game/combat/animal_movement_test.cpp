// How animals move: wandering that stays in the area, the sharp turn back at
// its edge, standing still, and running from danger until the warnings stop.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/math/vector_ops.h"
#include "tests/game/combat/animals_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class AnimalMovementTest : public AnimalsTest {
protected:
    Animal* Make(const DeerShape& s, Vector3 pos = {0.f, 0.f, -22.5f}) {
        templ = MakeDeerTemplate(s);
        Step();
        Animal* a = templ->Create(pos, meadow);
        return a;
    }
    Animal* templ = nullptr;
};

TEST_F(AnimalMovementTest, WanderingStaysAboutTheArea) {
    DeerShape s;
    s.stopChance = 0;
    s.speed = 4.f;
    Animal* a = Make(s);
    // Meadow x -10..10, z -27.5..-17.5; an animal may overshoot while it turns.
    float worst = 0.f;
    Vector3 start = a->transform().Position();
    float travelled = 0.f;
    for (int i = 0; i < 60 * 60; ++i) {
        Vector3 before = a->transform().Position();
        Step();
        Vector3 p = a->transform().Position();
        travelled += engine::math::Distance(before, p);
        const float outX = std::max({0.f, p.x - 10.f, -10.f - p.x});
        const float outZ = std::max({0.f, p.z + 17.5f, -27.5f - p.z});
        worst = std::max({worst, outX, outZ});
    }
    EXPECT_GT(travelled, 200.f);
    EXPECT_LT(worst, 3.f);
    EXPECT_NE(a->transform().Position(), start);
    // Only the model turns.
    EXPECT_EQ(a->transform().Rotation(), engine::kIdentity);
}

TEST_F(AnimalMovementTest, LeavingTheAreaTurnsItBackSharplyUntilItIsInsideAgain) {
    DeerShape s;
    s.stopChance = 0;
    s.delays = {5.f, 5.f};
    // Placed just inside the east edge, heading out.
    Animal* a = Make(s, {9.8f, 0.f, -22.5f});
    AnimalMovement* m = a->movement();
    bool wasOut = false;
    bool backIn = false;
    for (int i = 0; i < 60 * 10 && !backIn; ++i) {
        Step();
        if (!m->IsInTank()) {
            if (!wasOut) {
                // The advice from outside points back in, within its narrowed spread.
                EXPECT_FLOAT_EQ(m->RotateSpeed(), meadow->EdgeToughness);
                EXPECT_LT(m->TargetMoveDirection().x, 0.f);
            }
            wasOut = true;
        } else if (wasOut) {
            backIn = true;
        }
        // Forced out by a heading east: keep it going that way at first.
        if (i == 0) {
            a->transform().SetPosition({10.5f, 0.f, -22.5f});
        }
    }
    ASSERT_TRUE(wasOut);
    ASSERT_TRUE(backIn);
    StepSeconds(2.1f);
    EXPECT_TRUE(m->IsInTank());
    EXPECT_GE(m->RotateSpeed(), 1.f);
    EXPECT_LE(m->RotateSpeed(), 3.f);
}

TEST_F(AnimalMovementTest, AStandingAnimalRunsAtOnceWhenWarnedAndCalmsDownAfterwards) {
    DeerShape s;
    s.stopChance = 100;
    Animal* a = Make(s);
    AnimalMovement* m = a->movement();
    StepSeconds(1.f);
    const Vector3 stood = a->transform().Position();
    EXPECT_FALSE(m->move());
    EXPECT_EQ(a->transform().Position(), stood);
    a->SetAsDanger(stood + Vector3(-3.f, 0.f, 0.f));
    EXPECT_TRUE(m->fleeing());
    EXPECT_TRUE(m->move());
    // Within 5 degrees of straight away from the danger.
    EXPECT_GT(engine::math::Dot(m->TargetMoveDirection(), Vector3(1.f, 0.f, 0.f)), 0.996f);
    // Warnings every 0.2 s keep it running.
    for (int i = 0; i < 10; ++i) {
        StepSeconds(0.2f);
        a->SetAsDanger(a->transform().Position() + Vector3(-3.f, 0.f, 0.f));
    }
    EXPECT_TRUE(m->fleeing());
    EXPECT_GT(a->transform().Position().x - stood.x, 2.f);
    StepSeconds(1.8f);
    EXPECT_FALSE(m->fleeing());
    EXPECT_EQ(m->fleeDirection(), Vector3(0.f));
    // Calm again, it stops at its next heading change.
    StepSeconds(2.1f);
    EXPECT_FALSE(m->move());
}

TEST_F(AnimalMovementTest, ADeadAnimalStopsAndARespawnedOneWandersAgain) {
    DeerShape s;
    s.stopChance = 0;
    Animal* a = Make(s);
    AnimalMovement* m = a->movement();
    a->SetAsDanger(a->transform().Position() + Vector3(0.f, 0.f, 3.f));
    a->TakeDamage(30, Vector3(0.f), nullptr);
    EXPECT_FALSE(m->move());
    Step(2);
    Animal* b = nullptr;
    for (int i = 0; i < 3 && b != a; ++i) b = templ->Create({0.f, 0.f, -20.f}, meadow);
    ASSERT_EQ(b, a);
    EXPECT_TRUE(m->move());
    EXPECT_FALSE(m->fleeing());
    const Vector3 from = a->transform().Position();
    StepSeconds(0.5f);
    EXPECT_GT(engine::math::Distance(from, a->transform().Position()), 0.5f);
}

}  // namespace
}  // namespace game::test
