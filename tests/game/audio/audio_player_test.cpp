/*
 * Drives the mute switch, one-shot playback and the animation-event route through real engine
 * objects, then judges them by the stored preference, the mute flag of the source and the count of
 * busy channels. The switch, Play and Stop are static calls that reach a source through the
 * current player, so a test that expects sound creates a player first. The mute choice lives in
 * the preferences and not in the player, which is why it outlasts the player's destruction. The
 * last test builds the same wiring from scene text instead of by hand.
 */
#include <gtest/gtest.h>

#include "engine/audio/register_audio.h"
#include "engine/content/scene_loader.h"
#include "engine/core/runtime.h"
#include "engine/prefs/prefs.h"
#include "game/audio/audio_player.h"
#include "game/audio/register_audio.h"
#include "tests/game/audio/audio_fixture.h"

namespace game {
namespace {

class AudioPlayerTest : public test::AudioTest {
protected:
    // A player on its own source, made the way a scene load makes it.
    AudioPlayer* Player() {
        engine::GameObject* g = h.Create("AudioPlayer");
        // Inactive while it is put together, so audioSource is already set when activation lets
        // the player apply the stored mute to it.
        g->SetActive(false);
        auto* source = g->AddComponent<engine::AudioSource>();
        auto* p = g->AddComponent<AudioPlayer>();
        p->audioSource = engine::Ref<engine::AudioSource>(source);
        g->SetActive(true);
        return p;
    }
};

TEST_F(AudioPlayerTest, MuteIsStoredAsOneOrZeroAndSurvivesARestart) {
    AudioPlayer* p = Player();
    EXPECT_FALSE(AudioPlayer::SettingMute());
    EXPECT_FALSE(p->audioSource->mute);
    // Reading the setting and creating a player write nothing; an absent key reads as not muted.
    EXPECT_FALSE(engine::Prefs::HasKey("AudioPlayer"));

    AudioPlayer::ChangeMute();
    // The default of -1 differs from both stored values, so a missing key cannot pass for a 0 or a
    // 1.
    EXPECT_EQ(engine::Prefs::GetInt("AudioPlayer", -1), 1);
    EXPECT_TRUE(p->audioSource->mute);

    // After a restart a new player starts muted.
    engine::Runtime::Get().Destroy(p->gameObject());
    // The frame lets the destruction finish before Instance is read.
    h.Step();
    EXPECT_EQ(AudioPlayer::Instance, nullptr);
    Reopen();
    EXPECT_TRUE(AudioPlayer::SettingMute());
    AudioPlayer* again = Player();
    EXPECT_TRUE(again->audioSource->mute);

    AudioPlayer::ChangeMute();
    EXPECT_EQ(engine::Prefs::GetInt("AudioPlayer", -1), 0);
    EXPECT_FALSE(again->audioSource->mute);
    Reopen();
    EXPECT_FALSE(AudioPlayer::SettingMute());
}

TEST_F(AudioPlayerTest, OnlyAStoredOneMeansMuted) {
    // 2 and -1 tell a comparison with 1 apart from a plain nonzero test, which would read them as
    // muted.
    for (int stored : {0, 1, 2, -1}) {
        engine::Prefs::SetInt("AudioPlayer", stored);
        EXPECT_EQ(AudioPlayer::SettingMute(), stored == 1) << stored;
    }
}

TEST_F(AudioPlayerTest, MuteLeavesThePoolsAlone) {
    Manager();
    Player();
    AudioPlayer::ChangeMute();
    // Played after the switch was flipped, so a pooled source that followed the player's mute
    // would show it here.
    engine::AudioSource* s = AudioManager::PlayClip(Clip("pop"), ClipType::sfx, 1.f, false);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->mute);
}

TEST_F(AudioPlayerTest, PlaysOneShotsOnItsSourceAndStopsThem) {
    AudioPlayer* p = Player();
    engine::AudioClip* a = Clip("a", 1.f);
    engine::AudioClip* b = Clip("b", 1.f);
    AudioPlayer::Play(a);
    AudioPlayer::Play(b);  // one-shots overlap
    // IsPlaying alone could not tell an overlap from a replacement; two busy channels on one
    // source can.
    EXPECT_EQ(sys->BusyChannels(), 2);
    EXPECT_TRUE(p->audioSource->IsPlaying());
    AudioPlayer::Stop();
    EXPECT_FALSE(p->audioSource->IsPlaying());
    // One Stop ends both overlapping sounds.
    EXPECT_EQ(sys->BusyChannels(), 0);
}

TEST_F(AudioPlayerTest, AnimationEventsGoThroughThePlayerUnlessMuted) {
    AudioPlayer* p = Player();
    engine::AudioClip* step = Clip("step", 1.f);
    auto* model = h.Create("Model")->AddComponent<AnimatorAudioPlayer>();

    // Called by name, as an animation event does.
    ASSERT_TRUE(model->CallOperation("PlayAudio", engine::OpArg(static_cast<engine::Object*>(step))));
    // The model was given no source of its own, so its sound has to show up on the player's.
    EXPECT_TRUE(p->audioSource->IsPlaying());
    ASSERT_TRUE(model->CallOperation("StopAudio"));
    EXPECT_FALSE(p->audioSource->IsPlaying());

    // The earlier sound has been stopped, so a count of zero below means that the muted call
    // started nothing.
    model->mute = true;
    model->PlayAudio(step);
    EXPECT_EQ(sys->BusyChannels(), 0);
}

TEST_F(AudioPlayerTest, WithoutAPlayerNothingPlaysButTheSwitchStillFlips) {
    engine::AudioClip* step = Clip("step", 1.f);
    auto* model = h.Create("Model")->AddComponent<AnimatorAudioPlayer>();
    AudioPlayer::Play(step);
    AudioPlayer::Stop();
    model->PlayAudio(step);
    model->StopAudio();
    EXPECT_EQ(sys->BusyChannels(), 0);
    // With no source to update, the flip is seen only in the setting.
    AudioPlayer::ChangeMute();
    EXPECT_TRUE(AudioPlayer::SettingMute());
}

TEST_F(AudioPlayerTest, AnAuthoredSceneWiresThePlayersToTheirSourcesAndTheListener) {
    // The scene text names its components by class, so the engine's and the game's types are both
    // registered before it is loaded.
    engine::RegisterAudioTypes();
    RegisterAudioTypes();
    engine::content::LoadSceneFromText(h.Rt(), "AudioScene", R"({"objects": [
        {"name": "Camera", "transform": {"position": [20, 0, 0]}, "components": [{"class": "AudioListener"}]},
        {"name": "Audio", "components": [{"class": "AudioManager", "ListenerArea": [10, 6]}]},
        {"name": "Player", "components": [
            {"class": "AudioSource", "id": "src"},
            {"class": "AudioPlayer", "audioSource": "#src"}]},
        {"name": "Model", "components": [{"class": "AnimatorAudioPlayer", "mute": true}]}
    ]})");
    engine::AudioClip* step = Clip("step", 1.f);
    auto* model = engine::Runtime::Get().FindObject("Model")->GetComponent<AnimatorAudioPlayer>();
    model->PlayAudio(step);
    EXPECT_EQ(sys->BusyChannels(), 0) << "the muted model plays nothing";

    AudioPlayer::Play(step);
    auto* source = engine::Runtime::Get().FindObject("Player")->GetComponent<engine::AudioSource>();
    EXPECT_TRUE(source->IsPlaying()) << "the one-shot goes to the authored source";
    AudioPlayer::Stop();

    // Heard around the camera: inside its 10 x 6 area a positional sound is dropped.
    engine::AudioClip* pop = Clip("pop");
    // The camera stands at x 20, z 0, and half the area is 5 by 3. This point is 4 off in x and 2
    // in z, so it is inside and dropped; the next is exactly 5 off in x, and the edge already
    // counts as outside, so it plays.
    EXPECT_EQ(AudioManager::PlayClip(pop, ClipType::sfx, {24, 0, 2}, 1.f, false), nullptr);
    EXPECT_NE(AudioManager::PlayClip(pop, ClipType::sfx, {25, 0, 0}, 1.f, false), nullptr);
}

}  // namespace
}  // namespace game
