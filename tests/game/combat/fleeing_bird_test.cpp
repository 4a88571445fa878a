// Birds: one takes off upwards and away from where it starts and vanishes
// after its time; bushes with birds send one up now and then when brushed.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/vector_ops.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/combat/fleeing_bird.h"
#include "game/presentation/camera/shaker.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class FleeingBirdTest : public GameTest {
protected:
    FleeingBirdTest() {
        h.Rt().Module<engine::PhysicsWorld>();
        engine::GameObject* g = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Bird");
        engine::GameObject* model = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Wings");
        model->transform().SetParent(&g->transform(), false);
        bird = g->AddComponent<FleeingBird>();
        bird->fleeSpeed = 5.f;
        bird->deactiveDuration = 2.f;
        bird->initialPoolSize = 2;
    }
    int Flying() {
        int n = 0;
        for (FleeingBird* b : h.Rt().FindObjectsOfType<FleeingBird>())
            if (b->gameObject()->ActiveInHierarchy()) ++n;
        return n;
    }
    FleeingBird* bird = nullptr;
};

TEST_F(FleeingBirdTest, TakesOffUpAndAwayThenVanishes) {
    for (int i = 0; i < 30; ++i) {
        FleeingBird* b = bird->Create({4.f, 3.f, 4.f});
        ASSERT_NE(b, nullptr);
        const Vector3 d = b->fleeDir();
        EXPECT_NEAR(engine::math::Magnitude(d), 1.f, 1e-4f);
        EXPECT_GE(d.y, 0.f);
        // Facing where it flies, level.
        const Vector3 f = b->transform().Forward();
        EXPECT_NEAR(f.y, 0.f, 1e-4f);
        if (std::hypot(d.x, d.z) > 0.01f) {
            EXPECT_GT(engine::math::Dot(f, engine::math::Normalize(Vector3(d.x, 0.f, d.z))), 0.999f);
        }
        b->Deactive();
    }
    FleeingBird* b = bird->Create({4.f, 3.f, 4.f});
    const Vector3 d = b->fleeDir();
    h.StepSeconds(1.f);
    const Vector3 moved = b->transform().Position() - Vector3(4.f, 3.f, 4.f);
    EXPECT_NEAR(engine::math::Magnitude(moved), 5.f, 0.2f);
    EXPECT_GT(engine::math::Dot(engine::math::Normalize(moved), d), 0.999f);
    EXPECT_EQ(Flying(), 1);
    h.StepSeconds(1.05f);
    EXPECT_EQ(Flying(), 0);
}

TEST_F(FleeingBirdTest, ABushWithBirdsSendsOneUpOnAboutOneBrushInFourteen) {
    engine::GameObject* bush = h.Create("Bush");
    bush->SetActive(false);
    bush->transform().SetPosition({0.f, 0.f, 8.f});
    bush->AddComponent<engine::BoxCollider>(Vector3(2.f, 2.f, 2.f))->isTrigger = true;
    engine::GameObject* leaves = h.Create("Leaves", &bush->transform());
    auto* shaker = bush->AddComponent<Shaker>();
    shaker->graphic = engine::Ref<engine::Transform>(&leaves->transform());
    shaker->rotateCurve = engine::AnimationCurve({{0.f, 0.f}, {0.1f, 10.f}, {0.2f, 0.f}});
    shaker->birds.emplace_back(bird);
    bush->SetActive(true);
    shaker->SpawnBird();
    h.Step();
    ASSERT_EQ(Flying(), 1);
    for (FleeingBird* b : h.Rt().FindObjectsOfType<FleeingBird>()) {
        if (b->gameObject()->ActiveInHierarchy()) {
            EXPECT_NEAR(b->transform().Position().y, 3.f, 0.2f);
        }
    }
    h.StepSeconds(2.5f);

    engine::GameObject* w = h.Create("Walker");
    w->SetTag("Container");
    w->transform().SetPosition({5.f, 0.f, 8.f});
    w->AddComponent<engine::SphereCollider>(0.4f);
    int birds = 0;
    for (int i = 0; i < 400; ++i) {
        w->transform().SetPosition({0.9f, 0.f, 8.f});
        h.Step(2);
        birds += Flying();
        for (FleeingBird* b : h.Rt().FindObjectsOfType<FleeingBird>()) b->Deactive();
        w->transform().SetPosition({5.f, 0.f, 8.f});
        h.Step(2);
    }
    EXPECT_GT(birds, 12);
    EXPECT_LT(birds, 48);
}

}  // namespace
}  // namespace game::test
