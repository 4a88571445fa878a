#pragma once
// The one haptics manager: one-shot vibrations of a length and strength,
// throttled to a minimum interval, and the platform's click and tick
// effects (short one-shots on systems without them). Silent while the
// player has switched vibration off.
#include <cstdint>
#include <limits>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/runtime_only.h"
#include "engine/platform/vibration.h"
#include "game/core/single_instance.h"

namespace game {

// The phone platform's identifiers of its predefined effects.
struct PredefinedEffect {
    static constexpr int CLICK = engine::VibrationEffect::CLICK;
    static constexpr int DOUBLE_CLICK = engine::VibrationEffect::DOUBLE_CLICK;
    static constexpr int HEAVY_CLICK = engine::VibrationEffect::HEAVY_CLICK;
    static constexpr int TICK = engine::VibrationEffect::TICK;
};

class VibrationManager : public engine::Component {
public:
    static inline SingleInstance<VibrationManager> Instance;
    static constexpr const char* kDuplicateError = "There are two instances of singleton class VibrationManager!";

    // Seconds of real time between two one-shots.
    float minInterval = 0.08f;
    int defaultAmplitude = 80;

    float lastVibrationTime() const { return state_.lastVibrationTime; }
    int ApiLevel() const { return state_.ApiLevel; }
    bool HasVibrator() const { return state_.HasVibrator; }
    bool DoesSupportPredefinedEffect() const { return ApiLevel() > 28; }
    bool DoesSupportVibrationEffect() const { return ApiLevel() > 25; }
    // What the platform reported, for systems older than the desktop's.
    void SetPlatform(int apiLevel, bool hasVibrator) {
        state_.ApiLevel = apiLevel;
        state_.HasVibrator = hasVibrator;
    }

    static void TICK();
    static void CLICK();
    static void HEAVY_CLICK();
    static void DOUBLE_CLICK();
    static void CreateOneShot(int64_t milliseconds, int amplitude);
    static void CreateOneShot(int64_t milliseconds);

    void Created() override;
    void Enabled() override;
    void Destroyed() override { Instance.Release(this); }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("minInterval", minInterval);
        v.Field("defaultAmplitude", defaultAmplitude);
    }

private:
    void Predefined(int effect, int64_t fallbackMilliseconds);
    void OneShot(int64_t milliseconds, int amplitude);

    struct State {
        float lastVibrationTime = std::numeric_limits<float>::lowest();
        int ApiLevel = 1;
        bool HasVibrator = false;
    };
    engine::RuntimeOnly<State> state_;
};

}  // namespace game
