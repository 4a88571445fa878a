// Gathering on the real World_1: the back yard's resources as tuned, a swing
// of the player's own animation wearing a tree down, the machete pulled from
// its stump, and the meat truck at its dock.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/content/resources.h"
#include "engine/prefs/prefs.h"
#include "game/economy/pickup_item_currency.h"
#include "game/items/inventory.h"
#include "game/items/item_hoarder.h"
#include "game/items/item_transfer.h"
#include "game/items/item_type.h"
#include "game/player/character_mining.h"
#include "game/player/character_motor.h"
#include "game/player/player_tool_manager.h"
#include "game/player/tool_unlock.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/stations/hoarder_truck_fill.h"
#include "game/stations/minable.h"
#include "game/stations/washing_machine.h"
#include "game/ui/panels.h"
#include "game/items/item_hoarder_virtual.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Gathering : public World1Test {
protected:
    // The back yard and the forest are bought.
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        SeedForestBought(store);
    }

    Minable* Find(const std::string& name) {
        for (Minable* m : runtime->FindObjectsOfType<Minable>())
            if (m->Name() == name) return m;
        return nullptr;
    }

    // Puts the player at `at`, facing `face`, standing with the finger lifted.
    void StandAt(engine::Vector3 at, engine::Vector3 face) {
        CharacterMotor* motor = runtime->FindObjectOfType<CharacterMotor>();
        ASSERT_NE(motor, nullptr);
        motor->SetCanMove(true, true);
        motor->OnTouch(true);
        motor->transform().SetPosition(at);
        motor->SetFaceDirection(face - at);  // turns the model at once
        Frames(2);
        motor->OnTouch(false);
    }
};

TEST_F(World1Gathering, TheBackYardHoldsItsResourcesAsTuned) {
    Frames(120);  // the boot scene hands over to the world
    struct Kind {
        DestrcutionType tool;
        int health, drops;
        float respawn;
        int count = 0;
    };
    std::map<std::string, Kind> kinds = {{"Tree", {DestrcutionType::Chop, 12, 4, 25.f}},
                                         {"Potato Plant", {DestrcutionType::Harvest, 6, 2, 15.f}},
                                         {"Rock", {DestrcutionType::Mine, 12, 4, 40.f}},
                                         {"Crystal", {DestrcutionType::Mine, 12, 3, 45.f}},
                                         {"Pumpkin", {DestrcutionType::Slice, 6, 2, 20.f}}};
    for (Minable* m : runtime->FindObjectsOfType<Minable>()) {
        std::string kind = m->Name();
        while (!kind.empty() && (std::isdigit(static_cast<unsigned char>(kind.back())) || kind.back() == ' '))
            kind.pop_back();
        ASSERT_TRUE(kinds.count(kind)) << m->Name();
        Kind& k = kinds[kind];
        ++k.count;
        EXPECT_EQ(m->type(), k.tool) << m->Name();
        EXPECT_EQ(m->MaxHealth, k.health) << m->Name();
        EXPECT_EQ(m->DropCount, k.drops) << m->Name();
        EXPECT_EQ(m->respawnDuration, k.respawn) << m->Name();
        EXPECT_TRUE(m->IsActive()) << m->Name();
        EXPECT_TRUE(m->timer_anim) << m->Name() << " shows its countdown";
    }
    EXPECT_EQ(kinds["Tree"].count, 6);
    EXPECT_EQ(kinds["Potato Plant"].count, 12);
    EXPECT_EQ(kinds["Rock"].count, 4);
    EXPECT_EQ(kinds["Crystal"].count, 1);
    EXPECT_EQ(kinds["Pumpkin"].count, 6);
}

TEST_F(World1Gathering, ThePlayersSwingChopsATreeIntoWood) {
    Frames(120);                     // the boot scene hands over to the world
    Minable* tree = Find("Tree 6");  // (-8.5, 21.5)
    ASSERT_NE(tree, nullptr);
    StandAt({-8.5f, 0.f, 20.2f}, tree->transform().Position());
    PlayerToolManager* tools = PlayerToolManager::Instance;
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(tools->hasToolInHand);
    EXPECT_TRUE(tools->GetData(DestrcutionType::Chop)->ToolObject->ActiveSelf()) << "the axe in the hand";
    // 12 health at 3 a swing of 0.6 s: used up within the fourth swing.
    Frames(60 * 3);
    EXPECT_FALSE(tree->IsActive()) << "health " << tree->Health();
    EXPECT_EQ(tree->State(), "countdown");
    EXPECT_FALSE(tools->hasToolInHand) << "nothing left in reach to chop";
    // Thrown around the tree; one landing under the player is collected at once.
    Inventory* currency = engine::Resources::Load<Inventory>("inventories/Currency");
    int wood = currency->GetAmount(engine::Resources::Load<ItemType>("items/Wood"));
    for (auto* p : runtime->FindObjectsOfType<PickupItem_Currency>())
        if (p->type && p->type->Name == "Wood") ++wood;
    EXPECT_EQ(wood, 4);
}

