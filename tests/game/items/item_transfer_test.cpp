// The flight of one pooled item model.
#include <gtest/gtest.h>

#include "engine/math/quaternion_ops.h"
#include "engine/math/vector_ops.h"
#include "game/core/pools.h"
#include "tests/game/items/items_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

// Sends single pooled models on flights with Goto and checks where they are, which way they face
// and when the arrival callback runs. Each test takes a model from the type's template, gives Goto
// a function that returns the target's position, a callback that may be null, a direction and a
// speed factor, and then steps the runtime. At speed 1 a flight lasts 0.5 s, which is 30 frames.
// How it ends decides who holds the model: after an arrival it stays out of the pool, while one
// deactivated in the air can be handed out again.
class Flight : public ItemsTest {};

TEST_F(Flight, FollowsAMovingTargetAndLandsOnItOnceThenIsHeldByNoPool) {
    engine::GameObject* target = h.Create("Target");
    target->transform().SetPosition({4.f, 0.f, 0.f});
    ItemTransfer* m = Model(meat, {0.f, 0.f, 0.f});
    int arrivals = 0;
    Vector3 landedAt{0.f};
    engine::Ref<engine::GameObject> t(target);
    // The target is a function and not a point, so the flight can ask for the place again while
    // the target moves.
    m->Goto([t] { return t->transform().Position(); },
            [&](ItemTransfer* model) {
                ++arrivals;
                landedAt = model->position();
            },
            engine::kForward, 1.f);
    bool rose = false;
    // The target moves before each step, so at the arrival in frame 30 it stands at z = 30 * 0.1 =
    // 3. The ten further frames carry it on to z = 4 and would show a second arrival.
    for (int i = 0; i < 40; ++i) {
        target->transform().Translate({0.f, 0.f, 0.1f}, engine::Space::World);
        h.Step();
        rose = rose || m->position().y > 0.2f;
    }
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(m->IsFlying());
    EXPECT_TRUE(rose) << "the arc bulges upwards";
    // On the target as it stood in the frame of arrival (after 30 moves).
    EXPECT_NEAR(landedAt.x, 4.f, 1e-4f);
    EXPECT_NEAR(landedAt.z, 3.f, 1e-3f);
    // The arrived model belongs to the receiver: still shown, not handed out again.
    EXPECT_TRUE(m->gameObject()->ActiveSelf());
    EXPECT_NE(Model(meat), m);
}

TEST_F(Flight, SpeedFactorDividesTheFlightTime) {
    struct Case {
        float speed;
        int frames;  // 0.5 s at 1/60 s
    };
    for (Case c : {Case{1.f, 30}, Case{2.f, 15}}) {
        ItemTransfer* m = Model(meat);
        int arrivals = 0;
        m->Goto([] { return Vector3(1.f, 0.f, 0.f); }, [&](ItemTransfer*) { ++arrivals; }, engine::kForward,
                c.speed);
        // Stopping one frame short and then stepping once pins the arrival to an exact frame: 30
        // at speed 1, 15 at speed 2.
        h.Step(c.frames - 1);
        EXPECT_EQ(arrivals, 0) << c.speed;
        h.Step();
        EXPECT_EQ(arrivals, 1) << c.speed;
        // An arrived model stays active, so the test puts it away itself before the next case.
        m->DeactivateObject();
    }
}

TEST_F(Flight, FacesTheGivenWayUprightOrEndsUpsideDownAboutARandomAxis) {
    ItemTransfer* facing = Model(meat);
    Vector3 dir = engine::math::Normalize(Vector3(1.f, 0.f, 1.f));
    facing->Goto([] { return Vector3(2.f, 0.f, 0.f); }, nullptr, dir, 1.f);
    ItemTransfer* tumbling = Model(meat);
    engine::Quaternion before = tumbling->Graphic().Rotation();
    // A zero direction gives no way to face, and this selects the tumble.
    tumbling->Goto([] { return Vector3(-2.f, 0.f, 0.f); }, nullptr, Vector3(0.f), 1.f);
    h.Step(31);
    engine::Quaternion end = facing->Graphic().Rotation();
    EXPECT_NEAR(engine::math::Dot(engine::math::Forward(end), dir), 1.f, 1e-4f);
    EXPECT_NEAR(engine::math::Up(end).y, 1.f, 1e-4f);
    // The angle between the two rotations is 180 degrees whichever axis was picked, so the check
    // holds for each random choice.
    EXPECT_NEAR(engine::math::Angle(before, tumbling->Graphic().Rotation()), 180.f, 0.1f);
}

