#include "game/audio/audio_player.h"

#include "engine/prefs/prefs.h"

namespace game {

bool AudioPlayer::SettingMute() {
    return engine::Prefs::GetInt(kMuteKey, 0) == 1;
}

void AudioPlayer::SetSettingMute(bool muted) {
    engine::Prefs::SetInt(kMuteKey, muted ? 1 : 0);
}

void AudioPlayer::Play(engine::AudioClip* clip) {
    if (!Instance || !clip) return;
    if (engine::AudioSource* s = Instance->audioSource.get()) s->PlayOneShot(clip);
}

void AudioPlayer::Stop() {
    if (!Instance) return;
    if (engine::AudioSource* s = Instance->audioSource.get()) s->Stop();
}

void AudioPlayer::ChangeMute() {
    SetSettingMute(!SettingMute());
    if (Instance) Instance->ApplyMute();
}

void AudioPlayer::ApplyMute() {
    if (engine::AudioSource* s = audioSource.get()) s->mute = SettingMute();
}

void AudioPlayer::Created() {
    ApplyMute();
    Instance = this;
}

void AudioPlayer::Destroyed() {
    if (Instance == this) Instance = nullptr;
}

void AnimatorAudioPlayer::PlayAudio(engine::AudioClip* clip) {
    if (!mute) AudioPlayer::Play(clip);
}

void AnimatorAudioPlayer::StopAudio() {
    AudioPlayer::Stop();
}

}  // namespace game
