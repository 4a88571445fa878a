// The settings menu's switches, the sub-panel toggle and the mute button.
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/clip.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/prefs/prefs.h"
#include "game/audio/audio_player.h"
#include "game/ui/settings.h"
#include "tests/game/ui/ui_fixture.h"

namespace game::test {
namespace {

// Checks the settings menu, the button that toggles a sub-panel, and the mute button, each by its
// visible state and, for the switches, by what is stored in Prefs. Clicks are made by calling the
// handlers directly. The switch tests flip a value, destroy the component, call Reopen and build a
// new one, which must show the stored value. One on sprite and one off sprite serve all switches,
// so comparing an icon's sprite tells its state.
class SettingsTest : public UiTest {
protected:
    SettingsTest() {
        on = MakeAsset<engine::Sprite>("sprites/On");
        off = MakeAsset<engine::Sprite>("sprites/Off");
    }
    // A settings menu as a scene load makes it: fields first, then creation.
    Setting* MakeSetting() {
        engine::GameObject* g = h.Create("Settings", &canvasObject->transform());
        // While the object is inactive the icons and sprites can be filled in; activating it then
        // lets the menu load its switches and draw them with every field set.
        g->SetActive(false);
        auto* s = g->AddComponent<Setting>();
        s->vibrationIcon = engine::Ref<engine::Image>(ImageAt("Vibrate", g, {100, 100}));
        s->soundIcon = engine::Ref<engine::Image>(ImageAt("Sound", g, {100, 100}));
        s->vibrateOn = s->soundOn = on;
        s->vibrateOff = s->soundOff = off;
        g->SetActive(true);
        return s;
    }
    engine::Sprite* on = nullptr;
    engine::Sprite* off = nullptr;
};

TEST_F(SettingsTest, SwitchesStartOnAndPersistEachFlipAcrossARestart) {
    Setting* s = MakeSetting();
    EXPECT_TRUE(Setting::isVibrationOn);
    EXPECT_TRUE(Setting::isSoundOn);
    EXPECT_EQ(s->vibrationIcon->sprite, on);
    EXPECT_EQ(s->soundIcon->sprite, on);
    // A missing key therefore has to read as on.
    EXPECT_FALSE(engine::Prefs::HasKey("Vibrate"));  // nothing written until a flip

    s->OnVibrateClick();
    EXPECT_FALSE(Setting::isVibrationOn);
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("Vibrate", -1), 0);
    EXPECT_EQ(s->vibrationIcon->sprite, off);
    EXPECT_EQ(s->soundIcon->sprite, on);
    s->OnSoundClick();
    // Two flips bring the sound back to on, yet the value is now written as 1. After the restart
    // the two switches differ, so mixing up their keys would show.
    s->OnSoundClick();
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 1);

    h.Rt().Destroy(s->gameObject());
    h.Step();
    Reopen();
    Setting* again = MakeSetting();
    EXPECT_FALSE(Setting::isVibrationOn);
    EXPECT_TRUE(Setting::isSoundOn);
    EXPECT_EQ(again->vibrationIcon->sprite, off);
    EXPECT_EQ(again->soundIcon->sprite, on);
    // The flips start from the loaded values, not from the defaults: vibration goes from 0 to 1
    // and sound from 1 to 0.
    again->OnVibrateClick();
    again->OnSoundClick();
    EXPECT_EQ(engine::Prefs::GetInt("Vibrate", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 0);
    EXPECT_EQ(again->soundIcon->sprite, off);
}

TEST_F(SettingsTest, GearPlaysTheOpenAndCloseClipsInTurn) {
    auto* open = MakeAsset<engine::AnimationClip>("anim/Setting_Open");
    auto* close = MakeAsset<engine::AnimationClip>("anim/Setting_Close");
    open->length = close->length = 0.5f;
    Setting* s = MakeSetting();
    s->OnGearClick();  // no clip player: only the flag
    EXPECT_TRUE(s->isOpen);
    // This second click returns the flag to closed, so the next one, with the player in place, is
    // an opening click.
    s->OnGearClick();

    auto* player = s->gameObject()->AddComponent<engine::ClipPlayer>();
    player->clips = {open, close};
    s->anim = engine::Ref<engine::ClipPlayer>(player);
    s->OnGearClick();
    EXPECT_TRUE(s->isOpen);
    // Clips are looked up by the last part of the asset path, without the folder.
    EXPECT_TRUE(player->IsPlaying("Setting_Open"));
    s->OnGearClick();
    EXPECT_FALSE(s->isOpen);
    EXPECT_TRUE(player->IsPlaying("Setting_Close"));
}

TEST_F(SettingsTest, SettingBtnHidesItsContentOnceCreatedAndToggles) {
    engine::GameObject* g = h.Create("Gear", &canvasObject->transform());
    engine::GameObject* menu = h.Create("Menu", &canvasObject->transform());
    auto* b = g->AddComponent<SettingBtn>();
    b->content = engine::Ref<engine::GameObject>(menu);
    EXPECT_TRUE(menu->ActiveSelf());
    // The menu is still visible right after the component is added and hidden only by the first
    // step. That leaves time to set content on an object that is already active.
    h.Step();
    EXPECT_FALSE(menu->ActiveSelf());
    b->OnClick();
    EXPECT_TRUE(menu->ActiveSelf());
    b->OnClick();
    EXPECT_FALSE(menu->ActiveSelf());
}

TEST_F(SettingsTest, MuteButtonFlipsTheStoredSwitchAndShowsIt) {
    // Device::None lets the audio code run without a sound output.
    h.Rt().AddSubsystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Device::None));
    engine::GameObject* playerObject = h.Create("AudioPlayer");
    // Kept inactive until audioSource is set, so the AudioPlayer never wakes without its source.
    playerObject->SetActive(false);
    auto* source = playerObject->AddComponent<engine::AudioSource>();
    playerObject->AddComponent<AudioPlayer>()->audioSource = engine::Ref<engine::AudioSource>(source);
    playerObject->SetActive(true);

    auto make = [&] {
        engine::GameObject* g = h.Create("Mute", &canvasObject->transform());
        auto* m = g->AddComponent<MuteBtn>();
        m->muteImage = engine::Ref<engine::Image>(g->AddComponent<engine::Image>());
        m->muteSprite = off;
        m->unMuteSprite = on;
        // The step lets the button pick its sprite from the stored switch, after both sprites have
        // been assigned.
        h.Step();
        return m;
    };
    MuteBtn* m = make();
    EXPECT_EQ(m->muteImage->sprite, on);
    m->OnClick();
    // Here 1 means muted, the reverse of the Sound key in the settings menu, where 1 means on.
    EXPECT_EQ(engine::Prefs::GetInt("AudioPlayer", -1), 1);
    EXPECT_EQ(m->muteImage->sprite, off);
    EXPECT_TRUE(source->mute);

    // Only the button is rebuilt; the audio player object lives on. The new button must show the
    // off sprite without a click.
    h.Rt().Destroy(m->gameObject());
    h.Step();
    Reopen();
    MuteBtn* again = make();
    EXPECT_EQ(again->muteImage->sprite, off);
    again->OnClick();
    EXPECT_EQ(engine::Prefs::GetInt("AudioPlayer", -1), 0);
    EXPECT_EQ(again->muteImage->sprite, on);
    EXPECT_FALSE(source->mute);
}

}  // namespace
}  // namespace game::test