TEST_F(Flight, AStartOnTheTargetStillFliesUpAndBackForTheWholeDuration) {
    ItemTransfer* m = Model(meat, {1.f, 0.f, 1.f});
    int arrivals = 0;
    m->Goto([] { return Vector3(1.f, 0.f, 1.f); }, [&](ItemTransfer*) { ++arrivals; }, engine::kForward, 1.f);
    // Frame 15 of 30 is the middle of the flight, where a model with no ground to cover must still
    // be off the floor.
    h.Step(15);
    EXPECT_GT(m->position().y, 0.3f);
    EXPECT_EQ(arrivals, 0);
    h.Step(15);
    EXPECT_EQ(arrivals, 1);
    EXPECT_NEAR(engine::math::Distance(m->position(), Vector3(1.f, 0.f, 1.f)), 0.f, 1e-5f);
}

TEST_F(Flight, DeactivatedInTheAirItGoesBackToItsPoolWithoutArriving) {
    ItemTransfer* m = Model(meat);
    int arrivals = 0;
    m->Goto([] { return Vector3(3.f, 0.f, 0.f); }, [&](ItemTransfer*) { ++arrivals; }, engine::kForward, 1.f);
    h.Step(10);
    m->DeactivateObject();
    h.Step(40);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(m->IsFlying());
    // Back in the pool: handed out again once the other warm instances are taken.
    bool reused = false;
    // Models taken here are not given back, so each call must find another one. Four tries match
    // the fixture's initialPoolSize of 4.
    for (int i = 0; i < 4 && !reused; ++i) reused = Model(meat) == m;
    EXPECT_TRUE(reused);
}

TEST_F(Flight, ThePuffPlaysByChanceAfterItsDelayWhereTheModelIsThen) {
    engine::GameObject* fx = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Puff");
    auto* puff = fx->AddComponent<ParticlePool>();
    puff->ParticleDuration = 5.f;
    auto* templ = ItemTransfer::DropOf(meat);
    templ->hasPs = true;
    templ->spawnPs = engine::Ref<ParticlePool>(puff);
    // Equal ends leave the random delay only one value, 0.1 s.
    templ->delayRange = {0.1f, 0.1f};
    // Counts the pools in the runtime other than the template's own puff, so each played copy adds
    // one.
    auto played = [&] {
        int n = 0;
        for (auto* p : h.Rt().FindObjectsOfType<ParticlePool>()) n += p != puff ? 1 : 0;
        return n;
    };
    // Each instance carries the template's values from when its pool made it.
    templ->chance = 0;
    for (int i = 0; i < 10; ++i)
        Model(meat)->Goto([] { return Vector3(1.f, 0.f, 0.f); }, nullptr, engine::kForward, 1.f);
    h.StepSeconds(0.2f);
    EXPECT_EQ(played(), 0);
    ItemTransfer* m = Model(meat, {0.f, 0.f, 0.f});
    m->chance = 100;
    m->Goto([] { return Vector3(6.f, 0.f, 0.f); }, nullptr, engine::kForward, 1.f);
    // Three frames are 0.05 s, before the 0.1 s delay; the next 0.1 s brings the total to 0.15 s,
    // past it.
    h.Step(3);
    EXPECT_EQ(played(), 0) << "not before its delay";
    h.StepSeconds(0.1f);
    ASSERT_EQ(played(), 1);
    for (auto* p : h.Rt().FindObjectsOfType<ParticlePool>())
        if (p != puff) {
            // After 0.1 s of a 0.5 s flight the model is about a fifth of the way to x = 6, near
            // 1.2, so 0.5 tells that place from the start at 0.
            EXPECT_GT(p->transform().Position().x, 0.5f) << "at the model's place, not its start";
        }
}

}  // namespace
}  // namespace game::test
