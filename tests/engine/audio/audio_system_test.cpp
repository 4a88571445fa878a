/*
 * Checks which sounds hold a mixer channel, for how long and at what gain. The AudioTest cases run
 * twice, with SDL's dummy driver and with no device, so the bookkeeping has to give the same
 * answers when nothing is mixed. A test makes clips of known length with Tone, plays them through
 * sources on harness objects, steps the clock, and then reads the result from the source and from
 * the system's BusyChannels and Voices. The last test stands apart and runs two runtimes side by
 * side.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "tests/support/harness.h"

namespace engine {
namespace {

AudioClip Tone(float seconds, std::string name = "tone", int channels = 1) {
    // Samples are interleaved, so a clip needs frames times channels of them: a 0.5 s stereo tone
    // holds twice as many values as a mono one but lasts just as long.
    const auto frames = static_cast<size_t>(seconds * AudioClip::kSampleRate);
    std::vector<float> s(frames * channels, 0.25f);
    AudioClip c;
    c.SetName(std::move(name));
    c.SetSamples(std::move(s), channels);
    return c;
}

// Every test runs with the dummy driver unless it asks for no device at all.
class AudioTest : public ::testing::TestWithParam<AudioSystem::Device> {
protected:
    AudioTest() {
        // Set before the AudioSystem is made, because SDL picks its driver from the environment
        // when audio is initialised.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The runtime takes ownership; `sys` is only a borrowed pointer, usable while the harness
        // lives.
        sys = static_cast<AudioSystem*>(h.Rt().AddSubsystem(std::make_unique<AudioSystem>(GetParam())));
    }
    AudioSource* Source(const char* name, AudioClip* clip = nullptr) {
        auto* s = h.Create(name)->AddComponent<AudioSource>();
        s->clip = clip;
        return s;
    }
    test::Harness h;
    AudioSystem* sys = nullptr;
};

TEST_P(AudioTest, DeviceStateMatchesRequest) {
    // The dummy driver always opens, so "Open" really exercises SDL_mixer.
    EXPECT_EQ(sys->HasDevice(), GetParam() == AudioSystem::Device::Open);
}

TEST_P(AudioTest, IsPlayingFollowsClipLengthPitchAndLoop) {
    AudioClip clip = Tone(0.5f);
    AudioClip stereo = Tone(0.5f, "stereo", 2);
    AudioSource* plain = Source("plain", &clip);
    AudioSource* fast = Source("fast", &stereo);
    // At double speed the 0.5 s clip is over after 0.25 s. time() is the position in the clip, not
    // the time elapsed, so it reads about 0.4 after 0.2 s, and its tolerance is doubled too.
    fast->pitch = 2;
    AudioSource* looped = Source("loop", &clip);
    looped->loop = true;
    for (AudioSource* s : {plain, fast, looped}) s->Play();

    h.StepSeconds(0.2f);
    EXPECT_TRUE(plain->IsPlaying());
    EXPECT_TRUE(fast->IsPlaying());
    EXPECT_NEAR(plain->time(), 0.2f, 0.02f);
    EXPECT_NEAR(fast->time(), 0.4f, 0.04f);
    h.StepSeconds(0.1f);  // 0.3 s: the double-speed copy is over
    EXPECT_TRUE(plain->IsPlaying());
    EXPECT_FALSE(fast->IsPlaying());
    h.StepSeconds(0.25f);  // 0.55 s
    EXPECT_FALSE(plain->IsPlaying());
    EXPECT_EQ(plain->time(), 0.f);
    h.StepSeconds(2.f);
    EXPECT_TRUE(looped->IsPlaying());
    // 2.55 s have passed by now, so a position below 0.5 shows that the loop wraps instead of
    // counting on.
    EXPECT_LT(looped->time(), 0.5f);
    EXPECT_EQ(sys->BusyChannels(), 1);
}

TEST_P(AudioTest, ChannelsAreFreedAndReused) {
    AudioClip clip = Tone(0.1f);
    std::vector<AudioSource*> sources;
    // One source per channel fills the mixer exactly, so any channel not given back shows in the
    // counts below.
    for (int i = 0; i < AudioSystem::kChannels; ++i) sources.push_back(Source("s", &clip));

    for (int round = 0; round < 3; ++round) {
        for (AudioSource* s : sources) s->Play();
        EXPECT_EQ(sys->BusyChannels(), AudioSystem::kChannels) << "round " << round;
        h.StepSeconds(0.15f);
        EXPECT_EQ(sys->BusyChannels(), 0) << "round " << round;
    }

    // Restarting the main clip keeps its one channel; Stop frees it at once.
    for (int i = 0; i < 100; ++i) sources[0]->Play();
    EXPECT_EQ(sys->BusyChannels(), 1);
    sources[0]->Stop();
    EXPECT_FALSE(sources[0]->IsPlaying());
    EXPECT_EQ(sys->BusyChannels(), 0);
}

TEST_P(AudioTest, OneShotsOverlapEachOtherAndTheMainClip) {
    AudioClip music = Tone(2.f, "music");
    AudioClip pop = Tone(0.1f, "pop");
    AudioSource* s = Source("s", &music);
    s->Play();
    // Moves the main clip off time 0; without this step, the later check that time() is above 0
    // could not tell a restart from a clip that played on.
    h.Step();
    for (int i = 0; i < 3; ++i) s->PlayOneShot(&pop, 0.5f);

    auto voices = sys->Voices();
    ASSERT_EQ(voices.size(), 4u);
    std::set<int> channels;
    for (auto& v : voices) channels.insert(v.channel);
    // A set drops duplicates, so four entries mean that no two voices share a channel.
    EXPECT_EQ(channels.size(), 4u);
    EXPECT_GT(s->time(), 0.f) << "a one-shot must not restart the main clip";

    h.StepSeconds(0.15f);
    voices = sys->Voices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FALSE(voices[0].oneShot);

    // Stop ends one-shots as well.
    s->PlayOneShot(&pop);
    s->Stop();
    EXPECT_EQ(sys->BusyChannels(), 0);
}

TEST_P(AudioTest, FullMixerStealsOldestOneShotButNeverALoop) {
    AudioClip clip = Tone(1.f);
    AudioSource* shots = Source("shots");
    for (int i = 0; i < AudioSystem::kChannels; ++i) shots->PlayOneShot(&clip);
    EXPECT_EQ(sys->BusyChannels(), AudioSystem::kChannels);
    AudioSource* late = Source("late", &clip);
    late->Play();
    EXPECT_TRUE(late->IsPlaying());
    EXPECT_EQ(sys->BusyChannels(), AudioSystem::kChannels);
    // Leaves `late` as the one busy channel. The loops below then fill the free channels, and the
    // last of them has to take the channel from `late`, which shows that a main clip can be
    // displaced too if it does not loop.
    shots->Stop();

    std::vector<AudioSource*> loops;
    for (int i = 0; i < AudioSystem::kChannels; ++i) {
        loops.push_back(Source("loop", &clip));
        loops.back()->loop = true;
        loops.back()->Play();
    }
    // The last loop took the only channel that did not hold a loop.
    EXPECT_FALSE(late->IsPlaying());
    LogCapture log;
    AudioSource* refused = Source("refused", &clip);
    refused->Play();
    EXPECT_FALSE(refused->IsPlaying());
    EXPECT_TRUE(log.Contains("not played"));
    for (AudioSource* l : loops) EXPECT_TRUE(l->IsPlaying());
}

TEST_P(AudioTest, DestroyedOrDisabledSourceReleasesItsChannels) {
    AudioClip clip = Tone(1.f);
    AudioSource* a = Source("a", &clip);
    AudioSource* b = Source("b", &clip);
    a->Play();
    a->PlayOneShot(&clip);
    b->Play();
    h.Rt().Destroy(a->gameObject());
    b->SetEnabled(false);
    // Three channels are to be released: the main clip and the one-shot of `a`, and the main clip
    // of `b`. The step lets the destruction and the disabling take effect before the count.
    h.Step();
    EXPECT_EQ(sys->BusyChannels(), 0);
}

TEST_P(AudioTest, GainCombinesVolumeMasterMuteAndDistance) {
    AudioClip clip = Tone(5.f);
    AudioSource* s = Source("s", &clip);
    s->volume = 0.8f;
    s->Play();
    // Steps once before reading, so that a change of volume, mute or position has reached the
    // voice. Index 0 is right because `s` holds the only voice, and its 5 s clip outlasts the
    // test.
    auto gain = [&] {
        h.Step();
        return sys->Voices().at(0).gain;
    };
    EXPECT_FLOAT_EQ(gain(), 0.8f);
    sys->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(gain(), 0.4f);
    sys->SetMuted(true);
    EXPECT_FLOAT_EQ(gain(), 0.f);
    EXPECT_TRUE(s->IsPlaying()) << "muting keeps time running";
    sys->SetMuted(false);
    sys->SetMasterVolume(1);

    h.Create("ears")->AddComponent<AudioListener>();
    s->spatialBlend = 1;
    s->minDistance = 10;
    s->maxDistance = 30;
    s->transform().SetPosition({0, 0, 20});  // half-way through the fall-off
    // At distance 20 between 10 and 30 the fall-off is (30 - 20) / (30 - 10) = 0.5, and 0.8 times
    // 0.5 gives 0.4.
    EXPECT_NEAR(gain(), 0.4f, 1e-5f);
    s->transform().SetPosition({0, 0, 40});
    EXPECT_FLOAT_EQ(gain(), 0.f);
    // With no spatial blend, distance plays no part: the source is still 40 away, yet the full 0.8
    // comes back.
    s->spatialBlend = 0;
    EXPECT_FLOAT_EQ(gain(), 0.8f);
}

TEST_P(AudioTest, BadRequestsAreReportedNotPlayed) {
    LogCapture log;
    AudioClip empty;
    AudioSource* s = Source("s");
    s->Play();
    s->PlayOneShot(nullptr);
    s->PlayOneShot(&empty);
    EXPECT_EQ(sys->BusyChannels(), 0);
    // Play on a source with no clip and PlayOneShot with null give the same message, hence two; a
    // clip that exists but has no samples gets its own.
    EXPECT_EQ(log.Count("without a clip"), 2);
    EXPECT_EQ(log.Count("empty clip"), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioTest,
                         ::testing::Values(AudioSystem::Device::Open, AudioSystem::Device::None),
                         [](const auto& info) {
                             // Gives each run a readable suffix in place of an index. Test names
                             // may hold only letters, digits and underscores.
                             return info.param == AudioSystem::Device::Open ? "DummyDevice" : "NoDevice";
                         });

TEST(AudioSystemTest, SecondRuntimeRunsWithoutTheDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::Harness first;
    ASSERT_TRUE(first.Rt().Module<AudioSystem>().HasDevice());
    {
        LogCapture log;
        test::Harness second;
        EXPECT_FALSE(second.Rt().Module<AudioSystem>().HasDevice());
        EXPECT_TRUE(log.Contains("another runtime"));
    }
    // The second runtime was destroyed at the brace above, and its shutdown must not close the
    // device that the first still holds.
    EXPECT_TRUE(first.Rt().Module<AudioSystem>().HasDevice());
}

}  // namespace
}  // namespace engine
