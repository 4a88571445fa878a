// Customers in the real executable, headless: the bot plays a stretch of
// World_1 with the grill bought, and customers come in, eat and pay.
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

TEST(CustomersPlay, ACustomerFromSpawnToPayment) {
    engine::test::TempDir dir;
    {
        auto store = engine::PreferenceStore::Open(dir.Path() / "data");
        store->SetInt("World_1A01Money", 0);
        store->SetInt("World_1TutorialKey", 1);
    }
    auto dump = dir.Path() / "state.json";
    auto r = e2e::RunCarryall("--headless --autoplay --seconds 600 --seed 11 --data-dir " +
                              (dir.Path() / "data").string() + " --dump-state " + dump.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json j = ReadJson(dump);
    const nlohmann::json& c = j["customers"];
    EXPECT_GE(c["served"].get<int>(), 5) << c.dump();
    // Every bill is at least two burgers, all of it landed in the register's stack.
    EXPECT_GE(c["paid"].get<int>(), 10 * c["served"].get<int>()) << c.dump();
    EXPECT_LE(c["active"].get<int>(), 3 + 4) << "three admitted at level 0, four in the line";
    // The bot admits customers until it hires the host; the cashier works the register from the start.
    EXPECT_GE(j["autoplay"]["finished"].value("serveDesk", 0), 1) << j["autoplay"].dump();
    int receptionists = 0;
    for (const auto& w : j["workers"]) receptionists += w["task"] == "AITask_Reception";
    EXPECT_EQ(receptionists, 2) << j["workers"].dump();
    EXPECT_GE(j["autoplay"]["finished"].value("collectCash", 0), 1) << j["autoplay"].dump();
    EXPECT_GE(j["autoplay"]["finished"].value("clearPlates", 0), 1) << j["autoplay"].dump();
    ASSERT_EQ(j["tables"].size(), 1u) << j["tables"].dump();
    EXPECT_EQ(j["tables"][0]["name"], "Counter S1 Table");
    EXPECT_EQ(j["tables"][0]["seats"].size(), 2u);
    for (const auto& s : j["tables"][0]["seats"]) {
        const std::string seat = s.get<std::string>();
        EXPECT_TRUE(seat == "free" || seat == "taken" || seat == "trash") << seat;
    }
    for (const auto& one : c["list"]) {
        EXPECT_EQ(one["position"].size(), 3u);
        EXPECT_TRUE(one.contains("step"));
    }
}

}  // namespace
