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

// A worker stands at the can and never walks in again: one that arrives
// while another is served gets its turn when that visit ends, as long as it
// is still inside; one that left before its turn is not waited for.
TEST_F(TrashCanTest, OneArrivingDuringAVisitIsServedNextWithoutComingBack) {
    TrashCan* can = Can({});
    Carrier player = MakeCarrier("Player", 10, {0.f, 0.f, 0.f});
    Carrier busser = MakeCarrier("Busser", 10, {0.f, 0.f, 5.f});
    Carrier passer = MakeCarrier("Passer", 10, {0.f, 0.f, 8.f});
    Give(player, trash, 3);
    Give(busser, trash, 2);
    Give(passer, trash, 2);
    player.container->transform().SetPosition(can->transform().Position());
    h.StepSeconds(0.1f);
    busser.container->transform().SetPosition(can->transform().Position() + engine::Vector3(0.3f, 0.f, 0.f));
    passer.container->transform().SetPosition(can->transform().Position() + engine::Vector3(-0.3f, 0.f, 0.f));
    h.StepSeconds(0.1f);
    EXPECT_EQ(busser.container->getItemCount(trash), 2) << "waits its turn";
    passer.container->transform().SetPosition({0.f, 0.f, 8.f});  // gives up and leaves
    h.StepSeconds(1.f);
    EXPECT_EQ(player.container->getItemCount(trash), 0);
    EXPECT_EQ(busser.container->getItemCount(trash), 0) << "served after the player, standing still";
    EXPECT_EQ(passer.container->getItemCount(trash), 2);
    EXPECT_FALSE(can->IsDisposing());

    // The one being served walks off: the next inside is served at once.
    Give(player, trash, 3);
    Give(busser, trash, 2);
    player.container->transform().SetPosition({0.f, 0.f, 0.f});
    busser.container->transform().SetPosition({0.f, 0.f, 5.f});
    h.StepSeconds(0.1f);
    player.container->transform().SetPosition(can->transform().Position());
    h.StepSeconds(0.05f);
    busser.container->transform().SetPosition(can->transform().Position() + engine::Vector3(0.3f, 0.f, 0.f));
    h.StepSeconds(0.05f);
    EXPECT_EQ(player.container->getItemCount(trash), 2);
    EXPECT_EQ(busser.container->getItemCount(trash), 2);
    player.container->transform().SetPosition({0.f, 0.f, 0.f});
    h.StepSeconds(0.1f);
    EXPECT_EQ(busser.container->getItemCount(trash), 1) << "its turn came when the player left";
    EXPECT_EQ(player.container->getItemCount(trash), 2) << "the rest stays with the one who left";
    h.StepSeconds(1.f);
    EXPECT_EQ(busser.container->getItemCount(trash), 0);
}

}  // namespace
}  // namespace game::test
