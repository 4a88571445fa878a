// The physics world's queries: rays, sphere casts and sphere overlaps.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"

namespace engine {
using namespace detail;

namespace {
// An infinite maxDistance is legal and is cut to this length, so the far end of the ray stays a
// finite point.
constexpr float kMaxRayLength = 1e6f;

// Runs from the needsCollision hooks, before any exact shape test. The user index says which type
// the user pointer has, so each cast is valid only behind its own check.
bool QueryAccepts(const btCollisionObject* o, uint32_t mask, QueryTriggers triggers) {
    if (o->getUserIndex() == kColliderObject) {
        auto* s = static_cast<const ColliderState*>(o->getUserPointer());
        // A collider destroyed since the last step is still in the Bullet world, because only a
        // step unregisters it; without this test queries would return it.
        if (!s->collider->IsAlive()) return false;
        if (triggers == QueryTriggers::Ignore && s->collider->isTrigger) return false;
        return (LayerBit(s->collider->Layer()) & mask) != 0;
    }
    // The trigger setting plays no part here: Attach gives triggers an object of their own and
    // puts only solid colliders into a body. Parts sit on the body's own game object, so its layer
    // is theirs too.
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const BodyState*>(o->getUserPointer());
        return b->rb->IsAlive() && (LayerBit(b->rb->gameObject()->Layer()) & mask) != 0;
    }
    return false;
}

// Nearer first; at the same distance the older collider.
bool Before(const RayHitRecord& x, const RayHitRecord& y) {
    // The creation index makes the sorted order the same on each run, whatever order Bullet visits
    // objects in.
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    return x.state->collider->CreationIndex() < y.state->collider->CreationIndex();
}

// The nearest hit only, or every hit into `all`.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(uint32_t m, QueryTriggers t, std::vector<RayHitRecord>* a) : mask(m), triggers(t), all(a) {}
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<RayHitRecord>* all;
    // A null state means nothing has been hit yet.
    RayHitRecord best{nullptr, 0.f, {0, 0, 0}};

    // Replaces Bullet's own group and mask test, so QueryAccepts alone decides about layers.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the index of the child in m_triangleIndex. A convex shape
        // hit directly has no local info and gives -1.
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* s = StateOf(r.m_collisionObject, child);
        // Returning the fraction unchanged leaves the ray as long as it was, so the search goes on
        // past this object.
        if (!s) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace
                          ? r.m_hitNormalLocal
                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RayHitRecord hit{s, r.m_hitFraction, n};
        m_collisionObject = r.m_collisionObject;
        // When collecting everything, m_closestHitFraction keeps its starting value of 1. Lowering
        // it would shorten the ray and lose the hits farther away.
        if (all) {
            all->push_back(hit);
        } else {
            if (!best.state || Before(hit, best)) best = hit;
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }
};

// The direction may have any non-zero length, as distance is measured in world units: direction
// (0, 0, 5) with maxDistance 10 gives unit (0, 0, 1) and length 10, not 50. The outputs are
// written only when the result is true.
bool RayArgs(const Vector3& origin, const Vector3& direction, float maxDistance, Vector3& unit,
             float& length) {
    float len = glm::length(direction);
    // NaN has to be caught here, because the comparison with zero below is false for NaN and would
    // let it through.
    if (!Finite(origin) || !std::isfinite(len) || len < 1e-8f || std::isnan(maxDistance)) {
        // One flag serves ray and sphere casts together, so a caller that repeats the mistake
        // every frame logs a single line.
        static bool warned = false;
        if (!warned) Log::Warning("physics: ray with a zero or non-finite origin or direction; no hit");
        warned = true;
        return false;
    }
    // Zero or negative reach is an ordinary miss and is not logged.
    if (maxDistance <= 0.f) return false;
    unit = direction / len;
    length = std::min(maxDistance, kMaxRayLength);
    return true;
}

