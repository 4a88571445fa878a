/*
 * Keeps the vibration and sound switches as integer preferences, mirrored in per-world flags and
 * in icons. Created() loads both flags; a click flips one, stores it and redraws the icons. The
 * mute button holds no state of its own and asks the audio player after each change.
 */
#include "game/ui/settings.h"

#include "engine/prefs/prefs.h"
#include "game/audio/audio_player.h"

namespace game {

namespace {

void SetIcon(const engine::Ref<engine::Image>& icon, bool on, engine::Sprite* onSprite,
             engine::Sprite* offSprite) {
    // An icon that is not there is skipped, so a menu may leave either one out.
    if (engine::Image* i = icon.get()) i->SetSprite(on ? onSprite : offSprite);
}

}  // namespace

// ---------------------------------------------------------------- Setting

void Setting::Created() {
    isOpen = false;
    // A key not stored yet reads as 1, so both switches start on. A stored value other than 1,
    // such as 2, reads as off.
    isVibrationOn = engine::Prefs::GetInt(vibrationKey, 1) == 1;
    isSoundOn = engine::Prefs::GetInt(soundKey, 1) == 1;
    UpdateIcons();
}

void Setting::OnGearClick() {
    // The clip follows the state before the flip: a closed menu plays the opening clip. isOpen
    // changes even without a clip player.
    const bool wasOpen = isOpen;
    isOpen = !isOpen;
    if (engine::ClipPlayer* a = anim.get()) a->Play(wasOpen ? kCloseClip : kOpenClip);
}

void Setting::OnVibrateClick() {
    isVibrationOn = !isVibrationOn;
    engine::Prefs::SetInt(vibrationKey, isVibrationOn ? 1 : 0);
    UpdateIcons();
}

void Setting::OnSoundClick() {
    isSoundOn = !isSoundOn;
    engine::Prefs::SetInt(soundKey, isSoundOn ? 1 : 0);
    UpdateIcons();
}

void Setting::UpdateIcons() {
    SetIcon(vibrationIcon, isVibrationOn, vibrateOn, vibrateOff);
    SetIcon(soundIcon, isSoundOn, soundOn, soundOff);
}

void Setting::Fields(engine::FieldVisitor& v) {
    v.Field("vibrationIcon", vibrationIcon);
    v.Field("soundIcon", soundIcon);
    v.Field("vibrateOff", vibrateOff);
    v.Field("vibrateOn", vibrateOn);
    v.Field("soundOff", soundOff);
    v.Field("soundOn", soundOn);
    v.Field("anim", anim);
}

void Setting::Operations(engine::OperationTable& ops) {
    ops.Add("OnGearClick", &Setting::OnGearClick);
    ops.Add("OnVibrateClick", &Setting::OnVibrateClick);
    ops.Add("OnSoundClick", &Setting::OnSoundClick);
}

// ---------------------------------------------------------------- SettingBtn

void SettingBtn::Started() {
    if (engine::GameObject* c = content.get()) c->SetActive(false);
}

void SettingBtn::OnClick() {
    if (engine::GameObject* c = content.get()) c->SetActive(!c->ActiveSelf());
}

// ---------------------------------------------------------------- MuteBtn

void MuteBtn::Started() {
    UpdateImage();
}

void MuteBtn::OnClick() {
    AudioPlayer::ChangeMute();
    UpdateImage();
}

void MuteBtn::UpdateImage() {
    if (engine::Image* i = muteImage.get())
        i->SetSprite(AudioPlayer::SettingMute() ? muteSprite : unMuteSprite);
}

void MuteBtn::Fields(engine::FieldVisitor& v) {
    v.Field("muteImage", muteImage);
    v.Field("muteSprite", muteSprite);
    v.Field("unMuteSprite", unMuteSprite);
}

}  // namespace game
