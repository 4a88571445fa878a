#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {
Clock& ClockOf() {
    return Runtime::Get().GetClock();
}
}  // namespace

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the game goes on, as with any other hook.
    try {
        // Rethrown to learn its type; once logged, the coroutine goes to its final suspend and
        // Resume finds it done.
        throw;
    } catch (const std::exception& e) {
        Log::Errorf("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

bool Routine::Begin(detail::RoutineState& s, const Seconds& w) {
    s.wait = detail::WaitKind::Seconds;
    s.wakeTime = ClockOf().gameTime + w.seconds;
    s.waitFrame = ClockOf().frameCount;
    return true;
}
bool Routine::Begin(detail::RoutineState& s, const RealSeconds& w) {
    s.wait = detail::WaitKind::RealSeconds;
    s.wakeTime = ClockOf().realTime + w.seconds;
    s.waitFrame = ClockOf().frameCount;
    return true;
}
bool Routine::Begin(detail::RoutineState& s, const NextFrame&) {
    s.wait = detail::WaitKind::NextFrame;
    s.waitFrame = ClockOf().frameCount;
    return true;
}
bool Routine::Begin(detail::RoutineState& s, const EndOfFrame&) {
    s.wait = detail::WaitKind::EndOfFrame;
    s.waitFrame = ClockOf().frameCount;
    return true;
}
bool Routine::Begin(detail::RoutineState& s, const Until& w) {
    s.wait = detail::WaitKind::Until;
    s.until = w.condition;
    s.waitFrame = ClockOf().frameCount;
    return true;
}
bool Routine::Begin(detail::RoutineState& s, const While& w) {
    s.wait = detail::WaitKind::Until;
    s.until = [cond = w.condition] { return !cond(); };
    s.waitFrame = ClockOf().frameCount;
    return true;
}
bool Routine::Begin(detail::RoutineState& s, const std::shared_ptr<AsyncOperation>& op) {
    if (!op) return false;  // a refused load: nothing to wait for
    s.wait = detail::WaitKind::Async;
    s.async = op;
    s.waitFrame = ClockOf().frameCount;
    return true;
}
bool Routine::Begin(detail::RoutineState& s, Routine& nested) {
    auto child = nested.StateOf();
    if (!child) return false;
    child->parent = s.weak_from_this();
    // Waiting is set before the child runs, so a child that ends at once
    // resumes nothing and we simply go on.
    s.wait = detail::WaitKind::Child;
    s.child = child;
    Runtime::Get().StartRoutine(*s.owner, std::move(nested));
    if (child->finished) {
        s.child.reset();
        s.wait = detail::WaitKind::None;
        return false;
    }
    return true;
}
bool Routine::Begin(detail::RoutineState& s, const RoutineHandle& other) {
    auto st = other.State();
    if (!st || st->finished) return false;
    st->parent = s.weak_from_this();
    s.wait = detail::WaitKind::Child;
    s.child = st;
    return true;
}

}  // namespace engine
