// What the state dump says of minables and trucks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/stations/stations_dump.h"
#include "tests/game/stations/minable_fixture.h"

namespace game::test {
namespace {

TEST_F(MinableTest, TheDumpListsMinablesInTheWorldWithHealthAndState) {
    Minable* whole = Make({}, {0.f, 0.f, 0.f}, false, "Tree 1");
    Minable* hit = Make({}, {3.f, 0.f, 0.f}, false, "Tree 2");
    Minable* used = Make({}, {6.f, 0.f, 0.f}, false, "Rock 1");
    Minable* hidden = Make({}, {9.f, 0.f, 0.f}, false, "Behind an area");
    h.Step();
    hit->Hit(4);
    used->Hit(10);
    hidden->gameObject()->SetActive(false);
    nlohmann::json j;
    DumpMinables(h.Rt(), j);
    DumpTrucks(h.Rt(), j);
    EXPECT_EQ(j["minables"], nlohmann::json::parse(R"([
        {"name": "Tree 1", "health": 10, "state": "active"},
        {"name": "Tree 2", "health": 6, "state": "active"},
        {"name": "Rock 1", "health": 0, "state": "countdown"}])"));
    EXPECT_EQ(j["trucks"], nlohmann::json::array());
    (void)whole;
}

}  // namespace
}  // namespace game::test
