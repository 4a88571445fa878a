// The tool lying in the world: a silhouette until switched on, taken once,
// owned for good, and gone at later starts.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderers.h"
#include "game/player/player_tool_manager.h"
#include "game/player/tool_unlock.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

class ToolPickup : public GameTest {
protected:
    ToolPickup() {
        h.Rt().Module<engine::PhysicsWorld>();
        auto* m = MakeAsset<engine::Material>("materials/ItemSilhouatte");
        m->SetFloat("_Alpha", 1.f);
        engine::GameObject* p = h.Create("Player");
        p->SetActive(false);
        tools = p->AddComponent<PlayerToolManager>();
        for (int t = 0; t < kDestrcutionTypeCount; ++t) {
            ToolData d;
            d.Type = static_cast<DestrcutionType>(t);
            tools->rawdata.push_back(d);
        }
        steel = MakeAsset<engine::Material>("materials/Steel");
        p->SetActive(true);
    }

    ToolUnlock* MakePickup() {
        engine::GameObject* g = h.Create("Machete");
        g->SetActive(false);
        engine::GameObject* blade = h.Create("Blade", &g->transform());
        renderer = blade->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(steel);
        engine::GameObject* zoneObject = h.Create("Zone", &g->transform());
        auto* box = zoneObject->AddComponent<engine::BoxCollider>(engine::Vector3(2.f));
        box->isTrigger = true;
        auto* zone = zoneObject->AddComponent<InteractZone>();
        zone->col = engine::Ref<engine::Collider>(box);
        auto* u = g->AddComponent<ToolUnlock>();
        u->type = DestrcutionType::Slice;
        u->zone = engine::Ref<InteractZone>(zone);
        u->renderers.emplace_back(renderer);
        u->maxAlpha = 0.6f;
        u->notif = engine::Ref<engine::GameObject>(h.Create("Marker", &g->transform()));
        u->glowCurve = engine::AnimationCurve::Linear(0.f, 1.f, 0.4f, 0.f);
        g->SetActive(true);
        h.Step(2);
        return u;
    }

    PlayerToolManager* tools = nullptr;
    engine::Material* steel = nullptr;
    engine::MeshRenderer* renderer = nullptr;
};

TEST_F(ToolPickup, WaitsAsASilhouetteThenIsTakenOnceAndStaysOwned) {
    ToolUnlock* u = MakePickup();
    ASSERT_NE(u->Silhouette(), nullptr);
    ASSERT_EQ(renderer->SharedMaterials().size(), 2u) << "the silhouette is drawn over the model";
    EXPECT_EQ(renderer->SharedMaterials()[1], u->Silhouette());
    EXPECT_FLOAT_EQ(u->Silhouette()->GetFloat("_Alpha"), 0.6f);
    EXPECT_FALSE(u->zone->col->IsEnabled()) << "not to be taken before the game hands it out";
    EXPECT_TRUE(u->notif->ActiveSelf());

    u->Activate();
    EXPECT_TRUE(u->zone->col->IsEnabled());
    EXPECT_FALSE(u->notif->ActiveSelf());
    h.StepSeconds(0.25f);
    EXPECT_NEAR(u->Silhouette()->GetFloat("_Alpha"), 0.3f, 0.02f);
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(u->Silhouette()->GetFloat("_Alpha"), 0.f);

    // Taking it closes its zone, as the world wires it.
    u->UnlockEvent.Add(u->zone.get(), "Activate", engine::OpArg(false));
    u->Unlock();
    EXPECT_TRUE(tools->HasTool(DestrcutionType::Slice));
    EXPECT_EQ(engine::Prefs::GetInt("playerTools_Slice"), 1);
    EXPECT_FALSE(u->zone->col->IsEnabled()) << "the unlock event ran";
    u->zone->Activate(true);
    u->Unlock();
    EXPECT_TRUE(u->zone->col->IsEnabled()) << "taken once: no second unlock event";
    h.StepSeconds(1.1f);
    EXPECT_TRUE(u->gameObject()->ActiveSelf()) << "glowing away";
    h.StepSeconds(0.4f);
    EXPECT_FALSE(u->gameObject()->ActiveSelf());

    h.Rt().Destroy(u->gameObject());
    h.Step();
    Reopen();
    ToolUnlock* later = MakePickup();
    EXPECT_FALSE(later->gameObject()->ActiveSelf()) << "an owned tool's pickup is not shown again";
    later->Activate();
    EXPECT_FALSE(later->zone->gameObject()->ActiveInHierarchy()) << "nothing to take";
}

}  // namespace
}  // namespace game::test
