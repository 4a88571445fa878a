// A bush that a carrier brushes past wobbles away from it and settles back;
// anything else passes without a stir.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/presentation/camera/shaker.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class ShakerTest : public GameTest {
protected:
    ShakerTest() {
        h.Rt().Module<engine::PhysicsWorld>();
        engine::GameObject* bush = h.Create("Bush");
        bush->SetActive(false);
        auto* zone = bush->AddComponent<engine::BoxCollider>(Vector3(2.f, 2.f, 2.f));
        zone->isTrigger = true;
        leaves = h.Create("Leaves", &bush->transform());
        leaves->transform().SetLocalRotation(engine::math::FromEuler(Vector3(0.f, 30.f, 0.f)));
        rest = leaves->transform().LocalRotation();
        shaker = bush->AddComponent<Shaker>();
        shaker->graphic = engine::Ref<engine::Transform>(&leaves->transform());
        shaker->rotateCurve = engine::AnimationCurve({{0.f, 0.f}, {0.25f, 20.f}, {0.5f, 0.f}});
        bush->SetActive(true);
        h.Step();
    }
    engine::GameObject* Walker(const char* tag) {
        engine::GameObject* g = h.Create("Walker");
        g->SetTag(tag);
        g->transform().SetPosition({5.f, 0.f, 0.f});
        g->AddComponent<engine::SphereCollider>(0.4f);
        h.Step(2);
        return g;
    }
    // Degrees between the leaves' pose and their rest pose.
    float Lean() const {
        const float d = std::abs(engine::math::Dot(leaves->transform().LocalRotation(), rest));
        return 2.f * std::acos(std::min(d, 1.f)) * 57.29578f;
    }

    engine::GameObject* leaves = nullptr;
    engine::Quaternion rest;
    Shaker* shaker = nullptr;
};

TEST_F(ShakerTest, ACarrierBrushingPastWobblesItAwayAndItSettlesBack) {
    engine::GameObject* w = Walker("Container");
    w->transform().SetPosition({0.9f, 0.f, 0.f});
    h.StepSeconds(0.25f);
    EXPECT_TRUE(shaker->IsShaking());
    EXPECT_GT(Lean(), 15.f);
    // Leaning away from the carrier on the +x side: the top moves towards -x.
    const Vector3 up =
        engine::math::Rotate(leaves->transform().LocalRotation() * engine::math::Inverse(rest), engine::kUp);
    EXPECT_LT(up.x, -0.2f);
    h.StepSeconds(0.4f);
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_LT(Lean(), 0.01f);
}

TEST_F(ShakerTest, WobblesCutShortLeaveNoLastingLean) {
    engine::GameObject* w = Walker("Container");
    for (int i = 0; i < 3; ++i) {
        w->transform().SetPosition({0.9f, 0.f, 0.f});
        h.StepSeconds(0.2f);
        w->transform().SetPosition({5.f, 0.f, 0.f});
        h.Step(2);
        EXPECT_GT(Lean(), 5.f);
    }
    h.StepSeconds(1.f);
    EXPECT_LT(Lean(), 0.01f);
}

TEST_F(ShakerTest, OnlyCarriersStirIt) {
    engine::GameObject* w = Walker("Untagged");
    w->transform().SetPosition({0.9f, 0.f, 0.f});
    h.StepSeconds(0.25f);
    EXPECT_FALSE(shaker->IsShaking());
    EXPECT_LT(Lean(), 0.01f);
}

}  // namespace
}  // namespace game::test
