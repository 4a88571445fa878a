// The step that has the player collect a cash stack once it holds enough.
#include <gtest/gtest.h>

#include "game/tutorial/cash_pick_tutorial.h"
#include "tests/game/economy/pickups_fixture.h"

namespace game::test {
namespace {

class CashPickStep : public PickupsTest {};

TEST_F(CashPickStep, TheStackStaysShutUntilItHoldsTheAmountAndTheProgressJumpsAtThePickup) {
    CashStack* s = MakeStack({2, 5, 2}, {2.f, 0.5f, 0.f});
    Step();
    auto* step = rt().CreateObject("Step")->AddComponent<CashPickTutorial>();
    step->targetStack = engine::Ref<CashStack>(s);
    step->targetCashAmount = 10;
    std::vector<std::string> heard;
    step->TutorialStartEvent().Subscribe([&] { heard.push_back("start"); });
    step->TutorialProgressEvent().Subscribe([&] { heard.push_back("progress"); });
    step->TutorialCompleteEvent().Subscribe([&] { heard.push_back("complete"); });
    step->OnTutorialTargeted();
    EXPECT_FALSE(s->col->IsEnabled());
    EXPECT_FLOAT_EQ(step->BasePoint().y, 0.f);

    Carrier player = MakeCarrier("Player", 5);
    MoveTo(player.container, s->transform().Position());
    ThrowOnto(s, 5);
    StepSeconds(kLandAndSettle);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(s->AccumulatedAmount(), 5) << "nobody could take it meanwhile";
    ThrowOnto(s, 5);
    MoveTo(player.container, {0.f, 0.f, -20.f});
    StepSeconds(kLandAndSettle);
    EXPECT_EQ(heard, std::vector<std::string>{"start"});
    EXPECT_TRUE(s->col->IsEnabled());
    EXPECT_EQ(step->GetProgress(), std::make_pair(0, 10));
    MoveTo(player.container, s->transform().Position());
    for (int i = 0; i < 600 && heard.size() < 3; ++i) Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "progress", "complete"}));
    EXPECT_EQ(step->GetProgress(), std::make_pair(10, 10));
}

}  // namespace
}  // namespace game::test
