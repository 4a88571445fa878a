/*
 * Turns a recipe of layers into mono samples and wraps them in a clip. A preset name goes through
 * Make and Recipe to the preset table; a custom recipe enters at Build or Render. Render validates
 * with Problem(), then generates, shapes and filters one layer at a time, adds each to the mix and
 * scales the sum last. The table holds functions, not finished recipes, so each lookup returns a
 * fresh recipe the caller may change. The same recipe, seed included, gives the same sound
 * whatever ran before.
 */
#include "engine/audio/synth.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <numbers>
#include <stdexcept>

#include "engine/audio/audio_clip.h"

namespace engine {

// The parameter has no name because only its type matters: it selects the overload.
const EnumInfo& EnumInfoOf(Waveform) {
    static const EnumInfo info{{{"sine", static_cast<int>(Waveform::Sine)},
                                {"square", static_cast<int>(Waveform::Square)},
                                {"saw", static_cast<int>(Waveform::Saw)},
                                {"triangle", static_cast<int>(Waveform::Triangle)},
                                {"noise", static_cast<int>(Waveform::Noise)}}};
    return info;
}

float Envelope::At(float t, float length) const {
    if (t < 0 || t >= length) return 0;
    // A note too short for attack and release shortens both alike, so it
    // still reaches full level instead of going silent.
    float a = attack, r = release;
    // Attack and release of 0.2 s each in a 0.1 s note give k = 0.25, so both shrink to 0.05 s and
    // fill the note, leaving no time for decay.
    if (a + r > length) {
        const float k = length / (a + r);
        a *= k;
        r *= k;
    }
    // The level before release. With attack 0.1, decay 0.2 and sustain 0.5, time 0.2 is halfway
    // through the decay and gives 0.75. A zero attack or decay fails its `<` test, so it is
    // skipped without dividing by zero.
    auto held = [&](float x) {
        if (x < a) return x / a;
        x -= a;
        if (x < decay) return 1 - (1 - sustain) * (x / decay);
        return sustain;
    };
    const float releaseStart = length - r;
    if (t < releaseStart || r <= 0) return held(t);
    // Release falls from the level reached at that moment, not from `sustain`, so a note released
    // during its decay does not jump.
    const float from = held(releaseStart);
    return from * (1 - (t - releaseStart) / (length - releaseStart));
}

namespace {

// Bounds both the clip and the end of each layer, and so the buffers Render allocates.
constexpr float kMaxClipSeconds = 60;

bool Finite(float x) {
    return std::isfinite(x);
}

// Noise must not depend on the engine's shared random stream: a clip sounds
// the same whatever else ran before it.
struct NoiseSource {
    uint32_t state;
    // Unsigned arithmetic wraps, so any seed is accepted. A zero state is replaced because the
    // shifts and xors in Next() would return zero for ever.
    explicit NoiseSource(uint32_t seed) : state(seed * 2654435761u + 0x9E3779B9u) {
        if (state == 0) state = 1;
    }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state onto -1..1; 2147483648 is half the range and lands on 0.
        return static_cast<float>(state) / 2147483648.f - 1.f;
    }
};

float Midi(int note) {
    // Note 69 is 440 Hz and twelve semitones double the frequency, so note 81 is 880 Hz.
    return 440.f * std::pow(2.f, (note - 69) / 12.f);
}

SynthLayer Tone(Waveform wave, float start, float length, float freq, float gain, Envelope env,
                float freqEnd = 0) {
    SynthLayer l;
    l.wave = wave;
    l.start = start;
    l.length = length;
    l.frequency = freq;
    l.frequencyEnd = freqEnd;
    l.gain = gain;
    l.envelope = env;
    return l;
}

SynthLayer Noise(float start, float length, float gain, Envelope env, float lowPass, float highPass) {
    // Frequency 0 is accepted for noise, which has no pitch. A cut-off of 0 turns that filter off.
    SynthLayer l = Tone(Waveform::Noise, start, length, 0, gain, env);
    l.lowPass = lowPass;
    l.highPass = highPass;
    return l;
}

// Percussive: instant attack, decays to nothing.
Envelope Pluck(float decay) {
    // The 2 ms ramp avoids the click of a sudden start. With sustain 0 the level is already zero
    // after the decay, so no release is needed.
    return {0.002f, decay, 0.f, 0.f};
}

const std::map<std::string, std::function<SynthRecipe()>, std::less<>>& Presets() {
    // std::less<> lets a string_view be looked up without building a string. The map's order is
    // also the order of Names().
    static const std::map<std::string, std::function<SynthRecipe()>, std::less<>> presets{
        {"pickup_pop",
         [] {
             SynthRecipe r;
             r.length = 0.12f;
             // The sine rises from 320 to 900 Hz over the whole clip, while the noise burst covers
             // only the start.
             r.layers.push_back(Tone(Waveform::Sine, 0, 0.12f, 320, 1, {0.003f, 0.1f, 0.f, 0.f}, 900));
             r.layers.push_back(Noise(0, 0.015f, 0.3f, Pluck(0.012f), 0, 3000));
             return r;
         }},
        {"coin",
         [] {
             SynthRecipe r;
             r.length = 0.35f;
             SynthLayer a = Tone(Waveform::Square, 0, 0.08f, Midi(83), 0.6f, {0.002f, 0.02f, 0.8f, 0.01f});
             // Starts 10 ms before the first note ends, so there is no gap between the two.
             SynthLayer b = Tone(Waveform::Square, 0.07f, 0.28f, Midi(88), 0.6f, {0.002f, 0.25f, 0.f, 0.f});
             a.lowPass = b.lowPass = 7000;
             r.layers = {a, b};
             return r;
         }},
        {"cash_register",
         [] {
             SynthRecipe r;
             r.length = 0.6f;
             r.layers.push_back(Noise(0, 0.09f, 0.7f, Pluck(0.08f), 5000, 800));
             // The tones enter at 0.06 s, under the tail of the noise, and their 0.54 s brings
             // them to the clip's 0.6 s end.
             r.layers.push_back(Tone(Waveform::Sine, 0.06f, 0.54f, 2093, 0.8f, Pluck(0.5f)));
             r.layers.push_back(Tone(Waveform::Sine, 0.06f, 0.54f, 2637, 0.6f, Pluck(0.45f)));
             r.layers.push_back(Tone(Waveform::Triangle, 0.06f, 0.4f, 1568, 0.4f, Pluck(0.35f)));
             return r;
         }},
        {"whoosh",
         [] {
             SynthRecipe r;
             r.length = 0.4f;
             // Attack, decay and release add up to the full 0.4 s, so the level keeps moving and
             // never rests at the sustain value.
             r.layers.push_back(Noise(0, 0.4f, 1, {0.16f, 0.1f, 0.4f, 0.14f}, 1400, 250));
             return r;
         }},
        {"footstep",
         [] {
             SynthRecipe r;
             r.length = 0.09f;
             r.layers.push_back(Noise(0, 0.07f, 0.8f, Pluck(0.06f), 700, 60));
             r.layers.push_back(Tone(Waveform::Sine, 0, 0.09f, 95, 0.7f, Pluck(0.08f), 55));
             return r;
         }},
        {"chop",
         [] {
             SynthRecipe r;
             r.length = 0.12f;
             r.layers.push_back(Noise(0, 0.06f, 0.9f, Pluck(0.05f), 2600, 200));
             SynthLayer body = Tone(Waveform::Saw, 0, 0.12f, 180, 0.5f, Pluck(0.1f), 90);
             body.lowPass = 1500;
             r.layers.push_back(body);
             return r;
         }},
        {"mine",
         [] {
             SynthRecipe r;
             r.length = 0.3f;
             r.layers.push_back(Noise(0, 0.03f, 0.6f, Pluck(0.025f), 0, 2000));
             r.layers.push_back(Tone(Waveform::Triangle, 0, 0.3f, 1800, 0.7f, Pluck(0.25f)));
             r.layers.push_back(Tone(Waveform::Sine, 0, 0.25f, 2700, 0.4f, Pluck(0.18f)));
             return r;
         }},
        {"hit",
         [] {
             SynthRecipe r;
             r.length = 0.18f;
             SynthLayer thud = Tone(Waveform::Square, 0, 0.18f, 220, 0.6f, Pluck(0.16f), 70);
             thud.lowPass = 2000;
             r.layers.push_back(thud);
             r.layers.push_back(Noise(0, 0.08f, 0.7f, Pluck(0.07f), 1500, 0));
             return r;
         }},
        {"unlock_fanfare",
         [] {
             SynthRecipe r;
             r.length = 1.0f;
             const int notes[] = {72, 76, 79, 84};
             for (int i = 0; i < 4; ++i) {
                 // Notes start 0.12 s apart and the first three last 0.14 s, so neighbours overlap
                 // by 0.02 s. The fourth starts at 0.36 s and fills the rest of the second with a
                 // longer release.
                 const float start = 0.12f * i;
                 const float len = i == 3 ? 1.0f - start : 0.14f;
                 const Envelope env{0.005f, 0.05f, 0.7f, i == 3 ? 0.35f : 0.03f};
                 SynthLayer lead = Tone(Waveform::Square, start, len, Midi(notes[i]), 0.5f, env);
                 lead.duty = 0.25f;
                 lead.lowPass = 6000;
                 r.layers.push_back(lead);
                 // Twelve semitones down doubles the lead an octave lower.
                 r.layers.push_back(Tone(Waveform::Triangle, start, len, Midi(notes[i] - 12), 0.5f, env));
             }
             return r;
         }},
        {"ui_click",
         [] {
             SynthRecipe r;
             r.length = 0.04f;
             r.layers.push_back(Tone(Waveform::Sine, 0, 0.04f, 1800, 0.8f, Pluck(0.035f)));
             r.layers.push_back(Noise(0, 0.01f, 0.4f, Pluck(0.008f), 0, 4000));
             return r;
         }},
        {"music_loop",
         [] {
             // Two bars at 120 bpm; every note ends inside the loop so it repeats without a seam.
             SynthRecipe r;
             r.length = 4.0f;
             const float beat = 0.5f;
             const int bass[] = {36, 36, 33, 33, 29, 29, 31, 31};
             const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
             for (int b = 0; b < 8; ++b) {
                 const float t = b * beat;
                 r.layers.push_back(Tone(Waveform::Triangle, t, beat * 0.9f, Midi(bass[b]), 0.9f,
                                         {0.005f, 0.1f, 0.6f, 0.08f}));
                 // Half a beat after the bass note, on the off-beat.
                 r.layers.push_back(Noise(t + beat / 2, 0.05f, 0.25f, Pluck(0.04f), 0, 6000));
                 for (int e = 0; e < 2; ++e) {
                     // The chord changes every two beats, and the inner index walks its three
                     // notes across beats: 0, 1, then 2, 0, then 1, 2. The +12 lifts them an
                     // octave. The last note starts at 3.75 s and ends at 3.975 s, inside the
                     // loop.
                     const int note = chords[b / 2][(b * 2 + e) % 3] + 12;
                     SynthLayer arp = Tone(Waveform::Square, t + e * beat / 2, beat * 0.45f, Midi(note), 0.3f,
                                           {0.004f, 0.08f, 0.3f, 0.06f});
                     arp.duty = 0.3f;
                     arp.lowPass = 3500;
                     r.layers.push_back(arp);
                 }
             }
             return r;
         }},
    };
    return presets;
}

}  // namespace

