/*
 * Stores sound as interleaved float samples, given by a caller or rendered by Synth in Loaded.
 * Both ways end in SetSamples, which throws on bad input; Loaded catches std::invalid_argument and
 * leaves the clip silent.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/log.h"

namespace engine {

void AudioClip::SetSamples(std::vector<float> interleaved, int channels, int sampleRate) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument(
            fmt::format("audio clip '{}': {} channels (1 or 2 expected)", Name(), channels));
    if (sampleRate <= 0)
        throw std::invalid_argument(fmt::format("audio clip '{}': sample rate {}", Name(), sampleRate));
    // A stereo frame takes two samples, so 7 samples in stereo are refused.
    if (interleaved.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument(fmt::format("audio clip '{}': {} samples is not a whole number of frames",
                                                Name(), interleaved.size()));
    for (float& s : interleaved) {
        if (!std::isfinite(s))
            throw std::invalid_argument(fmt::format("audio clip '{}': non-finite sample", Name()));
        s = std::clamp(s, -1.f, 1.f);
    }
    // Nothing is stored before this point, so a throw above leaves the previous sound whole.
    samples_ = std::move(interleaved);
    channels_ = channels;
    sampleRate_ = sampleRate;
    pcm_.reset();
}

void AudioClip::SetSamples16(std::span<const int16_t> interleaved, int channels, int sampleRate) {
    std::vector<float> f(interleaved.size());
    // Maps -32768 to exactly -1 and 32767 to just under 1, so the clamp in SetSamples changes
    // nothing here.
    std::transform(interleaved.begin(), interleaved.end(), f.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32768.f; });
    SetSamples(std::move(f), channels, sampleRate);
}

// Gives 0 for a clip without samples.
float AudioClip::Peak() const {
    float top = 0;
    for (float s : samples_) top = std::max(top, std::abs(s));
    return top;
}

void AudioClip::Loaded() {
    try {
        // A preset wins over a recipe. With neither, the samples stay as they are.
        if (!preset.empty()) {
            if (!Synth::Has(preset)) {
                Log::Errorf("audio clip '{}': unknown synth preset '{}'; the clip stays silent", Path(),
                            preset);
                SetSamples({}, 1);
                return;
            }
            SetSamples(Synth::Render(Synth::Recipe(preset)), 1);
        } else if (!recipe.layers.empty()) {
            SetSamples(Synth::Render(recipe), 1);
        }
    } catch (const std::invalid_argument& e) {
        Log::Errorf("audio clip '{}': {}; the clip stays silent", Path(), e.what());
        SetSamples({}, 1);
    }
}

}  // namespace engine
