#pragma once
// Rigid bodies. A body's shape is made of the solid (non-trigger, non-mesh)
// colliders on its own object; trigger colliders there and colliders on child
// objects move with it and report, but do not push.
#include <optional>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/runtime_only.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyState;
}

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
const EnumInfo& EnumInfoOf(ForceMode);

class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass = 1.f;
    bool useGravity = true;
    // Kinematic bodies follow their transform, MovePosition and their set
    // velocity; nothing pushes them and gravity does not pull them.
    bool isKinematic = false;
    float drag = 0.f;
    float angularDrag = 0.05f;
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

    void Enabled() override;
    void Disabled() override;
    void Fields(FieldVisitor& v) override;

    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool kinematic) { isKinematic = kinematic; }
    void SetFreezeRotation(bool freeze) { freezeRotationX = freezeRotationY = freezeRotationZ = freeze; }

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& t, ForceMode mode = ForceMode::Force);

    // The pose of the body, which is its object's pose.
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports body and transform at once; velocity is kept.
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Moves there during the next physics step (kinematic bodies sweep and
    // push what is in the way; dynamic bodies are placed).
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    bool IsRegistered() const { return state_ != nullptr; }

private:
    friend class PhysicsWorld;
    RuntimeOnly<PhysicsWorld*> world_;
    RuntimeOnly<detail::BodyState*> state_;
    // Kept while not registered, and the set velocity of a kinematic body.
    RuntimeOnly<Vector3> velocity_;
    RuntimeOnly<Vector3> angularVelocity_;
    RuntimeOnly<std::optional<Vector3>> movePosition_;
    RuntimeOnly<std::optional<Quaternion>> moveRotation_;
};

}  // namespace engine
