// Money on screen: icons flying from the world to the interface, and the
// floating amounts that bounce and fade.
#include <gtest/gtest.h>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/input/input.h"
#include "engine/math/vector_ops.h"
#include "engine/prefs/prefs.h"
#include "engine/render/camera.h"
#include "engine/ui/world_label.h"
#include "game/core/game_resources.h"
#include "game/economy/cash_btn.h"
#include "game/economy/cash_ui_manager.h"
#include "game/economy/collectible.h"
#include "game/economy/money_pop_up.h"
#include "game/economy/ui_collectible_helper.h"
#include "game/items/inventory.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

using engine::Vector3;
constexpr float kFrame = engine::test::Harness::kFrameTime;

// 540 x 960 screen, canvas scale 0.5, a camera at the origin looking along +z.
class MoneyOnScreen : public UiTest {
protected:
    MoneyOnScreen() {
        engine::GameObject* c = h.Create("Camera");
        c->SetTag("MainCamera");
        camera = c->AddComponent<engine::Camera>();
        helper = canvasObject->AddComponent<UICollectibleHelper>();

        engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "MoneyIcon");
        t->AddComponent<engine::RectTransform>()->sizeDelta = {80, 80};
        icon = t->AddComponent<Collectible>();
        icon->Icon = engine::Ref<engine::Image>(t->AddComponent<engine::Image>());
        icon->MoveCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
        icon->CurveRange = {0.f, 0.f};
        h.Step();
    }

    // Steps until the callback has run; the seconds that took.
    float FlyUntil(const int& arrived, float limit = 3.f) {
        float t = 0.f;
        while (arrived == 0 && t < limit) {
            h.Step();
            t += kFrame;
        }
        return t;
    }

    engine::Camera* camera = nullptr;
    UICollectibleHelper* helper = nullptr;
    Collectible* icon = nullptr;
};

TEST_F(MoneyOnScreen, AnIconFliesMoveTimePlusTheDelayAndLandsOnItsTarget) {
    icon->MoveTime = 0.6f;
    int arrived = 0, got = -1;
    Collectible* c = icon->Create(
        &canvasObject->transform(), {-200, -300, 0}, {300, 800, 0}, 7, [&](int a) { ++arrived, got = a; },
        0.f, 0.5f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->FlightTime(), 1.1f);
    EXPECT_TRUE(c->IsMoving());
    float t = FlyUntil(arrived);
    EXPECT_NEAR(t, 1.1f, 1.5f * kFrame);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(got, 7);
    EXPECT_TRUE(engine::math::Distance(c->transform().LocalPosition(), Vector3(300, 800, 0)) < 1e-3f);
    EXPECT_FALSE(c->gameObject()->ActiveSelf()) << "back in its pool";
    h.StepSeconds(0.5f);
    EXPECT_EQ(arrived, 1);
}

TEST_F(MoneyOnScreen, AStartDelayHidesTheIconWhereItStartsUntilItMoves) {
    icon->MoveTime = 0.6f;
    int arrived = 0;
    Collectible* c = icon->Create(
        &canvasObject->transform(), {0, 0, 0}, {400, 0, 0}, 0, [&](int) { ++arrived; }, 0.3f, 0.f);
    auto* image = c->Icon.get();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsEnabled());
    h.StepSeconds(0.2f);
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_FALSE(c->IsMoving());
    EXPECT_EQ(c->transform().LocalPosition().x, 0.f);
    float t = 0.2f + FlyUntil(arrived);
    EXPECT_NEAR(t, 0.9f, 2.5f * kFrame);
    EXPECT_EQ(arrived, 1);
}

TEST_F(MoneyOnScreen, TheArcBowsSidewaysWithinTheCurveRangeAndTheSizeFollowsTheFlight) {
    icon->MoveTime = 1.f;
    icon->CurveRange = {100.f, 200.f};
    icon->SizeDelta = {2.f, 1.f};
    for (int i = 0; i < 8; ++i) {
        Collectible* c =
            icon->Create(&canvasObject->transform(), {0, 0, 0}, {0, 1000, 0}, 0, nullptr, 0.f, 0.f);
        h.StepSeconds(0.5f);
        Vector3 p = c->transform().LocalPosition();
        // At half time the quadratic arc is half its bow away from the straight line.
        EXPECT_GE(std::abs(p.x), 50.f - 1e-3f) << i;
        EXPECT_LE(std::abs(p.x), 100.f + 1e-3f) << i;
        EXPECT_NEAR(c->transform().LocalScale().x, 1.5f, 0.02f);
        EXPECT_EQ(p.z, 0.f);
        h.StepSeconds(0.6f);
    }
}

TEST_F(MoneyOnScreen, CollectUIItemStartsOverTheWorldPointAndEndsOnTheElement) {
    icon->MoveTime = 0.5f;
    // An element at canvas (300, 800): screen pixels (420, 880).
    engine::Image* slot = ImageAt("Slot", canvasObject, {100, 100}, {300, 800});
    h.Step();
    int arrived = 0;
    Collectible* c = UICollectibleHelper::CollectUIItem(
        icon, {0, 0, 10}, slot->transform().Position(), 0, [&](int) { ++arrived; }, 0.f, 0.f);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform().Parent(), &canvasObject->transform());
    Vector3 start = c->transform().LocalPosition();
    EXPECT_NEAR(start.x, 0.f, 1e-3f) << "the view's centre is the canvas origin";
    EXPECT_NEAR(start.y, 0.f, 1e-3f);
    FlyUntil(arrived);
    EXPECT_EQ(arrived, 1);
    EXPECT_NEAR(c->transform().LocalPosition().x, 300.f, 1e-2f);
    EXPECT_NEAR(c->transform().LocalPosition().y, 800.f, 1e-2f);

    // A point right of the view's centre starts right of the canvas origin.
    Vector3 right = camera->ViewportToWorldPoint({0.75f, 0.5f, 10.f});
    Vector3 s = UICollectibleHelper::ProjectOnScreen(right);
    EXPECT_NEAR(s.x, 1080.f / 4.f, 0.5f);
    EXPECT_NEAR(s.y, 0.f, 0.5f);
    EXPECT_NEAR(s.z, 10.f, 1e-3f);
}

