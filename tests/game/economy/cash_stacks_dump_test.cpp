// The cash stacks' section of the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/economy/economy_dump.h"
#include "tests/game/economy/pickups_fixture.h"

namespace game::test {
namespace {

using CashStacksDump = PickupsTest;

TEST_F(CashStacksDump, EveryStackWithWhatItShowsAndWhatItKeepsAsANumberHiddenOnesToo) {
    nlohmann::json none;
    DumpCashStacks(rt(), none);
    EXPECT_EQ(none["cashStacks"], nlohmann::json::array());

    CashStack* full = MakeStack({2, 1, 1}, {0.f, 0.f, 0.f}, "A");
    full->gameObject()->SetName("Register Stack");
    CashStack* hidden = MakeStack({2, 2, 1}, {5.f, 0.f, 0.f}, "B");
    hidden->gameObject()->SetName("Jukebox Stack");
    Step();
    Fill(full, 3, 5);
    Fill(hidden, 1, 5);
    hidden->gameObject()->SetActive(false);

    nlohmann::json j;
    DumpCashStacks(rt(), j);
    const nlohmann::json expected = nlohmann::json::array({
        {{"name", "Register Stack"}, {"shown", 2}, {"stored", 5}},
        {{"name", "Jukebox Stack"}, {"shown", 1}, {"stored", 0}},
    });
    EXPECT_EQ(j["cashStacks"], expected) << j.dump();
}

}  // namespace
}  // namespace game::test
