// Daily reminders: scheduled when the app goes away, cancelled when it comes
// back, skipping what would fire too soon, and with texts that move on by
// one entry per calendar day, across restarts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/datetime.h"
#include "engine/platform/notifications.h"
#include "engine/prefs/prefs.h"
#include "game/notifications/notification_manager.h"
#include "game/notifications/notification_scheduler_preset.h"
#include "game/notifications/notifications_dump.h"
#include "tests/game/core/game_fixture.h"

namespace game {
namespace {

engine::DateTime At(int day, int hour, int minute = 0) {
    return *engine::DateTime::FromParts(2027, 1, day, hour, minute);
}

class Reminders : public test::GameTest {
protected:
    Reminders() {
        service = std::make_shared<engine::DesktopNotifications>(h.DataDir());
        engine::Notifications::SetService(service);
    }
    NotificationManager* Make(std::vector<NotificationData> entries, int hour = 19, int randomDelay = 0,
                              int silence = 2) {
        engine::GameObject* g = h.Create("Notifications");
        g->SetActive(false);
        auto* m = g->AddComponent<NotificationManager>();
        auto* p = g->AddComponent<NotificationScheduler_Preset>();
        p->notifications = std::move(entries);
        p->referenceHour = hour;
        p->maxRandomDelay = randomDelay;
        p->silenceHours = silence;
        g->SetActive(true);
        h.Step(1);
        return m;
    }
    static std::vector<NotificationData> Four() {
        return {{"A", "a", 3}, {"B", "b", 24}, {"C", "c", 48}, {"D", "d", 72}};
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> out;
        for (const auto& s : service->Pending()) out.push_back(s.notification.title);
        return out;
    }
    std::vector<std::string> Times() const {
        std::vector<std::string> out;
        for (const auto& s : service->Pending()) out.push_back(s.notification.fireTime.ToText());
        return out;
    }
    std::shared_ptr<engine::DesktopNotifications> service;
};

TEST_F(Reminders, StartingRegistersTheChannelAndAComebackCancelsEverything) {
    engine::DateTime::SetNowForTests(At(2, 10));
    NotificationManager* m = Make(Four());
    ASSERT_TRUE(service->Channels().count("local_notifications"));
    EXPECT_EQ(service->Channels().at("local_notifications").name, "Local Notifications");
    m->AppPaused(true);
    EXPECT_EQ(Titles().size(), 4u);
    const auto& n = service->Pending().front().notification;
    EXPECT_EQ(n.channel, "local_notifications");
    EXPECT_EQ(n.style, 2);
    EXPECT_EQ(n.smallIcon, "icon_0");
    EXPECT_EQ(n.largeIcon, "icon_1");
    m->AppPaused(false);
    EXPECT_TRUE(service->Pending().empty());
}

TEST_F(Reminders, TooSoonCountsTheHoursPartOfTheSpanNotItsTotal) {
    const std::vector<NotificationData> entries{{"A", "a", 0}, {"B", "b", 24}, {"C", "c", 48}};
    engine::DateTime::SetNowForTests(At(2, 18, 30));
    NotificationManager* m = Make(entries);
    m->AppPaused(true);
    EXPECT_TRUE(service->Pending().empty()) << "half an hour ahead, and a day or two plus half an hour";
    engine::DateTime::SetNowForTests(At(2, 10));
    m->AppPaused(true);
    EXPECT_EQ(Times(),
              (std::vector<std::string>{"2027-01-02T19:00:00", "2027-01-03T19:00:00", "2027-01-04T19:00:00"}));
}

TEST_F(Reminders, TheTextsMoveOnOncePerCalendarDayAcrossRestarts) {
    engine::DateTime::SetNowForTests(At(2, 10));
    NotificationManager* m = Make(Four());
    m->AppPaused(true);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(engine::Prefs::GetString(NotificationScheduler_Preset::kOffsetDateKey), "2027-01-02T00:00:00")
        << "stored as ISO local time";
    engine::DateTime::SetNowForTests(At(2, 15));
    m->AppPaused(true);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"A", "B", "C", "D"})) << "the same day: no step";

    Reopen();  // a restart, the next day
    engine::DateTime::SetNowForTests(At(3, 9));
    m->AppPaused(true);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"B", "C", "D", "A"}));
    EXPECT_EQ(service->Pending().front().notification.fireTime.ToText(), "2027-01-03T22:00:00")
        << "the first slot keeps its own delay";
    EXPECT_EQ(engine::Prefs::GetInt(NotificationScheduler_Preset::kOffsetKey), 1);

    // A stored date that does not read back counts as another day.
    engine::Prefs::SetString(NotificationScheduler_Preset::kOffsetDateKey, "22/12/2026 21:15");
    m->AppPaused(true);
    EXPECT_EQ(Titles(), (std::vector<std::string>{"C", "D", "A", "B"}));
    EXPECT_EQ(engine::Prefs::GetString(NotificationScheduler_Preset::kOffsetDateKey), "2027-01-03T00:00:00");
}