// Returns the first fault found as text, or an empty string for a usable recipe. Length 0 is
// allowed and makes Render take the length from the layers.
std::string SynthRecipe::Problem() const {
    if (!Finite(length) || length < 0 || length > kMaxClipSeconds)
        return fmt::format("length {} is outside 0..{} s", length, kMaxClipSeconds);
    if (!Finite(peak) || peak <= 0 || peak > 1) return fmt::format("peak {} is outside (0, 1]", peak);
    if (layers.empty()) return "no layers";
    for (size_t i = 0; i < layers.size(); ++i) {
        const SynthLayer& l = layers[i];
        const Envelope& e = l.envelope;
        auto bad = [&](std::string_view what) { return fmt::format("layer {}: {}", i, what); };
        // Checked before the ranges because comparisons with NaN are false, so a NaN would slip
        // through the tests below.
        for (float x : {l.start, l.length, l.frequency, l.frequencyEnd, l.gain, l.duty, l.lowPass, l.highPass,
                        e.attack, e.decay, e.sustain, e.release})
            if (!Finite(x)) return bad("a value is not a number");
        if (l.start < 0 || l.length <= 0 || l.start + l.length > kMaxClipSeconds)
            return bad(fmt::format("start {} / length {} out of range", l.start, l.length));
        // Half the sample rate is the highest frequency the samples can represent.
        const float nyquist = Synth::kSampleRate / 2.f;
        if (l.wave != Waveform::Noise && (l.frequency <= 0 || l.frequency > nyquist))
            return bad(fmt::format("frequency {} Hz is outside (0, {}]", l.frequency, nyquist));
        // Zero is valid here and means no sweep.
        if (l.frequencyEnd < 0 || l.frequencyEnd > nyquist)
            return bad(fmt::format("frequencyEnd {} Hz is outside [0, {}]", l.frequencyEnd, nyquist));
        // Checked for each layer, although only the square wave uses it.
        if (l.duty <= 0 || l.duty >= 1) return bad(fmt::format("duty {} is outside (0, 1)", l.duty));
        if (l.lowPass < 0 || l.highPass < 0) return bad("negative filter cut-off");
        if (e.attack < 0 || e.decay < 0 || e.release < 0 || e.sustain < 0 || e.sustain > 1)
            return bad("envelope times must be >= 0 and sustain within 0..1");
    }
    return {};
}

