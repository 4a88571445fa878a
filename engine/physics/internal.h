#pragma once
// Bullet-side state of colliders and bodies; private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine::detail {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Bullet objects point back at their state; the user index says which kind.
enum ObjectKind { kColliderObject = 1, kBodyObject = 2 };

struct BodyState;

// The collider's own settings that go into its Bullet shape.
struct ShapeParams {
    Collider::Kind kind = Collider::Kind::Box;
    Vector3 dims{0.f};
    int axis = 1;
    Vector3 center{0.f};
    uint64_t mesh = 0;
    size_t meshVertices = 0;
    size_t meshIndices = 0;
    bool operator==(const ShapeParams&) const = default;
};

struct ColliderState {
    Collider* collider = nullptr;
    Life life;
    uint64_t serial = 0;
    Transform* transform = nullptr;
    uint64_t syncedVersion = 0;
    ShapeParams params;
    bool trigger = false;
    Vector3 scale{1.f};
    std::unique_ptr<btCollisionShape> shape;
    // Triangle data a mesh shape points into.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    // Own Bullet object, or none while part of a body's shape.
    std::unique_ptr<btCollisionObject> object;
    BodyState* part = nullptr;
    int childIndex = -1;
    // The body it moves with (own object's or an ancestor's), if any.
    BodyState* follows = nullptr;
    // Moved by its transform since its first step.
    bool moved = false;
    bool settled = false;
    int layer = 0;
    Vector3 lastCenter{0.f};
    Vector3 velocity{0.f};
    bool poseWarned = false;
    // Its settings changed through a setter: rebuild before the next query.
    bool dirty = false;
    // Trigger and collision hook bits of its object's components.
    uint32_t listeners = 0;
    // Scratch of the sphere overlap query: the query that last met it and how deep.
    uint64_t overlapQuery = 0;
    float overlapDepth = 0.f;

    bool IsStatic() const { return !part && !follows && !moved; }
};

struct BodyState {
    Rigidbody* rb = nullptr;
    Life life;
    uint64_t serial = 0;
    Transform* transform = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> parts;
    // Centre of mass in the object's frame (scaled).
    Vector3 comOffset{0.f};
    uint64_t syncedVersion = 0;
    // Settings as last applied to Bullet.
    bool kinematic = false;
    float mass = 1.f;
    bool gravity = true;
    unsigned freeze = 0;
    float drag = 0.f;
    float angularDrag = 0.f;
    int layer = 0;
    uint32_t listeners = 0;  // as ColliderState::listeners, for its object
    bool poseWarned = false;
    Vector3 velocityBeforeStep{0.f};

    // The object's pose from the body's.
    void PoseFromBody(Vector3& position, Quaternion& rotation) const {
        const btTransform& t = body->getWorldTransform();
        rotation = FromBt(t.getRotation());
        position = FromBt(t.getOrigin()) - rotation * comOffset;
    }
    btTransform BodyPose(const Vector3& position, const Quaternion& rotation) const {
        return btTransform(ToBt(rotation), ToBt(position + rotation * comOffset));
    }
    // Places the body where its object is, without a sweep velocity.
    void Teleport(const Vector3& position, const Quaternion& rotation) {
        btTransform t = BodyPose(position, rotation);
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
        world->updateSingleAabb(body.get());
    }
};

// A query's lists, kept from call to call.
struct RayHitRecord {
    ColliderState* state;
    float fraction;
    btVector3 normal;
};
struct OverlapRecord {
    float distance;
    uint64_t order;
    Collider* collider;
};
struct QueryScratch {
    std::vector<RayHitRecord> rayHits;
    std::vector<ColliderState*> touched;
    std::vector<OverlapRecord> found;
    uint64_t overlapQuery = 0;
};

// The registered collider with this serial, or none: the list is in
// registration order, so by serial.
inline ColliderState* FindBySerial(const std::vector<std::unique_ptr<ColliderState>>& colliders, uint64_t serial) {
    auto it = std::lower_bound(colliders.begin(), colliders.end(), serial,
                               [](const std::unique_ptr<ColliderState>& s, uint64_t v) { return s->serial < v; });
    return it != colliders.end() && (*it)->serial == serial ? it->get() : nullptr;
}

// The collider behind a Bullet object; `child` picks the part of a body.
inline ColliderState* StateOf(const btCollisionObject* o, int child) {
    if (!o) return nullptr;
    if (o->getUserIndex() == kColliderObject) return static_cast<ColliderState*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<BodyState*>(o->getUserPointer());
        if (b->parts.empty()) return nullptr;
        if (child >= 0 && child < static_cast<int>(b->parts.size())) return b->parts[child];
        return b->parts[0];
    }
    return nullptr;
}

// Bodies report their velocity from before the step, the speed of impact.
inline Vector3 VelocityOf(const ColliderState& s) {
    if (BodyState* b = s.part ? s.part : s.follows) return b->velocityBeforeStep;
    return s.velocity;
}

}  // namespace engine::detail

namespace engine {
class PhysicsWorld;
namespace detail {
// Bullet takes its blocks from the block pool (bullet_blocks.cpp); called so that the linker keeps that file.
bool BulletBlocksInstalled();
// Applies a body's changed settings (kinematic flag, mass...) at once.
void RefreshBody(PhysicsWorld& world, BodyState& body);
}  // namespace detail
}  // namespace engine
