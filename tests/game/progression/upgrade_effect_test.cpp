// An upgrade's presentation: the shop steps aside, the camera shows the
// upgraded object with the player's input unplugged, the effect plays on
// arrival, and the shop comes back only if it was open.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "game/player/player_controller.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "game/progression/shopping_panel.h"
#include "game/progression/upgrade_effect.h"
#include "tests/game/player/player_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;

class UpgradeEffectTest : public PlayerWorldTest {
protected:
    void SetUp() override {
        Floor("Ground", -30, 30, -30, 30);
        engine::GameObject* rigObject = h.Create("Camera Rig");
        rigObject->SetActive(false);
        rigObject->transform().SetPosition({0, 10, -8});
        engine::GameObject* cam = h.Create("Camera", &rigObject->transform());
        cam->AddComponent<engine::Camera>();
        rig = rigObject->AddComponent<CameraController>();
        rig->zoomCam = engine::Ref<engine::Transform>(&cam->transform());
        focus = rigObject->AddComponent<CameraFocusManager>();
        rigObject->SetActive(true);

        engine::GameObject* shopObject = h.Create("Shop");
        shopObject->SetActive(false);
        engine::GameObject* content = h.Create("Content", &shopObject->transform());
        shop = shopObject->AddComponent<ShoppingPanel>();
        shop->content = engine::Ref<engine::GameObject>(content);
        shopObject->SetActive(true);

        level = MakeAsset<ScriptableInt>("values/BillboardLevel");
        speed = MakeAsset<ScriptableFloat>("values/GrillSpeed");
        engine::GameObject* billboard = h.Create("Billboard");
        billboard->SetActive(false);
        billboard->transform().SetPosition({12, 0, 12});
        engine::GameObject* sparkle = h.Create("Sparkle", &billboard->transform());
        particles = sparkle->AddComponent<engine::ParticleSystem>();
        particles->playOnAwake = false;
        effect = billboard->AddComponent<UpgradeEffect>();
        effect->targetValue_I = level;
        effect->targetValue_F = speed;
        effect->ps = engine::Ref<engine::ParticleSystem>(particles);
        billboard->SetActive(true);

        provider = MakeAsset<InputProvider>("player/InputProvider");
        MakePlayer({0, 0.05f, 0}, [&](CharacterMotor&) {
            controller = player->AddComponent<PlayerController>();
            controller->inputProvider = provider;
        });
        Steps(5);
    }
    float Since(double t0) const { return static_cast<float>(engine::Time::GameTime() - t0); }

    CameraController* rig = nullptr;
    CameraFocusManager* focus = nullptr;
    ShoppingPanel* shop = nullptr;
    ScriptableInt* level = nullptr;
    ScriptableFloat* speed = nullptr;
    engine::ParticleSystem* particles = nullptr;
    UpgradeEffect* effect = nullptr;
    InputProvider* provider = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(UpgradeEffectTest, ABuyInTheShopShowsTheObjectForTwoSecondsAndReopensTheShop) {
    shop->Show();
    ASSERT_TRUE(shop->IsActive());
    ASSERT_FALSE(controller->IsPlugged());
    const double t0 = engine::Time::GameTime();
    level->SetValue(1);
    EXPECT_FALSE(shop->IsActive());
    EXPECT_TRUE(focus->IsFocusing());
    EXPECT_EQ(focus->FocusTarget(), &effect->transform());
    EXPECT_FALSE(controller->IsPlugged());
    EXPECT_EQ(rig->TargetZoom(), 0.5f);
    // The effect plays 0.3 s after the camera gets there.
    while (!particles->IsPlaying() && Since(t0) < 2.f) h.Step();
    ASSERT_TRUE(particles->IsPlaying());
    EXPECT_LT(rig->distanceFromTarget(), 20.f);
    h.StepSeconds(1.95f - Since(t0));
    EXPECT_FALSE(shop->IsActive());
    h.StepSeconds(2.05f - Since(t0));
    EXPECT_TRUE(shop->IsActive());
    EXPECT_FALSE(focus->IsFocusing());
    EXPECT_EQ(rig->TargetZoom(), 1.f);
    // The shop is open again, so the player stays unplugged until it closes.
    EXPECT_FALSE(controller->IsPlugged());
    shop->Hide();
    EXPECT_TRUE(controller->IsPlugged());
}

TEST_F(UpgradeEffectTest, AnUpgradeBoughtInTheWorldOpensNoShop) {
    speed->SetValue(1.5f);
    EXPECT_TRUE(focus->IsFocusing());
    EXPECT_FALSE(controller->IsPlugged());
    const double t0 = engine::Time::GameTime();
    bool played = false;
    while (Since(t0) < 2.1f) {
        h.Step();
        played = played || particles->IsPlaying();
    }
    EXPECT_TRUE(played);
    EXPECT_FALSE(shop->IsActive());
    EXPECT_FALSE(focus->IsFocusing());
    EXPECT_TRUE(controller->IsPlugged());
}

TEST_F(UpgradeEffectTest, ASecondChangeDuringThePresentationStillReopensTheShopOnceAtItsEnd) {
    shop->Show();
    const double t0 = engine::Time::GameTime();
    level->SetValue(1);
    h.StepSeconds(1.f);
    level->SetValue(2);  // the shop is away now
    h.StepSeconds(2.5f - Since(t0));
    EXPECT_FALSE(shop->IsActive());
    h.StepSeconds(3.1f - Since(t0));
    EXPECT_TRUE(shop->IsActive());
}

}  // namespace
}  // namespace game::test