float Synth::Oscillator(Waveform wave, double phase, float duty) {
    // Phase counts cycles, not radians, and only its fraction matters: 2.25 becomes 0.25, and
    // -0.25 becomes 0.75.
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * p));
        case Waveform::Square:
            return p < duty ? 1.f : -1.f;
        case Waveform::Saw:
            return static_cast<float>(2 * p - 1);
        case Waveform::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5, then falls back, crossing 0 at 0.25 and 0.75.
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Waveform::Noise:
            // Noise has no phase; Render draws it from NoiseSource instead.
            break;
    }
    return 0;
}

void Synth::LowPass(std::vector<float>& samples, float cutoffHz) {
    if (cutoffHz <= 0) return;
    const double dt = 1.0 / kSampleRate;
    const double rc = 1.0 / (2 * std::numbers::pi * cutoffHz);
    const float alpha = static_cast<float>(dt / (rc + dt));
    float y = 0;
    for (float& x : samples) {
        // Moves a fixed share of the way towards each input. With alpha 0.5, a steady input of 1
        // gives 0.5, 0.75, 0.875; a lower cut-off means a smaller alpha and slower changes.
        y += alpha * (x - y);
        x = y;
    }
}

void Synth::HighPass(std::vector<float>& samples, float cutoffHz) {
    if (cutoffHz <= 0) return;
    const double dt = 1.0 / kSampleRate;
    const double rc = 1.0 / (2 * std::numbers::pi * cutoffHz);
    const float a = static_cast<float>(rc / (rc + dt));
    float y = 0, previous = 0;
    for (float& x : samples) {
        // Passes changes and lets a steady level die away: with a = 0.9, a constant input of 1
        // gives 0.9, 0.81, 0.729.
        y = a * (y + x - previous);
        // The input must be saved before `x` is overwritten, since the next step needs the
        // unfiltered value.
        previous = x;
        x = y;
    }
}

