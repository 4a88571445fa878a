/*
 * Forwards the static Physics calls to the PhysicsWorld module of the current runtime. No state is
 * kept here: settings such as gravity, ignored layers and automatic syncing belong to that world,
 * so they apply to the runtime that is current when the call is made.
 */
#include "engine/physics/physics.h"

#include "engine/core/runtime.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Looked up on every call and not cached, so a call follows a change of the current runtime
// instead of holding a reference to the previous one's world.
PhysicsWorld& World() {
    return Runtime::Get().Module<PhysicsWorld>();
}
}  // namespace

std::optional<RaycastHit> Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                           uint32_t layerMask, QueryTriggers triggers) {
    return World().Raycast(origin, direction, maxDistance, layerMask, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    return World().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}
size_t Physics::RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                           float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    return World().RaycastAll(origin, direction, results, maxDistance, layerMask, triggers);
}
std::optional<RaycastHit> Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                              float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    return World().SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
}
std::vector<Collider*> Physics::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
    return World().OverlapSphere(centre, radius, layerMask, triggers);
}
size_t Physics::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                              uint32_t layerMask, QueryTriggers triggers) {
    return World().OverlapSphere(centre, radius, results, layerMask, triggers);
}
Vector3 Physics::Gravity() {
    return World().Gravity();
}
void Physics::SetGravity(const Vector3& g) {
    World().SetGravity(g);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}
// The world answers whether two layers collide, the opposite question, hence the negation.
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !World().LayersCollide(a, b);
}
// Sets the flag only; switching it on syncs nothing by itself.
void Physics::SetAutoSyncTransforms(bool on) {
    World().autoSyncTransforms = on;
}
// With automatic syncing off, call this after moving transforms and before a query that must see
// the new poses.
void Physics::SyncTransforms() {
    World().SyncTransforms();
}

}  // namespace engine
