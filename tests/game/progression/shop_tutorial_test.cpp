// The tutorial step that has the player buy one upgrade before closing the shop.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/progression/shop_button_buy.h"
#include "tests/game/progression/shop_fixture.h"

namespace game::test {
namespace {

class BuyStep : public ShopTest {
protected:
    void Build(int savedLevel) {
        engine::Prefs::SetInt("PlayerSpeed", savedLevel);
        Begin();
        row = SpeedRow(content, {0, 20, 40}, {1.f, 2.f, 3.f});
        closeButton = ButtonAt("Done", content, {200, 100});
        hint = h.Create("Hint", &content->transform());
        hint->SetActive(false);
        Finish({row});
        step = h.Create("BuyStep")->AddComponent<ShopButtonBuy>();
        step->targetButton = engine::Ref<ShopButton>(row.button);
        step->closeBtn = engine::Ref<engine::Button>(closeButton);
        step->tutorialObject = engine::Ref<engine::GameObject>(hint);
        step->TutorialStartEvent().Subscribe([this] { ++started; });
        step->TutorialCompleteEvent().Subscribe([this] { ++completed; });
    }
    Row row;
    engine::Button* closeButton = nullptr;
    engine::GameObject* hint = nullptr;
    ShopButtonBuy* step = nullptr;
    int started = 0;
    int completed = 0;
};

TEST_F(BuyStep, TheCloseButtonAppearsOnlyAfterThePurchaseAndClosingEndsTheStep) {
    Build(0);
    step->TutorialPrepare();
    EXPECT_FALSE(closeButton->gameObject()->ActiveSelf());
    step->OnTutorialTargeted();
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(hint->ActiveSelf());
    EXPECT_FALSE(closeButton->gameObject()->ActiveSelf());

    Cash(40);
    row.buy->Click();
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_TRUE(closeButton->gameObject()->ActiveSelf());
    EXPECT_EQ(completed, 0);
    row.buy->Click();  // a second purchase is not the step's business
    closeButton->Click();
    EXPECT_EQ(completed, 1);
    closeButton->Click();
    EXPECT_EQ(completed, 1) << "the close button lets go of the step";
    EXPECT_EQ(step->GetProgress(), std::make_pair(0, 1));
}

TEST_F(BuyStep, AnUpgradeAlreadyMaxedDoesNotLockThePlayerIn) {
    Build(2);
    step->TutorialPrepare();
    step->OnTutorialTargeted();
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_TRUE(closeButton->gameObject()->ActiveSelf());
    closeButton->Click();
    EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace game::test
