// The real executable, headless: a bought area pops in under its floating
// number (caught in a screenshot during it), the day's reminders land in
// notifications.json on the way out, and a run a day later moves their
// texts on.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/run_app.h"
#include "tests/e2e/world1_walks.h"
#include "tests/support/harness.h"

namespace {

// The first area's price is paid at frame 227 of the walk; the pop lasts 21 frames.
constexpr int kDuringThePop = 235;

nlohmann::json ReadJson(const std::filesystem::path& p) {
    std::ifstream f(p);
    return nlohmann::json::parse(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
}

nlohmann::json Play(const std::filesystem::path& dir, const std::string& now, int frames, bool walk,
                    const std::string& screenshot = "") {
    const auto script = dir / "walk.jsonl";
    {
        std::ofstream f(script);
        e2e::WriteWalkOntoTheFirstZone(f);
    }
    const auto dump = dir / "state.json";
    const auto r = e2e::RunCarryall("--headless --frames " + std::to_string(frames) + " --now " + now +
                                    " --data-dir " + dir.string() + (walk ? " --script " + script.string() : "") +
                                    (screenshot.empty() ? "" : " --screenshot " + screenshot) + " --dump-state " +
                                    dump.string());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return ReadJson(dump);
}

std::vector<std::string> Titles(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& n : list) out.push_back(n["title"]);
    return out;
}

// Near-white pixels (the pop-up's letters) in a band across the middle of the screen.
int WhiteInTheMiddle(const std::filesystem::path& png) {
    int w = 0, h = 0, n = 0;
    unsigned char* img = stbi_load(png.string().c_str(), &w, &h, &n, 4);
    if (!img) return -1;
    int count = 0;
    for (int y = h * 45 / 100; y < h * 58 / 100; ++y)
        for (int x = w / 4; x < w * 3 / 4; ++x) {
            const unsigned char* p = img + (static_cast<size_t>(y) * w + x) * 4;
            if (p[0] > 235 && p[1] > 235 && p[2] > 235) ++count;
        }
    stbi_image_free(img);
    return count;
}

TEST(PresentationPlay, AnUnlockPopsWithItsTextAndTheDaysRemindersRotateADayLater) {
    engine::test::TempDir tmp;
    {
        auto store = engine::PreferenceStore::Open(tmp.Path());
        store->SetInt("Currency_Money", 10);
        // Past the guided start, which opens the first zone only at its step.
        store->SetInt("World_1TutorialKey", 1);
    }
    const auto shot = tmp.Path() / "pop.png";
    const nlohmann::json during = Play(tmp.Path(), "2027-01-02T10:00:00", kDuringThePop, true, shot.string());
    EXPECT_EQ(during["prefs"]["W1_Areas"], 1);
    EXPECT_EQ(during["unlockPops"], nlohmann::json::array({"Area 1 Grill"}));
    EXPECT_EQ(during["popups"], nlohmann::json::array({"Area 1"}));
    EXPECT_GT(WhiteInTheMiddle(shot), 200) << "the pop-up shows in the screenshot";

    const std::vector<std::string> day1{"Customers are lining up", "The meat truck is in", "Your tip jar is full",
                                        "The deer are back"};
    EXPECT_EQ(Titles(during["notifications"]), day1);
    ASSERT_TRUE(std::filesystem::exists(tmp.Path() / "notifications.json"));
    const nlohmann::json file = ReadJson(tmp.Path() / "notifications.json");
    EXPECT_EQ(Titles(file["pending"]), day1);
    const std::string first = file["pending"][0]["fireTime"];
    EXPECT_EQ(first.substr(0, 14), "2027-01-02T22:") << "three hours after 19:00 and up to half an hour";
    EXPECT_EQ(file["pending"][0]["channel"], "local_notifications");

    const nlohmann::json nextDay = Play(tmp.Path(), "2027-01-03T10:00:00", 60, false);
    EXPECT_EQ(Titles(nextDay["notifications"]),
              (std::vector<std::string>{"The meat truck is in", "Your tip jar is full", "The deer are back",
                                        "Customers are lining up"}));
    EXPECT_EQ(nextDay["prefs"]["NotificationOffset"], 1);
    EXPECT_EQ(nextDay["prefs"]["NotificationOffsetDate"], "2027-01-03T00:00:00");
    EXPECT_EQ(nextDay["prefs"]["W1_Areas"], 1) << "the ring's count comes back";
}

}  // namespace
