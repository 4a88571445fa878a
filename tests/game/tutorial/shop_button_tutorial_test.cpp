// The step that has the player open the shop and buy an upgrade before the
// shop can be closed.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "game/progression/shop_open_button.h"
#include "game/tutorial/shop_button_tutorial.h"
#include "tests/game/progression/shop_fixture.h"

namespace game::test {
namespace {

class ShopStep : public ShopTest {};

TEST_F(ShopStep, TheShopButtonAppearsAtItsStepAndTheShopClosesOnlyAfterThePurchase) {
    Begin();
    Row row = SpeedRow(content, {0, 20, 40}, {1.f, 2.f, 3.f});
    engine::Button* close = ButtonAt("Close", content, {100, 100});
    close->clickBindings.push_back({engine::Ref<engine::Component>(shop), "CloseBtn", {}});
    Finish({row});
    engine::GameObject* openObject = ButtonAt("Shop Button", canvasObject, {170, 170})->gameObject();
    auto* open = openObject->AddComponent<ShopOpenButton>();

    // On the canvas, above the shop and its button: it finds them itself.
    auto* step = canvasObject->AddComponent<ShopButton_Tutorial>();
    step->targetUpgrade = engine::Ref<ShopButton>(row.button);
    std::vector<std::string> heard;
    step->TutorialStartEvent().Subscribe([&] { heard.push_back("start"); });
    step->TutorialProgressEvent().Subscribe([&] { heard.push_back("progress"); });
    step->TutorialCompleteEvent().Subscribe([&] { heard.push_back("complete"); });

    step->TutorialPrepare();
    EXPECT_EQ(step->targetButton.get(), open);
    EXPECT_EQ(step->closeBtn.get(), close) << "the button that closes the shop";
    EXPECT_FALSE(openObject->ActiveSelf());
    step->OnTutorialTargeted();
    h.StepSeconds(0.9f);
    EXPECT_TRUE(heard.empty());
    h.StepSeconds(0.2f);
    EXPECT_EQ(heard, std::vector<std::string>{"start"});
    EXPECT_TRUE(openObject->ActiveSelf());
    EXPECT_FALSE(close->gameObject()->ActiveSelf()) << "nobody leaves before buying";
    EXPECT_EQ(step->GetProgress(), std::make_pair(0, 1));

    Cash(20);
    row.buy->Click();
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "progress", "complete"}));
    EXPECT_TRUE(close->gameObject()->ActiveSelf());
    EXPECT_EQ(step->GetProgress(), std::make_pair(1, 1));
    row.buy->Click();
    EXPECT_EQ(heard.size(), 3u) << "a second purchase is not the step's";
}

TEST_F(ShopStep, AnUpgradeThatCannotBeBoughtAnyMoreEndsTheStepRatherThanShuttingThePlayerIn) {
    engine::Prefs::SetInt("PlayerSpeed", 2);
    Begin();
    Row row = SpeedRow(content, {0, 20, 40}, {1.f, 2.f, 3.f});
    engine::Button* close = ButtonAt("Close", content, {100, 100});
    Finish({row});
    auto* step = h.Create("Step")->AddComponent<ShopButton_Tutorial>();
    step->targetUpgrade = engine::Ref<ShopButton>(row.button);
    step->closeBtn = engine::Ref<engine::Button>(close);
    int completed = 0;
    step->TutorialCompleteEvent().Subscribe([&] { ++completed; });
    step->TutorialPrepare();
    step->OnTutorialTargeted();
    h.StepSeconds(1.1f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(close->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace game::test
