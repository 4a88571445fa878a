#pragma once
// The runtime's sound module: owns the SDL2_mixer device and its channels.
//
// Playback state is kept on the game's clock (unscaled frame time), not read
// back from the mixer: a clip "plays" for its length divided by its pitch.
// That makes game logic identical with a real device, the dummy driver
// (SDL_AUDIODRIVER=dummy, used headless and in tests) or no device at all.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace engine {

class AudioSystem : public Subsystem {
public:
    static constexpr int kChannels = 32;
    static constexpr int kDeviceRate = 44100;

    enum class Device { Open, None };
    // Device::Open tries the SDL audio device and falls back to running
    // without one (logged once); Device::None never touches SDL.
    explicit AudioSystem(Device device = Device::Open);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current runtime's audio module, made on first use.
    static AudioSystem& Get() { return Runtime::Get().Module<AudioSystem>(); }
    // The current runtime's module if it has one (never makes one).
    static AudioSystem* Find();

    bool HasDevice() const { return open_; }

    // 0..1, applied on top of every source's volume.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    // --- Used by AudioSource ---
    // The channel used, or -1 when nothing could play.
    int Start(AudioSource& source, const AudioClip& clip, float volumeScale, bool oneShot);
    void StopAll(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    float MainTime(const AudioSource& source) const;
    void SetListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);

    // For tests and the debug overlay.
    struct VoiceInfo {
        int channel;
        const AudioSource* source;
        bool oneShot;
        bool loop;
        float elapsed;  // seconds into the clip
        float length;   // seconds of clip
        float gain;     // 0..1 as last sent to the mixer
    };
    std::vector<VoiceInfo> Voices() const;
    int BusyChannels() const;

    int Order() const override { return 100; }
    void FrameStart() override;
    void Render() override;

private:
    struct Voice {
        Ref<AudioSource> source;
        std::shared_ptr<const detail::ClipPcm> pcm;
        double elapsed = 0;
        double length = 0;
        float pitch = 1;
        float volumeScale = 1;
        float gain = 0;
        bool loop = false;
        bool oneShot = false;
        uint64_t started = 0;
        bool busy = false;
    };

    std::shared_ptr<const detail::ClipPcm> PcmFor(const AudioClip& clip, float pitch);
    int FreeChannel();
    void Release(int channel);
    float GainOf(const Voice& v) const;
    void ApplyGain(int channel);

    bool open_ = false;
    float master_ = 1;
    bool muted_ = false;
    uint64_t startCounter_ = 0;
    bool warnedFull_ = false;
    std::vector<Voice> voices_;
    Ref<AudioListener> listener_;
};

}  // namespace engine
