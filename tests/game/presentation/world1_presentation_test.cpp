// The first world's presentation on its real content: a bought area pops
// its things in and moves the level ring on, pay zones swell under the
// player, customers wear their looks.
#include <gtest/gtest.h>

#include "game/presentation/camera/camera_focus_manager.h"

#include <set>

#include "engine/content/resources.h"
#include "engine/render/renderers.h"
#include "engine/ui/text.h"
#include "game/core/scriptable_values.h"
#include "game/presentation/components/int_based_activator.h"
#include "game/presentation/components/proximity_scaler.h"
#include "game/presentation/components/skin_setter.h"
#include "game/presentation/splash/unlock_pop.h"
#include "game/progression/level_progress_circle.h"
#include "game/tutorial/unlock_area_multi_targeter.h"
#include "tests/game/autoplay/world1_fixture.h"

namespace game::test {
namespace {

class World1Presentation : public World1Test {
protected:
    // The counter seats and the host are bought: the back yard's zone is open.
    void SeedStore(engine::PreferenceStore& store) override {
        World1Test::SeedStore(store);
        store.SetInt("World_1A02Money", 0);
        store.SetInt("World_1A03Money", 0);
    }
    void Start() { StartPlay(60); }
    template <class T>
    T* On(const char* object) {
        engine::GameObject* g = runtime->FindObject(object);
        return g ? g->GetComponent<T>() : nullptr;
    }
};

TEST_F(World1Presentation, ABoughtAreaPopsItsThingsAndMovesTheLevelRingOn) {
    Start();
    auto* areas = engine::Resources::Load<ScriptableInt>("progress/W1_Areas");
    ASSERT_NE(areas, nullptr);
    const int before = areas->Value();
    auto* targets = On<UnlockAreaMultiTargeter>("Area 4 Back Yard");
    auto* pop = On<UnlockPop>("Area 4 Back Yard");
    ASSERT_NE(targets, nullptr);
    ASSERT_NE(pop, nullptr);
    ASSERT_EQ(pop->targets.size(), 1u);
    engine::GameObject* yard = pop->targets[0]->gameObject();
    EXPECT_FALSE(yard->ActiveSelf());
    ASSERT_GT(yard->transform().ChildCount(), 0u);
    engine::Transform* first = yard->transform().GetChild(0);
    const engine::Vector3 rest = first->Position();
    const engine::Vector3 restScale = first->LocalScale();

    targets->JustUnlocked();
    EXPECT_TRUE(yard->ActiveSelf());
    EXPECT_TRUE(pop->IsPopping());
    EXPECT_NEAR(first->LocalScale().x, restScale.x * 0.2f, 1e-4f);
    EXPECT_NEAR(first->Position().y, rest.y + 0.6f, 1e-4f);
    EXPECT_EQ(areas->Value(), before + 1);
    // The camera goes to look at what was bought, and comes back.
    ASSERT_NE(CameraFocusManager::Instance.get(), nullptr);
    Frames(2);
    EXPECT_TRUE(CameraFocusManager::Instance->IsFocusing());
    Frames(28);
    EXPECT_FALSE(pop->IsPopping());
    EXPECT_EQ(first->Position(), rest);
    EXPECT_EQ(first->LocalScale(), restScale);

    // The ring shows one milestone per area and eases its fill to match.
    ASSERT_NE(LevelProgress_Circle::instance.get(), nullptr);
    auto* milestones = LevelProgress_Circle::instance->GetComponent<IntBasedActivator>();
    ASSERT_NE(milestones, nullptr);
    ASSERT_EQ(milestones->upgradeObjects.size(), 23u);
    for (int k = 0; k < 23; ++k)
        EXPECT_EQ(milestones->upgradeObjects[k]->ActiveSelf(), k <= before + 1) << "milestone " << k;
    Frames(120);
    EXPECT_NEAR(LevelProgress_Circle::instance->Fill(), (before + 1) / 22.f, 1e-3f);
    Frames(240);
    EXPECT_FALSE(CameraFocusManager::Instance->IsFocusing());
    engine::GameObject* count = runtime->FindObject("Area Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<engine::Text>()->text, std::to_string(before + 1));
}

TEST_F(World1Presentation, APayZoneSwellsWhileThePlayerStandsOnIt) {
    Start();
    engine::GameObject* zone = runtime->FindObject("Pay Zone Back Yard");
    ASSERT_NE(zone, nullptr);
    auto* scaler = zone->GetComponentInChildren<ProximityScaler>();
    ASSERT_NE(scaler, nullptr);
    engine::Transform& graphic = scaler->transform();
    EXPECT_EQ(graphic.LocalScale().x, 1.f);
    auto* player = engine::Resources::Load<ScriptableTransform>("player/PlayerTransform");
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->transform(), nullptr);
    player->transform()->SetPosition(zone->transform().Position());
    Frames(60);
    EXPECT_FLOAT_EQ(graphic.LocalScale().x, 1.15f);
}

TEST_F(World1Presentation, CustomersWearSeveralLooks) {
    Start();
    std::set<const engine::Mesh*> looks;
    Frames(60 * 40);
    for (SkinSetter* s : runtime->FindObjectsOfType<SkinSetter>())
        if (s->meshRenderer) looks.insert(s->meshRenderer->SharedMesh());
    EXPECT_GE(looks.size(), 2u);
}

}  // namespace
}  // namespace game::test
