// The small things of World_1 on its real content: the sign the guided start
// holds back, the host stand's call for attention, the deer's outline.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/renderers.h"
#include "game/combat/animal.h"
#include "game/combat/animal_spawner.h"
#include "game/core/scriptable_values.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/rect_transform.h"
#include "game/items/inventory.h"
#include "game/items/inventory_max_notif.h"
#include "game/items/item_type.h"
#include "game/player/character_motor.h"
#include "game/player/tool_unlock.h"
#include "game/presentation/components/alpha_setter.h"
#include "game/stations/hoarder_truck_fill.h"
#include "game/stations/patrol.h"
#include "game/tutorial/pointer_panel.h"
#include "game/presentation/components/bool_deactivator.h"
#include "game/presentation/components/proximity_movement.h"
#include "game/tutorial/offscreen_target.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Dressing : public World1Test {
protected:
    void SeedStore(engine::PreferenceStore& store) override {
        if (!tutorialDone) return;
        World1Test::SeedStore(store);
        store.SetInt("World_1A04Money", 0);
        store.SetInt("World_1A09Money", 0);
        store.SetInt("World_1A09Wood", 0);
        if (hostHired) store.SetInt("World_1A03Money", 0);
    }
    engine::GameObject* HostCall() {
        for (BoolDeactivator* d : runtime->FindObjectsOfType<BoolDeactivator>(true))
            if (d->gameObject()->Name() == "Host Call") return d->gameObject();
        return nullptr;
    }
    bool hostHired = false;
    engine::GameObject* Flagged(const std::string& flag) {
        auto* asset = engine::Resources::Load<ScriptableBool>(flag);
        for (BoolDeactivator* d : runtime->FindObjectsOfType<BoolDeactivator>(true))
            if (d->targetEvent == asset) return d->gameObject();
        return nullptr;
    }
    engine::GameObject* Object(const std::string& name) {
        for (auto& g : runtime->ActiveScene()->Objects())
            if (g->Name() == name) return g.get();
        return nullptr;
    }
    bool tutorialDone = true;
};

TEST_F(World1Dressing, AFinishedGuidedStartLeavesTheOpenSignShown) {
    Frames(120);
    engine::GameObject* o = Flagged("tutorial/OpenSign");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Name(), "Open Sign");
    EXPECT_TRUE(o->ActiveInHierarchy());
}

class World1DressingFresh : public World1Dressing {
protected:
    World1DressingFresh() { tutorialDone = false; }
};

TEST_F(World1DressingFresh, TheGuidedStartHoldsTheOpenSignBackUntilItsStep) {
    Frames(120);
    engine::GameObject* o = Flagged("tutorial/OpenSign");
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->ActiveInHierarchy());
    // What the step does when the guide reaches it.
    engine::Resources::Load<ScriptableBool>("tutorial/OpenSign")->SetValue(true);
    EXPECT_TRUE(o->ActiveInHierarchy());
}

TEST_F(World1Dressing, ACustomerWaitingAtTheHostStandCallsThePlayerBack) {
    Frames(120);
    // Away from the host zone, nobody checks the line in.
    runtime->FindObjectOfType<CharacterMotor>()->rb()->SetPosition({5.f, 0.05f, 7.f});
    engine::GameObject* call = HostCall();
    ASSERT_NE(call, nullptr);
    ASSERT_TRUE(call->ActiveInHierarchy());
    AlphaSetter* sign = call->GetComponentInChildren<AlphaSetter>();
    ASSERT_NE(sign, nullptr);
    EXPECT_FLOAT_EQ(sign->CurrentAlpha(), 0.f);
    ASSERT_NE(PointerPanel::instance.get(), nullptr);
    EXPECT_FALSE(PointerPanel::instance->UpdatePoisition());
    Frames(60 * 20);
    EXPECT_FLOAT_EQ(sign->CurrentAlpha(), 1.f);
    PointerPanel* panel = PointerPanel::instance;
    EXPECT_TRUE(panel->UpdatePoisition());
    EXPECT_EQ(panel->currentTransform(), &call->transform());
    ASSERT_NE(panel->pointer.get(), nullptr);
    EXPECT_TRUE(panel->pointer->gameObject()->ActiveInHierarchy());

    // Back at the stand the line moves on; the call goes once nobody waits.
    runtime->FindObjectOfType<CharacterMotor>()->rb()->SetPosition({-1.f, 0.05f, 0.4f});
    Frames(60 * 30);
    EXPECT_FALSE(panel->pointer->gameObject()->ActiveInHierarchy());
}