void Synth::Normalise(std::vector<float>& samples, float peak) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::abs(s));
    // Silence is left as it is, which also avoids dividing by zero.
    if (top <= 0) return;
    // Works both ways: a top of 1.6 with peak 0.8 is halved, while a quiet mix is raised. The
    // clamp below catches rounding just past full scale.
    const float k = peak / top;
    for (float& s : samples) s = std::clamp(s * k, -1.f, 1.f);
}

std::vector<float> Synth::Render(const SynthRecipe& recipe) {
    // Everything after this relies on the checked ranges, such as positive layer lengths and
    // pitched frequencies above zero.
    if (std::string problem = recipe.Problem(); !problem.empty())
        throw std::invalid_argument("synth recipe: " + problem);
    // Length 0 becomes the end of the latest layer. A positive length is final, and layers running
    // past it are cut.
    float seconds = recipe.length;
    if (seconds <= 0)
        for (const SynthLayer& l : recipe.layers) seconds = std::max(seconds, l.start + l.length);
    const auto total = static_cast<size_t>(std::lround(seconds * kSampleRate));
    std::vector<float> mix(total, 0.f);
    std::vector<float> layer;
    for (size_t i = 0; i < recipe.layers.size(); ++i) {
        const SynthLayer& l = recipe.layers[i];
        const auto first = static_cast<size_t>(std::lround(l.start * kSampleRate));
        // Drops a layer that starts at or after the end, and keeps the unsigned `total - first`
        // below from wrapping.
        if (first >= total) continue;
        const size_t count =
            std::min(total - first, static_cast<size_t>(std::lround(l.length * kSampleRate)));
        layer.assign(count, 0.f);
        // Each layer gets its own seed, so two noise layers are not copies of each other: with
        // recipe seed 1, layer 0 uses 1 and layer 1 uses 7920.
        NoiseSource noise(static_cast<uint32_t>(recipe.seed) + static_cast<uint32_t>(i) * 7919u);
        const bool sweep = l.frequencyEnd > 0 && l.frequencyEnd != l.frequency;
        const double ratio = sweep ? static_cast<double>(l.frequencyEnd) / l.frequency : 1;
        double phase = 0;
        for (size_t n = 0; n < count; ++n) {
            // Computed from the index rather than summed, so rounding does not build up over a
            // long layer.
            const float t = static_cast<float>(n) / kSampleRate;
            float s;
            if (l.wave == Waveform::Noise) {
                s = noise.Next();
            } else {
                s = Oscillator(l.wave, phase, l.duty);
                // The sweep is even in pitch, not in hertz: from 200 to 800 Hz it passes 400 Hz
                // halfway through.
                const double f = sweep ? l.frequency * std::pow(ratio, t / l.length) : l.frequency;
                // Adding up phase keeps the wave continuous while the frequency moves; multiplying
                // the current frequency by time would not.
                phase += f / kSampleRate;
            }
            // Uses the layer's full length even when `count` was cut, so the clip's end can fall
            // in mid-envelope.
            layer[n] = s * l.gain * l.envelope.At(t, l.length);
        }
        // Filters run on the shaped layer alone, before mixing, so each layer keeps its own
        // cut-offs. Both start from silence.
        LowPass(layer, l.lowPass);
        HighPass(layer, l.highPass);
        for (size_t n = 0; n < count; ++n) mix[first + n] += layer[n];
    }
    // Summed layers may exceed 1, so scaling comes last. Layer gains therefore set the balance
    // between layers, not the final loudness.
    Normalise(mix, recipe.peak);
    return mix;
}

