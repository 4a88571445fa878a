#pragma once
// Queries and settings of the current runtime's physics world.
//
// Which pairs report: a pair of colliders reports (trigger callbacks when
// either is a trigger, collision callbacks otherwise) unless both are static.
// Static means: no rigid body on the collider's object or above it, and its
// transform has not moved since the first physics step after the collider
// was enabled (moves before that are taken as placing it). So static trigger
// zones see bodies (dynamic or kinematic), the colliders that move with them
// and colliders moved by their transform; two static colliders never report.
// Pairs on layers that ignore each other, and colliders that move with the
// same body, never report either. Pairs that push nothing apart (a trigger,
// or no dynamic body on either side) are not computed while no component of
// either side's object overrides a hook of their kind; a component with such
// a hook added to one of these standing overlaps hears it from the next step,
// as Entered.
//
// Callbacks go to every live component (enabled or not) of each collider's
// own object, after the step: Entered on the first step of an overlap, Stayed
// on each later step, Exited on the first step without it. Overlap is judged
// where things were at the start of the step, so a dynamic body is seen one
// step after it moves and a transform or kinematic move on the step it is
// made. Solid pairs count as touching up to 0.01 apart; triggers only while
// overlapping. Disabling a collider, deactivating or destroying its object
// ends its contacts at once (a destroyed one at the next step or the end of
// the frame, whichever comes first): the other side gets the exit, and so
// does its own object while it is still alive. The collider handed over may
// be on its way out: do not keep it.
#include <optional>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"

namespace engine {

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Vector3 point{0.f};
    Vector3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

inline constexpr float kInfinity = 1e30f;

class Physics {
public:
    // Nearest hit along the ray. A zero or invalid direction hits nothing.
    static std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction,
                                             float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider the ray crosses (one hit each), nearest first.
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // The same into the caller's list (cleared first), which keeps its
    // capacity from call to call; returns the number of hits.
    static size_t RaycastAll(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& results, float maxDistance = kInfinity,
                             uint32_t layerMask = kAllLayers,
                             QueryTriggers triggers = QueryTriggers::Collide);
    // A sphere swept along the ray; the first collider it touches. Colliders
    // already overlapping the start are not reported.
    static std::optional<RaycastHit> SphereCast(const Vector3& origin, float radius, const Vector3& direction,
                                                float maxDistance = kInfinity,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders touching the sphere, nearest first by the distance from the
    // centre to the collider's surface (0 when the centre is inside), ties by
    // creation order.
    static std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius,
                                                uint32_t layerMask = kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);
    // The same into the caller's list (cleared first); returns the number found.
    static size_t OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                                uint32_t layerMask = kAllLayers,
                                QueryTriggers triggers = QueryTriggers::Collide);

    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    // Queries sync moved transforms first (on by default); a query made when
    // nothing moved since the last sync skips it.
    static void SetAutoSyncTransforms(bool on);
    static void SyncTransforms();
};

}  // namespace engine
