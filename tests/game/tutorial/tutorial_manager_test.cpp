// The manager sequences the steps, shows the guide, saves which step comes
// next and reports each finished step once.
#include <gtest/gtest.h>

#include "tests/game/tutorial/tutorial_fixture.h"

namespace game::test {
namespace {

using Tutorial = TutorialTest;

TEST_F(Tutorial, AStepWhoseConditionHoldsStartsInsideItsTargetingBeforeTheGuideIsChosen) {
    ScriptStep* first = Step("First");
    first->type = TutorialType::None;
    ScriptStep* second = Step("Second");
    TutorialManager* m = Manager({first, second});
    h.Step();
    line->SetEnabled(false);
    bool lineAtStart = true;
    m->StepStartEvent.Subscribe([&] { lineAtStart = line->IsEnabled(); });

    EXPECT_EQ(first->targeted, 0) << "nothing before the game starts";
    start->Invoke();
    EXPECT_EQ(first->targeted, 1);
    EXPECT_EQ(m->CurrentStep(), first) << "running in the same frame";
    EXPECT_FALSE(lineAtStart);
    EXPECT_FALSE(line->IsEnabled()) << "a None step leaves the guide as it was";
    EXPECT_TRUE(m->hasPointer());

    first->Complete();
    h.Step();
    lineAtStart = true;
    h.StepSeconds(0.5f);
    ASSERT_EQ(m->CurrentStep(), second);
    EXPECT_FALSE(lineAtStart) << "the start came before SetArrowType switched the line on";
    EXPECT_TRUE(line->IsEnabled());
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_FALSE(marker->IsEnabled());
}

TEST_F(Tutorial, ANextStepIsAlwaysADelayedCallEvenWithNoDelay) {
    ScriptStep* first = Step("First");
    ScriptStep* second = Step("Second");
    TutorialManager* m = Manager({first, second}, 0.f);
    h.Step();
    start->Invoke();
    first->Complete();
    EXPECT_EQ(second->targeted, 0) << "never nested inside the finish";
    EXPECT_EQ(m->CurrentStep(), nullptr);
    EXPECT_FALSE(pointers->ActiveSelf()) << "the guide is hidden between steps";
    h.Step();
    EXPECT_EQ(second->targeted, 1);
    EXPECT_EQ(m->CurrentStep(), second);
}

TEST_F(Tutorial, SavesTheNextIndexOnlyFromTheSaveOffsetAndNumbersEventsFromOne) {
    std::vector<ScriptStep*> steps;
    std::vector<engine::Component*> list;
    for (const char* n : {"A", "B", "C", "D"}) {
        steps.push_back(Step(n));
        list.push_back(steps.back());
    }
    TutorialManager* m = Manager(list, 0.f, 3);
    m->EventIndexOffset = 5;
    h.Step();
    start->Invoke();
    const std::vector<int> saved = {-1, -1, 3, 4};
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_EQ(m->CurrentStep(), steps[i]);
        steps[i]->Complete();
        EXPECT_EQ(SavedStep(), saved[i]) << "after step " << i;
        h.Step();
    }
    EXPECT_EQ(Events("TutorialStep:"),
              (std::vector<std::string>{"TutorialStep:6_A", "TutorialStep:7_B", "TutorialStep:8_C", "TutorialStep:9_D"}));
    EXPECT_TRUE(Finished());
    EXPECT_FALSE(m->IsEnabled());
}

TEST_F(Tutorial, ARestartResumesAtTheSavedStepAndPreparesOnlyWhatIsAhead) {
    engine::Prefs::SetInt("World_1StepKey", 2);
    ScriptStep* a = Step("A");
    ScriptStep* b = Step("B");
    ScriptStep* c = Step("C");
    // A served step 0 and serves step 3 too: it is not prepared again.
    TutorialManager* m = Manager({a, nullptr, b, c, a});
    h.Step();
    EXPECT_EQ(m->StepCount(), 4) << "empty entries are skipped";
    EXPECT_EQ(a->prepared, 0);
    EXPECT_EQ(b->prepared, 0);
    EXPECT_EQ(c->prepared, 1);
    start->Invoke();
    EXPECT_EQ(c->targeted, 1);
    EXPECT_EQ(m->CurrentStepIndex(), 2);
}

TEST_F(Tutorial, AFinishedTutorialTouchesNothingAndASavedIndexPastTheEndStaysIdle) {
    engine::Prefs::SetInt("World_1TutorialKey", 1);
    ScriptStep* a = Step("A");
    TutorialManager* m = Manager({a});
    h.Step();
    start->Invoke();
    EXPECT_FALSE(m->IsEnabled());
    EXPECT_EQ(a->prepared + a->targeted, 0);
    EXPECT_TRUE(TutorialManager::AdActivation());

    engine::Prefs::SetInt("World_1TutorialKey", 0);
    engine::Prefs::SetInt("World_1StepKey", 7);
    ScriptStep* b = Step("B");
    Manager({b});
    h.Step();
    start->Invoke();
    h.Step();
    EXPECT_EQ(b->targeted, 0);
    EXPECT_EQ(SavedStep(), 7);
}

TEST_F(Tutorial, TheGuideRunsFromNearThePlayerToTheTargetAndFollowsIt) {
    ScriptStep* a = Step("A");
    a->point = {10.f, 0.f, 0.f};
    Manager({a});
    h.Step();
    start->Invoke();
    h.Step();
    const engine::Vector3 lift(0.f, 0.1f, 0.f);
    EXPECT_NEAR(glm::distance(line->GetPosition(0), a->point + lift), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(line->GetPosition(1), engine::Vector3(1.3f, 0.f, 0.f) + lift), 0.f, 1e-4f);
    EXPECT_NEAR(glm::distance(marker->transform().Position(), a->point + lift), 0.f, 1e-4f);

    a->point = {3.f, 0.f, -4.f};
    playerObject->transform().SetPosition({3.f, 0.f, 2.f});
    h.Step();
    EXPECT_NEAR(glm::distance(line->GetPosition(1), engine::Vector3(3.f, 0.f, 0.7f) + lift), 0.f, 1e-4f)
        << "the line starts 1.3 from the player, towards the target";
    a->point = {3.f, 0.f, 2.f};
    h.Step();
    EXPECT_NEAR(glm::distance(line->GetPosition(1), a->point + lift), 0.f, 1e-4f) << "on the target: no direction";
}

TEST_F(Tutorial, AdvertisingIsAllowedFromItsStepOnce) {
    ScriptStep* a = Step("A");
    ScriptStep* b = Step("B");
    TutorialManager* m = Manager({a, b}, 0.f);
    m->AdActivationStep = 1;
    int raised = 0;
    TutorialManager::OnAdActivate->Subscribe([&] { ++raised; });
    h.Step();
    EXPECT_FALSE(TutorialManager::AdActivation());
    start->Invoke();
    a->Complete();
    EXPECT_EQ(raised, 0);
    h.Step();
    b->Complete();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(TutorialManager::AdActivation());

    // From step 0 a fresh world allows it at the start, without the event.
    engine::Prefs::DeleteKey("World_1TutorialKey");
    engine::Prefs::DeleteKey("World_1StepKey");
    TutorialManager* fresh = Manager({Step("C")});
    fresh->AdActivationStep = 0;
    h.Step();
    EXPECT_TRUE(TutorialManager::AdActive.get());
    EXPECT_EQ(raised, 1);
}

TEST_F(Tutorial, TheSpentTimeCountsFromTheManagersStartNotFromTheGameStart) {
    Manager({Step("A")});
    h.Step();
    h.StepSeconds(2.f);
    start->Invoke();
    EXPECT_GE(TutorialManager::TutorialSpentTime(), 2.f);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(Tutorial, AStepWaitingForItsStartIsMarkedByTheArrowAloneUntilItBegins) {
    ScriptStep* waiting = Step("Waiting", /*atOnce=*/false);
    waiting->point = {4.f, 0.f, 2.f};
    TutorialManager* m = Manager({waiting});
    m->markWaitingTarget = true;
    h.Step();
    start->Invoke();
    h.Step();
    EXPECT_TRUE(m->MarksWaitingStep());
    EXPECT_TRUE(pointers->ActiveSelf());
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_FALSE(line->IsEnabled()) << "no line to a step that has not begun";
    EXPECT_NEAR(glm::distance(marker->transform().Position(), waiting->point + engine::Vector3(0.f, 0.1f, 0.f)), 0.f,
                1e-4f);
    waiting->Begin();
    EXPECT_FALSE(m->MarksWaitingStep());
    EXPECT_TRUE(line->IsEnabled()) << "its own guide once it runs";
    EXPECT_TRUE(pointers->ActiveSelf());
}

TEST_F(Tutorial, AWaitingStepWithoutAGuideOfItsOwnKeepsTheArrowWhileItRunsAndAShopLikeStepGetsNone) {
    ScriptStep* desk = Step("Desk", /*atOnce=*/false);
    desk->type = TutorialType::None;
    desk->wantsFocus = true;
    desk->point = {2.f, 0.f, 2.f};
    ScriptStep* shop = Step("Shop", /*atOnce=*/false);
    shop->type = TutorialType::None;
    TutorialManager* m = Manager({desk, shop}, 0.f);
    m->markWaitingTarget = true;
    h.Step();
    start->Invoke();
    EXPECT_TRUE(m->MarksWaitingStep());
    desk->BeginQuietly();
    EXPECT_TRUE(pointers->ActiveSelf()) << "the arrow stays over the desk while it runs";
    EXPECT_TRUE(arrow->ActiveSelf());
    desk->Complete();
    h.Step();
    EXPECT_FALSE(m->MarksWaitingStep()) << "nothing to mark for a step with no place and no look";
    EXPECT_FALSE(pointers->ActiveSelf());
}

}  // namespace
}  // namespace game::test
