// The money section of the state dump.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/prefs.h"
#include "game/core/game_resources.h"
#include "game/economy/economy_dump.h"
#include "tests/game/economy/economy_fixture.h"

namespace game::test {
namespace {

using MoneyDump = EconomyTest;

TEST_F(MoneyDump, HeldMoneyTheCashResourceAndWhatEachOpenZoneStillAsksFor) {
    nlohmann::json before;
    DumpMoney(h.Rt(), before);
    EXPECT_EQ(before["cash"], 0) << "no money entry yet";
    EXPECT_EQ(before["cashResource"], 0) << "no resource manager";
    EXPECT_EQ(before["payZones"], nlohmann::json::array());

    engine::Prefs::SetInt("PlayerMoney", 17);
    engine::GameObject* m = h.Create("Managers");
    m->SetActive(false);
    m->AddComponent<GameResourceManager>()->cash = MakeAsset<Cash>("resources/Cash");
    m->SetActive(true);
    currency->TryAdd(money, 12);
    currency->TryAdd(wood, 3);
    ResourceCollector* open = MakeZone("Grill Zone");
    open->Initiate({{money, 5}, {wood, 10}}, [] {});
    MakeZone("Unused Zone");
    ResourceCollector* hidden = MakeZone("Hidden Zone");
    hidden->Initiate(money, 40, [] {});
    hidden->gameObject()->SetActive(false);
    Carrier p = MakePlayer();
    open->Enter(p.container);
    p.container->DepleteEvent.Invoke(true);
    h.StepSeconds(0.3f);

    nlohmann::json j;
    DumpMoney(h.Rt(), j);
    EXPECT_EQ(j["cash"], 12 - 5);
    EXPECT_EQ(j["cashResource"], 17);
    ASSERT_EQ(j["payZones"].size(), 2u) << j.dump();
    const auto& zones = j["payZones"];
    auto find = [&](const std::string& name) {
        for (const auto& z : zones)
            if (z["name"] == name) return z;
        return nlohmann::json();
    };
    EXPECT_EQ(find("Grill Zone")["owed"], (nlohmann::json{{"Money", 0}, {"Wood", 7}}));
    EXPECT_EQ(find("Hidden Zone")["owed"], (nlohmann::json{{"Money", 40}}));
}

}  // namespace
}  // namespace game::test
