/*
 * Turns movement requests into the velocity and facing of a character's rigid body. Move and
 * ForceMove only store a direction, a speed and a walk blend; PhysicsTick applies them in the
 * order animation, velocity, facing, footing. The footing found by a downward probe at the end of
 * one step picks the velocity rule of the next: on the ground the step is guarded against edges,
 * in the air gravity is added. The current footing's record also scales the top speed.
 */
#include "game/player/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion_ops.h"
#include "engine/math/rotation.h"
#include "engine/math/vector_ops.h"
#include "engine/physics/physics.h"

namespace game {

namespace {

// Going from standing (0) to a full walk (1) takes 0.4 seconds at this rate.
constexpr float kAnimBlendRate = 2.5f;  // walk blend units per second
// The footing probe starts this far above the position, so that a floor level with the feet is
// still below its origin.
constexpr float kProbeLift = 1.f;
constexpr float kProbeLength = 1.5f;
constexpr float kEdgeRayLength = 2.f;
constexpr float kFallLimit = -10.f;
constexpr float kRespawnPull = 8.f;
constexpr float kRespawnHeight = 8.f;

engine::Vector3 Flat(engine::Vector3 v) {
    return {v.x, 0.f, v.z};
}

}  // namespace

void CharacterMotor::Created() {
    anim = engine::Ref<engine::Animator>(
        graphics ? graphics->gameObject()->GetComponentInChildren<engine::Animator>() : nullptr);
    speedHash = engine::Animator::StringToHash("Speed");
    _rb = engine::Ref<engine::Rigidbody>(gameObject()->GetComponent<engine::Rigidbody>());
    stateData.clear();
    stateOrder.clear();
    // stateOrder keeps the authored order, because FootingCheck takes the first record whose tag
    // matches.
    for (const FootStateData& d : footdatas) {
        // A repeated type is an authoring mistake; the first record stays.
        if (stateData.try_emplace(d.Type, d).second) stateOrder.push_back(d.Type);
    }
    if (Speedmultiplier) {
        // The reset comes before the subscription, so it does not call our own handler; speedMult
        // is set directly below.
        Speedmultiplier->SetValue(1.f);
        Speedmultiplier->ValueChangeEvent.Add(this, &CharacterMotor::SpeedMultiplierChanged);
        // Remembered apart from the public field, so that Destroyed unsubscribes from the same
        // object even if the field has changed since.
        _subscribedMultiplier = Speedmultiplier;
    }
    speedMult = 1.f;
}

void CharacterMotor::Started() {
    canMove = true;
    // Starting in Air makes the first probe that finds footing a state change, so EnterState runs
    // and applies that record.
    _currentState = FootingState::Air;
}

void CharacterMotor::Destroyed() {
    // The multiplier is shared (upgrades, other characters): leave only our own subscription.
    if (_subscribedMultiplier)
        _subscribedMultiplier->ValueChangeEvent.Remove(this, &CharacterMotor::SpeedMultiplierChanged);
    _subscribedMultiplier = nullptr;
}

void CharacterMotor::SpeedMultiplierChanged(float value) {
    speedMult = value;
}

const FootStateData* CharacterMotor::Data(FootingState s) const {
    auto it = stateData.find(s);
    return it == stateData.end() ? nullptr : &it->second;
}

// A footing without a record counts as factor 1. With a move speed of 5, SpeedMulti 0.5 and a
// multiplier of 1.2 the result is 3.
float CharacterMotor::MaxSpeed() const {
    const FootStateData* d = Data(_currentState);
    return _moveSpeed.Value() * (d ? d->SpeedMulti : 1.f) * speedMult;
}

// Either value of Move stops the character; the flag itself only goes to the listeners. They run
// first, so a speed they set is overwritten here.
void CharacterMotor::OnTouch(bool Move) {
    if (!canGetInput) return;
    _onMove.Invoke(Move);
    // Stops at once; the facing stays where it was.
    targetAnimSpeed = 0.f;
    speed = 0.f;
    _rawMovementDir = engine::Vector3(0.f);
}

void CharacterMotor::Move(engine::Vector3 MoveDirection, float SpeedMultiplier) {
    if (!canGetInput) return;
    engine::Transform* cam = camera_transform ? camera_transform->transform() : nullptr;
    const engine::Vector3 v = cam ? engine::math::Rotate(cam->Rotation(), MoveDirection) : MoveDirection;
    _rawMovementDir = engine::Vector3(v.x * SpeedMultiplier, 0.f, v.z * SpeedMultiplier);
    targetAnimSpeed = SpeedMultiplier;
    // Fixed at the time of the call: a later change of footing or multiplier counts only from the
    // next Move or ForceMove.
    speed = MaxSpeed() * SpeedMultiplier;
    // Height is dropped before normalizing, so a camera that looks down does not shorten the
    // direction.
    moveDirection = engine::math::Normalize(Flat(v));
}

// Takes a world direction and ignores both canGetInput and the camera, so a character can be
// driven while input is off. PhysicsTick still needs canMove to apply it.
void CharacterMotor::ForceMove(engine::Vector3 MoveDirection, float Multiplier) {
    targetAnimSpeed = Multiplier;
    speed = MaxSpeed() * Multiplier;
    moveDirection = engine::math::Normalize(Flat(MoveDirection));
}

void CharacterMotor::SetCanMove(bool CanMove, bool CanGetInput) {
    canMove = CanMove;
    canGetInput = CanGetInput;
}

// The direction is stored as given, and moveDirection also scales the velocity, so pass a level
// vector of length 1.
void CharacterMotor::SetFaceDirection(engine::Vector3 Direction) {
    moveDirection = Direction;
    if (engine::Transform* g = graphics.get()) g->SetForward(Direction);
}

void CharacterMotor::PhysicsTick() {
    const float dt = engine::Time::DeltaTime();
    currentAnimSpeed = engine::math::MoveTowards(currentAnimSpeed, targetAnimSpeed, kAnimBlendRate * dt);
    if (engine::Animator* a = anim.get()) a->SetFloat(speedHash, currentAnimSpeed);
    // The walk blend above still eases while movement is off, but no velocity is set and neither
    // facing nor footing is updated.
    if (!canMove) return;

    engine::Vector3 velocity =
        _currentState == FootingState::Ground ? GuardedVelocity() : moveDirection * speed;
    // The velocity is built anew each step, so this adds the same downward speed every time
    // instead of one that grows.
    if (_currentState == FootingState::Air) velocity += engine::Physics::Gravity();
    if (engine::Rigidbody* body = _rb.get()) body->SetVelocity(velocity);

    Face(dt);
    FootingCheck();
}

// Looks for ground one radius ahead and, if there is none, tries directions to both sides in
// growing steps; when none has ground the character stands still. With a step of 15 and a maximum
// of 45 the order is 0, 15, -15, 30, -30; 45 itself is not tried.
engine::Vector3 CharacterMotor::GuardedVelocity() const {
    if (stayOnGroundMaxAngle <= 0.f) return engine::Vector3(0.f);
    const engine::Vector3 pos = transform().Position();
    const auto mask = static_cast<uint32_t>(groundMask);
    auto walkable = [&](float angle, engine::Vector3& out) {
        const engine::Vector3 w =
            engine::math::Rotate(engine::math::AngleAxis(angle, engine::kUp), moveDirection);
        // The ray starts 1 unit up and is 2 long, so ground down to 1 unit below the position
        // counts as walkable.
        const engine::Vector3 origin = pos + w * radius + engine::Vector3(0.f, 1.f, 0.f);
        if (!engine::Physics::Raycast(origin, -engine::kUp, kEdgeRayLength, mask,
                                      engine::QueryTriggers::Ignore))
            return false;
        // The further the step turns aside, the slower it gets: at speed 4, a turn of 60 degrees
        // leaves 2.
        out = w * speed * std::cos(angle * engine::math::kDeg2Rad);
        return true;
    };
    engine::Vector3 h(0.f);
    if (walkable(0.f, h)) return h;
    // A zero step would never reach the bound.
    if (stayOnGroundStep <= 0.f) return engine::Vector3(0.f);
    for (float a = stayOnGroundStep; a < stayOnGroundMaxAngle; a += stayOnGroundStep) {
        if (walkable(a, h) || walkable(-a, h)) return h;
    }
    return engine::Vector3(0.f);
}

void CharacterMotor::Face(float dt) {
    engine::Transform* g = graphics.get();
    if (!g) return;
    engine::Vector3 f = moveDirection;
    if (engine::Transform* target = lockTarget.get())
        f = engine::math::Normalize(Flat(target->Position() - transform().Position()));
    if (engine::math::SqrMagnitude(f) == 0.f) return;
    const engine::Vector3 forward = g->Forward();
    const float e = engine::math::Magnitude(forward - f);
    if (e <= 0.01f) return;
    // Dividing by the remaining gap keeps the turn at a nearly even pace instead of slowing
    // towards the end. With rotationSpeed 10 and dt 0.02, a gap of 0.5 gives t = 0.4, and from a
    // gap of 0.2 down t is 1 and the turn completes.
    const float t = std::min(rotationSpeed / e * dt, 1.f);
    g->SetForward(engine::math::Slerp(forward, f, t));
}

void CharacterMotor::FootingCheck() {
    const engine::Vector3 origin = transform().Position() + engine::Vector3(0.f, kProbeLift, 0.f);
    // The probe reaches _heighOffset + 0.5 below the position. Triggers are ignored, so a trigger
    // zone is not taken for a floor.
    auto hit = engine::Physics::Raycast(origin, -engine::kUp, _heighOffset + kProbeLength,
                                        static_cast<uint32_t>(groundMask), engine::QueryTriggers::Ignore);
    FootingState next = FootingState::Air;
    _groundNormal = engine::kUp;
    if (hit) {
        _groundNormal = hit->normal;
        const std::string& tag = hit->collider->gameObject()->Tag();
        for (FootingState s : stateOrder) {
            if (stateData.at(s).ColliderTag == tag) {
                next = s;
                break;
            }
        }
        // An untagged floor is no footing: the probe normal goes back to up with it.
        if (next == FootingState::Air) _groundNormal = engine::kUp;
    }
    if (next != _currentState) EnterState(next);
    FallGuard();
}

void CharacterMotor::EnterState(FootingState next) {
    const FootStateData* nd = Data(next);
    const FootStateData* od = Data(_currentState);
    // Either footing may lack a record. Without one for the new footing, the kinematic flag, the
    // height offset and the animator index stay as the previous footing left them.
    if (nd) {
        if (engine::ParticleSystem* ps = nd->ActivePS.get()) {
            ps->Play();
            if (engine::TrailRenderer* tr = nd->trail.get()) tr->emitting = true;
            if (ParticlePool* burst = nd->ChangePS.get()) burst->Play(transform().Position(), -1.f, true);
        }
    }
    if (od) {
        if (engine::ParticleSystem* ps = od->ActivePS.get()) {
            ps->Stop();
            if (engine::TrailRenderer* tr = od->trail.get()) tr->emitting = false;
        }
    }
    _currentState = next;
    if (nd) {
        if (engine::Rigidbody* body = _rb.get()) body->SetKinematic(nd->IsKinematic);
        _heighOffset = nd->DesiredHeight;
    }
    // Listeners are told after the state, the body and the height offset have changed, but before
    // the animator index is set.
    if (stateSwapEvent) stateSwapEvent->SetValue(next);
    if (nd) {
        if (engine::Animator* a = anim.get()) a->SetInt("FootingState", nd->AnimfootingIndex);
    }
}

// Brings back a character that has dropped below the limit, at a fixed height and closer to the
// world origin. The pull follows the full direction including depth, so the level part is less
// than 8: from (30,-40,0) the direction is (0.6,-0.8,0) and the new place is (25.2,8,0).
void CharacterMotor::FallGuard() {
    const engine::Vector3 p = transform().Position();
    if (p.y >= kFallLimit) return;
    const engine::Vector3 n = engine::math::Normalize(p);
    const engine::Vector3 back(p.x - n.x * kRespawnPull, kRespawnHeight, p.z - n.z * kRespawnPull);
    if (engine::Rigidbody* body = _rb.get()) {
        // Cleared so that the speed of the fall is not carried over to the new place.
        body->SetVelocity(engine::Vector3(0.f));
        body->SetPosition(back);
    } else {
        transform().SetPosition(back);
    }
}

void CharacterMotor::Fields(engine::FieldVisitor& v) {
    v.Field("graphics", graphics);
    v.Field("_moveSpeed", _moveSpeed);
    v.Field("Speedmultiplier", Speedmultiplier);
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("footdatas", footdatas);
    v.Field("groundMask", groundMask);
    v.Field("stateSwapEvent", stateSwapEvent);
    v.Field("radius", radius);
    v.Field("stayOnGroundStep", stayOnGroundStep);
    v.Field("stayOnGroundMaxAngle", stayOnGroundMaxAngle);
    v.Field("camera_transform", camera_transform);
}

}  // namespace game
