// What the state dump says of the player's tools.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/player/player_dump.h"
#include "game/player/player_tool_manager.h"
#include "tests/game/core/game_fixture.h"

namespace game::test {
namespace {

class ToolsDump : public GameTest {};

TEST_F(ToolsDump, ListsTheOwnedToolsByName) {
    nlohmann::json j;
    DumpTools(h.Rt(), j);
    EXPECT_EQ(j["tools"], nlohmann::json::array()) << "nothing before the first start";
    engine::GameObject* g = h.Create("Player");
    auto* m = g->AddComponent<PlayerToolManager>();
    m->CollectTool(DestrcutionType::Slice);
    DumpTools(h.Rt(), j);
    EXPECT_EQ(j["tools"], nlohmann::json::array({"Mine", "Chop", "Harvest", "Slice"}));
}

}  // namespace
}  // namespace game::test