TEST_F(World1Gathering, TheMacheteIsPulledFromItsStumpAndKept) {
    Frames(120);  // the boot scene hands over to the world
    ToolUnlock* machete = runtime->FindObjectOfType<ToolUnlock>();
    ASSERT_NE(machete, nullptr);
    EXPECT_FALSE(PlayerToolManager::Instance->HasTool(DestrcutionType::Slice));
    ASSERT_NE(machete->Silhouette(), nullptr);
    StandAt({9.f, 0.f, -24.8f}, {9.f, 0.f, -26.f});
    Frames(60 * 2);
    EXPECT_TRUE(machete->IsActivated()) << "standing at the stump pulls it";
    EXPECT_TRUE(PlayerToolManager::Instance->HasTool(DestrcutionType::Slice)) << "and it is taken";
    EXPECT_EQ(engine::Prefs::GetInt("playerTools_Slice"), 1);
    Frames(60 * 3);
    EXPECT_FALSE(machete->gameObject()->ActiveInHierarchy());
}

TEST_F(World1Gathering, PullingTheMacheteShowsItUpCloseForAMoment) {
    Frames(120);  // the boot scene hands over to the world
    ToolUnlock* machete = runtime->FindObjectOfType<ToolUnlock>();
    ASSERT_NE(machete, nullptr);
    CameraFocusManager* focus = CameraFocusManager::Instance;
    CameraController* rig = CameraController::Instance;
    ASSERT_TRUE(focus && rig);
    // Play has begun: with the start panel up the look would wait for it to go.
    StartPanel* start = runtime->FindObjectOfType<StartPanel>();
    ASSERT_NE(start, nullptr);
    start->TapToStart();
    Frames(30);
    machete->focus = true;
    StandAt({9.f, 0.f, -24.8f}, {9.f, 0.f, -26.f});
    for (int i = 0; i < 120 && !machete->IsActivated(); ++i) Frames(1);
    ASSERT_TRUE(machete->IsActivated());
    Frames(1);
    EXPECT_TRUE(focus->IsFocusing()) << "the camera goes to the machete";
    EXPECT_FLOAT_EQ(rig->TargetZoom(), CapturedItem::kFocusZoom);
    const engine::Vector3 at = machete->transform().Position();
    engine::Vector3 look = rig->PosFunc() ? rig->PosFunc()() : engine::Vector3(0.f);
    EXPECT_NEAR(look.x, at.x, 0.01f);
    EXPECT_NEAR(look.z, at.z, 0.01f);
    Frames(60 * 4);
    EXPECT_FALSE(focus->IsFocusing()) << "and comes back";
    EXPECT_FLOAT_EQ(rig->TargetZoom(), 1.f);
}

TEST_F(World1Gathering, TheTruckComesToAFullDock) {
    HoarderTruckFill* truck = nullptr;
    for (int i = 0; i < 240 && !truck; ++i) {  // the boot scene hands over to the world
        Frames(1);
        truck = runtime->FindObjectOfType<HoarderTruckFill>();
    }
    Frames(2);
    ASSERT_NE(truck, nullptr);
    ASSERT_NE(truck->Hoarder(), nullptr);
    EXPECT_EQ(truck->Hoarder()->Name(), "Dock Stockpile");
    EXPECT_EQ(truck->Hoarder()->ItemCount(), 16) << "full at start";
    EXPECT_EQ(truck->StateName(), "coming");
    Frames(60 * 4);
    EXPECT_EQ(truck->StateName(), "parked");
    EXPECT_EQ(truck->truckBack->ItemCount(), 16);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// The sink comes with the fryer's area.
class World1Washing : public World1Gathering {
    void SeedStore(engine::PreferenceStore& store) override {
        World1Gathering::SeedStore(store);
        store.SetInt("World_1A05Money", 0);
        store.SetInt("World_1A05Wood", 0);
    }
};

TEST_F(World1Washing, TheSinkWashesDirtyPlatesAtItsRate) {
    Frames(120);  // the boot scene hands over to the world
    WashingMachine* sink = runtime->FindObjectOfType<WashingMachine>();
    ASSERT_NE(sink, nullptr);
    ItemHoarder* pile = sink->hoarder.get();
    ASSERT_NE(pile, nullptr);
    ASSERT_EQ(pile->Type()->Name, "DirtyPlate");
    ItemTransfer* plate = ItemTransfer::DropOf(pile->Type());
    ASSERT_NE(plate, nullptr);
    // The pile keeps a count and shows it as a stack of prepared plates: one
    // fewer than it holds, since a pile shows its first once it holds anything.
    auto* counted = dynamic_cast<ItemHoarder_Virtual*>(pile);
    ASSERT_NE(counted, nullptr);
    ASSERT_EQ(counted->fillGraphics.size(), 9u);
    auto shown = [&] {
        int n = 0;
        for (const auto& g : counted->fillGraphics) n += g && g->ActiveSelf();
        return n;
    };
    EXPECT_EQ(shown(), 0);
    for (int i = 0; i < 2; ++i) pile->AddItem(plate->Create(pile->GetPos(), {0.f, 0.f, 1.f}), false, 1.f);
    Frames(2);
    EXPECT_EQ(shown(), 2);
    EXPECT_TRUE(sink->IsWorking());
    EXPECT_TRUE(sink->bubblePs->IsEmitting());
    Frames(static_cast<int>(2 * sink->cleanRate.Value() * 60) + 2);
    EXPECT_EQ(pile->ItemCount(), 0);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(sink->IsWorking());
}

}  // namespace
}  // namespace game::test
