// A floating number: shows the template's prefix, restarts its fade wait on
// each addition, calls its fade callback once, and goes back to its pool.
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/ui/world_label.h"
#include "game/presentation/components/text_popup.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

class TextPopups : public test::GameTest {
protected:
    TextPopups() {
        engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "TextPopup");
        popup = t->AddComponent<TextPopup>();
        popup->Prefix = "Area ";
        popup->Amount_txt = t->AddComponent<engine::WorldLabel>();
        auto* go = MakeAsset<engine::AnimationClip>("anim/Score_Go");
        go->length = 0.5f;
        go->AddEvent(0.5f, "Deactive");
        auto* bounce = MakeAsset<engine::AnimationClip>("anim/Score_Bounce");
        bounce->length = 0.2f;
        auto* player = t->AddComponent<engine::ClipPlayer>();
        player->playOnEnable = false;
        player->clips = {bounce, go};
    }
    TextPopup* popup = nullptr;
};

TEST_F(TextPopups, AnAdditionDuringTheFadeWaitRestartsItAndTheCallbackRunsOnce) {
    int fades = 0;
    TextPopup* p = popup->Create({1.f, 2.f, 3.f}, 3, [&] { ++fades; }, 1.f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Amount_txt->text, "Area 3");
    EXPECT_EQ(p->transform().Position(), engine::Vector3(1.f, 2.f, 3.f));
    h.StepSeconds(1.2f);  // 0.4 s before the wait starts, then 0.8 s of a 1 s wait
    p->AddMoney(2);
    EXPECT_EQ(p->Amount_txt->text, "Area 5");
    EXPECT_TRUE(p->GetComponent<engine::ClipPlayer>()->IsPlaying("Score_Bounce"));
    h.StepSeconds(0.9f);
    EXPECT_EQ(fades, 0) << "the wait started again";
    h.StepSeconds(0.2f);
    EXPECT_EQ(fades, 1);
    EXPECT_TRUE(p->GetComponent<engine::ClipPlayer>()->IsPlaying("Score_Go"));
    h.StepSeconds(0.6f);
    EXPECT_FALSE(p->gameObject()->ActiveSelf()) << "the closing clip's event hands it back";
    EXPECT_EQ(fades, 1);

    TextPopup* again = popup->Create({0.f, 0.f, 0.f}, 7, nullptr, 0.2f);
    EXPECT_EQ(again, p) << "the pool hands the same one out again";
    EXPECT_EQ(again->Amount_txt->text, "Area 7");
    EXPECT_FALSE(again->HasFadeCallBack());
}

}  // namespace
}  // namespace game
