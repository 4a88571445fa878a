#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "tests/game/audio/audio_fixture.h"

namespace game {
namespace {

using AudioEvents = test::AudioTest;

TEST_F(AudioEvents, MinIntervalDropsPlaysTooCloseTogether) {
    Manager();
    auto* e = Event<HyperAudioEvent_Simple>("pop");
    e->clip = Clip("pop", 0.05f);
    e->minInterval = 0.1f;

    // The very first play is never held back, even right at start-up.
    ASSERT_LT(engine::Time::GameTime(), e->minInterval);
    e->PlayClip();
    ASSERT_TRUE(e->cachedSource);
    EXPECT_TRUE(e->cachedSource->IsPlaying());

    // Played every frame for a second: heard at most every 0.1 s.
    std::vector<double> heard{e->preTime};
    for (int frame = 0; frame < 60; ++frame) {
        h.Step();
        // preTime changes only when a play is accepted, so comparing it before and after tells a
        // heard play from a dropped one.
        const double before = e->preTime;
        e->PlayClip();
        e->PlayClip();  // a second play in the same frame is always inside the interval
        if (e->preTime != before) {
            heard.push_back(e->preTime);
            EXPECT_TRUE(e->cachedSource && e->cachedSource->IsPlaying());
        }
    }
    // One second holds at most ten intervals of 0.1 s after the first play, hence 11. Plays can
    // start only on a frame, so a gap may stretch to 7 frames, which still gives 8 more.
    ASSERT_GE(heard.size(), 8u);
    EXPECT_LE(heard.size(), 11u);
    for (size_t i = 1; i < heard.size(); ++i) {
        EXPECT_GE(heard[i] - heard[i - 1], 0.1 - 1e-9);
        EXPECT_LT(heard[i] - heard[i - 1], 0.1 + 2 * engine::test::Harness::kFrameTime);
    }
}

TEST_F(AudioEvents, SkippedPlayKeepsTheLastSourceAndStartsNothing) {
    Manager();
    auto* e = Event<HyperAudioEvent_Simple>("pop");
    e->clip = Clip("pop", 1.f);
    e->minInterval = 0.5f;
    e->PlayClip();
    engine::AudioSource* first = e->cachedSource.get();
    // At 0.2 s the play falls inside the 0.5 s interval and is dropped, leaving cachedSource and
    // the channel count as they were.
    h.StepSeconds(0.2f);
    e->PlayClip();
    EXPECT_EQ(e->cachedSource.get(), first);
    EXPECT_EQ(sys->BusyChannels(), 1);
    h.StepSeconds(0.4f);  // past the interval: plays again, on a second source
    // At 0.6 s the 1 s clip is still sounding on the first source, so the pool has to supply
    // another.
    e->PlayClip();
    EXPECT_NE(e->cachedSource.get(), first);
    EXPECT_EQ(sys->BusyChannels(), 2);
}

TEST_F(AudioEvents, SequencedPlaysTheClipsInTurnAndWraps) {
    Manager();
    auto* e = Event<HyperAudioEvent_Sequenced>("steps");
    std::vector<engine::AudioClip*> clips{Clip("a"), Clip("b"), Clip("c")};
    e->clips = clips;

    std::vector<engine::AudioClip*> played;
    for (int i = 0; i < 7; ++i) {
        e->PlayClip();
        ASSERT_TRUE(e->cachedSource);
        played.push_back(e->cachedSource->clip);
    }
    EXPECT_EQ(played, (std::vector<engine::AudioClip*>{clips[0], clips[1], clips[2], clips[0], clips[1],
                                                       clips[2], clips[0]}));
    // Seven plays over three clips leave the index at 7 mod 3 = 1, the clip that would come next.
    EXPECT_EQ(e->CurrentIndex, 1);
}

TEST_F(AudioEvents, SequencedIndexOutOfRangeStaysInTheList) {
    // GetClip only picks a clip, so no manager is needed.
    auto* e = Event<HyperAudioEvent_Sequenced>("steps");
    std::vector<engine::AudioClip*> clips{Clip("a"), Clip("b"), Clip("c")};
    e->clips = clips;
    e->CurrentIndex = 5;  // authored past the end, or the list shrank
    // The index wraps: 5 mod 3 is 2, and the next pick is clip 0.
    EXPECT_EQ(e->GetClip(), clips[2]);
    EXPECT_EQ(e->GetClip(), clips[0]);
    e->CurrentIndex = -1;
    // In C++ -1 % 3 is -1, so a plain remainder would read before the list; the index has to come
    // round to the last clip.
    EXPECT_EQ(e->GetClip(), clips[2]);
}

TEST_F(AudioEvents, RandomPicksEveryClipAndNothingElse) {
    Manager();
    auto* e = Event<HyperAudioEvent_Random>("hits");
    std::vector<engine::AudioClip*> clips{Clip("a"), Clip("b"), Clip("c")};
    e->clips = clips;
    std::set<engine::AudioClip*> seen;
    // With three equally likely clips the chance of missing one in 200 draws is negligible, so the
    // count of 3 below is dependable.
    for (int i = 0; i < 200; ++i) {
        e->PlayClip();
        ASSERT_TRUE(e->cachedSource);
        engine::AudioClip* c = e->cachedSource->clip;
        ASSERT_TRUE(c == clips[0] || c == clips[1] || c == clips[2]);
        seen.insert(c);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(AudioEvents, PlayingSoundsLeavesThePlaysRandomStreamAlone) {
    Manager();
    auto* e = Event<HyperAudioEvent_Random>("steps");
    e->clips = {Clip("a"), Clip("b")};
    e->volumeRange = {0.2f, 0.9f};
    engine::Random::Seed(7);
    const float expected = engine::Random::Value();
    engine::Random::Seed(7);
    for (int i = 0; i < 20; ++i) e->PlayClip();
    EXPECT_EQ(engine::Random::Value(), expected);
}

TEST_F(AudioEvents, EventsWithNothingToPlayStayQuiet) {
    Manager();
    auto* random = Event<HyperAudioEvent_Random>("empty_random");
    auto* sequenced = Event<HyperAudioEvent_Sequenced>("empty_sequence");
    auto* simple = Event<HyperAudioEvent_Simple>("no_clip");
    std::vector<HyperAudioEvent*> events{random, sequenced, simple};
    for (HyperAudioEvent* e : events) {
        e->PlayClip();
        e->PlayClip(engine::Vector3(3, 0, 3));
        EXPECT_FALSE(e->cachedSource) << e->Path();
    }
    // An empty list must leave the index alone, since wrapping by a size of zero would divide by
    // zero.
    EXPECT_EQ(sequenced->CurrentIndex, 0);
    EXPECT_EQ(sys->BusyChannels(), 0);
}

TEST_F(AudioEvents, VolumeIsDrawnFromTheRange) {
    Manager();
    auto* e = Event<HyperAudioEvent_Simple>("pop");
    e->clip = Clip("pop");
    struct Case {
        engine::Vector2 range;
        float lo, hi;
    };
    // The middle case has its ends swapped and must still draw between 0.3 and 0.6; equal ends
    // must give exactly that value.
    for (const Case& c :
         {Case{{0.3f, 0.6f}, 0.3f, 0.6f}, Case{{0.6f, 0.3f}, 0.3f, 0.6f}, Case{{0.8f, 0.8f}, 0.8f, 0.8f}}) {
        e->volumeRange = c.range;
        std::set<float> volumes;
        for (int i = 0; i < 50; ++i) {
            e->PlayClip();
            const float v = e->cachedSource->volume;
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
            volumes.insert(v);
        }
        if (c.lo != c.hi) {
            EXPECT_GT(volumes.size(), 10u) << "the volume should vary between plays";
        }
    }
}

TEST_F(AudioEvents, ClipTypeChoosesThePoolAndLoopKindLoops) {
    AudioManager* m = Manager();
    auto* music = Event<HyperAudioEvent_loop>("music");
    music->clip = Clip("music", 0.2f);
    music->clipType = ClipType::music;
    auto* pop = Event<HyperAudioEvent_Simple>("pop");
    pop->clip = Clip("pop");
    music->PlayClip();
    pop->PlayClip();

    ASSERT_TRUE(music->cachedSource && pop->cachedSource);
    EXPECT_TRUE(music->cachedSource->loop);
    EXPECT_FALSE(pop->cachedSource->loop);
    EXPECT_EQ(music->cachedSource->gameObject()->Name(), "music");
    EXPECT_EQ(pop->cachedSource->gameObject()->Name(), "sfx");
    EXPECT_EQ(Pool(m, ClipType::music)->AllSource.size(), 1u);
    EXPECT_EQ(Pool(m, ClipType::sfx)->AllSource.size(), 1u);
    // One second is well past both clips' lengths, 0.2 s and 0.1 s, so only a looping source can
    // still be playing.
    h.StepSeconds(1.f);
    EXPECT_TRUE(music->cachedSource->IsPlaying());
    EXPECT_FALSE(pop->cachedSource->IsPlaying());
}

TEST_F(AudioEvents, LoopEventControlsItsSourceOnlyWhileItHoldsItsClip) {
    AudioManager* m = Manager();
    auto* engineHum = Event<HyperAudioEvent_loop>("hum");
    engineHum->clip = Clip("hum", 0.3f);
    engineHum->volumeRange = {0.5f, 0.5f};
    // -1 means the event holds no source at present, which no real volume could be mistaken for.
    EXPECT_EQ(engineHum->currentVolum(), -1.f);  // never played

    engineHum->PlayClip();
    engine::AudioSource* s = engineHum->cachedSource.get();
    EXPECT_FLOAT_EQ(engineHum->currentVolum(), 0.5f);
    engineHum->SetVolume(0.25f);
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    // Stopping hands the source back to the pool but does not make the event forget it. What
    // counts afterwards is whether the source still carries this event's clip.
    engineHum->StopAudio();
    EXPECT_FALSE(s->IsPlaying());

    // The idle source goes to the next sound; the old event must leave it alone.
    auto* rain = Event<HyperAudioEvent_loop>("rain");
    rain->clip = Clip("rain", 0.3f);
    rain->volumeRange = {0.7f, 0.7f};
    rain->PlayClip();
    // The rest of the test means something only if rain was given the very source that hum used.
    ASSERT_EQ(rain->cachedSource.get(), s);
    EXPECT_EQ(engineHum->currentVolum(), -1.f);
    // Both calls would reach rain's sound if the event trusted its remembered source without
    // checking the clip.
    engineHum->StopAudio();
    engineHum->SetVolume(0.1f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    EXPECT_EQ(Pool(m, ClipType::sfx)->AllSource.size(), 1u);
}

}  // namespace
}  // namespace game