// Bullet's fraction runs from 0 at the origin to 1 at the far end: 0.25 of a 40 unit ray is a
// distance of 10.
RaycastHit MakeHit(const ColliderState& s, const Vector3& origin, const Vector3& unit, float length,
                   float fraction, const btVector3& normal) {
    RaycastHit h;
    h.distance = fraction * length;
    h.point = origin + unit * h.distance;
    Vector3 n = FromBt(normal);
    float nl = glm::length(n);
    // A normal without length cannot be normalised, so the hit faces straight back along the ray
    // instead.
    h.normal = nl > 0.f ? n / nl : -unit;
    h.collider = s.collider;
    return h;
}
}  // namespace

// With autoSyncTransforms off, queries see the poses of the last sync until the caller runs
// SyncTransforms itself.
void PhysicsWorld::SyncBeforeQuery() {
    if (autoSyncTransforms) SyncTransforms();
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction,
                                                float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) {
    Vector3 unit;
    float length;
    // Arguments are checked before the sync, so a call that cannot hit anything costs no walk over
    // the colliders.
    if (!RayArgs(origin, direction, maxDistance, unit, length)) return std::nullopt;
    SyncBeforeQuery();
    RayCollector cb(layerMask, triggers, nullptr);
    CollisionWorld().rayTest(ToBt(origin), ToBt(origin + unit * length), cb);
    if (!cb.best.state) return std::nullopt;
    return MakeHit(*cb.best.state, origin, unit, length, cb.best.fraction, cb.best.normal);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    RaycastAll(origin, direction, out, maxDistance, layerMask, triggers);
    return out;
}

// Clears the results before checking the arguments, so a rejected ray leaves an empty list and not
// the hits of an earlier call. Returns how many colliders were hit, nearest first.
size_t PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                                std::vector<RaycastHit>& results, float maxDistance, uint32_t layerMask,
                                QueryTriggers triggers) {
    results.clear();
    Vector3 unit;
    float length;
    if (!RayArgs(origin, direction, maxDistance, unit, length)) return 0;
    SyncBeforeQuery();
    // Borrowed from the world to save an allocation per call; the contents are good only until the
    // next RaycastAll.
    std::vector<RayHitRecord>& hits = scratch_->rayHits;
    hits.clear();
    RayCollector cb(layerMask, triggers, &hits);
    CollisionWorld().rayTest(ToBt(origin), ToBt(origin + unit * length), cb);
    // One hit per collider: a mesh reports every triangle it crosses.
    std::sort(hits.begin(), hits.end(), Before);
    // The records are sorted, so the first one of a collider is its nearest. A mesh crossed at 0.2
    // and 0.6 with a box at 0.4 gives the mesh at 0.2, then the box.
    for (const RayHitRecord& h : hits) {
        if (std::any_of(results.begin(), results.end(),
                        [&](const RaycastHit& r) { return r.collider == h.state->collider; }))
            continue;
        results.push_back(MakeHit(*h.state, origin, unit, length, h.fraction, h.normal));
    }
    return results.size();
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Vector3& origin, float radius,
                                                   const Vector3& direction, float maxDistance,
                                                   uint32_t layerMask, QueryTriggers triggers) {
    Vector3 unit;
    float length;
    if (!RayArgs(origin, direction, maxDistance, unit, length)) return std::nullopt;
    // Written as a negation so that NaN is refused as well.
    if (!(radius > 0.f) || !std::isfinite(radius)) {
        Log::Warningf("physics: sphere cast radius {} is not positive; no hit", radius);
        return std::nullopt;
    }
    SyncBeforeQuery();
    // Keeps just the nearest hit. The base class holds its fraction, which starts at 1 and is read
    // again once the sweep is over.
    struct Collector final : btCollisionWorld::ConvexResultCallback {
        Collector(uint32_t m, QueryTriggers t) : mask(m), triggers(t) {}
        uint32_t mask;
        QueryTriggers triggers;
        ColliderState* state = nullptr;
        btVector3 normal{0, 0, 0};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            ColliderState* s = StateOf(r.m_hitCollisionObject, child);
            // A fraction of 0 is a collider the sphere starts in: not a hit.
            if (!s || r.m_hitFraction <= 0.f || r.m_hitFraction > m_closestHitFraction)
                return m_closestHitFraction;
            state = s;
            normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            m_closestHitFraction = r.m_hitFraction;
            return r.m_hitFraction;
        }
    } cb(layerMask, triggers);
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(origin + unit * length));
    CollisionWorld().convexSweepTest(&sphere, from, to, cb);
    if (!cb.state) return std::nullopt;
    // The distance is how far the centre travels, so it is shorter than the way to the surface.
    RaycastHit h = MakeHit(*cb.state, origin, unit, length, cb.m_closestHitFraction, cb.normal);
    // The point where the sphere touches, not where its centre is.
    h.point = origin + unit * h.distance - h.normal * radius;
    return h;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out, layerMask, triggers);
    return out;
}

