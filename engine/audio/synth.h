#pragma once
// A small synthesiser: every game sound is built from a recipe at start-up,
// so nothing is downloaded or shipped as a sample file.
//
// A recipe is a list of layers mixed together; each layer is one oscillator
// (or noise) with a pitch sweep, an ADSR envelope and optional one-pole
// filters. The result is peak-normalised, so layer gains are relative.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

class AudioClip;

enum class Waveform { Sine, Square, Saw, Triangle, Noise };
const EnumInfo& EnumInfoOf(Waveform);

// Attack, decay and release in seconds; sustain is a level 0..1 held until
// the release starts, which ends the layer.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;

    void Fields(FieldVisitor& v) {
        v.Field("attack", attack);
        v.Field("decay", decay);
        v.Field("sustain", sustain);
        v.Field("release", release);
    }
    // Level at `t` seconds into a note lasting `length` seconds.
    float At(float t, float length) const;
};

struct SynthLayer {
    Waveform wave = Waveform::Sine;
    float start = 0;         // seconds into the clip
    float length = 0.2f;     // seconds, release included
    float frequency = 440;   // Hz at the start (noise: ignored)
    float frequencyEnd = 0;  // Hz at the end, exponential sweep; 0 = no sweep
    float gain = 1;
    float duty = 0.5f;   // square waves only
    float lowPass = 0;   // cut-off Hz, 0 = off
    float highPass = 0;  // cut-off Hz, 0 = off
    Envelope envelope;

    void Fields(FieldVisitor& v) {
        v.Field("wave", wave);
        v.Field("start", start);
        v.Field("length", length);
        v.Field("frequency", frequency);
        v.Field("frequencyEnd", frequencyEnd);
        v.Field("gain", gain);
        v.Field("duty", duty);
        v.Field("lowPass", lowPass);
        v.Field("highPass", highPass);
        v.Field("envelope", envelope);
    }
};

struct SynthRecipe {
    float length = 0;   // seconds; 0 = until the last layer ends
    float peak = 0.9f;  // the loudest sample after normalising
    int seed = 1;       // noise is seeded, so a recipe always sounds the same
    std::vector<SynthLayer> layers;

    void Fields(FieldVisitor& v) {
        v.Field("length", length);
        v.Field("peak", peak);
        v.Field("seed", seed);
        v.Field("layers", layers);
    }
    // Empty when the recipe can be rendered, else what is wrong with it.
    std::string Problem() const;
};

class Synth {
public:
    static constexpr int kSampleRate = 44100;

    // Mono samples at 44.1 kHz; throws std::invalid_argument for a recipe
    // with a Problem().
    static std::vector<float> Render(const SynthRecipe& recipe);
    static AudioClip Build(const SynthRecipe& recipe, std::string name = {});

    // The game's clips by name; throws std::invalid_argument for an unknown one.
    static AudioClip Make(std::string_view name);
    static SynthRecipe Recipe(std::string_view name);
    static bool Has(std::string_view name);
    static const std::vector<std::string>& Names();

    // Building blocks, exposed for tests and custom recipes.
    // One period is phase 0..1; output in [-1, 1].
    static float Oscillator(Waveform wave, double phase, float duty = 0.5f);
    // In-place one-pole filters.
    static void LowPass(std::vector<float>& samples, float cutoffHz);
    static void HighPass(std::vector<float>& samples, float cutoffHz);
    // Scales so the largest magnitude is `peak` (silence stays silent).
    static void Normalise(std::vector<float>& samples, float peak);
};

}  // namespace engine
