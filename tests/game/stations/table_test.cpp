// Tables, seats and the long table's end piece.
#include <gtest/gtest.h>

#include "game/stations/table_manager.h"
#include "tests/game/stations/stations_fixture.h"

namespace game::test {
namespace {

class TableTest : public StationsTest {};

TEST_F(TableTest, HandsOutSeatsInOrderAndTakesADirtySeatBackOnlyOnceItsPlateIsEmpty) {
    Table* t = MakeTable("Counter", 2);
    int unlocks = 0, updates = 0;
    t->UnlockEvent.Subscribe([&] { ++unlocks; });
    t->SitUpdateEvent.Subscribe([&] { ++updates; });
    t->Unlock(false);
    EXPECT_FALSE(t->content->ActiveSelf());
    EXPECT_FALSE(t->HasSit());
    t->Unlock(true);
    EXPECT_TRUE(t->content->ActiveSelf());
    EXPECT_EQ(unlocks, 1);
    EXPECT_EQ(updates, 2);
    SitPoint* first = t->GetSit();
    SitPoint* second = t->GetSit();
    EXPECT_EQ(first, t->defaultSits[0].get());
    EXPECT_EQ(second, t->defaultSits[1].get());
    EXPECT_FALSE(t->HasSit());

    // The customer at the first seat ate two items and went.
    first->SpawnTrash(first->PlatePos());
    first->SpawnTrash(first->PlatePos());
    EXPECT_EQ(first->TrashCount(), 2);
    first->OnTrashPick();
    EXPECT_FALSE(t->HasSit()) << "trash left: still dirty";
    first->dishHoarder->GetItem()->DeactivateObject();
    EXPECT_FALSE(t->HasSit());
    first->dishHoarder->GetItem()->DeactivateObject();
    EXPECT_TRUE(t->HasSit());
    EXPECT_TRUE(t->IsFree(first));
    EXPECT_EQ(updates, 3);
    // Nothing more to pick: a stray report does not queue the seat twice.
    first->OnTrashPick();
    EXPECT_EQ(t->GetSit(), first);
    EXPECT_FALSE(t->HasSit());
}

TEST_F(TableTest, AnUpgradeAddsItsSeatsAndMovesEachDefaultSeatToTheMirrorSide) {
    Table* t = MakeTable("Counter", 2, 1);
    t->Unlock(true);
    SitPoint* extra = t->upgradeSits[0].get();
    EXPECT_FALSE(extra->gameObject()->ActiveSelf());
    t->Unlock(true);
    EXPECT_TRUE(extra->gameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(t->defaultSits[0]->transform().LocalPosition().x, -1.2f);
    EXPECT_FLOAT_EQ(t->defaultSits[0]->transform().LocalPosition().z, 0.f);
    EXPECT_FLOAT_EQ(t->defaultSits[1]->transform().LocalPosition().x, 0.5f) << "no partner, no move";
    EXPECT_EQ(t->Seats().size(), 3u);
    t->Unlock(true);
    EXPECT_EQ(t->Seats().size(), 3u) << "a second upgrade adds no seat twice";
    int free = 0;
    while (t->GetSit()) ++free;
    EXPECT_EQ(free, 3);
}

TEST_F(TableTest, AReadyTableReachesTheGuiderEvenBeforeTheGuiderExists) {
    Table* early = MakeTable("Early", 1);
    early->SetAsReady();
    early->SetAsReady();
    EXPECT_EQ(CustomerGuider::GetTable(), nullptr) << "no guider yet";
    engine::GameObject* g = h.Create("Guider");
    auto* guider = g->AddComponent<CustomerGuider>();
    Table* late = MakeTable("Late", 1);
    late->SetAsReady();
    EXPECT_EQ(guider->TableCount(), 2) << "each table once";
    std::vector<Table*> notEarly{early};
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CustomerGuider::GetTable(&notEarly), late);
    std::vector<Table*> neither{early, late};
    EXPECT_EQ(CustomerGuider::GetTable(&neither), nullptr);
    h.Rt().Destroy(late->gameObject());
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CustomerGuider::GetTable(), early) << "a destroyed table is never picked";
}

TEST_F(TableTest, TheEndPieceFollowsTheHighestUnlockedSegmentAndNeverMovesBack) {
    engine::GameObject* row = h.Create("Row");
    row->SetActive(false);
    row->transform().SetEulerAngles({0.f, -90.f, 0.f});  // right axis along +z
    engine::GameObject* top = h.Create("Top", &row->transform());
    auto* manager = row->AddComponent<TableManager>();
    manager->topSide = engine::Ref<engine::GameObject>(top);
    manager->tableLength = 3.f;
    std::vector<Table*> segments;
    for (int i = 0; i < 3; ++i) {
        segments.push_back(MakeTable("S" + std::to_string(i), 1));
        segments.back()->transform().SetParent(&row->transform());
    }
    row->SetActive(true);
    EXPECT_EQ(manager->CurrentIndex(), -1);
    segments[2]->Unlock(true);
    EXPECT_EQ(manager->CurrentIndex(), 3);
    const engine::Vector3 far = top->transform().LocalPosition();
    EXPECT_NEAR(far.z, 9.f, 1e-4f);
    segments[0]->Unlock(true);
    segments[1]->Unlock(true);
    EXPECT_EQ(manager->CurrentIndex(), 3);
    EXPECT_NEAR(top->transform().LocalPosition().z, far.z, 1e-5f);
}

}  // namespace
}  // namespace game::test