// Fills the list with colliders ordered by how near their surface is to the centre, and returns
// their number. A radius of zero is allowed and asks about a point.
size_t PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& results,
                                   uint32_t layerMask, QueryTriggers triggers) {
    results.clear();
    if (!Finite(centre) || !std::isfinite(radius) || radius < 0.f) {
        Log::Warningf("physics: overlap sphere with a bad centre or radius {}; nothing found", radius);
        return 0;
    }
    SyncBeforeQuery();
    // Bullet needs a sphere of some size even for a point; the distances below still use the
    // radius as given.
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world: contactTest takes its shape and pose directly, so both
    // need only live for this call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    // Each collider met once, with its deepest penetration.
    struct Collector final : btCollisionWorld::ContactResultCallback {
        Collector(const btCollisionObject* p, uint32_t m, QueryTriggers t, uint64_t q,
                  std::vector<ColliderState*>& met)
            : probe(p), mask(m), triggers(t), query(q), touched(met) {}
        const btCollisionObject* probe;
        uint32_t mask;
        QueryTriggers triggers;
        uint64_t query;
        std::vector<ColliderState*>& touched;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                 const btCollisionObjectWrapper* w1, int, int index1) override {
            // Bullet may put the probe on either side of the pair, and the child index has to come
            // from the other side.
            const bool probeFirst = w0->getCollisionObject() == probe;
            ColliderState* s = StateOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                       probeFirst ? index1 : index0);
            // Bullet also reports points that are close but still apart; those have a positive
            // distance and are no overlap.
            if (!s || cp.getDistance() > 0.f) return 0;
            // The stamp tells whether this query has met the collider before, as a mesh can report
            // many points. Penetration is negative, so the smallest value is the deepest.
            if (s->overlapQuery != query) {
                s->overlapQuery = query;
                s->overlapDepth = cp.getDistance();
                touched.push_back(s);
            } else {
                s->overlapDepth = std::min(s->overlapDepth, cp.getDistance());
            }
            return 0;
        }
    };
    QueryScratch& scratch = *scratch_;
    scratch.touched.clear();
    // A fresh number per query makes all stamps from earlier queries stale without visiting the
    // colliders to reset them.
    Collector cb(&probe, layerMask, triggers, ++scratch.overlapQuery, scratch.touched);
    CollisionWorld().contactTest(&probe, cb);
    std::vector<OverlapRecord>& found = scratch.found;
    found.clear();
    // Radius 2 with a depth of -0.5 puts the surface 1.5 from the centre. A depth of -3 would give
    // -1 and is clamped to 0, the centre being inside.
    for (ColliderState* s : scratch.touched)
        found.push_back({std::max(0.f, radius + s->overlapDepth), s->collider->CreationIndex(), s->collider});
    // Equal distances, common when the centre is inside several colliders, fall back to creation
    // order.
    std::sort(found.begin(), found.end(), [](const OverlapRecord& x, const OverlapRecord& y) {
        if (x.distance != y.distance) return x.distance < y.distance;
        return x.order < y.order;
    });
    for (const OverlapRecord& f : found) results.push_back(f.collider);
    return results.size();
}

}  // namespace engine
