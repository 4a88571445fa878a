// The trash can empties what a character carries, but for its exceptions.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "game/stations/trash_can.h"
#include "tests/game/stations/stations_fixture.h"

namespace game::test {
namespace {

class TrashCanTest : public StationsTest {
protected:
    TrashCan* Can(std::vector<ItemType*> exceptions) {
        engine::GameObject* g = h.Create("TrashCan");
        g->SetActive(false);
        g->transform().SetPosition({-3.6f, 0.f, 11.8f});
        auto* box = g->AddComponent<engine::BoxCollider>(engine::Vector3(2.f));
        box->isTrigger = true;
        box->center = {0.f, 1.f, 0.f};
        engine::GameObject* point = h.Create("Collect", &g->transform());
        point->transform().SetLocalPosition({0.f, 1.f, 0.f});
        auto* can = g->AddComponent<TrashCan>();
        can->recycleRate = 0.2f;
        can->collectPoint = engine::Ref<engine::Transform>(&point->transform());
        can->workerStandPos = {0.f, 0.f, -1.f};
        can->exceptionTypes = std::move(exceptions);
        g->SetActive(true);
        h.Step();
        return can;
    }
};

TEST_F(TrashCanTest, TakesEverythingButTheExceptionsAndTellsOncePerType) {
    TrashCan* can = Can({bun});
    EXPECT_EQ(AITaskData::TrashCanPos.get(), engine::Vector3(-3.6f, 0.f, 10.8f));
    EXPECT_EQ(can->AllItems(), (std::vector<ItemType*>{meat, burger, trash}));
    Carrier c = MakeCarrier("Player", 10, {0.f, 0.f, 0.f});
    Give(c, trash, 2);
    Give(c, bun, 2);
    int told = 0;
    can->TrashDispenceEvent.Subscribe([&] { ++told; });
    c.container->transform().SetPosition(can->transform().Position());
    h.StepSeconds(0.1f);
    EXPECT_TRUE(can->IsDisposing());
    EXPECT_EQ(c.container->getItemCount(trash), 1) << "one at a time";
    h.StepSeconds(1.f);
    EXPECT_EQ(c.container->getItemCount(trash), 0);
    EXPECT_EQ(c.container->getItemCount(bun), 2) << "exceptions stay";
    EXPECT_EQ(told, 3) << "once per type it takes, held or not";
    EXPECT_FALSE(can->IsDisposing());
}

TEST_F(TrashCanTest, LeavingStopsItAndComingBackStartsAgainFromTheFirstType) {
    TrashCan* can = Can({});
    Carrier c = MakeCarrier("Player", 10, {0.f, 0.f, 0.f});
    Give(c, meat, 1);
    Give(c, trash, 4);
    int told = 0;
    can->TrashDispenceEvent.Subscribe([&] { ++told; });
    c.container->transform().SetPosition(can->transform().Position());
    h.StepSeconds(0.5f);
    EXPECT_EQ(c.container->getItemCount(meat), 0);
    const int trashLeft = c.container->getItemCount(trash);
    EXPECT_LT(trashLeft, 4);
    EXPECT_EQ(told, 3) << "meat, bun and burger are done";
    c.container->transform().SetPosition({0.f, 0.f, 0.f});
    h.StepSeconds(0.5f);
    EXPECT_FALSE(can->IsDisposing());
    EXPECT_EQ(c.container->getItemCount(trash), trashLeft) << "the rest stays with the character";
    c.container->transform().SetPosition(can->transform().Position());
    h.StepSeconds(0.1f);
    EXPECT_EQ(told, 6) << "a new visit goes through every type from the first";
    h.StepSeconds(2.f);
    EXPECT_EQ(c.container->getItemCount(trash), 0);
}

TEST_F(TrashCanTest, ThoseWhoComeInWhileAnotherIsServedAreServedInTurnWhileTheyStay) {
    struct Case {
        const char* who;
        bool secondLeavesEarly;  // before its turn
        bool firstLeavesEarly;   // the first visit is cut short
        int secondKeeps;
    };
    int round = 0;
    for (Case k : {Case{"the second waits its turn", false, false, 0},
                   Case{"the second leaves before its turn", true, false, 3},
                   Case{"the first leaves, the second goes next at once", false, true, 0}}) {
        SCOPED_TRACE(k.who);
        TrashCan* can = Can({});
        const engine::Vector3 away{0.f, 0.f, 0.f};
        const std::string n = std::to_string(round++);
        Carrier first = MakeCarrier("Player" + n, 10, away);
        Carrier second = MakeCarrier("Worker" + n, 10, {3.f, 0.f, 0.f});
        Give(first, trash, 5);
        Give(second, meat, 3);
        first.container->transform().SetPosition(can->transform().Position());
        h.StepSeconds(0.1f);
        second.container->transform().SetPosition(can->transform().Position() + engine::Vector3(0.3f, 0.f, 0.f));
        h.StepSeconds(0.1f);
        EXPECT_EQ(can->Waiting(), 1);
        EXPECT_EQ(second.container->getItemCount(meat), 3) << "one at a time";
        if (k.secondLeavesEarly) second.container->transform().SetPosition({3.f, 0.f, 0.f});
        if (k.firstLeavesEarly) first.container->transform().SetPosition(away);
        h.StepSeconds(k.firstLeavesEarly ? 0.05f : 1.2f);
        if (k.firstLeavesEarly) {
            EXPECT_TRUE(can->IsDisposing()) << "the next visit starts as the first one ends";
            EXPECT_LT(second.container->getItemCount(meat), 3);
        } else {
            EXPECT_EQ(first.container->getItemCount(trash), 0);
        }
        h.StepSeconds(1.2f);
        EXPECT_EQ(second.container->getItemCount(meat), k.secondKeeps);
        EXPECT_EQ(can->Waiting(), 0);
        EXPECT_FALSE(can->IsDisposing());
        for (engine::GameObject* g : {can->gameObject(), first.container->gameObject(), second.container->gameObject()})
            h.Rt().Destroy(g);
        h.Step();
    }
}

}  // namespace
}  // namespace game::test
