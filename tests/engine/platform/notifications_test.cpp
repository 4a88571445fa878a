#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/notifications.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Binary mode keeps the bytes as they are, which the comparison with a set-aside file needs. A
// missing file reads as an empty string.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on file before the
    // next call opens it.
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<fs::path> Listing(const fs::path& dir) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename());
    // Directory iteration has no defined order, so the names are sorted to compare reliably.
    std::sort(out.begin(), out.end());
    return out;
}

class NotificationsTest : public ::testing::Test {
protected:
    const fs::path& Dir() const { return dir.Path(); }
    fs::path File() const { return Dir() / DesktopNotifications::kFileName; }
    // Parses the file afresh on each call, so a json value taken earlier does not show later
    // sends.
    json Schedule() const { return json::parse(Read(File())); }

    static NotificationChannel Channel() {
        return {"local_notifications", "Local Notifications", 3, "Reminders"};
    }
    static Notification Reminder(std::string title, DateTime when, std::optional<std::string> intent = {}) {
        return {title,  "Your customers miss you", when, "icon_0", "icon_1", Colour(1, 0.5f, 0, 1), 2,
                intent, "local_notifications"};
    }

    test::TempDir dir;
    const DateTime evening = *DateTime::FromParts(2026, 12, 22, 19);
};

TEST_F(NotificationsTest, ScheduleFileFollowsSendsAndCancelAll) {
    DesktopNotifications n(Dir());
    n.DeleteChannel("local_notifications");  // unknown: ignored
    n.RegisterChannel(Channel());
    LogCapture log;
    const int a = n.Send(Reminder("Come back", evening));
    const int b = n.Send(Reminder("Cash is piling up", evening.AddDays(1), "from_reminder"));
    EXPECT_NE(a, b);
    EXPECT_TRUE(log.Contains("2026-12-23T19:00:00")) << "each send is logged with its time";

    json s = Schedule();
    ASSERT_EQ(s["pending"].size(), 2u);
    EXPECT_EQ(s["pending"][0]["title"], "Come back");
    EXPECT_EQ(s["pending"][0]["fireTime"], "2026-12-22T19:00:00");
    // A reminder without an intent is written as an explicit null.
    EXPECT_EQ(s["pending"][0]["intentData"], nullptr);
    EXPECT_EQ(s["pending"][1]["fireTime"], "2026-12-23T19:00:00");
    EXPECT_EQ(s["pending"][1]["intentData"], "from_reminder");
    EXPECT_EQ(s["pending"][1]["channel"], "local_notifications");
    EXPECT_EQ(s["pending"][1]["style"], 2);
    EXPECT_EQ(s["channels"][0]["importance"], 3);

    // A later run reads the same schedule and never reuses an id.
    DesktopNotifications again(Dir());
    ASSERT_EQ(again.Pending().size(), 2u);
    EXPECT_EQ(again.Pending()[1].notification.fireTime, evening.AddDays(1));
    // Half of 255 is 127.5, which a single byte cannot hold, so the green value may come back up
    // to one step of 1/255 away.
    EXPECT_NEAR(again.Pending()[1].notification.colour.g, 0.5f, 1.f / 255);  // stored as #RRGGBBAA
    EXPECT_EQ(again.Pending()[1].notification.intentData, "from_reminder");
    EXPECT_EQ(again.Channels().count("local_notifications"), 1u);
    const int c = again.Send(Reminder("Third", evening));
    // The new id must lie above both ids handed out by the first object, so the counter has to be
    // carried in the file.
    EXPECT_GT(c, std::max(a, b));

    again.CancelAll();
    EXPECT_TRUE(again.Pending().empty());
    EXPECT_TRUE(Schedule()["pending"].empty());
    EXPECT_EQ(Listing(Dir()), std::vector<fs::path>{DesktopNotifications::kFileName}) << "no temporary left";
}

