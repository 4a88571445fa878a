#pragma once
#include <cstdint>

namespace engine {

// Clocks of the current runtime. Inside physics steps DeltaTime() is the step.
class Time {
public:
    static float DeltaTime();
    static float FixedDeltaTime();
    static float UnscaledDeltaTime();
    // Scaled game time since the runtime started.
    static double GameTime();
    static float GameTimeF() { return static_cast<float>(GameTime()); }
    static double RealtimeSinceStartup();
    static uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    double gameTime = 0;
    double fixedTime = 0;
    double realTime = 0;
    uint64_t frameCount = 0;
    float timeScale = 1;
    bool inPhysicsStep = false;
    // False on fast-forward frames nobody sees: the renderer skips them.
    bool drawFrame = true;
};

}  // namespace engine
