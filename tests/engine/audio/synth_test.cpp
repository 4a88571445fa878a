/*
 * Checks synthesised sound by measuring the samples. The building blocks (oscillators, filters,
 * envelope and sweep) are compared with values that can be worked out by hand, while whole presets
 * are judged by length, peak, loudness and repeatability. Faulty recipes must be named by Problem
 * and refused by Render with an exception, whereas AudioClip's Loaded takes the same faults, logs
 * them and leaves the clip empty. The last test covers samples handed to a clip directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numeric>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// Root mean square, used as a measure of loudness. The sum is kept in double so that tens of
// thousands of small squares do not lose precision, and an empty list gives 0 instead of a
// division by zero.
float Rms(const std::vector<float>& s) {
    double sum = 0;
    for (float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0.f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

std::vector<float> SineWave(float hz, float seconds) {
    // The oscillator takes its phase in cycles, so sample i sits at i * hz / rate: at 100 Hz and
    // 44100 samples a second, sample 441 completes the first cycle.
    std::vector<float> s(static_cast<size_t>(seconds * Synth::kSampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = Synth::Oscillator(Waveform::Sine, static_cast<double>(i) * hz / Synth::kSampleRate);
    return s;
}

TEST(SynthTest, GameClipsAreAudibleBoundedAndOfTheirLength) {
    const std::map<std::string, float> lengths{
        {"pickup_pop", 0.12f},   {"coin", 0.35f},     {"cash_register", 0.6f}, {"whoosh", 0.4f},
        {"footstep", 0.09f},     {"chop", 0.12f},     {"mine", 0.3f},          {"hit", 0.18f},
        {"unlock_fanfare", 1.f}, {"ui_click", 0.04f}, {"music_loop", 4.f},
    };
    // Equal counts mean that a preset added to the synth fails here until its length is listed
    // above.
    ASSERT_EQ(Synth::Names().size(), lengths.size());
    for (auto& [name, seconds] : lengths) {
        SCOPED_TRACE(name);
        AudioClip clip = Synth::Make(name);
        EXPECT_EQ(clip.Name(), name);
        EXPECT_EQ(clip.SampleRate(), 44100);
        EXPECT_NEAR(clip.Length(), seconds, 1.f / 44100);
        EXPECT_NEAR(clip.Peak(), 0.9f, 1e-4f) << "peak-normalised";
        // A peak of 0.9 could come from one spike in silence; the loudness check rules that out.
        EXPECT_GT(Rms(clip.Samples()), 0.02f);
        for (float s : clip.Samples()) ASSERT_TRUE(std::isfinite(s) && s >= -1.f && s <= 1.f);
        // Same recipe, same samples: noise is seeded per clip.
        EXPECT_EQ(Synth::Make(name).Samples(), clip.Samples());
    }
}

TEST(SynthTest, MusicLoopEndsQuietSoItRepeatsWithoutAClick) {
    AudioClip music = Synth::Make("music_loop");
    const auto& s = music.Samples();
    // On repeat the last sample is followed by the first, so with both below 0.01 the jump between
    // them stays under 0.02.
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
}

TEST(SynthTest, OscillatorsStayInRangeAndHaveTheirShape) {
    for (Waveform w : {Waveform::Sine, Waveform::Square, Waveform::Saw, Waveform::Triangle}) {
        // Each starts at the opposite end of the range, so the first sample replaces it. Values
        // beyond -1 or 1 are kept as well, so overshoot fails the checks below.
        float lo = 1, hi = -1;
        for (int i = 0; i < 1000; ++i) {
            // The added 3 is three whole cycles, so the oscillator must use only the fraction of
            // the phase.
            const float v = Synth::Oscillator(w, i / 1000.0 + 3);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_NEAR(lo, -1.f, 0.01f);
        EXPECT_NEAR(hi, 1.f, 0.01f);
    }
    EXPECT_FLOAT_EQ(Synth::Oscillator(Waveform::Triangle, 0.25), 0.f);
    EXPECT_FLOAT_EQ(Synth::Oscillator(Waveform::Triangle, 0.5), 1.f);
    // The last argument is the share of the cycle spent high: with 0.25, phase 0.2 is still high
    // and 0.3 is already low.
    EXPECT_FLOAT_EQ(Synth::Oscillator(Waveform::Square, 0.2, 0.25f), 1.f);
    EXPECT_FLOAT_EQ(Synth::Oscillator(Waveform::Square, 0.3, 0.25f), -1.f);
}

TEST(SynthTest, FiltersPassTheirBandAndCutTheOther) {
    auto low = SineWave(100, 0.2f), high = SineWave(8000, 0.2f);
    // The filters work in place, so each runs on a copy and the untouched wave stays for
    // comparison.
    auto lowCut = low, highCut = high;
    Synth::LowPass(highCut, 200);
    Synth::HighPass(lowCut, 4000);
    // The tone lies 40 times above the cutoff. Even a first-order filter would leave only about
    // 1/40, or 0.025, of it, well below the 0.05 allowed.
    EXPECT_LT(Rms(highCut), 0.05f * Rms(high));
    EXPECT_LT(Rms(lowCut), 0.05f * Rms(low));
    auto lowKept = low, highKept = high;
    Synth::LowPass(lowKept, 4000);
    Synth::HighPass(highKept, 200);
    EXPECT_GT(Rms(lowKept), 0.95f * Rms(low));
    EXPECT_GT(Rms(highKept), 0.95f * Rms(high));
}

TEST(SynthTest, EnvelopeRisesDecaysHoldsAndReleasesToZero) {
    // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s; the second argument of At is
    // the note length. In a 1 s note, 0.15 is half-way down from 1 to 0.5, giving 0.75, and 0.9 is
    // half-way through the release that begins at 0.8, giving 0.25.
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(e.At(0, 1), 0.f);
    EXPECT_FLOAT_EQ(e.At(0.05f, 1), 0.5f);
    EXPECT_FLOAT_EQ(e.At(0.1f, 1), 1.f);
    EXPECT_FLOAT_EQ(e.At(0.15f, 1), 0.75f);
    EXPECT_FLOAT_EQ(e.At(0.5f, 1), 0.5f);
    EXPECT_FLOAT_EQ(e.At(0.9f, 1), 0.25f);
    EXPECT_FLOAT_EQ(e.At(1.f, 1), 0.f);
    // A note shorter than attack + release shortens both (to 1/15 and 2/15 s)
    // and still reaches full level.
    EXPECT_NEAR(e.At(1.f / 15, 0.2f), 1.f, 1e-5f);
    // The release starts at 1/15 s, straight after the attack, so it falls from full level with no
    // decay: 0.05 s of its 0.1333 s remain, which gives 0.375.
    EXPECT_NEAR(e.At(0.15f, 0.2f), 0.375f, 1e-5f);
}

TEST(SynthTest, SweepChangesThePitch) {
    SynthRecipe r;
    r.layers.push_back({.wave = Waveform::Sine,
                        .length = 1,
                        .frequency = 100,
                        .frequencyEnd = 1000,
                        .envelope = {0, 0, 1, 0}});
    const auto s = Synth::Render(r);
    // Counts sign changes, two for each cycle of a sine: 0.1 s at 126 Hz gives about 25, and at
    // 790 Hz about 158, a quarter of which is still 39. The envelope is flat, so only the pitch
    // matters.
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    // First and last tenth: roughly 100 Hz × 1.26 vs 1000 Hz × 0.79 on average.
    EXPECT_LT(crossings(0, 4410), crossings(s.size() - 4410, s.size()) / 4);
}

TEST(SynthTest, BadRecipesAreRejectedWithTheReason) {
    // NaN makes every ordered comparison false, so a check written as "below the minimum or above
    // the maximum" would let it through; hence it has a case of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(SynthRecipe&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"no layers", [](SynthRecipe& r) { r.layers.clear(); }, "no layers"},
        {"negative length", [](SynthRecipe& r) { r.length = -1; }, "length"},
        {"too long", [](SynthRecipe& r) { r.length = 600; }, "length"},
        {"peak over 1", [](SynthRecipe& r) { r.peak = 1.5f; }, "peak"},
        {"zero frequency", [](SynthRecipe& r) { r.layers[0].frequency = 0; }, "layer 0: frequency"},
        {"above nyquist", [](SynthRecipe& r) { r.layers[0].frequency = 30000; }, "frequency"},
        {"nan gain", [nan](SynthRecipe& r) { r.layers[0].gain = nan; }, "not a number"},
        {"zero length layer", [](SynthRecipe& r) { r.layers[0].length = 0; }, "length"},
        {"sustain over 1", [](SynthRecipe& r) { r.layers[0].envelope.sustain = 2; }, "sustain"},
        {"duty 1", [](SynthRecipe& r) { r.layers[0].duty = 1; }, "duty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SynthRecipe r;
        r.layers.emplace_back();
        // The recipe must be valid before it is spoiled, or the message found below could come
        // from something other than the one change under test.
        ASSERT_EQ(r.Problem(), "");
        c.spoil(r);
        EXPECT_NE(r.Problem().find(c.message), std::string::npos) << r.Problem();
        EXPECT_THROW(Synth::Render(r), std::invalid_argument);
    }
    try {
        Synth::Make("kazoo");
        // Reached only if Make accepts the unknown name without throwing.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("kazoo"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("coin"), std::string::npos) << "lists the known names";
    }
}

TEST(AudioClipTest, LoadedBuildsFromPresetOrRecipeAndReportsBadOnes) {
    AudioClip fromPreset;
    fromPreset.preset = "coin";
    fromPreset.Loaded();
    EXPECT_EQ(fromPreset.Samples(), Synth::Make("coin").Samples());

    AudioClip fromRecipe;
    fromRecipe.recipe.length = 0.25f;
    fromRecipe.recipe.layers.emplace_back();
    fromRecipe.Loaded();
    EXPECT_NEAR(fromRecipe.Length(), 0.25f, 1e-4f);

    // Synth::Make throws for an unknown name, but Loaded must not: both faults end as a log line
    // with the clip's path, and the clip stays empty.
    LogCapture log;
    AudioClip unknown;
    unknown.SetPath("sfx/odd");
    unknown.preset = "kazoo";
    unknown.Loaded();
    AudioClip broken;
    broken.SetPath("sfx/broken");
    broken.recipe.layers.emplace_back();
    broken.recipe.layers[0].frequency = -3;
    broken.Loaded();
    EXPECT_TRUE(unknown.Empty());
    EXPECT_TRUE(broken.Empty());
    EXPECT_TRUE(log.Contains("sfx/odd"));
    EXPECT_TRUE(log.Contains("sfx/broken"));
}

TEST(AudioClipTest, SamplesAreValidatedAndClamped) {
    AudioClip c;
    EXPECT_THROW(c.SetSamples({0, 0, 0}, 2), std::invalid_argument);
    EXPECT_THROW(c.SetSamples({0}, 3), std::invalid_argument);
    EXPECT_THROW(c.SetSamples({0}, 1, 0), std::invalid_argument);
    // Infinity is refused outright, while finite values out of range, such as 2 and -3 below, are
    // clamped to 1 and -1.
    EXPECT_THROW(c.SetSamples({std::numeric_limits<float>::infinity()}, 1), std::invalid_argument);
    c.SetSamples({2.f, -3.f, 0.5f, 0.f}, 2, 22050);
    EXPECT_EQ(c.Samples(), (std::vector<float>{1.f, -1.f, 0.5f, 0.f}));
    // Four interleaved samples over two channels make two frames, and Length counts frames, not
    // samples.
    EXPECT_EQ(c.Frames(), 2);
    EXPECT_FLOAT_EQ(c.Length(), 2.f / 22050);
    // 16-bit samples are divided by 32768: 16384 becomes 0.5, and the lowest value, -32768,
    // becomes exactly -1.
    const int16_t pcm[] = {16384, -32768};
    c.SetSamples16(pcm, 1);
    EXPECT_EQ(c.Samples(), (std::vector<float>{0.5f, -1.f}));
}

}  // namespace
}  // namespace engine