TEST_F(Reminders, TheRandomDelayStaysWithinItsMinutes) {
    engine::DateTime::SetNowForTests(At(2, 10, 17));
    NotificationManager* m = Make({{"A", "a", 24}}, 19, 30, 2);
    for (int i = 0; i < 20; ++i) {
        m->AppPaused(true);
        const engine::DateTime f = service->Pending().front().notification.fireTime;
        EXPECT_EQ(f.Date(), At(3, 0));
        EXPECT_EQ(f.Hour(), 19);
        EXPECT_LE(f.Minute(), 30);
    }
}

TEST_F(Reminders, TestModeTurnsHoursIntoSeconds) {
    engine::DateTime::SetNowForTests(At(2, 10));
    NotificationManager* m = Make({});
    m->testMode = true;
    m->ScheduleNotification("T", "t", At(3, 10));
    ASSERT_EQ(service->Pending().size(), 1u);
    EXPECT_EQ(service->Pending()[0].notification.fireTime, At(2, 10) + engine::TimeSpan::FromSeconds(24));
}

TEST_F(Reminders, TheAppOpenedFromANotificationKnowsItsData) {
    service->SetLaunchIntent("open-shop");
    Make(Four());
    EXPECT_EQ(NotificationManager::LastNotificationData.get(), std::optional<std::string>("open-shop"));
}

TEST_F(Reminders, ADuplicateDoesNothingOnItsWayOut) {
    engine::DateTime::SetNowForTests(At(2, 10));
    NotificationManager* first = Make(Four());
    first->AppPaused(true);
    const std::vector<std::string> before = Times();
    const int offset = engine::Prefs::GetInt(NotificationScheduler_Preset::kOffsetKey);
    engine::DateTime::SetNowForTests(At(5, 10));
    engine::GameObject* second = h.Create("Second Notifications");
    second->SetActive(false);
    second->AddComponent<NotificationManager>();
    second->AddComponent<NotificationScheduler_Preset>()->notifications = Four();
    second->SetActive(true);
    h.Step(2);
    EXPECT_EQ(NotificationManager::Instance.get(), first);
    EXPECT_EQ(Times(), before) << "nothing cancelled, nothing scheduled";
    EXPECT_EQ(engine::Prefs::GetInt(NotificationScheduler_Preset::kOffsetKey), offset);
}

TEST_F(Reminders, QuittingSchedulesOnceAndTheDumpListsIt) {
    engine::DateTime::SetNowForTests(At(2, 10));
    NotificationManager* m = Make(Four());
    m->AppQuitting();
    nlohmann::json dump;
    DumpNotifications(h.Rt(), dump);
    ASSERT_EQ(dump["notifications"].size(), 4u);
    EXPECT_EQ(dump["notifications"][0], (nlohmann::json{{"time", "2027-01-02T22:00:00"}, {"title", "A"}, {"text", "a"}}));
    h.Rt().Destroy(m->gameObject());
    h.Step(1);
    EXPECT_EQ(service->Pending().size(), 4u) << "going away after a quit leaves the quit's schedule";
    // And it is on disk for the next start.
    engine::DesktopNotifications reread(h.DataDir());
    EXPECT_EQ(reread.Pending().size(), 4u);
}

}  // namespace
}  // namespace game