class World1DressingHost : public World1Dressing {
protected:
    World1DressingHost() { hostHired = true; }
};

TEST_F(World1DressingHost, AHiredHostTakesTheCallAway) {
    Frames(120);
    engine::GameObject* call = HostCall();
    ASSERT_NE(call, nullptr);
    EXPECT_FALSE(call->ActiveInHierarchy());
}

TEST_F(World1Dressing, TheMaxSignRidesAboveThePlayerAndShowsWhileTheStackIsFull) {
    Frames(120);
    InventoryMaxNotif* max = runtime->FindObjectOfType<InventoryMaxNotif>();
    ASSERT_NE(max, nullptr);
    auto* stack = engine::Resources::Load<Inventory>("inventories/PlayerInventory");
    ASSERT_EQ(max->target, stack);
    engine::GameObject* notice = max->anim->gameObject();
    EXPECT_FALSE(notice->ActiveInHierarchy());

    auto* motor = runtime->FindObjectOfType<CharacterMotor>();
    motor->rb()->SetPosition({3.f, 0.05f, 6.f});
    Frames(60);
    const engine::Vector3 at = max->transform().Position() - motor->transform().Position();
    // Beside the player, clear of the stack on its back and the strip above it.
    EXPECT_NEAR(at.x, 1.15f, 0.1f);
    EXPECT_NEAR(at.z, 0.f, 0.1f);
    EXPECT_NEAR(at.y, 1.45f, 0.1f);

    auto* meat = engine::Resources::Load<ItemType>("items/Meat");
    ASSERT_TRUE(stack->TryAdd(meat, stack->FreeSpace()));
    Frames(5);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    // A refused addition nudges it; it stays.
    EXPECT_FALSE(stack->TryAdd(meat, 1));
    Frames(30);
    EXPECT_TRUE(notice->ActiveInHierarchy());
    ASSERT_TRUE(stack->Use(meat, 1));
    Frames(60);
    EXPECT_FALSE(notice->ActiveInHierarchy());
}

TEST_F(World1Dressing, TheRegisterDrawerOpensWhileThePlayerWorksTheRegister) {
    Frames(120);
    ProximityMovement* drawer = nullptr;
    for (ProximityMovement* m : runtime->FindObjectsOfType<ProximityMovement>())
        if (m->gameObject()->Name() == "Drawer") drawer = m;
    ASSERT_NE(drawer, nullptr);
    const float shut = drawer->transform().LocalPosition().z;
    auto* motor = runtime->FindObjectOfType<CharacterMotor>();
    motor->rb()->SetPosition({5.f, 0.05f, 0.05f});
    Frames(60);
    EXPECT_FLOAT_EQ(drawer->transform().LocalPosition().z, drawer->targetPos.z);
    EXPECT_LT(drawer->targetPos.z, shut);
    motor->rb()->SetPosition({0.f, 0.05f, 4.f});
    Frames(60);
    EXPECT_FLOAT_EQ(drawer->transform().LocalPosition().z, shut);
}

TEST_F(World1Dressing, TheMeatTruckUnloadsFromTheMomentItPullsUpNotWhenItsClipEnds) {
    Frames(120);
    HoarderTruckFill* dock = runtime->FindObjectOfType<HoarderTruckFill>();
    ASSERT_NE(dock, nullptr);
    dock->BringTruck();
    // From the top of the lane, wherever the truck was.
    dock->truck->Rewind("Truck_Come");
    ASSERT_EQ(dock->State(), HoarderTruckFill::TruckState::Coming);
    Frames(60 * 3);
    EXPECT_EQ(dock->State(), HoarderTruckFill::TruckState::Coming);
    // The arrival clip runs 3.5 s; the truck is parked as it pulls up, before the clip ends.
    Frames(24);
    EXPECT_EQ(dock->State(), HoarderTruckFill::TruckState::Parked);
}