TEST_F(NotificationsTest, RefusesUnregisteredChannelsAndBadChannels) {
    DesktopNotifications n(Dir());
    LogCapture log;
    EXPECT_EQ(n.Send(Reminder("Nowhere", evening)), -1);
    n.RegisterChannel({"", "No id", 3, ""});
    // Importance 3 is accepted elsewhere; 9 is out of range and refused, as is the empty id above.
    n.RegisterChannel({"loud", "Loud", 9, ""});
    EXPECT_EQ(log.Count("not registered"), 1);
    EXPECT_EQ(log.Count("refused"), 2);
    EXPECT_TRUE(n.Pending().empty());
    EXPECT_TRUE(n.Channels().empty());
    // Refused calls change nothing, so they must not even create the file.
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(NotificationsTest, DamagedScheduleIsSetAsideWithOneWarning) {
    // The one entry names channel "c" although the channel list is empty. That still loads, so
    // each case below fails for its own fault alone.
    const std::string valid = R"({"nextId": 2, "channels": [], "pending": [)"
                              R"({"id": 1, "title": "t", "text": "x", "fireTime": "2026-12-22T19:00:00",)"
                              R"( "smallIcon": "", "largeIcon": "", "colour": "#FFFFFFFF", "style": 2,)"
                              R"( "intentData": null, "channel": "c"}]})";
    auto spoil = [&](const std::string& from, const std::string& to) {
        std::string s = valid;
        // Replaces the first match. If the fixture changes and the text is no longer found,
        // replace throws out_of_range instead of leaving the case undamaged. "]}" matches at the
        // very end, because the empty channel list is followed by a comma.
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{\"nextId\": 2, \"pend"},
        {"empty file", ""},
        {"a list", "[]"},
        {"no pending list", R"({"nextId": 1, "channels": []})"},
        {"wrong type", spoil("\"title\": \"t\"", "\"title\": 5")},
        {"missing field", spoil("\"text\": \"x\",", "")},
        {"bad date", spoil("2026-12-22T19:00:00", "22/12/2026 19:00")},
        {"bad colour", spoil("#FFFFFFFF", "white")},
        {"repeated id",
         spoil("]}", R"(, {"id": 1, "title": "t", "text": "x", "fireTime": "2026-12-22T19:00:00",)"
                     R"( "smallIcon": "", "largeIcon": "", "colour": "#FFFFFFFF", "style": 2,)"
                     R"( "intentData": null, "channel": "c"}]})")},
    };
    {
        Write(File(), valid);
        EXPECT_EQ(DesktopNotifications(Dir()).Pending().size(), 1u) << "the fixture itself is valid";
    }
    for (auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Each case gets its own folder, so the listing below must hold exactly one file.
        test::TempDir local;
        const fs::path file = local.Path() / DesktopNotifications::kFileName;
        Write(file, text);
        LogCapture log;
        DesktopNotifications n(local.Path());
        EXPECT_TRUE(n.Pending().empty());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.Contains("damaged"));

        auto files = Listing(local.Path());
        ASSERT_EQ(files.size(), 1u);
        // rfind with position 0 can match at the start only, which makes this a prefix test.
        EXPECT_EQ(files[0].string().rfind("notifications.json.broken-", 0), 0u) << files[0];
        EXPECT_EQ(Read(local.Path() / files[0]), text) << "kept as it was";

        // Work goes on with a fresh, valid schedule.
        n.RegisterChannel(Channel());
        n.Send(Reminder("Fresh", evening));
        EXPECT_EQ(DesktopNotifications(local.Path()).Pending().size(), 1u);
    }
}

TEST_F(NotificationsTest, WithoutDataDirectoryEverythingStaysInMemory) {
    // An empty path switches storage off; it does not mean the current folder.
    DesktopNotifications n{fs::path{}};
    n.RegisterChannel(Channel());
    EXPECT_GT(n.Send(Reminder("Memory", evening)), 0);
    EXPECT_EQ(n.Pending().size(), 1u);
    EXPECT_FALSE(n.LastNotificationIntent());
    n.SetLaunchIntent("opened_from_reminder");
    EXPECT_EQ(n.LastNotificationIntent(), "opened_from_reminder");
}

TEST(NotificationsRuntimeTest, DefaultsToTheRuntimeDataDirectory) {
    test::Harness h;
    DesktopNotifications n;
    // Registering a channel is enough to write the file, without any send.
    n.RegisterChannel({"c", "C", 3, ""});
    EXPECT_TRUE(fs::exists(h.DataDir() / DesktopNotifications::kFileName));
}

}  // namespace
}  // namespace engine
