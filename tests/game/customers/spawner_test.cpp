// The step runner of a customer and the spawner that sends customers in.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/math/vector_ops.h"
#include "game/customers/behaviour.h"
#include "game/customers/behaviour_manager.h"
#include "game/customers/customer_data.h"
#include "game/customers/customer_spawner.h"
#include "game/presentation/camera/camera_controller.h"
#include "game/presentation/camera/camera_focus_manager.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

// A step that lasts a while, optionally reporting the check-in when it
// starts and the payment when it ends.
class TimedStep : public Behaviour {
public:
    float duration = 1.f;
    bool checkIn = false;
    bool pays = false;
    int started = 0;

    void StartTask() override {
        ++started;
        BehaviourManager* m = GetComponent<BehaviourManager>();
        if (checkIn) m->CallCheckInEvent();
        StartRoutine(Run(m));
    }
    void UpdateTask() override {}

private:
    engine::Routine Run(BehaviourManager* m) {
        co_await engine::Seconds{duration};
        if (pays) m->CallFinishEvent();
        FinishTask();
    }
};

class SpawnerTest : public GameTest {
protected:
    // A customer template whose steps last `durations`; the first and the
    // second report the check-in (as check-in and sit steps do), the last pays.
    BehaviourManager* Template(const std::string& name, std::vector<float> durations) {
        engine::GameObject* g = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), name);
        auto* manager = g->AddComponent<BehaviourManager>();
        for (size_t i = 0; i < durations.size(); ++i) {
            auto* step = g->AddComponent<TimedStep>();
            step->duration = durations[i];
            step->checkIn = i < 2 && durations.size() > 1;
            step->pays = i + 1 == durations.size();
            manager->behaviours.emplace_back(step);
        }
        return manager;
    }
    CustomerSpawner* Spawner(std::vector<int> maxCounts, engine::Vector2 delays, engine::Vector2 vipDelays) {
        data = MakeAsset<CustomerData>("customers/Data");
        data->maxCustomerCountData = std::move(maxCounts);
        data->customerMaxFoodData = {4};
        level = MakeAsset<ScriptableInt>("customers/Level");
        data->level = level;
        open = MakeAsset<ScriptableBool>("values/CanSpawn");
        open->SetValue(true);
        engine::GameObject* g = h.Create("Spawner");
        g->SetActive(false);
        g->transform().SetPosition({-10.f, 0.f, -12.f});
        auto* s = g->AddComponent<CustomerSpawner>();
        s->customerTemplate = engine::Ref<BehaviourManager>(Template("Customer", {2.f, 3.f, 2.f}));
        s->vipTemplate = engine::Ref<BehaviourManager>(Template("VIP", {4.f}));
        s->data = data;
        s->canSpawn = open;
        s->spawnDelayRange = delays;
        s->VIPSpawnDelayRange = vipDelays;
        s->spawnRange = 1.5f;
        g->SetActive(true);
        return s;
    }
    // Active customers made from `templ`'s pool.
    int Active(const std::string& prefix) {
        int n = 0;
        for (BehaviourManager* m : h.Rt().FindObjectsOfType<BehaviourManager>())
            if (m->gameObject()->ActiveInHierarchy() && m->Name().rfind(prefix, 0) == 0) ++n;
        return n;
    }

    CustomerData* data = nullptr;
    ScriptableInt* level = nullptr;
    ScriptableBool* open = nullptr;
};

TEST_F(SpawnerTest, RunsTheStepsInOrderThenGoesBackToItsPoolAndStartsAfreshWhenReused) {
    BehaviourManager* templ = Template("Customer", {0.5f, 0.5f});
    BehaviourManager* c = templ->Create({3.f, 0.f, 4.f}, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->transform().Position(), engine::Vector3(3.f, 0.f, 4.f));
    auto steps = c->gameObject()->GetComponents<TimedStep>();
    h.Step();
    EXPECT_EQ(steps[0]->started, 0) << "the first step waits a tenth of a second";
    h.StepSeconds(0.1f);
    EXPECT_EQ(steps[0]->started, 1);
    EXPECT_EQ(c->CurrentBehaviour(), steps[0]);
    h.StepSeconds(0.5f);
    EXPECT_EQ(c->CurrentBehaviourIndex(), 1);
    h.StepSeconds(0.5f);
    EXPECT_FALSE(c->gameObject()->ActiveSelf());
    EXPECT_EQ(c->CurrentBehaviourIndex(), 0);
    BehaviourManager* again = templ->Create({0.f, 0.f, 0.f}, nullptr, nullptr);
    EXPECT_EQ(again, c) << "the pool hands the same customer out";
    h.StepSeconds(0.15f);
    EXPECT_EQ(steps[0]->started, 2);
    EXPECT_EQ(steps[1]->started, 1);
}

