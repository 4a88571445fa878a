#pragma once
// How customers and workers walk: along a path on the navigation mesh or in
// a straight line, turning their model smoothly, with one callback when the
// newest move arrives.
#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/per_world.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/types.h"
#include "engine/nav/nav_agent.h"
#include "game/core/scriptable_values.h"
#include "game/player/character_motor.h"

namespace game {

class NavigationMovement : public engine::Component, public ICharacterController {
public:
    // Held inline: walkers are sent on with a callback all through play.
    using Callback = engine::InlineFunction<void(), 96>;
    // Below this squared distance two destinations are the same place.
    static constexpr float kSameDestination = 0.1f;
    // A straight-line move ends this close (squared) to its target.
    static constexpr float kLinearArrival = 0.5f;
    // A path move held this close to its end, getting no nearer for this
    // long, has arrived: another body on the spot must not stall whoever waits.
    static constexpr float kHeldNear = 0.75f;
    static constexpr float kHeldTime = 0.75f;
    // A path move that gets this much nearer has made progress.
    static constexpr float kProgress = 0.25f;
    // Boxed in this long by people standing still, a walker slips through them.
    static constexpr float kSlipThrough = 2.f;
    // The longest any path move of this world went without progress (seconds):
    // what a soak looks at to find walkers that are stuck.
    static inline engine::PerWorld<float> LongestStall{0.f};

    engine::Ref<engine::Transform> Graphic;
    engine::Ref<engine::Animator> anim;
    ScriptableProperty<float> speed;
    float rotationSpeed = 10.f;

    NavigationMovement() { speed.value = 3.5f; }

    float Speed() const { return speed.Value(); }
    bool MovingInPath() const { return state.movingInPath; }
    bool MovingLinear() const { return state.currentMove.IsRunning(); }
    bool IsMoving() const { return MovingInPath() || MovingLinear(); }
    engine::NavMeshAgent* Agent() const { return agent.Get().get(); }
    engine::Quaternion DesiredRot() const { return state.desiredRot; }
    // Seconds the current path move has gone without getting nearer.
    float Stalled() const { return state.movingInPath ? state.stalled : 0.f; }

    // Supersedes any move under way; only this move's callback is called.
    void Move(engine::Vector3 destination, Callback reachCallBack, bool PathFinding = true,
              engine::Vector3 lookDirection = engine::Vector3(0.f));
    void MoveLinear(engine::Vector3 targetPos);
    void ResetState(engine::Vector3 pos);
    void PauseNavigation(bool pause);
    void SetSpeedMultiplier(float multiplier);

    // --- ICharacterController ---
    engine::Event<bool>& onMove() override { return onMoveEvent; }
    void SetLockTarget(engine::Transform* target) override { lockTarget = engine::Ref<engine::Transform>(target); }
    engine::Animator* Anim() override { return anim.get(); }

    void Created() override;
    void Started() override;
    void PhysicsTick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnSpeedChange(float value);
    void Arrive();
    void SetWalk(bool walk);
    engine::Routine Linear(engine::Vector3 target);

    struct State {
        engine::Quaternion desiredRot{1.f, 0.f, 0.f, 0.f};
        Callback ReachCallBack;
        bool movingInPath = false;
        bool prePathFinding = false;
        engine::Vector3 lookDirection{0.f};
        engine::RoutineHandle currentMove;
        int walkHash = 0;
        float held = 0.f;
        float nearest = 1e9f;
        float best = 1e9f;
        float stalled = 0.f;
    };
    engine::RuntimeOnly<State> state;
    engine::RuntimeOnly<engine::Ref<engine::NavMeshAgent>> agent;
    engine::Ref<engine::Transform> lockTarget;
    engine::Event<bool> onMoveEvent;
};

}  // namespace game
