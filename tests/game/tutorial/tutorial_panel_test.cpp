// The on-screen card of the running step.
#include <gtest/gtest.h>

#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/tutorial/tutorial_panel.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace game::test {
namespace {

class Panel : public TutorialTest {
protected:
    template <class T>
    T* Part(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* g = h.Create(name, &parent->transform());
        g->AddComponent<engine::RectTransform>();
        return g->AddComponent<T>();
    }
    TutorialPanel* MakePanel() {
        engine::GameObject* g = h.Create("Panel");
        g->SetActive(false);
        g->AddComponent<engine::RectTransform>();
        content = h.Create("Content", &g->transform());
        content->AddComponent<engine::RectTransform>();
        auto* p = g->AddComponent<TutorialPanel>();
        p->content = engine::Ref<engine::GameObject>(content);
        text = Part<engine::Text>("Description", content);
        count = Part<engine::Text>("Count", content);
        bar = Part<engine::Image>("Bar", content);
        hand = h.Create("Hand", &content->transform());
        afk = MakeAsset<ScriptableBool>("player/AFK");
        p->description_txt = engine::Ref<engine::Text>(text);
        p->fillBar_txt = engine::Ref<engine::Text>(count);
        p->fillBar = engine::Ref<engine::Image>(bar);
        p->hand_go = engine::Ref<engine::GameObject>(hand);
        p->isAfk = afk;
        g->SetActive(true);
        return p;
    }
    engine::GameObject* content = nullptr;
    engine::GameObject* hand = nullptr;
    engine::Text* text = nullptr;
    engine::Text* count = nullptr;
    engine::Image* bar = nullptr;
    ScriptableBool* afk = nullptr;
};

// A step with a card and one without.
class Card : public ScriptStep {
public:
    bool ui = true;
    bool hasUI() const override { return ui; }
    std::string Description() const override { return "Take the meat"; }
};

TEST_F(Panel, ShowsTheRunningStepsTextAndProgressAndLeavesAfterItEnds) {
    auto* first = h.Create("First")->AddComponent<Card>();
    auto* second = h.Create("Second")->AddComponent<Card>();
    second->ui = false;
    Manager({first, second});
    TutorialPanel* panel = MakePanel();  // made after the manager, as the HUD may be
    h.Step();
    EXPECT_FALSE(content->ActiveSelf());
    start->Invoke();
    EXPECT_TRUE(content->ActiveSelf());
    EXPECT_EQ(text->text, "Take the meat");
    EXPECT_EQ(count->text, "0/3");
    first->Progress();
    EXPECT_EQ(count->text, "1/3");
    EXPECT_FLOAT_EQ(bar->fillAmount, 1.f / 3.f);

    afk->SetValue(true);
    EXPECT_TRUE(hand->ActiveSelf());
    afk->SetValue(false);
    EXPECT_FALSE(hand->ActiveSelf());

    first->Complete();
    EXPECT_FALSE(panel->isActive());
    EXPECT_TRUE(content->ActiveSelf()) << "the finished card stays a moment";
    h.StepSeconds(TutorialPanel::kFinishedHold + 0.05f);
    EXPECT_FALSE(content->ActiveSelf()) << "without a closing clip it leaves by itself";
    ASSERT_EQ(second->targeted, 1);
    EXPECT_FALSE(content->ActiveSelf()) << "a step without a card shows none";
}

}  // namespace
}  // namespace game::test
