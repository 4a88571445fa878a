// Hunting on the real World_1: the player crosses the border, its bow picks
// a deer on its own, each landed arrow shakes the camera, and the meat of the
// kill flies into the player's pack.
#include <gtest/gtest.h>

#include <limits>

#include "engine/content/resources.h"
#include "engine/math/vector_ops.h"
#include "game/combat/animal.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/fight_manager.h"
#include "game/items/container.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "game/player/character_motor.h"
#include "game/presentation/camera/camera_shake.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class World1Hunt : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        SeedForestBought(store);
    }
    Animal* Nearest(AnimalSpawner* s, Vector3 from) {
        Animal* best = nullptr;
        float bestD = std::numeric_limits<float>::max();
        for (const auto& a : s->currentAnimals()) {
            if (!a || !a->IsLiving()) continue;
            const float d = engine::math::Distance(a->transform().Position(), from);
            if (d < bestD) {
                bestD = d;
                best = a.get();
            }
        }
        return best;
    }
};

TEST_F(World1Hunt, ThePlayerInFightModeShootsADeerAndItsMeatFliesIntoThePack) {
    Frames(120);
    auto* motor = runtime->FindObjectOfType<CharacterMotor>();
    ASSERT_NE(motor, nullptr);
    auto* fight = motor->gameObject()->GetComponent<FightManager>();
    Container* pack = motor->gameObject()->GetComponent<Container>();
    ASSERT_TRUE(fight && pack);
    AnimalSpawner* deer = nullptr;
    for (AnimalSpawner* s : runtime->FindObjectsOfType<AnimalSpawner>())
        if (s->gameObject()->Name() == "Deer Meadow") deer = s;
    ASSERT_NE(deer, nullptr);
    ItemType* meat = engine::Resources::Load<ItemType>("items/Meat");
    const int before = pack->GetInventory()->GetAmount(meat);

    // Over the border, then after the nearest deer, closing in to bow range.
    motor->rb()->SetPosition({0.f, 0.05f, -13.f});
    Frames(2);
    motor->SetCanMove(true, true);
    motor->OnTouch(true);
    Animal* killed = nullptr;
    bool shook = false;
    for (const auto& a : deer->currentAnimals())
        a->AnimalDeathEvent.Subscribe([&](Animal* dead) { killed = dead; });
    for (int i = 0; i < 60 * 60 && !killed; ++i) {
        const Vector3 at = motor->transform().Position();
        Animal* prey = at.z > -16.5f ? nullptr : Nearest(deer, at);
        Vector3 to = prey ? prey->transform().Position() - at : Vector3(0.f, 0.f, -1.f);
        to.y = 0.f;
        if (!prey || engine::math::Magnitude(to) > 3.5f) motor->ForceMove(engine::math::Normalize(to), 1.f);
        Frames(1);
        if (CameraShake* c = CameraShake::Instance; c && c->RunningShakes() > 0) shook = true;
    }
    motor->OnTouch(false);
    ASSERT_NE(killed, nullptr) << "no deer died within a minute of hunting";
    EXPECT_EQ(killed->LastHiter(), static_cast<IAttacker*>(fight));
    EXPECT_EQ(deer->killedCount(), 1);
    EXPECT_TRUE(shook) << "a landed arrow shakes the camera";
    Frames(120);
    EXPECT_EQ(pack->GetInventory()->GetAmount(meat), before + 2);
}

}  // namespace
}  // namespace game::test