TEST_F(World1Dressing, HensStirWhenThePlayerComesIntoTheirPatch) {
    Frames(120);
    std::vector<Patrol*> hens;
    for (Patrol* p : runtime->FindObjectsOfType<Patrol>())
        if (p->gameObject()->Name() == "Hen") hens.push_back(p);
    ASSERT_EQ(hens.size(), 3u);
    std::vector<engine::Vector3> start;
    for (Patrol* h : hens) start.push_back(h->transform().Position());
    Frames(60 * 6);
    for (size_t i = 0; i < hens.size(); ++i) EXPECT_EQ(hens[i]->transform().Position(), start[i]);
    runtime->FindObjectOfType<CharacterMotor>()->rb()->SetPosition({-11.f, 0.05f, 10.4f});
    Frames(60 * 12);
    for (size_t i = 0; i < hens.size(); ++i) {
        const engine::Vector3 p = hens[i]->transform().Position();
        const engine::Vector3 base = hens[i]->basePos();
        EXPECT_LT(std::hypot(p.x - base.x, p.z - base.z), 2.5f);
        // West of the hall, clear of the truck lane.
        EXPECT_LT(p.x, -8.5f);
        EXPECT_GT(p.x, -14.f);
    }
    int moved = 0;
    for (size_t i = 0; i < hens.size(); ++i) {
        const engine::Vector3 d = hens[i]->transform().Position() - start[i];
        moved += std::hypot(d.x, d.z) > 0.2f;
    }
    EXPECT_EQ(moved, 3);
}

TEST_F(World1Dressing, CarsDriveBothWaysAlongTheHighwayAndOnlyOnIt) {
    Frames(120);
    engine::GameObject* road = Object("Road");
    ASSERT_NE(road, nullptr);
    const engine::Vector3 at = road->transform().Position();
    const engine::Vector3 size = road->transform().LossyScale();
    EXPECT_NEAR(size.x, 28.f, 0.01f) << "from edge to edge of the ground";
    // The bus stop stands on it; the exit and the porch's pay zones north of it.
    EXPECT_NEAR(at.z, -12.5f, 0.01f);
    struct Lane {
        const char* car;
        float z, heading;
    };
    for (const Lane& lane : {Lane{"Car East", -11.4f, 1.f}, Lane{"Car West", -13.6f, -1.f}}) {
        SCOPED_TRACE(lane.car);
        engine::GameObject* car = Object(lane.car);
        ASSERT_NE(car, nullptr);
        float travelled = 0.f;
        float last = car->transform().Position().x;
        for (int i = 0; i < 60 * 8; ++i) {
            Frames(1);
            const engine::Vector3 p = car->transform().Position();
            EXPECT_NEAR(p.z, lane.z, 0.01f);
            EXPECT_LE(std::abs(p.x), 14.f) << "never off the ground";
            const float step = (p.x - last) * lane.heading;
            if (step > 0.f) travelled += step;
            // The one jump back is the loop's end, where the car has shrunk away.
            if (step < 0.f) EXPECT_LT(car->transform().Find("Body")->LocalScale().x, 0.05f);
            last = p.x;
        }
        EXPECT_GT(travelled, 28.f) << "the whole road, at least once";
    }
}

TEST_F(World1Dressing, AnEdgeMarkerPointsAtTheMacheteUntilItIsTaken) {
    Frames(120);
    auto* list = engine::Resources::Load<ScriptableTransformList>("ui/OffscreenTargets");
    ToolUnlock* machete = runtime->FindObjectOfType<ToolUnlock>();
    ASSERT_NE(machete, nullptr);
    engine::Transform* zone = nullptr;
    for (OffscreenTarget* t : machete->gameObject()->GetComponentsInChildren<OffscreenTarget>()) zone = &t->transform();
    ASSERT_NE(zone, nullptr);
    auto listed = [&] {
        int n = 0;
        for (const auto& r : list->Values) n += r.get() == zone;
        return n;
    };
    EXPECT_EQ(listed(), 1);
    machete->Unlock();
    Frames(60 * 3);
    EXPECT_EQ(listed(), 0);
}

TEST_F(World1Dressing, EveryVisiblePartOfADeerDrawsIntoTheOutlineMask) {
    Frames(120);
    AnimalSpawner* meadow = nullptr;
    for (AnimalSpawner* s : runtime->FindObjectsOfType<AnimalSpawner>())
        if (s->gameObject()->Name() == "Deer Meadow") meadow = s;
    ASSERT_NE(meadow, nullptr);
    ASSERT_FALSE(meadow->currentAnimals().empty());
    Animal* deer = meadow->currentAnimals()[0].get();
    int parts = 0;
    for (engine::MeshRenderer* r : deer->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
        ++parts;
        EXPECT_EQ(r->gameObject()->Layer(), 10) << r->gameObject()->Name();
        ASSERT_NE(r->SharedMaterial(), nullptr);
        EXPECT_EQ(r->SharedMaterial()->Tag(), "Mask") << r->gameObject()->Name();
    }
    EXPECT_GT(parts, 10);
}

}  // namespace
}  // namespace game::test
