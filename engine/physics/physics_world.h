#pragma once
// The physics module's subsystem: a Bullet world stepped once per fixed step.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/physics.h"

class btCollisionWorld;

namespace engine {
namespace detail {
struct QueryScratch;
}

class PhysicsWorld final : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    int Order() const override { return -100; }
    // Syncs moved colliders, steps Bullet by dt, writes dynamic bodies back to
    // their transforms, then sends trigger and collision callbacks.
    void PhysicsStep(float dt) override;
    // Collider outlines when the "physics" debug view is on.
    void Render() override;

    void Register(Collider& c);
    void Unregister(Collider& c);
    // Without callbacks: for a collider torn down without Disabled().
    void Forget(Collider& c);
    void Register(Rigidbody& rb);
    void Unregister(Rigidbody& rb);

    // Pushes moved transforms (and changed collider settings) into Bullet;
    // nothing to do when no transform changed since the last sync.
    void SyncTransforms();
    // A collider's settings changed: the next sync looks at every collider.
    void SettingsChanged() { posesSyncedAt_ = 0; }

    // Where colliders that shape the navigation mesh came or went since the
    // last take (the navigation module rebuilds those tiles).
    void NavShapeChanged(const Bounds& area);
    std::optional<Bounds> TakeNavShapeChanges();
    bool autoSyncTransforms = true;

    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      uint32_t layerMask, QueryTriggers triggers);
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                       uint32_t layerMask, QueryTriggers triggers);
    size_t RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                      float maxDistance, uint32_t layerMask, QueryTriggers triggers);
    std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                         float maxDistance, uint32_t layerMask, QueryTriggers triggers);
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                         QueryTriggers triggers);
    size_t OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                         uint32_t layerMask, QueryTriggers triggers);

    Vector3 Gravity() const { return gravity_; }
    void SetGravity(const Vector3& g);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersCollide(int a, int b) const;

    size_t ColliderCount() const;
    size_t BodyCount() const;

    // Used by Rigidbody.
    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::optional<Bounds> navChanged_;
    btCollisionWorld& CollisionWorld();
    void SyncBeforeQuery();

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<detail::QueryScratch> scratch_;
    // Transform::LastChange() at the last sync.
    uint64_t posesSyncedAt_ = 0;
    Vector3 gravity_{0.f, -9.81f, 0.f};
    uint32_t layerMatrix_[32];
};

}  // namespace engine