TEST_F(SpawnerTest, CountsEachCustomerOnceOverADayOfCustomers) {
    CustomerSpawner* s = Spawner({3}, {0.5f, 1.f}, {1000.f, 1000.f});
    int most = 0;
    for (float t = 0.f; t < 120.f; t += 0.25f) {
        h.StepSeconds(0.25f);
        const int present = Active("Customer");
        most = std::max(most, present);
        // Every customer present past its first step is counted, once.
        int checkedIn = 0;
        for (BehaviourManager* m : h.Rt().FindObjectsOfType<BehaviourManager>())
            if (m->gameObject()->ActiveInHierarchy() && m->CurrentBehaviour()) ++checkedIn;
        EXPECT_EQ(s->CustomerCount(), checkedIn) << "at " << t;
        EXPECT_LE(s->CustomerCount(), 3);
    }
    int paid = 0;
    for (BehaviourManager* m : h.Rt().FindObjectsOfType<BehaviourManager>())
        if (m->Name().rfind("Customer", 0) == 0) paid += m->gameObject()->GetComponents<TimedStep>()[2]->started;
    EXPECT_GT(paid, 30) << "the count never creeps up to stop the spawns";
    EXPECT_LE(most, 4) << "at most one spawned beyond the limit before it checks in";
    EXPECT_GE(most, 3);
    EXPECT_GT(s->CustomerCount(), 0) << "customers keep coming all day";
}

TEST_F(SpawnerTest, WithNoRoomForCustomersVIPsStillComeAndAreNeverCounted) {
    CustomerSpawner* s = Spawner({0}, {0.2f, 0.3f}, {1.f, 2.f});
    h.StepSeconds(2.2f);
    EXPECT_EQ(Active("Customer"), 0);
    EXPECT_EQ(Active("VIP"), 1);
    ASSERT_NE(s->LatestVIP(), nullptr);
    EXPECT_EQ(s->LatestVIP()->transform().Position(), s->transform().Position()) << "no random offset";
    EXPECT_EQ(s->CustomerCount(), 0);
    h.StepSeconds(3.f);
    EXPECT_EQ(Active("VIP"), 1) << "the next VIP waits until this one pays";
    h.StepSeconds(1.2f);
    EXPECT_EQ(Active("VIP"), 0);
    h.StepSeconds(2.1f);
    EXPECT_EQ(Active("VIP"), 1);
    // The B key sends one more at once.
    h.Rt().Module<engine::Input>().InjectKey("B");
    h.Step();
    EXPECT_EQ(Active("VIP"), 2);
}

TEST_F(SpawnerTest, TheCameraLooksAtEachVIPASecondAfterItArrives) {
    engine::GameObject* rig = h.Create("Camera Rig");
    rig->SetActive(false);
    rig->AddComponent<CameraController>();
    auto* focus = rig->AddComponent<CameraFocusManager>();
    rig->SetActive(true);
    CustomerSpawner* s = Spawner({0}, {0.2f, 0.3f}, {1.f, 1.f});
    h.StepSeconds(1.9f);  // the VIP is in; the look comes a second later
    ASSERT_NE(s->LatestVIP(), nullptr);
    EXPECT_FALSE(focus->IsFocusing());
    h.StepSeconds(0.2f);
    EXPECT_TRUE(focus->IsFocusing());
    EXPECT_EQ(focus->FocusTarget(), &s->LatestVIP()->transform());
    h.StepSeconds(2.05f);
    EXPECT_FALSE(focus->IsFocusing());
}

TEST_F(SpawnerTest, ADirectSpawnBypassesTheLimitAndTheSwitchButCountsOnceCheckedIn) {
    CustomerSpawner* s = Spawner({1}, {0.2f, 0.3f}, {1000.f, 1000.f});
    open->SetValue(false);
    h.StepSeconds(2.f);
    EXPECT_EQ(Active("Customer"), 0) << "the switch is off";
    BehaviourManager* a = s->SpawnCustomer();
    BehaviourManager* b = s->SpawnCustomer();
    ASSERT_TRUE(a && b);
    EXPECT_LE(engine::math::Distance(a->transform().Position(), s->transform().Position()), 1.5f + 1e-4f);
    EXPECT_EQ(s->CustomerCount(), 0);
    h.StepSeconds(0.15f);
    EXPECT_EQ(s->CustomerCount(), 2);
    EXPECT_FALSE(s->canSendCustomer());
    h.StepSeconds(3.f);
    EXPECT_EQ(s->CustomerCount(), 2) << "the sit step reports again; still two";
}

TEST_F(SpawnerTest, ALevelPastTheEndOfTheDataKeepsTheLastValues) {
    auto* d = MakeAsset<CustomerData>("customers/Data");
    auto* l = MakeAsset<ScriptableInt>("customers/Level");
    d->maxCustomerCountData = {3, 5, 7};
    d->customerMaxFoodData = {4, 6};
    d->level = l;
    struct Case {
        int level, max, food;
    };
    for (Case c : {Case{0, 3, 4}, Case{1, 5, 6}, Case{2, 7, 6}, Case{9, 7, 6}}) {
        l->SetValue(c.level);
        EXPECT_EQ(d->maxCustomerCount(), c.max) << c.level;
        EXPECT_EQ(d->CustomerRequiredFood(), c.food) << c.level;
    }
    d->customerMaxFoodData.clear();
    EXPECT_EQ(d->CustomerRequiredFood(), 0) << "an empty list is no customer demand, not a crash";
}

}  // namespace
}  // namespace game::test
