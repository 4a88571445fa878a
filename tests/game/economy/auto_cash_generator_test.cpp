// The idle cash generator: one piece per period onto its own stack, a fill
// bar towards the next, a "n/max" label, and a pause while the stack is full.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "engine/ui/world_label.h"
#include "game/economy/auto_cash_generator.h"
#include "game/presentation/components/sprite_fill_location.h"
#include "tests/game/economy/pickups_fixture.h"

namespace game::test {
namespace {

class Generator : public PickupsTest {
protected:
    // A tip jar: one piece of 1 per second onto a stack of `cells`.
    AutoCashGenerator* MakeJar(engine::Vector3Int cells, bool unlockOnStart = false) {
        jarStack = MakeStack(cells, {0.f, 0.f, 0.f}, "TipJar");
        engine::GameObject* g = rt().CreateObject("Tip Jar");
        g->SetActive(false);
        g->transform().SetPosition({-2.f, 0.f, 0.f});
        auto* gen = g->AddComponent<AutoCashGenerator>();
        gen->cashTemplate = engine::Ref<PickupItem_Cash>(MakeCashTemplate(1, "Coin"));
        gen->stack = engine::Ref<CashStack>(jarStack);
        gen->spawnRate.value = 1.f;
        gen->cashValue.value = 1;
        label = rt().CreateObject("Label", &g->transform())->AddComponent<engine::WorldLabel>();
        gen->accumulationText = engine::Ref<engine::WorldLabel>(label);
        bar = rt().CreateObject("Bar", &g->transform())->AddComponent<engine::MeshRenderer>();
        gen->spawnFillBar = engine::Ref<engine::RendererBase>(bar);
        gen->unlockOnStart = unlockOnStart;
        g->SetActive(true);
        return gen;
    }
    float Fill() { return bar->Material()->GetFloat("_Fill"); }

    CashStack* jarStack = nullptr;
    engine::WorldLabel* label = nullptr;
    engine::MeshRenderer* bar = nullptr;
};

TEST_F(Generator, StaysIdleUntilUnlockedThenThrowsOnePiecePerPeriod) {
    AutoCashGenerator* jar = MakeJar({2, 1, 3});
    StepSeconds(2.f);
    EXPECT_EQ(jar->Timer(), 0.f) << "locked";
    EXPECT_EQ(jarStack->PosIndex, 0);
    jar->JustUnlocked();
    EXPECT_EQ(jar->MaxCashAmount(), 6);
    EXPECT_EQ(label->text, "0/6");
    StepSeconds(0.5f);
    EXPECT_NEAR(Fill(), 0.5f, 0.02f);
    StepSeconds(0.55f);
    EXPECT_EQ(jarStack->PosIndex, 1) << "the first piece is in the air";
    EXPECT_EQ(jarStack->AccumulatedAmount(), 0);
    StepSeconds(kLandAndSettle);
    EXPECT_EQ(jarStack->AccumulatedAmount(), 1);
    EXPECT_EQ(label->text, "1/6");
    StepSeconds(2.f);
    EXPECT_EQ(jarStack->AccumulatedAmount(), 3);
}

TEST_F(Generator, AFullStackFreezesTheTimerAndBarUntilItIsCollected) {
    AutoCashGenerator* jar = MakeJar({2, 1, 1}, true);
    StepSeconds(2.05f + kLandAndSettle);
    ASSERT_EQ(jarStack->ShownCount(), 2);
    EXPECT_EQ(label->text, "2/2");
    const float timer = jar->Timer();
    const float fill = Fill();
    StepSeconds(3.f);
    EXPECT_EQ(jar->Timer(), timer);
    EXPECT_EQ(Fill(), fill);
    EXPECT_EQ(jarStack->PosIndex, 1);

    Carrier player = MakeCarrier("Player", 5);
    MoveTo(player.container, jarStack->transform().Position());
    StepSeconds(0.3f);
    EXPECT_EQ(Money(), 2);
    EXPECT_EQ(label->text, "0/2") << "shown again when the stack is emptied";
    // Going on from where it stopped as soon as a cell was free.
    ASSERT_LT(timer + 0.3f, 1.f);
    EXPECT_GT(jar->Timer(), timer);
    EXPECT_LE(jar->Timer(), timer + 0.3f + 1.f / 60.f);
}

// A bar with its own fill component: the fill goes through it, to the bar's
// shared material and its marker, not to a copy of the material that would
// cover what the component draws.
TEST_F(Generator, ABarWithAFillComponentIsFilledThroughIt) {
    engine::Material shared("Fill");
    AutoCashGenerator* jar = MakeJar({2, 1, 3});
    bar->SetSharedMaterial(&shared);
    bar->gameObject()->SetActive(false);
    auto* fill = bar->gameObject()->AddComponent<SpriteFill_Location>();
    engine::GameObject* marker = rt().CreateObject("Marker");
    fill->target = &marker->transform();
    fill->range = {0.f, 1.f};
    bar->gameObject()->SetActive(true);
    jar->JustUnlocked();
    StepSeconds(0.5f);
    EXPECT_NEAR(shared.GetFloat("_Fill"), 0.5f, 0.02f);
    EXPECT_EQ(bar->SharedMaterial(), &shared) << "no copy made";
    const engine::Vector3 at = bar->transform().Position();
    EXPECT_NEAR(marker->transform().Position().y, at.y + 0.5f, 0.02f) << "the marker is half way";
    StepSeconds(0.4f);
    EXPECT_NEAR(shared.GetFloat("_Fill"), 0.9f, 0.02f);
}

TEST_F(Generator, AStackWithoutCapacityNeverPausesIt) {
    AutoCashGenerator* jar = MakeJar({1, 1, 1}, true);
    jarStack->hasCapacity = false;
    StepSeconds(4.05f + kLandAndSettle);
    EXPECT_EQ(jarStack->ShownCount(), 1);
    EXPECT_EQ(jarStack->StoredAmount, 3);
    EXPECT_EQ(label->text, "4/1");
    EXPECT_GT(jar->Timer(), 0.f);
}

TEST_F(Generator, LockedAgainItHidesAndStops) {
    AutoCashGenerator* jar = MakeJar({2, 1, 3}, true);
    StepSeconds(0.5f);
    jar->Unlock(false);
    EXPECT_FALSE(jar->gameObject()->ActiveSelf());
    EXPECT_FALSE(jar->IsActive());
    StepSeconds(2.f);
    EXPECT_EQ(jarStack->PosIndex, 0);
}

}  // namespace
}  // namespace game::test
