#pragma once
// Phone vibration. On the desktop a request rumbles the first game
// controller if one is open, else the first haptic device SDL offers, and is
// otherwise written to the log at Debug level; either way the current
// runtime records it so tests can see what was asked.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Predefined effects, with the phone platform's identifiers.
struct VibrationEffect {
    static constexpr int CLICK = 0;
    static constexpr int DOUBLE_CLICK = 1;
    static constexpr int TICK = 2;
    static constexpr int HEAVY_CLICK = 5;
};

class Vibration {
public:
    static constexpr int kMinAmplitude = 1;
    static constexpr int kMaxAmplitude = 255;
    // The desktop reports API level 29, the first with both one-shots of a
    // chosen strength (26) and predefined effects (29), so callers take the
    // same paths as on a current phone.
    static constexpr int kDesktopApiLevel = 29;

    // The desktop always has one: requests go to a controller or the log.
    static bool HasVibrator() { return true; }
    static int ApiLevel() { return kDesktopApiLevel; }

    // One vibration of `milliseconds` (> 0) at `amplitude` 1..255; anything
    // else is refused with an error. True when the request was made.
    static bool Vibrate(int64_t milliseconds, int amplitude = kMaxAmplitude);
    // One of the VibrationEffect identifiers; false for an unknown one.
    static bool Play(int effect);

    struct Request {
        int64_t milliseconds = 0;
        int amplitude = 0;
        std::optional<int> effect;  // set for predefined effects
    };
    // This runtime's requests (none without a runtime).
    static int RequestCount();
    static std::optional<Request> LastRequest();
    // This runtime's requests by kind: "one-shot" or the effect's name ("TICK").
    static std::map<std::string, int> RequestCounts();
};

}  // namespace engine
