// The steering on the first world's real content: the finger alone walks
// the player from the start onto the dock's zone, which loads its back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "engine/input/input.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "game/autoplay/finger.h"
#include "game/autoplay/steering.h"
#include "game/items/hoarder_zone.h"
#include "game/items/items_dump.h"
#include "game/player/character_motor.h"
#include "game/player/player_controller.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

using World1Walk = World1Test;

TEST_F(World1Walk, TheFingerWalksThePlayerOntoTheDockAndItLoadsUp) {
    Frames(120);  // the boot scene hands over to the world
    auto& in = engine::Input::Current();
    Finger finger(in, 1.f);
    finger.Press({270, 480});  // the tap that starts the game
    Frames(2);
    finger.Lift();
    Frames(10);

    auto* pc = runtime->FindObjectOfType<PlayerController>();
    ASSERT_NE(pc, nullptr);
    auto* motor = pc->GetComponent<CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    // Null when the world steers along its own axes.
    const engine::Transform* camera =
        motor->camera_transform ? motor->camera_transform->transform() : nullptr;
    HoarderZone* dock = nullptr;
    for (HoarderZone* z : runtime->FindObjectsOfType<HoarderZone>())
        if (auto* hoarder = z->GetComponent<ItemHoarder>(); hoarder && hoarder->Name() == "Dock Stockpile")
            dock = z;
    ASSERT_NE(dock, nullptr);

    Finger thumb(in, pc->inputProvider->InputManager()->MaxDragRadius());
    Steering steering(thumb);
    // The middle of the zone's trigger, beside the stockpile itself.
    engine::Vector3 zone = dock->transform().Position();
    std::vector<engine::Collider*> colliders;
    dock->GetComponents(colliders);
    for (engine::Collider* c : colliders)
        if (c->isTrigger) zone = dock->transform().TransformPoint(c->center);
    // Its west half lies over the pallet, off the mesh: aim at the near half.
    zone.x += 0.5f;
    steering.WalkTo(zone, 0.4f);
    Steering::State s = Steering::State::Walking;
    for (int i = 0; i < 20 * 60 && s == Steering::State::Walking; ++i) {
        s = steering.Update(pc->transform().Position(), camera, kFrameTime);
        runtime->Frame(kFrameTime);
    }
    ASSERT_EQ(s, Steering::State::Arrived)
        << pc->transform().Position().x << ", " << pc->transform().Position().z;
    ASSERT_NE(engine::NavSystem::Get().Mesh(), nullptr);
    Frames(120);
    nlohmann::json j;
    DumpCarried(*runtime, j);
    EXPECT_GT(j["player"]["carried"].value("Meat", 0), 0) << j.dump();
}

}  // namespace
}  // namespace game::test
