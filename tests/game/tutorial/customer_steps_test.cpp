// The steps that bring the first customers in, show the desk, and hold
// customers or trash back until the tutorial reaches them.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/customers/behaviour.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/customer_data.h"
#include "game/customers/customer_spawner.h"
#include "game/customers/reception.h"
#include "game/tutorial/customer_tutorial.h"
#include "game/tutorial/reception_tutorial.h"
#include "game/tutorial/trash_spawn_block.h"
#include "game/tutorial/tutorial_customer_block.h"
#include "tests/game/tutorial/tutorial_fixture.h"

namespace game::test {
namespace {

// A customer that stands still for a long while.
class Idle : public Behaviour {
public:
    void StartTask() override {}
    void UpdateTask() override {}
};

class CustomerSteps : public TutorialTest {
protected:
    CustomerSpawner* Spawner() {
        auto* data = MakeAsset<CustomerData>("customers/Data");
        data->maxCustomerCountData = {0};
        data->customerMaxFoodData = {4};
        data->level = MakeAsset<ScriptableInt>("customers/Level");
        canSpawn = MakeAsset<ScriptableBool>("customers/CanSpawn");
        canSpawn->SetValue(true);
        engine::GameObject* t = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "Customer");
        auto* templ = t->AddComponent<BehaviourManager>();
        templ->behaviours.emplace_back(t->AddComponent<Idle>());
        engine::GameObject* g = h.Create("Spawner");
        g->SetActive(false);
        auto* s = g->AddComponent<CustomerSpawner>();
        s->customerTemplate = engine::Ref<BehaviourManager>(templ);
        s->vipTemplate = engine::Ref<BehaviourManager>(templ);
        s->data = data;
        s->canSpawn = canSpawn;
        s->spawnDelayRange = {1000.f, 1000.f};
        s->VIPSpawnDelayRange = {1000.f, 1000.f};
        g->SetActive(true);
        return s;
    }
    int Customers() {
        int n = 0;
        for (BehaviourManager* m : h.Rt().FindObjectsOfType<BehaviourManager>()) n += m->gameObject()->ActiveInHierarchy();
        return n;
    }