AudioClip Synth::Build(const SynthRecipe& recipe, std::string name) {
    AudioClip clip;
    clip.SetSamples(Render(recipe), 1, kSampleRate);
    // Kept with the samples so the clip still carries its source. `preset` stays empty here; Make
    // fills it in.
    clip.recipe = recipe;
    if (!name.empty()) clip.SetName(std::move(name));
    return clip;
}

bool Synth::Has(std::string_view name) {
    return Presets().find(name) != Presets().end();
}

const std::vector<std::string>& Synth::Names() {
    // Collected once from the table and kept, so the returned reference stays valid.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (auto& [n, f] : Presets()) out.push_back(n);
        return out;
    }();
    return names;
}

SynthRecipe Synth::Recipe(std::string_view name) {
    // An unknown name throws, and the message lists the known ones; callers that want a plain yes
    // or no use Has().
    auto it = Presets().find(name);
    if (it == Presets().end())
        throw std::invalid_argument(
            fmt::format("unknown synth clip '{}' (known: {})", name, fmt::join(Names(), ", ")));
    return it->second();
}

AudioClip Synth::Make(std::string_view name) {
    AudioClip clip = Build(Recipe(name), std::string(name));
    // Set besides the recipe that Build stored, so the clip also records which preset it came
    // from.
    clip.preset = std::string(name);
    return clip;
}

}  // namespace engine
