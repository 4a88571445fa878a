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

// An upgrade that cannot be bought any more, or was bought before the step
// (the player ahead of the guide, or a restart between the purchase and the
// press), ends the step at once, with the shop's close button back.
TEST_F(BuyStep, AnUpgradeMaxedOrAlreadyBoughtEndsTheStepAtOnce) {
    for (int saved : {1, 2}) {
        SCOPED_TRACE(saved);
        Build(saved);
        step->TutorialPrepare();
        EXPECT_FALSE(closeButton->gameObject()->ActiveSelf());
        step->OnTutorialTargeted();
        EXPECT_EQ(started, 1);
        EXPECT_EQ(completed, 1) << "in the same call";
        EXPECT_FALSE(hint->ActiveSelf());
        EXPECT_TRUE(closeButton->gameObject()->ActiveSelf());
        closeButton->Click();
        EXPECT_EQ(completed, 1);
        started = completed = 0;
    }
}

// A "Done" in a hint outside the shop: it goes away with the step, closes the
// shop, and the shop's own close button is never touched.
TEST_F(BuyStep, ADoneButtonOfTheHintLeavesWithTheStepAndClosesTheShop) {
    Build(0);
    engine::Button* shopClose = closeButton;
    auto* hintRoot = h.Create("Hint Root", &canvasObject->transform());
    hint->transform().SetParent(&hintRoot->transform());
    engine::Button* done = ButtonAt("Done", hintRoot, {200, 100});
    step->closeBtn = engine::Ref<engine::Button>(done);
    step->TutorialPrepare();
    EXPECT_TRUE(shopClose->gameObject()->ActiveSelf()) << "the shop can be closed during the whole tutorial";
    EXPECT_FALSE(done->gameObject()->ActiveSelf());

    step->OnTutorialTargeted();
    EXPECT_TRUE(step->WaitsForPurchase());
    EXPECT_TRUE(hint->ActiveInHierarchy());
    shop->Open_btn();
    h.Step();
    ASSERT_TRUE(shop->IsActive());
    Cash(20);
    row.buy->Click();
    EXPECT_TRUE(step->WaitsForClose());
    EXPECT_FALSE(hint->ActiveSelf());
    EXPECT_TRUE(done->gameObject()->ActiveInHierarchy());
    done->Click();
    h.Step(10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(done->gameObject()->ActiveSelf()) << "no Done left on screen after the step";
    EXPECT_FALSE(shop->IsActive());
    EXPECT_TRUE(shopClose->gameObject()->ActiveSelf());
}

// With no target, the step finds its upgrade by name, wherever the shop is.
TEST_F(BuyStep, WithoutATargetTheUpgradeIsFoundByName) {
    Begin();
    row = SpeedRow(content, {0, 20, 40}, {1.f, 2.f, 3.f});
    Finish({row});
    auto* named = h.Create("Step")->AddComponent<ShopButtonBuy>();
    named->upgradeName = "PlayerSpeed";
    auto* unnamed = h.Create("Other step")->AddComponent<ShopButtonBuy>();
    unnamed->upgradeName = "GrillSpeed";
    named->TutorialPrepare();
    unnamed->TutorialPrepare();
    EXPECT_EQ(named->targetButton.get(), row.button);
    EXPECT_EQ(unnamed->targetButton.get(), nullptr);
    unnamed->OnTutorialTargeted();  // nothing to buy: it does not hold the player
    EXPECT_FALSE(unnamed->WaitsForPurchase());
}

}  // namespace
}  // namespace game::test
