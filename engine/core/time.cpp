/*
 * Answers time queries from the current runtime's Clock, which is looked up again on each call.
 * With no runtime the getters return fixed fallbacks and a new time scale is dropped.
 */
#include "engine/core/time.h"

#include <algorithm>

#include "engine/core/runtime.h"

namespace engine {

namespace {
Clock* CurrentClock() {
    Runtime* r = Runtime::Current();
    return r ? &r->GetClock() : nullptr;
}
}  // namespace

float Time::DeltaTime() {
    Clock* c = CurrentClock();
    if (!c) return 0.f;
    return c->inPhysicsStep ? c->fixedDeltaTime : c->deltaTime;
}
float Time::FixedDeltaTime() {
    Clock* c = CurrentClock();
    // The fallback equals Clock's own default step, so callers that divide by it never meet 0 for
    // want of a runtime.
    return c ? c->fixedDeltaTime : 0.02f;
}
float Time::UnscaledDeltaTime() {
    Clock* c = CurrentClock();
    return c ? c->unscaledDeltaTime : 0.f;
}
double Time::GameTime() {
    Clock* c = CurrentClock();
    if (!c) return 0.0;
    return c->inPhysicsStep ? c->fixedTime : c->gameTime;
}
double Time::RealtimeSinceStartup() {
    Clock* c = CurrentClock();
    return c ? c->realTime : 0.0;
}
uint64_t Time::FrameCount() {
    Clock* c = CurrentClock();
    return c ? c->frameCount : 0;
}
float Time::TimeScale() {
    Clock* c = CurrentClock();
    return c ? c->timeScale : 1.f;
}
void Time::SetTimeScale(float scale) {
    // Negative scales are stored as 0: -0.5 becomes 0, 1.5 stays.
    if (Clock* c = CurrentClock()) c->timeScale = std::max(scale, 0.f);
}

}  // namespace engine
