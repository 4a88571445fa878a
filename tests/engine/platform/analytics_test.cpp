/*
 * Checks that design events are kept in memory for each runtime and, where there is a data
 * directory, also appended to a file as one JSON object per line, while malformed ids leave no
 * trace in either.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    // A missing file gives an empty list; a line that is not valid JSON throws and fails the test.
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(AnalyticsTest, DesignEventsAreAppendedAsJsonLines) {
    test::Harness h;
    DateTime::SetNowForTests(DateTime::FromParts(2026, 12, 22, 21, 15));
    const auto file = h.DataDir() / Analytics::kFileName;
    Analytics::DesignEvent("TutorialStep:1_Collect_Coins");
    DateTime::SetNowForTests(DateTime::FromParts(2026, 12, 22, 21, 16, 30));
    Analytics::DesignEvent("LevelProgression:World1:0_Kitchen", 3);

    auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    // Compared whole, so an event sent without a value must have no "value" key at all.
    EXPECT_EQ(lines[0],
              (nlohmann::json{{"time", "2026-12-22T21:15:00"}, {"event", "TutorialStep:1_Collect_Coins"}}));
    EXPECT_EQ(lines[1]["time"], "2026-12-22T21:16:30");
    EXPECT_EQ(lines[1]["value"], 3);
    ASSERT_EQ(Analytics::Events().size(), 2u);
    EXPECT_EQ(Analytics::Events()[1].event, "LevelProgression:World1:0_Kitchen");

    // A later run appends; it does not start the file again.
    { test::Harness h2; }
    Analytics::DesignEvent("TutorialStep:2_Pick_Burger");
    EXPECT_EQ(Lines(file).size(), 3u);
}

TEST(AnalyticsTest, MalformedIdsAreRefused) {
    test::Harness h;
    LogCapture log;
    // Six here and one below make the seven drops: empty parts, more than five parts, a tab, and
    // an id of 65 characters.
    for (const char* id : {"", ":", "A::B", "Trailing:", "1:2:3:4:5:6", "Tab\there"})
        Analytics::DesignEvent(id);
    Analytics::DesignEvent(std::string(65, 'x'));
    EXPECT_TRUE(Analytics::Events().empty());
    EXPECT_EQ(log.Count("dropped"), 7);
    EXPECT_FALSE(std::filesystem::exists(h.DataDir() / Analytics::kFileName));
    EXPECT_TRUE(Analytics::ValidEventId("Shop:Buy Worker (2)"));
    EXPECT_TRUE(Analytics::ValidEventId("1:2:3:4:5"));
}

TEST(AnalyticsTest, WithoutDataDirectoryEventsStayInMemoryPerRuntime) {
    Runtime rt;  // no data directory
    Analytics::DesignEvent("TutorialStep:1_Start");
    EXPECT_EQ(Analytics::Events().size(), 1u);
    {
        // The newest runtime takes the calls; when it goes, the earlier one is current again with
        // its event still there.
        test::Harness other;
        EXPECT_TRUE(Analytics::Events().empty()) << "each runtime has its own record";
    }
    EXPECT_EQ(Analytics::Events().size(), 1u);
}

}  // namespace
}  // namespace engine
