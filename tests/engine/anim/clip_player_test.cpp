// The clip player: playing by name, the queue, stopping, rewinding, events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/anim/anim_fixture.h"

namespace engine::test {
namespace {

// Every test starts from one Truck with three clips at hand: a 0.5 s move, a 0.25 s one-off hold
// at x = 5 and a 0.2 s looping hold at x = 3. Nothing plays until a test asks for it, and `ends`
// collects the name of each clip reported as ended.
class ClipPlayerTest : public AnimTest {
protected:
    void SetUp() override {
        obj = h.Create("Truck");
        rx = obj->AddComponent<EventReceiver>();
        // The curve runs from 0 to 1 over 0.5 s, so x is twice the clip time: 0.25 s gives x =
        // 0.5.
        come = &Clip("Truck_Come", 0.5f).SetCurve("", "position.x", AnimationCurve::Linear(0, 0, 0.5f, 1));
        go = &HoldX("Truck_Go", 5.f, 0.25f, false);
        idle = &HoldX("Truck_Idle", 3.f, 0.2f, true);
        player = obj->AddComponent<ClipPlayer>();
        player->clip = come;
        player->clips = {go, idle};
        player->OnClipEnd.Subscribe([this](const std::string& name) { ends.push_back(name); });
    }
    GameObject* obj = nullptr;
    EventReceiver* rx = nullptr;
    AnimationClip *come = nullptr, *go = nullptr, *idle = nullptr;
    ClipPlayer* player = nullptr;
    std::vector<std::string> ends;
};

TEST_F(ClipPlayerTest, AQueuedClipPlaysAfterTheFirstEndsAndEachEndIsToldOnce) {
    ASSERT_TRUE(player->Play());
    ASSERT_TRUE(player->PlayQueued("Truck_Go"));
    h.Step(16);  // the first step shows time 0, so this is 0.25 s in
    EXPECT_TRUE(player->IsPlaying("Truck_Come"));
    EXPECT_NEAR(X(obj), 0.5f, 1e-3);
    h.Step(13);  // 0.47 s
    EXPECT_TRUE(player->IsPlaying("Truck_Come"));
    EXPECT_TRUE(ends.empty());
    h.Step(3);  // past 0.5 s
    EXPECT_EQ(ends, (std::vector<std::string>{"Truck_Come"}));
    EXPECT_TRUE(player->IsPlaying("Truck_Go"));
    EXPECT_FALSE(player->IsPlaying("Truck_Come"));
    // Truck_Go lasts 0.25 s, which is 15 frames at 60 a second, so 20 steps carry it past its end
    // with nothing left in the queue.
    h.Step(20);
    EXPECT_EQ(ends, (std::vector<std::string>{"Truck_Come", "Truck_Go"}));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(X(obj), 5.f);  // the last pose stays
    // Another second of steps shows that an ended clip is not reported again.
    h.Step(60);
    EXPECT_EQ(ends.size(), 2u);
}

TEST_F(ClipPlayerTest, QueuingWithNothingPlayingStartsAtOnce) {
    player->Stop();
    ASSERT_TRUE(player->PlayQueued("Truck_Go"));
    EXPECT_TRUE(player->IsPlaying("Truck_Go"));
}

TEST_F(ClipPlayerTest, PlayingTheClipThatPlaysCarriesOnAndRewindRestartsIt) {
    player->Play("Truck_Come");
    h.Step(12);
    const float t = player->Time();
    // Asking for the running clip again must not reset it: after 12 steps it stands at 11/60 s and
    // stays there.
    player->Play("Truck_Come");
    EXPECT_FLOAT_EQ(player->Time(), t);
    player->Rewind();
    EXPECT_FLOAT_EQ(player->Time(), 0.f);
    // After Rewind the next step shows time 0 again and the second shows 1/60 s, where x is 2/60.
    h.Step(2);
    EXPECT_NEAR(X(obj), 2.f / 60.f, 1e-4);  // one frame in, from the start
    EXPECT_TRUE(player->IsPlaying("Truck_Come"));
}

TEST_F(ClipPlayerTest, PlayingAnotherClipStopsTheCurrentAndDropsTheQueue) {
    player->Play();
    player->PlayQueued("Truck_Go");
    h.Step(5);
    player->Play("Truck_Idle");
    EXPECT_TRUE(player->IsPlaying("Truck_Idle"));
    h.Step(200);  // a loop never ends, and the queue is gone
    EXPECT_TRUE(ends.empty());
    EXPECT_TRUE(player->IsPlaying("Truck_Idle"));
    EXPECT_FLOAT_EQ(X(obj), 3.f);
}

TEST_F(ClipPlayerTest, StopRewindsWithoutTellingTheEnd) {
    player->Play();
    player->PlayQueued("Truck_Go");
    h.Step(10);
    player->Stop("Truck_Go");  // only queued: dropped
    EXPECT_TRUE(player->IsPlaying("Truck_Come"));
    // 49 frames after the start is about 0.82 s. Had Truck_Go stayed queued, it would have run
    // from 0.5 s to 0.75 s and added a second end.
    h.Step(40);
    EXPECT_EQ(ends, (std::vector<std::string>{"Truck_Come"}));
    EXPECT_FALSE(player->IsPlaying());

    player->Play("Truck_Go");
    h.Step(3);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(player->Time(), 0.f);
    // Left alone, Truck_Go would have ended within these 30 steps. The count stays at the one end
    // told earlier for Truck_Come.
    h.Step(30);
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(ClipPlayerTest, PlaysItsDefaultClipWhenEnabled) {
    GameObject* popup = h.Create("Popup");
    // The object is inactive before the player is added, so the default clip can be set first and
    // the later activation is what starts it.
    popup->SetActive(false);
    auto* p = popup->AddComponent<ClipPlayer>();
    p->clip = go;
    EXPECT_FALSE(p->IsPlaying());
    popup->SetActive(true);
    EXPECT_TRUE(p->IsPlaying("Truck_Go"));
    popup->SetActive(false);
    EXPECT_FALSE(p->IsPlaying());

    p->playOnEnable = false;
    popup->SetActive(true);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ClipPlayerTest, FiresClipEventsAndAHidingEventEndsTheStep) {
    come->AddEvent(0.f, "Say", OpArg("arrive"));
    come->AddEvent(0.5f, "Hit", OpArg(3));
    idle->AddEvent(0.1f, "Ping");
    player->Play();
    player->PlayQueued("Truck_Idle");
    // 31 steps reach exactly 0.5 s, so this also checks that an event placed on the last instant
    // of a clip still fires.
    h.Step(31);
    EXPECT_EQ(rx->calls, (std::vector<std::string>{"Say(arrive)", "Hit(3)"}));
    h.Step(24);  // two passes of the idle loop
    EXPECT_EQ(rx->calls.size(), 4u);

    // Both events fall due at the same time, and the order of adding matters: Hide deactivates the
    // object, so the Ping behind it must not be delivered.
    go->AddEvent(0.25f, "Hide");
    go->AddEvent(0.25f, "Ping");
    player->Play("Truck_Go");
    h.Step(20);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(rx->calls.back(), "Hide()");
    EXPECT_FALSE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, UnknownClipsAreRefusedAndLoggedOnce) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(player->Play("Truck_Fly"));
        EXPECT_FALSE(player->PlayQueued("Truck_Fly"));
    }
    EXPECT_EQ(logs.Count("no clip 'Truck_Fly' to play"), 1);
    EXPECT_EQ(logs.Count("no clip 'Truck_Fly' to queue"), 1);
    // The lookup covers both places a clip can sit: Truck_Go is in the `clips` list, while
    // Truck_Come is only the default `clip`.
    EXPECT_EQ(player->GetClip("Truck_Go"), go);
    EXPECT_EQ(player->GetClip("Truck_Come"), come);
}

TEST_F(ClipPlayerTest, ACopyStartsStoppedWithTheSameClips) {
    player->Play();
    h.Step(5);
    obj->SetActive(false);
    // Turned off before copying, so that activating the copy does not start its default clip.
    player->playOnEnable = false;
    GameObject* copy = h.Rt().Instantiate(*obj);
    copy->SetActive(true);
    auto* other = copy->GetComponent<ClipPlayer>();
    EXPECT_FALSE(other->IsPlaying());
    EXPECT_EQ(other->GetClip("Truck_Idle"), idle);
    other->Play("Truck_Idle");
    // One step is enough, because the first step shows time 0 and this clip holds x = 3 from its
    // start.
    h.Step(1);
    EXPECT_FLOAT_EQ(X(copy), 3.f);
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace engine::test
