// What the state dump says of tables and factories.
#include "game/stations/stations_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/game/stations/stations_fixture.h"

namespace game::test {
namespace {

class StationsDumpTest : public StationsTest {};

TEST_F(StationsDumpTest, ListsUnlockedTablesSeatBySeatAndFactoriesWithWhatTheyMade) {
    Table* locked = MakeTable("Locked", 1);
    Table* t = MakeTable("Counter", 3);
    t->Unlock(true);
    SitPoint* taken = t->GetSit();
    SitPoint* dirty = t->GetSit();
    dirty->SpawnTrash(dirty->PlatePos());
    Factory* f = MakeFactory(1, 0.2f);
    f->Unlock(true);
    Feed(2);
    h.StepSeconds(0.5f);  // one made, the gap, the second on the grill
    nlohmann::json j;
    DumpTables(h.Rt(), j);
    DumpFactories(h.Rt(), j);
    ASSERT_EQ(j["tables"].size(), 1u) << "a locked table has no seats in use";
    EXPECT_EQ(j["tables"][0]["name"], "Counter");
    EXPECT_EQ(j["tables"][0]["seats"], nlohmann::json::array({"taken", "trash", "free"}));
    ASSERT_EQ(j["factories"].size(), 1u);
    EXPECT_EQ(j["factories"][0]["made"], 1);
    EXPECT_EQ(j["factories"][0]["producing"], true);
    EXPECT_EQ(j["factories"][0]["unlocked"], true);
    (void)locked;
    (void)taken;
}

}  // namespace
}  // namespace game::test
