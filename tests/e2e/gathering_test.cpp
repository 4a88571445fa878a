// Gathering in the real executable, headless: with the back yard open and
// the hunting lodge asking for wood, the bot chops the wood and pays, takes
// the machete in the forest, and the meat truck keeps delivering to the dock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/support/harness.h"

namespace {

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(
        std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
}

const nlohmann::json* Area(const nlohmann::json& j, const std::string& name) {
    for (const auto& a : j["areas"])
        if (a["name"] == name) return &a;
    return nullptr;
}

TEST(GatheringRun, TheBotChopsTheWoodAZoneAsksForTakesTheMacheteAndTheTruckDelivers) {
    engine::test::TempDir tmp;
    const auto data = tmp.Path() / "data";
    {
        // A store that has played as far as the back yard and the lodge's cash.
        auto store = engine::PreferenceStore::Open(data);
        store->SetInt("World_1A01Money", 0);
        store->SetInt("World_1A04Money", 0);
        store->SetInt("World_1A09Money", 0);
        store->SetInt("World_1TutorialKey", 1);
    }
    const auto dump = tmp.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --seconds 600 --seed 7 --autoplay --data-dir " + data.string() +
                              " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json j = ReadJson(dump);

    const nlohmann::json* lodge = Area(j, "Area 9 Hunting Lodge");
    ASSERT_NE(lodge, nullptr) << j["areas"].dump();
    EXPECT_EQ((*lodge)["state"], "Finished") << lodge->dump() << " " << j["autoplay"].dump();
    EXPECT_GE(j["autoplay"]["finished"].value("gather", 0), 5) << j["autoplay"].dump();

    ASSERT_EQ(j["trucks"].size(), 1u) << j.dump();
    EXPECT_EQ(j["trucks"][0]["name"], "Meat Dock");
    EXPECT_GT(j["trucks"][0]["delivered"].get<int>(), 16) << "more than one load in ten minutes";
    // The forest it opened held the machete; it took it, and the store keeps it.
    EXPECT_EQ(j["tools"], nlohmann::json::array({"Mine", "Chop", "Harvest", "Slice"}));
    EXPECT_EQ(j["prefs"]["playerTools_Slice"], 1);
    // The back yard is out in the world, trees among it.
    int trees = 0;
    for (const auto& m : j["minables"])
        if (m["name"].get<std::string>().rfind("Tree", 0) == 0) ++trees;
    EXPECT_EQ(trees, 6) << j["minables"].dump();
}

}  // namespace
