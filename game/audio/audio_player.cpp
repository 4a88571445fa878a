/*
 * Plays one-shot clips on the source of the published AudioPlayer and keeps its mute flag in step
 * with the stored preference. AnimatorAudioPlayer forwards to it through the static calls, so
 * animators share one source.
 */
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
    AudioPlayer* self = Instance;
    if (!self || !clip) return;
    if (engine::AudioSource* s = self->audioSource.get()) s->PlayOneShot(clip);
}

void AudioPlayer::Stop() {
    AudioPlayer* self = Instance;
    if (!self) return;
    if (engine::AudioSource* s = self->audioSource.get()) s->Stop();
}

// The new setting is stored first because ApplyMute reads it back.
void AudioPlayer::ChangeMute() {
    SetSettingMute(!SettingMute());
    if (AudioPlayer* self = Instance) self->ApplyMute();
}

void AudioPlayer::ApplyMute() {
    if (engine::AudioSource* s = audioSource.get()) s->mute = SettingMute();
}

void AudioPlayer::Created() {
    ApplyMute();
    Instance.Set(this);
}

void AudioPlayer::Destroyed() {
    Instance.Release(this);
}

void AnimatorAudioPlayer::PlayAudio(engine::AudioClip* clip) {
    if (!mute) AudioPlayer::Play(clip);
}

// Ignores this component's mute flag and stops the shared source, so clips started by other
// animators end too.
void AnimatorAudioPlayer::StopAudio() {
    AudioPlayer::Stop();
}

}  // namespace game
