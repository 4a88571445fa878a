/*
 * Loads the game's real sound events from the content directory and plays them through the test
 * audio system, checking that each has usable clips and a valid volume range. The store keeps the
 * loaded events, and playing changes their state, so the second test checks that releasing an
 * event puts its authored state back.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/register_audio.h"
#include "engine/content/resources.h"
#include "game/audio/register_audio.h"
#include "tests/game/audio/audio_fixture.h"

namespace game {
namespace {

class AudioContent : public test::AudioTest {
protected:
    // The base class is built first, so the runtime and its audio system exist before the store is
    // given the runtime.
    AudioContent() : store(h.Rt(), CARRYALL_CONTENT_DIR) {
        engine::RegisterAudioTypes();
        RegisterAudioTypes();
    }

    std::map<std::string, HyperAudioEvent*> Events() {
        std::map<std::string, HyperAudioEvent*> out;
        // By path: only our own files and what they reference get loaded.
        for (const std::string& path : store.AssetPaths())
            if (path.starts_with("audio/") && !path.starts_with("audio/clips/"))
                out[path] = dynamic_cast<HyperAudioEvent*>(store.Load(path));
        return out;
    }

    engine::content::ResourceStore store;
};

TEST_F(AudioContent, EveryGameSoundLoadsWithSynthesisedClips) {
    std::map<std::string, HyperAudioEvent*> events = Events();
    EXPECT_TRUE(store.LoadedErrors().empty()) << ::testing::PrintToString(store.LoadedErrors());
    for (const char* name : {"Pickup", "Coin", "CashRegister", "Whoosh", "Footstep", "Chop", "Mine", "Hit",
                             "Unlock", "Click", "Music"})
        EXPECT_EQ(events.count(std::string("audio/") + name), 1u) << name;

    // Without a manager PlayClip gets no source, so one has to exist before the loop.
    Manager();
    for (auto& [path, e] : events) {
        ASSERT_NE(e, nullptr) << path;
        EXPECT_LE(e->volumeRange.x, e->volumeRange.y) << path;
        EXPECT_GT(e->volumeRange.x, 0.f) << path;
        // Every clip an event can choose has sound in it.
        for (int i = 0; i < 4; ++i) {
            // GetClip moves a sequence on, so four draws visit each clip of a sequence of up to
            // four; a random event is only sampled.
            engine::AudioClip* clip = e->GetClip();
            ASSERT_NE(clip, nullptr) << path;
            EXPECT_FALSE(clip->Empty()) << path << " " << clip->Path();
        }
        e->PlayClip();
        EXPECT_TRUE(e->cachedSource && e->cachedSource->IsPlaying()) << path;
    }

    // A missing key would be inserted as null here and caught by the next check.
    auto* music = dynamic_cast<HyperAudioEvent_loop*>(events["audio/Music"]);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clipType, ClipType::music);
    auto* coin = dynamic_cast<HyperAudioEvent_Simple*>(events["audio/Coin"]);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->clip->preset, "coin");
    EXPECT_FLOAT_EQ(coin->minInterval, 0.06f);
}

TEST_F(AudioContent, ReleaseRestoresTheAuthoredEvent) {
    Manager();
    auto* steps = dynamic_cast<HyperAudioEvent_Sequenced*>(store.Load("audio/Footstep"));
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->clips.size(), 2u);
    engine::AudioClip* firstClip = steps->clips[0];
    steps->PlayClip();
    ASSERT_TRUE(steps->cachedSource);
    EXPECT_EQ(steps->CurrentIndex, 1);

    store.Release(steps);
    EXPECT_EQ(steps->CurrentIndex, 0);
    EXPECT_FALSE(steps->cachedSource);
    // No game time has passed since the first play, so this one is heard only if the release also
    // cleared the time of the last play.
    steps->PlayClip();  // not held back by the play before the release
    ASSERT_TRUE(steps->cachedSource);
    EXPECT_EQ(steps->cachedSource->clip, firstClip);
}

}  // namespace
}  // namespace game
