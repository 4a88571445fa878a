#include "game/customers/navigation_movement.h"

#include "engine/core/time.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include <algorithm>

#include "engine/math/vector_ops.h"

namespace game {

namespace {
bool IsZero(const engine::Vector3& v) {
    return engine::math::SqrMagnitude(v) < 1e-10f;
}
}  // namespace

void NavigationMovement::Created() {
    state.walkHash = engine::Animator::StringToHash("Walk");
    engine::NavMeshAgent* a = GetComponent<engine::NavMeshAgent>();
    agent = engine::Ref<engine::NavMeshAgent>(a);
    if (a) a->updateRotation = false;
    if (engine::Transform* g = Graphic.get()) state.desiredRot = g->LocalRotation();
}

void NavigationMovement::Started() {
    if (engine::NavMeshAgent* a = Agent()) a->speed = speed.Value();
    speed.AddForUpdate(this, &NavigationMovement::OnSpeedChange);
}

void NavigationMovement::OnSpeedChange(float value) {
    if (engine::NavMeshAgent* a = Agent()) a->speed = value;
}

void NavigationMovement::SetSpeedMultiplier(float multiplier) {
    if (engine::NavMeshAgent* a = Agent()) a->speed = speed.Value() * multiplier;
}

void NavigationMovement::SetWalk(bool walk) {
    if (engine::Animator* a = anim.get()) a->SetBool(state.walkHash, walk);
}

void NavigationMovement::Move(engine::Vector3 destination, Callback reachCallBack, bool PathFinding,
                              engine::Vector3 lookDirection) {
    state.ReachCallBack = std::move(reachCallBack);
    state.lookDirection = lookDirection;
    state.held = 0.f;
    state.nearest = 1e9f;
    state.best = 1e9f;
    state.stalled = 0.f;
    if (engine::NavMeshAgent* a = Agent()) a->SetAvoidOthers(true);
    if (state.currentMove) {
        StopRoutine(state.currentMove);
        state.currentMove.Reset();
    }
    onMoveEvent.Invoke(true);
    engine::NavMeshAgent* a = Agent();
    if (PathFinding && a) {
        const float d = engine::math::SqrMagnitude(a->Destination() - destination);
        // The same place again after arriving still has to call back, so it
        // is asked for again; during a walk there it keeps the path it has.
        if (d > kSameDestination || !state.movingInPath) {
            a->SetUpdatePosition(true);
            if (!state.prePathFinding) a->Warp(transform().Position());
            if (a->SetDestination(destination)) {
                state.movingInPath = true;
            } else {
                // Off the mesh: walk straight there rather than wait forever.
                state.movingInPath = false;
                a->SetUpdatePosition(false);
                state.currentMove = StartRoutine(Linear(destination));
            }
        }
    } else {
        if (a) {
            a->ResetPath();
            a->SetUpdatePosition(false);
        }
        state.movingInPath = false;
        state.currentMove = StartRoutine(Linear(destination));
    }
    state.prePathFinding = PathFinding && a;
}

void NavigationMovement::MoveLinear(engine::Vector3 targetPos) {
    state.currentMove = StartRoutine(Linear(targetPos));
}

void NavigationMovement::ResetState(engine::Vector3 pos) {
    if (engine::NavMeshAgent* a = Agent()) a->Warp(pos);
}

void NavigationMovement::PauseNavigation(bool pause) {
    engine::NavMeshAgent* a = Agent();
    if (!a) return;
    if (pause) {
        a->SetUpdatePosition(false);
    } else {
        a->Warp(transform().Position());
        a->SetUpdatePosition(true);
    }
}

void NavigationMovement::Arrive() {
    if (!IsZero(state.lookDirection))
        state.desiredRot = engine::math::LookRotation(state.lookDirection, engine::kUp);
    state.movingInPath = false;
    if (engine::NavMeshAgent* a = Agent()) a->SetAvoidOthers(true);
    onMoveEvent.Invoke(false);
    // A callback may start the next move; what it stores must survive this call.
    Callback call = state.ReachCallBack;
    if (call) call();
    if (!state.movingInPath && !state.currentMove.IsRunning()) SetWalk(false);
}

void NavigationMovement::PhysicsTick() {
    engine::NavMeshAgent* a = Agent();
    if (state.movingInPath && a && !a->PathPending()) {
        const engine::Vector3 velocity = a->Velocity();
        SetWalk(engine::math::SqrMagnitude(velocity) > 0.1f);
        if (!IsZero(velocity)) {
            engine::Vector3 flat = engine::math::Normalize(velocity);
            if (!IsZero(flat)) state.desiredRot = engine::math::LookRotation(flat, engine::kUp);
        }
        // Near the end and no longer getting nearer: held there by someone else.
        const float remaining = a->RemainingDistance();
        if (remaining < state.best - kProgress) {
            state.best = remaining;
            state.stalled = 0.f;
            a->SetAvoidOthers(true);
        } else {
            state.stalled += engine::Time::DeltaTime();
            if (state.stalled > LongestStall.get()) LongestStall = state.stalled;
            if (state.stalled >= kSlipThrough) a->SetAvoidOthers(false);
        }
        if (remaining > kHeldNear || remaining < state.nearest - 0.05f) {
            state.nearest = remaining;
            state.held = 0.f;
        } else {
            state.held += engine::Time::DeltaTime();
        }
        if (remaining <= a->stoppingDistance || state.held >= kHeldTime) Arrive();
    }
    engine::Transform* g = Graphic.get();
    if (!g) return;
    engine::Quaternion target = state.desiredRot;
    if (engine::Transform* lock = lockTarget.get()) {
        engine::Vector3 d = lock->Position() - transform().Position();
        d.y = 0.f;
        d = engine::math::Normalize(d);
        if (!IsZero(d)) target = engine::math::LookRotation(d, engine::kUp);
    }
    g->SetLocalRotation(engine::math::Lerp(g->LocalRotation(), target, rotationSpeed * engine::Time::DeltaTime()));
}

engine::Routine NavigationMovement::Linear(engine::Vector3 p) {
    const engine::Vector3 base = engine::math::Normalize(p - transform().Position());
    engine::Vector3 offset = base;
    if (!IsZero(offset)) state.desiredRot = engine::math::LookRotation(offset, engine::kUp);
    SetWalk(true);
    while (engine::math::Dot(base, offset) > 0.f && engine::math::SqrMagnitude(offset) > kLinearArrival) {
        engine::NavMeshAgent* a = Agent();
        const float agentSpeed = a ? a->speed : speed.Value();
        // Per second, not per frame: the walk takes as long at any frame rate.
        const float step = agentSpeed * std::min(engine::math::SqrMagnitude(offset), 1.f) * engine::Time::DeltaTime();
        transform().SetPosition(transform().Position() + engine::math::Normalize(offset) * step);
        offset = p - transform().Position();
        co_await engine::EndOfFrame{};
    }
    SetWalk(false);
    if (!IsZero(state.lookDirection))
        state.desiredRot = engine::math::LookRotation(state.lookDirection, engine::kUp);
    onMoveEvent.Invoke(false);
    Callback call = state.ReachCallBack;
    state.currentMove.Reset();
    if (call) call();
}

void NavigationMovement::Fields(engine::FieldVisitor& v) {
    v.Field("Graphic", Graphic);
    v.Field("Anim", anim);
    v.Field("speed", speed);
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("lockTarget", lockTarget);
}

}  // namespace game