    ScriptableBool* canSpawn = nullptr;
};

TEST_F(CustomerSteps, CustomersComeFourTenthsApartThenSpawningIsReleasedAndTheStepEnds) {
    CustomerSpawner* spawner = Spawner();
    h.Step();
    auto* step = h.Create("Step")->AddComponent<CustomerTutorial>();
    step->targetSpawner = engine::Ref<CustomerSpawner>(spawner);
    step->canSpawn = canSpawn;
    step->customerCount = 3;
    step->TutorialPrepare();
    EXPECT_FALSE(canSpawn->Value());
    double startedAt = -1, completedAt = -1;
    step->TutorialStartEvent().Subscribe([&] {
        startedAt = engine::Time::GameTime();
        EXPECT_NE(step->firstCustomer(), nullptr) << "there is someone to look at when the start arrives";
    });
    step->TutorialCompleteEvent().Subscribe([&] { completedAt = engine::Time::GameTime(); });

    const double t0 = engine::Time::GameTime();
    step->OnTutorialTargeted();
    EXPECT_EQ(startedAt, t0);
    EXPECT_EQ(Customers(), 1);
    ASSERT_NE(step->FocusTarget(), nullptr);
    h.StepSeconds(0.38f);
    EXPECT_EQ(Customers(), 1);
    h.StepSeconds(0.02f);
    EXPECT_EQ(Customers(), 2);
    h.StepSeconds(0.4f);
    EXPECT_EQ(Customers(), 3);
    EXPECT_FALSE(canSpawn->Value());
    h.StepSeconds(0.7f);
    EXPECT_FALSE(canSpawn->Value());
    h.StepSeconds(0.1f);
    EXPECT_TRUE(canSpawn->Value());
    EXPECT_NEAR(completedAt - t0, 1.6, 1.0 / 60.0 + 1e-6);
    EXPECT_EQ(Customers(), 3);
}

TEST_F(CustomerSteps, TheDeskChecksNobodyInUntilTheCameraWatchesAndTheStepEndsNineSecondsOn) {
    auto* desk = h.Create("Desk")->AddComponent<Reception>();
    desk->SetCoinMultiplier(2.f);
    auto* step = h.Create("Step")->AddComponent<ReceptionTutorial>();
    step->targetReception = engine::Ref<Reception>(desk);
    step->TutorialPrepare();
    EXPECT_TRUE(desk->TutorialMode);
    double startedAt = -1, completedAt = -1;
    step->TutorialStartEvent().Subscribe([&] { startedAt = engine::Time::GameTime(); });
    step->TutorialCompleteEvent().Subscribe([&] { completedAt = engine::Time::GameTime(); });
    const double t0 = engine::Time::GameTime();
    step->OnTutorialTargeted();
    h.StepSeconds(5.15f);
    EXPECT_TRUE(desk->TutorialMode);
    EXPECT_NEAR(startedAt - t0, 4.5, 1.0 / 60.0 + 1e-6);
    h.StepSeconds(0.1f);
    EXPECT_FALSE(desk->TutorialMode) << "check-ins begin 5.2 s after targeting";
    h.StepSeconds(4.f);
    EXPECT_NEAR(completedAt - t0, 9.0, 1.0 / 60.0 + 1e-6);
    EXPECT_FLOAT_EQ(desk->CoinMultiplier, 1.f);
}

TEST_F(CustomerSteps, ABlockHoldsItsSwitchUntilTargetedAndFinishesInThatCall) {
    auto* open = MakeAsset<ScriptableBool>("tutorial/OpenSign");
    auto* trashFlag = MakeAsset<ScriptableBool>("tutorial/TrashCan");
    auto* block = h.Create("Block")->AddComponent<TutorialCustomerBlock>();
    block->spawnCustomer = open;
    auto* trash = h.Create("Trash")->AddComponent<TrashSpawnBlock>();
    trash->canSpawn = trashFlag;
    ScriptStep* after = Step("After");
    TutorialManager* m = Manager({block, trash, after}, 0.5f);
    h.Step();
    EXPECT_FALSE(open->Value());
    EXPECT_FALSE(trashFlag->Value());
    start->Invoke();
    EXPECT_TRUE(open->Value());
    EXPECT_EQ(m->CurrentStepIndex(), 1) << "done inside its targeting";
    h.StepSeconds(0.5f);
    EXPECT_TRUE(trashFlag->Value());
    h.StepSeconds(0.5f);
    EXPECT_EQ(after->targeted, 1);
    EXPECT_EQ(Events("TutorialStep:"),
              (std::vector<std::string>{"TutorialStep:1_CustomerBlock", "TutorialStep:2_enable trash"}));
}

// Hears a shared switch; a call after its scene is gone would touch freed state.
class FlagListener : public engine::Component {
public:
    ScriptableBool* flag = nullptr;
    std::vector<bool>* heard = nullptr;
    void Created() override { flag->ValueChangeEvent.Add(this, &FlagListener::On); }
    void On(bool v) { heard->push_back(v); }
};

TEST_F(CustomerSteps, EndingTheSceneWithABlockAheadReleasesItsSwitchWithoutCallingTheDeadScene) {
    auto* open = MakeAsset<ScriptableBool>("tutorial/OpenSign");
    std::vector<bool> inWorld, survivor;
    h.Rt().RegisterSceneBuilder("World", [&](engine::Scene&) {
        auto* listener = h.Create("Sign")->AddComponent<FlagListener>();
        listener->flag = open;
        listener->heard = &inWorld;
        auto* block = h.Create("Block")->AddComponent<TutorialCustomerBlock>();
        block->spawnCustomer = open;
    });
    h.Rt().RegisterSceneBuilder("Empty", [](engine::Scene&) {});
    h.Rt().SetBuildScenes({"", "World", "Empty"});
    h.Rt().LoadSceneNow(1);
    h.Step();
    open->SetValue(false);  // as the block's preparation does
    open->ValueChangeEvent.Subscribe([&](bool v) { survivor.push_back(v); });
    EXPECT_FALSE(open->Value());
    EXPECT_EQ(inWorld, std::vector<bool>{false});

    h.Rt().LoadSceneNow(2);
    h.Step();
    EXPECT_TRUE(open->Value()) << "never left blocked";
    EXPECT_EQ(inWorld, std::vector<bool>{false}) << "the dying scene's listener is not called";
    EXPECT_EQ(survivor, std::vector<bool>{true}) << "listeners that outlive the scene hear it";
}

}  // namespace
}  // namespace game::test
