/*
 * Keeps a fixed table of voices, one per mixer channel, and runs them on frame time, with the
 * sound device as an optional output. Components reach it through Get() or Find(). Start claims a
 * channel, fills its voice, sets the gain and hands converted samples to SDL_mixer; FrameStart
 * then advances or frees voices, and Render refreshes their gains. A voice's index is its mixer
 * channel number, so table and mixer must change together. Playback calls to the mixer are guarded
 * by open_, which leaves the bookkeeping the same without a device.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_internal.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// SDL_mixer is one global device: the first system to open it owns it, any
// other (a second runtime in a test) runs without a device.
AudioSystem* g_mixerOwner = nullptr;

constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 3.f;

// The finite test comes first because std::clamp passes NaN through. The lower bound also keeps
// Convert's step above zero: pitch 0 becomes 0.1, pitch 5 becomes 3.
float SanePitch(float p) {
    return std::isfinite(p) ? std::clamp(p, kMinPitch, kMaxPitch) : 1.f;
}
// A non-finite volume or blend counts as 0, so a broken volume is silent rather than loud.
float Unit(float x) {
    return std::isfinite(x) ? std::clamp(x, 0.f, 1.f) : 0.f;
}

// Resamples to stereo int16 at the device rate; `step` is source frames per
// output frame (rate ratio × pitch). Linear interpolation is plenty for
// synthesised effects.
std::shared_ptr<const detail::ClipPcm> Convert(const AudioClip& clip, int deviceRate, float pitch) {
    auto out = std::make_shared<detail::ClipPcm>();
    // Clip time, not output time: the pitch shortens `pcm` but leaves this value alone.
    out->seconds = clip.Length();
    const int64_t frames = clip.Frames();
    const int ch = clip.Channels();
    const std::vector<float>& s = clip.Samples();
    // A 22050 Hz clip at pitch 1 gives step 0.5, two output frames per source frame; a 44100 Hz
    // clip at pitch 2 gives step 2 and half as many frames.
    const double step = static_cast<double>(clip.SampleRate()) / deviceRate * pitch;
    // Rounding up keeps the tail: 100 frames at step 3 give 34 output frames, the last read at
    // position 99.
    const auto outFrames = frames == 0 ? int64_t{0} : static_cast<int64_t>(std::ceil(frames / step));
    out->pcm.resize(static_cast<size_t>(outFrames) * 2);
    // Mono has one sample per frame, so both output sides read the same one.
    auto at = [&](int64_t f, int c) { return s[static_cast<size_t>(f * ch + (ch == 2 ? c : 0))]; };
    for (int64_t k = 0; k < outFrames; ++k) {
        const double pos = k * step;
        const auto i = static_cast<int64_t>(pos);
        const float frac = static_cast<float>(pos - static_cast<double>(i));
        // The last frame has no successor and is blended with itself instead of reading past the
        // end.
        const int64_t j = std::min(i + 1, frames - 1);
        for (int c = 0; c < 2; ++c) {
            const float v = at(i, c) + (at(j, c) - at(i, c)) * frac;
            out->pcm[static_cast<size_t>(k * 2 + c)] =
                static_cast<int16_t>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        }
    }
    // Zero marks the buffer as not the mixer's to free; the vector owns it. The pointer is taken
    // after the resize, which may move the storage, and `alen` counts bytes, four per stereo
    // frame.
    out->chunk.allocated = 0;
    out->chunk.abuf = reinterpret_cast<Uint8*>(out->pcm.data());
    out->chunk.alen = static_cast<Uint32>(out->pcm.size() * sizeof(int16_t));
    out->chunk.volume = MIX_MAX_VOLUME;
    return out;
}

}  // namespace

// The voices are sized before any early return, so playback is tracked even when no device is
// opened.
AudioSystem::AudioSystem(Device device) : voices_(kChannels) {
    if (device == Device::None) return;
    if (g_mixerOwner) {
        Log::Warning("audio: the mixer belongs to another runtime; this one runs without a device");
        return;
    }
    // No allowed changes: SDL converts for the hardware, so chunks can be
    // built in one fixed format. The mixer starts SDL's audio subsystem itself.
    if (Mix_OpenAudioDevice(kDeviceRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        // SDL's error text needs libSDL2 on the link line, which this module does not have.
        Log::Warning("audio: no audio device could be opened; running without sound");
        return;
    }
    // SDL_mixer starts with fewer channels than the table has; the counts must match because voice
    // indices are passed as channel numbers.
    Mix_AllocateChannels(kChannels);
    // Set only once the device is open, so the destructor closes nothing that this system did not
    // open.
    open_ = true;
    g_mixerOwner = this;
}

AudioSystem::~AudioSystem() {
    if (!open_) return;
    // Halting all channels (-1) must come before the voices drop their samples, which the mixer
    // may still be reading.
    Mix_HaltChannel(-1);
    voices_.clear();
    Mix_CloseAudio();
    g_mixerOwner = nullptr;
}

// Null without a runtime or an audio module. Stopping and querying go through here so that they do
// not create a module just to find nothing playing.
AudioSystem* AudioSystem::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetSubsystem<AudioSystem>() : nullptr;
}

void AudioSystem::SetMasterVolume(float volume) {
    if (!std::isfinite(volume)) {
        Log::Errorf("audio: master volume {} ignored", volume);
        return;
    }
    master_ = std::clamp(volume, 0.f, 1.f);
    // Applied at once, so the change is heard without waiting for Render.
    for (int c = 0; c < kChannels; ++c) ApplyGain(c);
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    for (int c = 0; c < kChannels; ++c) ApplyGain(c);
}

std::shared_ptr<const detail::ClipPcm> AudioSystem::PcmFor(const AudioClip& clip, float pitch) {
    // The plain-speed copy is kept on the clip; pitched ones belong to the play.
    if (pitch == 1.f) {
        // Converted on the first plain-speed play, then shared by later ones. Any other pitch is
        // resampled on each play, which costs time and memory in proportion to the clip's length.
        if (!clip.MixerData()) clip.SetMixerData(Convert(clip, kDeviceRate, 1.f));
        return clip.MixerData();
    }
    return Convert(clip, kDeviceRate, pitch);
}

int AudioSystem::FreeChannel() {
    for (int c = 0; c < kChannels; ++c)
        if (!voices_[c].busy) return c;
    // All busy: the oldest one-shot gives way; loops are never cut.
    int oldest = -1;
    // A smaller `started` is older: among 7, 3 and 9, the voice with 3 goes. The test is on `loop`
    // alone, so a main clip that does not loop can be cut too. If every voice loops, the result is
    // -1.
    for (int c = 0; c < kChannels; ++c)
        if (!voices_[c].loop && (oldest < 0 || voices_[c].started < voices_[oldest].started)) oldest = c;
    if (oldest >= 0) Release(oldest);
    return oldest;
}

// The halt must precede the reset, because the reset drops this voice's hold on the samples.
void AudioSystem::Release(int channel) {
    Voice& v = voices_[channel];
    if (!v.busy) return;
    if (open_) Mix_HaltChannel(channel);  // returns once the mixer no longer reads the chunk
    v = Voice{};
}

int AudioSystem::Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot) {
    if (clip.Empty()) {
        Log::Warningf("audio: '{}' asked to play the empty clip '{}'", source.Name(), clip.Name());
        return -1;
    }
    int channel = -1;
    // Releasing the old main voice first keeps at most one per source. One-shots skip this search
    // and so can overlap.
    if (!oneShot) {
        // The main clip keeps its channel when restarted.
        for (int c = 0; c < kChannels; ++c)
            if (voices_[c].busy && !voices_[c].oneShot && voices_[c].source.Unchecked() == &source) {
                Release(c);
                channel = c;
                break;
            }
    }
    if (channel < 0) channel = FreeChannel();
    if (channel < 0) {
        // Warns once per full spell; the next successful start arms the warning again.
        if (!warnedFull_)
            Log::Warningf("audio: all {} channels hold loops; '{}' not played", kChannels, source.Name());
        warnedFull_ = true;
        return -1;
    }
    warnedFull_ = false;

    // Fixed for the whole play, since it is baked into the resampled data and also drives the
    // voice's clock.
    const float pitch = SanePitch(source.pitch);
    Voice& v = voices_[channel];
    v.busy = true;
    v.source = Ref<AudioSource>(&source);
    v.oneShot = oneShot;
    v.loop = !oneShot && source.loop;
    v.pitch = pitch;
    // Only the lower bound is applied here; GainOf caps the scale at 1.
    v.volumeScale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.f) : 0.f;
    v.length = clip.Length();
    v.elapsed = 0;
    v.started = ++startCounter_;
    // Set before playback begins, so the first samples are not heard at the level left by the
    // channel's previous voice.
    ApplyGain(channel);
    if (open_) {
        // The voice's share keeps the samples alive while the channel reads them.
        v.pcm = PcmFor(clip, pitch);
        // The mixer only reads the chunk; its API just is not const.
        Mix_Chunk* chunk = const_cast<Mix_Chunk*>(&v.pcm->chunk);
        // -1 repeats until halted, 0 plays once. On refusal the voice stays busy and ends on time,
        // as it would without a device.
        if (Mix_PlayChannel(channel, chunk, v.loop ? -1 : 0) < 0)
            Log::Warningf("audio: the mixer refused '{}'; it plays silently", clip.Name());
    }
    return channel;
}

void AudioSystem::StopAll(const AudioSource& source) {
    for (int c = 0; c < kChannels; ++c)
        if (voices_[c].busy && voices_[c].source.Unchecked() == &source) Release(c);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.busy && v.source.Unchecked() == &source) return true;
    return false;
}

// In clip seconds: one real second at pitch 2 reads as 2.
float AudioSystem::MainTime(const AudioSource& source) const {
    for (const Voice& v : voices_)
        if (v.busy && !v.oneShot && v.source.Unchecked() == &source) return static_cast<float>(v.elapsed);
    return 0;
}

void AudioSystem::SetListener(AudioListener* listener) {
    if (listener_ && listener_.get() != listener)
        Log::Warningf("audio: more than one audio listener; '{}' now hears", listener->Name());
    listener_ = Ref<AudioListener>(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
    // Ignores a listener that is not current, so disabling an older one does not unseat the newer.
    // Once cleared, no earlier listener takes its place.
    if (listener_.Unchecked() == listener) listener_.reset();
}

float AudioSystem::GainOf(const Voice& v) const {
    AudioSource* s = v.source.get();
    if (!s || muted_ || s->mute) return 0;
    float gain = master_ * Unit(s->volume) * std::min(v.volumeScale, 1.f);
    const float blend = Unit(s->spatialBlend);
    // With no listener, distance is ignored and the source plays at its plain volume.
    if (blend > 0 && listener_) {
        const float d = glm::length(s->transform().Position() - listener_->transform().Position());
        const float range = s->maxDistance - s->minDistance;
        float falloff = 1;
        // With distances 1 and 50, a source 25.5 away gets falloff 0.5; at blend 0.5 that leaves
        // 0.75 of the gain.
        if (d >= s->maxDistance)
            falloff = 0;
        else if (d > s->minDistance && range > 0)
            falloff = 1 - (d - s->minDistance) / range;
        gain *= 1 - blend * (1 - falloff);
    }
    return gain;
}

void AudioSystem::ApplyGain(int channel) {
    Voice& v = voices_[channel];
    if (!v.busy) return;
    // Stored even without a device, so Voices() reports the same gains either way.
    v.gain = GainOf(v);
    if (open_) Mix_Volume(channel, static_cast<int>(std::lround(v.gain * MIX_MAX_VOLUME)));
}

void AudioSystem::FrameStart() {
    // Real frame time: the mixer does not slow down with the time scale either.
    const double dt = Time::UnscaledDeltaTime();
    for (int c = 0; c < kChannels; ++c) {
        Voice& v = voices_[c];
        if (!v.busy) continue;
        // The source is gone, so nothing else would stop this voice; a loop would hold its channel
        // for good.
        if (!v.source) {
            Release(c);
            continue;
        }
        // Advances in clip seconds: a 2 s clip at pitch 2 ends after 1 s of real time.
        v.elapsed += dt * v.pitch;
        if (v.elapsed >= v.length) {
            if (v.loop && v.length > 0)
                v.elapsed = std::fmod(v.elapsed, v.length);
            else
                Release(c);
        }
    }
}

void AudioSystem::Render() {
    // After LateTick: positions are final for this frame.
    for (int c = 0; c < kChannels; ++c) ApplyGain(c);
}

std::vector<AudioSystem::VoiceInfo> AudioSystem::Voices() const {
    std::vector<VoiceInfo> out;
    for (int c = 0; c < kChannels; ++c) {
        const Voice& v = voices_[c];
        if (!v.busy) continue;
        out.push_back({c, v.source.Unchecked(), v.oneShot, v.loop, static_cast<float>(v.elapsed),
                       static_cast<float>(v.length), v.gain});
    }
    return out;
}

int AudioSystem::BusyChannels() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.busy; }));
}

// ---------------------------------------------------------------- components

void AudioSource::Play() {
    if (!clip) {
        Log::Warningf("audio: '{}' Play() without a clip", Name());
        return;
    }
    AudioSystem::Get().Start(*this, *clip, 1.f, false);
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warningf("audio: '{}' PlayOneShot() without a clip", Name());
        return;
    }
    AudioSystem::Get().Start(*this, *oneShot, volumeScale, true);
}

void AudioSource::Stop() {
    if (AudioSystem* s = AudioSystem::Find()) s->StopAll(*this);
}

bool AudioSource::IsPlaying() const {
    AudioSystem* s = AudioSystem::Find();
    return s && s->IsPlaying(*this);
}

float AudioSource::time() const {
    AudioSystem* s = AudioSystem::Find();
    return s ? s->MainTime(*this) : 0.f;
}

void AudioSource::Enabled() {
    // Runs on every enable, not just the first. Testing `clip` here avoids Play's warning for a
    // source with none.
    if (playOnAwake && clip) Play();
}

void AudioSource::Disabled() {
    // One-shots are cut as well, and enabling again does not resume them.
    Stop();
}

void AudioListener::Enabled() {
    AudioSystem::Get().SetListener(this);
}

void AudioListener::Disabled() {
    if (AudioSystem* s = AudioSystem::Find()) s->RemoveListener(this);
}

}  // namespace engine
