// The covers: the sprite that fades the view in real time, and the scene-load
// cover that outlives its scene and plays its clips.
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/time.h"
#include "engine/render/renderers.h"
#include "game/core/lifecycle.h"
#include "game/presentation/camera/camera_cover.h"
#include "game/presentation/camera/cover_screen_call.h"
#include "game/presentation/camera/screen_cover.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

class CameraCoverTest : public GameTest {
protected:
    CameraCoverTest() {
        engine::GameObject* g = h.Create("Cover");
        sprite = g->AddComponent<engine::SpriteRenderer>();
        sprite->colour = {0.1f, 0.2f, 0.3f, 0.f};
        cover = g->AddComponent<CameraCover>();
        cover->Cover_img = engine::Ref<engine::SpriteRenderer>(sprite);
    }
    engine::SpriteRenderer* sprite = nullptr;
    CameraCover* cover = nullptr;
};

TEST_F(CameraCoverTest, FadesInAndOutInRealTimeWhateverTheTimeScale) {
    EXPECT_EQ(CameraCover::Instance.get(), cover);
    engine::Time::SetTimeScale(0.f);
    cover->CoverScreen(true, 0.5f, 0.8f);
    h.StepSeconds(0.25f);
    EXPECT_NEAR(sprite->colour.a, 0.4f, 0.03f);
    EXPECT_FLOAT_EQ(sprite->colour.r, 0.1f);  // only the alpha changes
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(sprite->colour.a, 0.8f);
    cover->CoverScreen(false, 1.f, 0.8f);
    h.StepSeconds(0.5f);
    EXPECT_NEAR(sprite->colour.a, 0.4f, 0.03f);
    // A new fade takes over from the running one.
    cover->CoverScreen(true, 0.2f, 1.f);
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(sprite->colour.a, 1.f);
    h.StepSeconds(1.f);
    EXPECT_FLOAT_EQ(sprite->colour.a, 1.f);
}

TEST_F(CameraCoverTest, AFadeOfNoLengthSetsItsEndAtOnce) {
    cover->CoverScreen(true, 0.f, 0.6f);
    EXPECT_FLOAT_EQ(sprite->colour.a, 0.6f);
    cover->CoverScreen(false, -1.f, 0.6f);
    EXPECT_FLOAT_EQ(sprite->colour.a, 0.f);
}

TEST_F(CameraCoverTest, TheSpriteIsDrawnOnlyWhileItShowsSomething) {
    cover->CoverScreen(true, 0.2f, 0.5f);
    EXPECT_TRUE(sprite->IsEnabled());
    h.StepSeconds(0.3f);
    EXPECT_TRUE(sprite->IsEnabled());
    cover->CoverScreen(false, 0.2f, 0.5f);
    h.StepSeconds(0.1f);
    EXPECT_TRUE(sprite->IsEnabled()) << "still fading";
    h.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(sprite->colour.a, 0.f);
    EXPECT_FALSE(sprite->IsEnabled());
    cover->CoverScreen(true, 0.f, 0.3f);
    EXPECT_TRUE(sprite->IsEnabled());
    cover->CoverScreen(false, 0.f, 0.3f);
    EXPECT_FALSE(sprite->IsEnabled());
}

// Content asks for a fade through a call with its three values.
TEST_F(CameraCoverTest, ACoverCallFadesTheLiveCover) {
    auto* call = h.Create("Call")->AddComponent<CoverScreenCall>();
    call->Activate = true;
    call->Duration = 0.2f;
    call->MaxAlpha = 0.6f;
    EXPECT_TRUE(call->CallOperation("Cover", {}));
    h.StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(sprite->colour.a, 0.6f);
    cover->gameObject()->SetActive(false);
    h.Rt().Destroy(cover->gameObject());
    h.Step();
    call->Cover();  // no cover left: nothing to do
}

class ScreenCoverTest : public GameTest {
protected:
    ScreenCoverTest() {
        auto* up = MakeAsset<engine::AnimationClip>("anim/Cover_up");
        auto* down = MakeAsset<engine::AnimationClip>("anim/Cover_down");
        up->length = down->length = 0.5f;
        h.Rt().SetBuildScenes({"", "Boot", "World"});
        h.Rt().RegisterSceneBuilder("Boot", [this, up, down](engine::Scene&) {
            engine::GameObject* g = h.Create("Screen Cover");
            g->SetActive(false);
            picture = h.Create("Picture", &g->transform());
            clips = g->AddComponent<engine::ClipPlayer>();
            clips->clips = {up, down};
            clips->playOnEnable = false;
            cover = g->AddComponent<ScreenCover>();
            cover->anim = engine::Ref<engine::ClipPlayer>(clips);
            g->SetActive(true);
        });
        h.Rt().RegisterSceneBuilder("World", [this](engine::Scene&) { h.Create("Ground"); });
        h.Rt().LoadSceneNow(1);
    }
    engine::GameObject* picture = nullptr;
    engine::ClipPlayer* clips = nullptr;
    ScreenCover* cover = nullptr;
};

TEST_F(ScreenCoverTest, OutlivesItsSceneAndPlaysItsClips) {
    engine::Ref<ScreenCover> kept(cover);
    EXPECT_EQ(cover->graphic(), picture);
    cover->CoverUp();
    EXPECT_TRUE(clips->IsPlaying("Cover_up"));
    h.Rt().LoadSceneNow(2);
    h.Step();
    ASSERT_TRUE(kept);
    kept->CoverDown();
    EXPECT_TRUE(clips->IsPlaying("Cover_down"));
    kept->Deactive();
    EXPECT_FALSE(picture->ActiveSelf());
}

}  // namespace
}  // namespace game::test
