/*
 * Routes each motion call either to the simulated Bullet body or to values held in the component.
 * Velocities and forces go through DynamicBody, which yields a body only while the component is
 * registered and not kinematic; otherwise the stored velocities stand in. Pose setters write the
 * transform first and then teleport the registered body to match, while the Move calls leave a
 * target for the physics step. Vector and rotation inputs are tested for finiteness first, so a
 * NaN or infinity is logged and dropped before it can reach Bullet or the transform.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"

namespace engine {
using detail::Finite;
using detail::FromBt;
using detail::ToBt;

// The numbers must match the declaration order of ForceMode, where VelocityChange is 2 and
// Acceleration is 3.
const EnumInfo& EnumInfoOf(ForceMode) {
    static const EnumInfo info{{{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 3}}};
    return info;
}

Rigidbody::~Rigidbody() {
    if (world_) world_->Unregister(*this);
}

void Rigidbody::Enabled() {
    // An object without a runtime leaves the component unregistered, so its setters keep working
    // on the stored values.
    if (Runtime* rt = gameObject()->GetRuntime()) rt->Module<PhysicsWorld>().Register(*this);
}

void Rigidbody::Disabled() {
    if (world_) world_->Unregister(*this);
}

// Visits settings only; velocities and pending move targets are left out.
void Rigidbody::Fields(FieldVisitor& v) {
    v.Field("mass", mass);
    v.Field("useGravity", useGravity);
    v.Field("isKinematic", isKinematic);
    v.Field("drag", drag);
    v.Field("angularDrag", angularDrag);
    v.Field("freezePositionX", freezePositionX);
    v.Field("freezePositionY", freezePositionY);
    v.Field("freezePositionZ", freezePositionZ);
    v.Field("freezeRotationX", freezeRotationX);
    v.Field("freezeRotationY", freezeRotationY);
    v.Field("freezeRotationZ", freezeRotationZ);
}

namespace {
// The Bullet body when it is simulated (registered and dynamic).
btRigidBody* DynamicBody(PhysicsWorld* world, detail::BodyState* state) {
    if (!state || !world) return nullptr;
    // Refresh before reading the kinematic flag and body pointer, since both come from the state
    // being refreshed.
    detail::RefreshBody(*world, *state);
    return state->kinematic ? nullptr : state->body.get();
}

bool CheckFinite(const Vector3& v, const char* what, const Rigidbody& rb) {
    if (Finite(v)) return true;
    Log::Warningf("rigid body on '{}': {} is not finite; ignored", rb.Name(), what);
    return false;
}
}  // namespace

Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* b = DynamicBody(world_, state_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!CheckFinite(v, "velocity", *this)) return;
    if (btRigidBody* b = DynamicBody(world_, state_)) {
        // setLinearVelocity does not apply the linear factor itself, so it is multiplied in here:
        // (3, 4, 0) with factor (1, 0, 1) becomes (3, 0, 0).
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    } else {
        velocity_ = v;
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* b = DynamicBody(world_, state_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!CheckFinite(w, "angular velocity", *this)) return;
    if (btRigidBody* b = DynamicBody(world_, state_)) {
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    } else {
        angularVelocity_ = w;
    }
}

void Rigidbody::AddForce(const Vector3& f, ForceMode mode) {
    if (!CheckFinite(f, "force", *this)) return;
    btRigidBody* b = DynamicBody(world_, state_);
    if (!b) {
        // Not simulated yet: only the instant modes leave a mark.
        if (state_ && state_->kinematic) return;
        if (mode == ForceMode::VelocityChange) velocity_ += f;
        // An impulse of 10 on mass 2 adds 5 to the stored velocity; the mass test prevents
        // division by zero.
        if (mode == ForceMode::Impulse && mass > 0.f) velocity_ += f / mass;
        return;
    }
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(ToBt(f));
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: acceleration 3 at
            // mass 4 is applied as force 12.
            b->applyCentralForce(ToBt(f) * state_->mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(ToBt(f));
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + ToBt(f) * b->getLinearFactor());
            break;
    }
}

void Rigidbody::AddTorque(const Vector3& t, ForceMode mode) {
    if (!CheckFinite(t, "torque", *this)) return;
    btRigidBody* b = DynamicBody(world_, state_);
    // Unlike AddForce, no mode changes the stored velocity when there is no dynamic body.
    if (!b) return;
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(ToBt(t));
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia tensor gives the world-space inertia, which turns an
            // angular acceleration into the torque that produces it.
            b->applyTorque(b->getInvInertiaTensorWorld().inverse() * ToBt(t));
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(ToBt(t));
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(t) * b->getAngularFactor());
            break;
    }
}

Vector3 Rigidbody::Position() const {
    return transform().Position();
}
Quaternion Rigidbody::Rotation() const {
    return transform().Rotation();
}

void Rigidbody::SetPosition(const Vector3& p) {
    if (!CheckFinite(p, "position", *this)) return;
    transform().SetPosition(p);
    if (state_) {
        state_->Teleport(p, transform().Rotation());
        // Read after SetPosition, so the recorded version belongs to the pose the body was just
        // given.
        state_->syncedVersion = transform().Version();
    }
}

void Rigidbody::SetRotation(const Quaternion& q) {
    if (!Finite(q)) {
        Log::Warningf("rigid body on '{}': rotation is not finite; ignored", Name());
        return;
    }
    transform().SetRotation(q);
    if (state_) {
        state_->Teleport(transform().Position(), transform().Rotation());
        state_->syncedVersion = transform().Version();
    }
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!CheckFinite(p, "move target", *this)) return;
    if (state_) {
        // A second call before the target is used replaces the first.
        movePosition_ = p;
    } else {
        transform().SetPosition(p);
    }
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!Finite(q)) {
        Log::Warningf("rigid body on '{}': rotation is not finite; ignored", Name());
        return;
    }
    if (state_) {
        // Scales the target to unit length, so a quaternion with only w = 2 is stored with w = 1.
        moveRotation_ = glm::normalize(q);
    } else {
        transform().SetRotation(q);
    }
}

}  // namespace engine