TEST_F(MoneyOnScreen, WithoutACanvasTheAmountArrivesAtOnce) {
    h.Rt().Destroy(helper);
    h.Step();
    int got = -1;
    EXPECT_EQ(UICollectibleHelper::CollectUIItem(
                  icon, {0, 0, 10}, {0, 0, 0}, 5, [&](int a) { got = a; }, 0.f, 0.f),
              nullptr);
    EXPECT_EQ(got, 5);
}

class PopUps : public MoneyOnScreen {
protected:
    PopUps() {
        engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "MoneyPopUp");
        popUp = t->AddComponent<MoneyPopUp>();
        popUp->Amount_txt = engine::Ref<engine::WorldLabel>(t->AddComponent<engine::WorldLabel>());
    }
    static std::string Shown(MoneyPopUp* p) { return p->Amount_txt->text; }
    MoneyPopUp* popUp = nullptr;
};

TEST_F(PopUps, AdditionsWithinTheFadeDelayKeepItUpAndSumThenItFadesOnce) {
    int fades = 0;
    MoneyPopUp* p = popUp->Create(
        {1, 2, 3}, 5, [&] { ++fades; }, 1.f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Shown(p), "+5");
    EXPECT_EQ(p->transform().Position(), Vector3(1, 2, 3));
    EXPECT_EQ(p->transform().Parent(), nullptr);
    h.StepSeconds(1.2f);
    p->AddMoney(3);
    h.StepSeconds(0.8f);
    p->AddMoney(4);
    EXPECT_EQ(Shown(p), "+12");
    EXPECT_EQ(p->Amount(), 12);
    h.StepSeconds(0.8f);
    EXPECT_TRUE(p->gameObject()->ActiveSelf()) << "each addition restarts the fade";
    EXPECT_EQ(fades, 0);
    h.StepSeconds(0.3f);
    EXPECT_EQ(fades, 1);
    EXPECT_FALSE(p->gameObject()->ActiveSelf()) << "without a closing clip it leaves at once";
    h.StepSeconds(2.f);
    EXPECT_EQ(fades, 1);
}

TEST_F(PopUps, TheClosingClipTakesItBackToItsPool) {
    auto* go = MakeAsset<engine::AnimationClip>("anim/Score_Go");
    go->length = 0.5f;
    go->AddEvent(0.5f, "Deactive");
    auto* bounce = MakeAsset<engine::AnimationClip>("anim/Score_Bounce");
    bounce->length = 0.2f;
    auto* player = popUp->gameObject()->AddComponent<engine::ClipPlayer>();
    player->clips = {bounce, go};
    popUp->initialPoolSize = 1;
    int fades = 0;
    MoneyPopUp* p = popUp->Create(
        {0, 0, 0}, 1, [&] { ++fades; }, 0.2f);
    p->AddMoney(1);
    auto* anim = p->GetComponent<engine::ClipPlayer>();
    EXPECT_TRUE(anim->IsPlaying("Score_Bounce"));
    h.StepSeconds(0.3f);
    EXPECT_EQ(fades, 1);
    EXPECT_TRUE(anim->IsPlaying("Score_Go"));
    EXPECT_TRUE(p->gameObject()->ActiveSelf());
    h.StepSeconds(0.6f);
    EXPECT_FALSE(p->gameObject()->ActiveSelf());

    // The pool hands the same one out again, fresh.
    MoneyPopUp* again = popUp->Create({0, 0, 0}, 2, nullptr, 0.2f);
    EXPECT_EQ(again, p);
    EXPECT_EQ(Shown(again), "+2");
    EXPECT_TRUE(again->gameObject()->ActiveSelf());
}

TEST_F(MoneyOnScreen, TheBalanceLabelShowsTheCashResourceAndEveryChange) {
    engine::Prefs::SetInt("PlayerMoney", 42);
    engine::GameObject* m = h.Create("Managers");
    m->SetActive(false);
    m->AddComponent<GameResourceManager>()->cash = MakeAsset<Cash>("resources/Cash");
    m->SetActive(true);
    engine::Image* box = ImageAt("Balance", canvasObject, {300, 100});
    auto* label = box->gameObject()->AddComponent<engine::Text>();
    box->gameObject()->AddComponent<CashUIManager>()->amountTxt = engine::Ref<engine::Text>(label);
    h.Step();
    EXPECT_EQ(label->text, "42");
    Cash::SetValue(7);
    EXPECT_EQ(label->text, "7");
}

TEST_F(MoneyOnScreen, TheDevelopmentShortcutAddsAHundredOnTheSpaceBar) {
    auto* currency = MakeAsset<Inventory>("inventories/Currency");
    currency->hasCapacity = false;
    auto* money = MakeAsset<ItemType>("items/Money");
    money->TakeSpace = false;
    auto* btn = h.Create("Dev")->AddComponent<CashBtn>();
    btn->player_currency = currency;
    btn->type = money;
    btn->ButtonClick();
    EXPECT_EQ(currency->GetAmount(money), 100);
    engine::Input::Current().InjectKey("Space");
    h.Step();
    h.Step();
    EXPECT_EQ(currency->GetAmount(money), 200);
}

}  // namespace
}  // namespace game::test
