// World_1's haptic ticks on its real content: the host stand answers the
// player's step, never the host's.
#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/vibration.h"
#include "engine/math/vector_ops.h"
#include "game/player/character_motor.h"
#include "game/workers/ai_task_manager.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Haptics : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        // The host is hired: it walks to its spot inside the stand's zone.
        store.SetInt("World_1A02Money", 0);
        store.SetInt("World_1A03Money", 0);
    }
    static int Ticks() {
        const auto counts = engine::Vibration::RequestCounts();
        const auto it = counts.find("TICK");
        return it == counts.end() ? 0 : it->second;
    }
};

TEST_F(World1Haptics, TheHostStandTicksWhenThePlayerStepsInNotWhenTheHostComesToWork) {
    // The player starts at the origin, inside the stand's zone; the host walks
    // in from its pay zone meanwhile.
    StartPlay(60 * 4);
    AITaskManager* host = nullptr;
    for (AITaskManager* w : runtime->FindObjectsOfType<AITaskManager>())
        if (w->gameObject()->Name() == "Host") host = w;
    ASSERT_NE(host, nullptr);
    EXPECT_LT(engine::math::Distance(host->transform().Position(), engine::Vector3(-1.f, 0.f, -0.7f)), 0.5f);
    EXPECT_EQ(Ticks(), 1) << "the player's arrival only";

    auto* motor = runtime->FindObjectOfType<CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    motor->rb()->SetPosition({3.f, 0.05f, 6.f});
    Frames(30);
    EXPECT_EQ(Ticks(), 1) << "leaving gives nothing";
    motor->rb()->SetPosition({-1.f, 0.05f, 0.4f});
    Frames(30);
    EXPECT_EQ(Ticks(), 2);
}

}  // namespace
}  // namespace game::test
