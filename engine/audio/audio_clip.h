#pragma once
// Sound data: interleaved float samples (mono or stereo), normally at
// 44.1 kHz. Content files describe clips as a synth preset name or a full
// recipe; the samples are built when the fields are loaded.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/core/asset.h"

namespace engine {

namespace detail {
struct ClipPcm;
}

class AudioClip : public Asset {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip() = default;

    // Throws std::invalid_argument for channels other than 1 or 2, a
    // non-positive rate, a sample count that is not whole frames or a
    // non-finite sample. Samples outside [-1, 1] are clamped.
    void SetSamples(std::vector<float> interleaved, int channels, int sampleRate = kSampleRate);
    void SetSamples16(std::span<const int16_t> interleaved, int channels, int sampleRate = kSampleRate);

    const std::vector<float>& Samples() const { return samples_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
    // Seconds at pitch 1.
    float Length() const { return static_cast<float>(static_cast<double>(Frames()) / sampleRate_); }
    bool Empty() const { return samples_.empty(); }
    float Peak() const;

    // Authored: a synth preset name ("coin") or, when that is empty, a recipe.
    std::string preset;
    SynthRecipe recipe;

    void Fields(FieldVisitor& v) override {
        v.Field("preset", preset);
        v.Field("recipe", recipe);
    }
    // Builds the samples from `preset` or `recipe`; a bad one is logged and
    // leaves the clip silent.
    void Loaded() override;

    // The mixer's copy of the samples (device format), made on first play.
    const std::shared_ptr<const detail::ClipPcm>& MixerData() const { return pcm_; }
    void SetMixerData(std::shared_ptr<const detail::ClipPcm> pcm) const { pcm_ = std::move(pcm); }

private:
    std::vector<float> samples_;
    int channels_ = 1;
    int sampleRate_ = kSampleRate;
    mutable std::shared_ptr<const detail::ClipPcm> pcm_;
};

}  // namespace engine
