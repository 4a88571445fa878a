#include "engine/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>
#include <unordered_map>

#include "engine/core/debug_draw.h"
#include "engine/core/log.h"
#include "engine/math/colour.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/internal.h"

namespace engine {
using namespace detail;

namespace {
// Also used when drag is compared with its stored value, where a NaN would otherwise look like a
// change at every step.
float Clean(float v) {
    return std::isfinite(v) ? v : 0.f;
}

// A snapshot of what the shape is built from. SyncSettings compares it with the stored one, so a
// property left out here would not cause a rebuild when it changes.
ShapeParams ParamsOf(const Collider& c) {
    ShapeParams p;
    p.kind = c.ShapeKind();
    p.center = c.center;
    switch (p.kind) {
        case Collider::Kind::Box:
            p.dims = static_cast<const BoxCollider&>(c).size;
            break;
        case Collider::Kind::Sphere:
            p.dims.x = static_cast<const SphereCollider&>(c).radius;
            break;
        case Collider::Kind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            p.dims = {cap.radius, cap.height, 0.f};
            p.axis = cap.Axis();
            break;
        }
        case Collider::Kind::Mesh: {
            auto& m = static_cast<const MeshCollider&>(c);
            // The vertices themselves are not compared, which would be slow. An edit that keeps
            // both counts shows only through MeshVersion().
            p.mesh = m.MeshVersion();
            p.meshVertices = m.vertices.size();
            p.meshIndices = m.indices.size();
            break;
        }
    }
    // NaN never compares equal; keep it from forcing a rebuild every step.
    for (int i = 0; i < 3; ++i) {
        p.dims[i] = Clean(p.dims[i]);
        p.center[i] = Clean(p.center[i]);
    }
    return p;
}

// Which of the contact hooks the object's components override.
uint32_t ListenersOf(const GameObject& go) {
    uint32_t m = 0;
    // Hooks are gathered from all components of the object, so one listener among them is enough
    // for each of its colliders.
    for (auto& c : go.Components()) m |= c->ClassInfo().hooks;
    return m & (kHookTriggers | kHookCollisions);
}

// Bits 0 to 2 are position and 3 to 5 rotation, and ApplyMass reads them the same way. Freezing
// position y with rotation x and z gives 2 + 8 + 32 = 42.
unsigned FreezeBits(const Rigidbody& rb) {
    return (rb.freezePositionX ? 1u : 0u) | (rb.freezePositionY ? 2u : 0u) | (rb.freezePositionZ ? 4u : 0u) |
           (rb.freezeRotationX ? 8u : 0u) | (rb.freezeRotationY ? 16u : 0u) | (rb.freezeRotationZ ? 32u : 0u);
}
}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& o) : owner(o) {
        // The filter must know its world before the first object is added, as Bullet calls it as
        // soon as two boxes overlap.
        filter.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Static objects never move on their own; moved ones are updated by hand.
        world.setForceUpdateAllAabbs(false);
        // Fat boxes stretched a half-size ahead of a mover: walkers leave them
        // every few steps rather than every step, and each leaving costs a
        // search of the tree, which deepens as the world fills.
        broadphase.m_prediction = 1.f;
    }

    ~Impl() {
        // Takes the objects out while the Bullet world still exists, and clears the pointers in
        // the components, which may outlive this world.
        for (auto& s : colliders) {
            // An object whose pose was never finite was not added and has no handle.
            if (s->object && s->object->getBroadphaseHandle()) world.removeCollisionObject(s->object.get());
            s->collider->state_ = nullptr;
            s->collider->world_ = nullptr;
        }
        for (auto& b : bodies) {
            if (b->body->isInWorld()) world.removeRigidBody(b->body.get());
            b->rb->state_ = nullptr;
            b->rb->world_ = nullptr;
        }
        colliders.clear();
        bodies.clear();
    }

    struct Filter final : btOverlapFilterCallback {
        Impl* impl = nullptr;
        // Bullet asks once, when a pair is about to be made, and not again while it lasts. A
        // changed setting therefore takes effect only when the object is removed and added again,
        // or when AddPairsOf offers its pairs.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl->PairWanted(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
    };

    PhysicsWorld& owner;
    // Manifolds and pair algorithms come from pools; past them Bullet goes to
    // the heap on every new pair. A few thousand pairs at once is a crowd well
    // past the game's, as pairs nobody hears are never made.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 4096;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
        return info;
    }
    // These five are declared in the order they depend on each other: the world holds pointers to
    // the other four and so has to be built last and destroyed first.
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;

    std::vector<std::unique_ptr<ColliderState>> colliders;  // registration order, so by serial
    // States of colliders that left, kept for the next to come: pooled
    // things come and go with every use.
    std::vector<std::unique_ptr<ColliderState>> spareStates;
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::unordered_map<const GameObject*, BodyState*> bodyByObject;
    ContactTracker contacts{colliders};
    // The other sides of pairs ended by colliders leaving; a stack, as their
    // exit callbacks may send more colliders away.
    std::vector<ContactTracker::Ended> ended;
    uint64_t nextSerial = 1;
    // GameObject::ContactListenersAdded() when listeners were last looked at.
    uint64_t listenersSeen = GameObject::ContactListenersAdded();
    // Reused by each step.
    std::vector<BodyState*> stepBodies;
    // Entry i here and in stepColliders is the same collider.
    std::vector<uint64_t> stepSerials;
    std::vector<ColliderState*> stepColliders;
    // Counts colliders registered and unregistered.
    uint64_t registrations = 0;

    // ------------------------------------------------------------ lookups

    BodyState* FindBody(const GameObject& go) const {
        // Starts at the object itself and climbs, so the nearest body wins over one farther up.
        // Null means no body moves this object.
        for (const Transform* t = &go.transform(); t; t = t->Parent()) {
            auto it = bodyByObject.find(t->gameObject());
            if (it != bodyByObject.end()) return it->second;
        }
        return nullptr;
    }

    // What the pair filter needs to know of one side.
    struct Side {
        int layer = 0;
        bool isStatic = false, dynamic = false, trigger = false;
        uint32_t listeners = 0;
        // The body this side moves with, or null. Two sides with the same body do not collide.
        const BodyState* body = nullptr;
    };
    // Reads the stored settings, not the components, so the filter agrees with what was last
    // applied to Bullet. False means an object of neither known kind, whose pairs are refused.
    static bool SideOf(const btCollisionObject* o, Side& side) {
        if (o->getUserIndex() == kColliderObject) {
            auto* s = static_cast<const ColliderState*>(o->getUserPointer());
            side.layer = s->layer;
            side.isStatic = s->IsStatic();
            side.trigger = s->trigger;
            side.listeners = s->listeners;
            side.body = s->follows;
            return true;
        }
        if (o->getUserIndex() == kBodyObject) {
            auto* b = static_cast<const BodyState*>(o->getUserPointer());
            side.layer = b->layer;
            side.dynamic = !b->kinematic;
            side.listeners = b->listeners;
            side.body = b;
            return true;
        }
        return false;
    }

    // Cheap refusals come first, as this runs for each new overlap of boxes.
    bool PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const {
        Side a, b;
        if (!SideOf(o0, a) || !SideOf(o1, b)) return false;
        if (a.isStatic && b.isStatic) return false;
        // The null check matters: two colliders without any body would otherwise count as
        // belonging together.
        if (a.body && a.body == b.body) return false;
        if (!owner.LayersCollide(a.layer, b.layer)) return false;
        // A pair that pushes nothing apart and that no component hears has
        // nothing to compute: crowds of kinematic walkers make many of them.
        const bool trigger = a.trigger || b.trigger;
        // A solid pair with a dynamic side must exist even if nobody listens, or the body would
        // pass through.
        if (!trigger && (a.dynamic || b.dynamic)) return true;
        // The hook has to match the kind of pair. A component that hears only collisions does not
        // bring a trigger pair into being.
        return ((a.listeners | b.listeners) & (trigger ? kHookTriggers : kHookCollisions)) != 0;
    }

    // Listeners were added somewhere: pairs skipped for want of them may be
    // wanted now. Pairs already there are kept as they are.
    void RefreshListeners() {
        for (auto& b : bodies) {
            const uint32_t now = ListenersOf(*b->rb->gameObject());
            // Only newly set bits count: from 01 to 11 the result is 10, while from 11 to 01 it is
            // 0 and nothing is offered.
            const bool gained = (now & ~b->listeners) != 0;
            // Stored before AddPairsOf, because the filter reads it from here.
            b->listeners = now;
            if (gained) AddPairsOf(*b->body);
        }
        for (auto& s : colliders) {
            const uint32_t now = ListenersOf(*s->collider->gameObject());
            const bool gained = (now & ~s->listeners) != 0;
            s->listeners = now;
            // A collider that is part of a body has no object; the loop over bodies has already
            // offered its pairs.
            if (gained && s->object) AddPairsOf(*s->object);
        }
    }

    // Offers the pair filter every pair of the object's that the broad phase
    // holds back, without touching the pairs it has.
    void AddPairsOf(btCollisionObject& o) {
        btBroadphaseProxy* self = o.getBroadphaseHandle();
        // Outside the broad phase there is nothing to offer; being added later brings the pairs by
        // itself.
        if (!self) return;
        struct Offer final : btBroadphaseAabbCallback {
            btBroadphaseProxy* self;
            btOverlappingPairCache* cache;
            bool process(const btBroadphaseProxy* p) override {
                // Adding goes through the filter, and for a pair that already exists the cache
                // returns the present one, so contacts under way are not disturbed.
                if (p != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(p));
                return true;
            }
        } offer;
        offer.self = self;
        offer.cache = broadphase.getOverlappingPairCache();
        broadphase.aabbTest(self->m_aabbMin, self->m_aabbMax, offer);
    }

    // ------------------------------------------------------------ shapes

    bool BuildShape(ColliderState& s) {
        Collider& c = *s.collider;
        // The shape goes before its data, since a mesh shape points into the array and the array
        // into the two lists. It must not be in use by an object or a compound at this moment,
        // which is why Rebuild detaches first.
        s.shape.reset();
        s.meshArray.reset();
        s.meshVertices.clear();
        s.meshIndices.clear();
        // Scale, parameters and trigger state are remembered as built, so that later syncs can
        // tell when the shape no longer fits.
        s.scale = s.transform->LossyScale();
        s.params = ParamsOf(c);
        s.trigger = c.isTrigger;
        switch (c.ShapeKind()) {
            case Collider::Kind::Box: {
                Vector3 h = static_cast<BoxCollider&>(c).ScaledHalfExtents();
                auto box = std::make_unique<btBoxShape>(ToBt(h));
                // The margin sits inside the box; keep it thinner than the box.
                box->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
                s.shape = std::move(box);
                break;
            }
            case Collider::Kind::Sphere:
                s.shape = std::make_unique<btSphereShape>(static_cast<SphereCollider&>(c).ScaledRadius());
                break;
            case Collider::Kind::Capsule: {
                auto& cap = static_cast<CapsuleCollider&>(c);
                float r = cap.ScaledRadius();
                // Bullet wants the length between the centres of the caps. Height 2 with radius
                // 0.5 leaves 1; height 0.8 would leave -0.2 and becomes 0, a plain sphere.
                float cylinder = std::max(cap.ScaledHeight() - 2.f * r, 0.f);
                if (cap.Axis() == 0) {
                    s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                } else if (cap.Axis() == 2) {
                    s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                } else {
                    s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
                }
                break;
            }
            case Collider::Kind::Mesh:
                // False leaves the shape null. The collider stays registered all the same, and
                // Attach makes no object for it.
                return BuildMesh(s, static_cast<MeshCollider&>(c));
        }
        return true;
    }

    bool BuildMesh(ColliderState& s, const MeshCollider& m) {
        const int n = static_cast<int>(m.vertices.size());
        std::vector<bool> good(m.vertices.size());
        for (int i = 0; i < n; ++i) {
            // Centre and scale are baked into the vertices, so ObjectPose must not add the centre
            // again.
            Vector3 p = (m.vertices[i] + m.center) * s.scale;
            good[i] = Finite(p);
            // A bad vertex keeps its place in the list; dropping it would shift the indices of the
            // ones after it.
            s.meshVertices.insert(s.meshVertices.end(), {p.x, p.y, p.z});
        }
        bool skipped = m.indices.size() % 3 != 0;
        // Written as i + 2 because size() - 2 would wrap around for a short list. Seven indices
        // give triangles at 0 and 3, and the last one is left over and counts as skipped.
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            int t[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
            bool ok = true;
            // The range tests come before good[k], so a wild index is not used to read the list.
            for (int k : t) ok = ok && k >= 0 && k < n && good[k];
            if (!ok) {
                skipped = true;
                continue;
            }
            s.meshIndices.insert(s.meshIndices.end(), {t[0], t[1], t[2]});
        }
        if (s.meshIndices.empty()) {
            // An empty mesh is one still to be filled; only bad data is worth a line.
            if (!m.indices.empty()) m.WarnOnce("mesh has no valid triangles; it collides with nothing");
            s.meshVertices.clear();
            return false;
        }
        if (skipped) m.WarnOnce("mesh has bad indices or vertices; those triangles are skipped");
        btIndexedMesh mesh;
        mesh.m_numTriangles = static_cast<int>(s.meshIndices.size() / 3);
        // Bullet keeps these pointers and copies nothing, so both lists must stay as they are for
        // as long as the shape lives.
        mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(s.meshIndices.data());
        mesh.m_triangleIndexStride = 3 * sizeof(int);
        mesh.m_numVertices = n;
        mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(s.meshVertices.data());
        mesh.m_vertexStride = 3 * sizeof(btScalar);
        s.meshArray = std::make_unique<btTriangleIndexVertexArray>();
        s.meshArray->addIndexedMesh(mesh, PHY_INTEGER);
        // Builds the search tree over the triangles at once, which makes a rebuild costly for a
        // large mesh.
        s.shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
        return true;
    }

    // ------------------------------------------------------------ objects

    bool ObjectPose(ColliderState& s, btTransform& out) {
        const Transform& t = *s.transform;
        // Box, sphere and capsule shapes are built around their own middle, so the object sits at
        // the collider's centre. A mesh carries its centre in the vertices.
        Vector3 p =
            s.params.kind == Collider::Kind::Mesh ? t.Position() : t.TransformPoint(s.collider->center);
        Quaternion q = t.Rotation();
        // On false the output is untouched and the object keeps its last good pose. The warning is
        // given once for each registration.
        if (!Finite(p) || !Finite(q)) {
            if (!s.poseWarned)
                Log::Warningf("collider on '{}': position is not finite; left where it was",
                              s.collider->Name());
            s.poseWarned = true;
            return false;
        }
        out = btTransform(ToBt(q), ToBt(p));
        return true;
    }

    // An object made for a collider is static or kinematic, not simulated. A trigger still reports
    // contacts, but the solver does not push anything with it.
    static void ApplyObjectFlags(const ColliderState& s, btCollisionObject& o) {
        int flags = o.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        const bool isStatic = s.IsStatic();
        flags |= isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
        if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setCollisionFlags(flags);
        // Two sleeping objects are never tested against each other: that is
        // what keeps static pairs out of the narrow phase.
        o.forceActivationState(isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    }

    void AddObject(ColliderState& s) {
        btTransform pose;
        if (!ObjectPose(s, pose)) return;  // added once the pose is sane
        // Both poses are set before adding: the first box is computed from the world pose, and an
        // older interpolation pose would look like movement.
        s.object->setWorldTransform(pose);
        s.object->setInterpolationWorldTransform(pose);
        // The mask of -1 admits all layers, as the pair filter is what decides.
        world.addCollisionObject(s.object.get(), static_cast<int>(LayerBit(s.layer)), -1);
        // Velocity is measured from where the collider enters the world, not from where it was
        // before.
        s.lastCenter = FromBt(pose.getOrigin());
    }

    // The state's address goes into the Bullet object, so the state must not move in memory; the
    // lists hold it by unique_ptr for that.
    void MakeObject(ColliderState& s) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(s.shape.get());
        // Index and pointer have to be set before AddObject, since adding already runs the pair
        // filter, which reads them.
        o->setUserIndex(kColliderObject);
        o->setUserPointer(&s);
        ApplyObjectFlags(s, *o);
        s.object = std::move(o);
        AddObject(s);
    }

    // Removes and adds again, so that the pair filter sees new settings.
    void Readd(ColliderState& s) {
        // Parts of a body have no object of their own; their pairs are renewed with the body.
        if (!s.object) return;
        if (s.object->getBroadphaseHandle()) world.removeCollisionObject(s.object.get());
        ApplyObjectFlags(s, *s.object);
        AddObject(s);
    }

    void Attach(ColliderState& s) {
        // Recorded for a follower as well as a part, and even without a shape, since SyncPose
        // compares it to notice a change of parent.
        s.follows = FindBody(*s.collider->gameObject());
        if (!s.shape) return;
        // Only a solid, non-mesh collider on the body's own game object becomes part of it.
        // Triggers must not push, Bullet's triangle mesh shape cannot be simulated as a moving
        // body, and colliders on child objects follow as kinematic objects.
        if (s.follows && s.follows->rb->gameObject() == s.collider->gameObject() && !s.trigger &&
            s.params.kind != Collider::Kind::Mesh) {
            s.part = s.follows;
            s.part->parts.push_back(&s);
            RebuildBody(*s.part);
        } else {
            MakeObject(s);
        }
    }

    // Undoes Attach in either of its forms, and leaves the shape itself alone.
    void Detach(ColliderState& s) {
        if (BodyState* b = s.part) {
            // The part leaves the list before the rebuild, so the new compound no longer points to
            // its shape and the shape may then be freed.
            std::erase(b->parts, &s);
            s.part = nullptr;
            s.childIndex = -1;
            RebuildBody(*b);
        }
        if (s.object) {
            if (s.object->getBroadphaseHandle()) world.removeCollisionObject(s.object.get());
            s.object.reset();
        }
        s.follows = nullptr;
    }

    void Rebuild(ColliderState& s) {
        // Detaching comes first, as BuildShape frees the shape that Bullet would still be using.
        Detach(s);
        BuildShape(s);
        Attach(s);
    }

    // ------------------------------------------------------------ bodies

    void AddBodyToWorld(BodyState& b) {
        world.addRigidBody(b.body.get(), static_cast<int>(LayerBit(b.layer)), -1);
        // Bodies are kept from falling asleep, so a velocity or gravity set from outside takes
        // effect without waking them first.
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    }

    void RemoveBodyFromWorld(BodyState& b) {
        if (b.body->isInWorld()) world.removeRigidBody(b.body.get());
    }

    // Turns the stored settings into Bullet's. Changes that affect pairs need the body out of the
    // world around this call, as ApplyParams and RebuildBody arrange.
    void ApplyMass(BodyState& b) {
        btRigidBody& body = *b.body;
        // Read before setMassProps, which changes the static flag itself.
        int flags = body.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.kinematic) {
            body.setMassProps(0.f, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            btVector3 inertia(0, 0, 0);
            if (b.compound->getNumChildShapes() > 0) {
                b.compound->calculateLocalInertia(b.mass, inertia);
            } else {
                inertia = btVector3(1, 1, 1) * (0.4f * b.mass * 0.25f);  // a ball of radius 0.5
            }
            body.setMassProps(b.mass, inertia);
        }
        // setMassProps marks a massless body static; a kinematic one is not.
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
        const bool gravity = b.gravity && !b.kinematic;
        // The flag keeps Bullet from giving the world's gravity to this body when it is added or
        // when the world's gravity changes.
        body.setFlags(gravity ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                              : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(gravity ? ToBt(owner.gravity_) : btVector3(0, 0, 0));
        body.setDamping(std::clamp(b.drag, 0.f, 1.f), std::clamp(b.angularDrag, 0.f, 1.f));
        // A factor of 0 cancels forces and impulses along that axis. Velocity already there is not
        // removed by it, so the callers multiply by the factor as well.
        body.setLinearFactor(
            btVector3((b.freeze & 1) ? 0 : 1, (b.freeze & 2) ? 0 : 1, (b.freeze & 4) ? 0 : 1));
        body.setAngularFactor(
            btVector3((b.freeze & 8) ? 0 : 1, (b.freeze & 16) ? 0 : 1, (b.freeze & 32) ? 0 : 1));
        if (b.kinematic) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    }

    // The compound of the body's parts, centred on their mean centre.
    void RebuildBody(BodyState& b) {
        // The body leaves the world while its shape changes, because existing pairs were set up
        // for the old shape. RegisterBody calls this before the first add, and then it stays out.
        const bool inWorld = b.body->isInWorld();
        if (inWorld) world.removeRigidBody(b.body.get());
        // Sorting by serial keeps the order of children independent of the order of attaching, so
        // the simulation does not vary with it.
        std::sort(b.parts.begin(), b.parts.end(),
                  [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
        Vector3 com{0.f};
        // Centres at x = 0 and x = 2 with scale 1 give a mean of 1, and the parts then sit at -1
        // and 1. It is a plain mean, not weighted by volume.
        for (ColliderState* p : b.parts) com += p->collider->center * p->scale;
        if (!b.parts.empty()) com /= static_cast<float>(b.parts.size());
        if (!Finite(com)) com = Vector3(0.f);
        b.comOffset = com;
        auto compound = std::make_unique<btCompoundShape>();
        for (size_t i = 0; i < b.parts.size(); ++i) {
            ColliderState* p = b.parts[i];
            Vector3 local = p->collider->center * p->scale - com;
            if (!Finite(local)) local = Vector3(0.f);
            // No rotation is needed: parts share the body's transform, and a capsule's axis is
            // already in its shape type.
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(local)), p->shape.get());
            p->childIndex = static_cast<int>(i);
        }
        // One part at the centre is its own shape: Bullet then pairs it with
        // others directly, without compound algorithms and their children.
        // The compound stays, as the mass properties come from it.
        const bool single = b.parts.size() == 1 && b.parts[0]->collider->center * b.parts[0]->scale == com;
        // The body gets its new shape before the assignment below frees the old compound.
        b.body->setCollisionShape(single ? b.parts[0]->shape.get() : compound.get());
        b.compound = std::move(compound);
        ApplyMass(b);
        // A changed mean centre moves the body's origin, so its pose is worked out anew from the
        // transform.
        Vector3 pos = b.transform->Position();
        Quaternion rot = b.transform->Rotation();
        if (Finite(pos) && Finite(rot)) {
            btTransform t = b.BodyPose(pos, rot);
            b.body->setWorldTransform(t);
            b.body->setInterpolationWorldTransform(t);
        }
        // Otherwise the next sync would take this pose for a move and teleport the body.
        b.syncedVersion = b.transform->Version();
        if (inWorld) AddBodyToWorld(b);
    }

    // Returns a mass that Bullet can divide by. NaN, infinite, negative and tiny values all become
    // 1e-4.
    float SafeMass(const Rigidbody& rb) {
        if (std::isfinite(rb.mass) && rb.mass >= 1e-4f) return rb.mass;
        // Said once per bad value, not every step.
        auto it = lastBadMass_.find(&rb);
        // NaN differs from itself, so two NaN values are matched by hand. A mass of -1 held for
        // many steps warns once; changing it to -2 warns again.
        const bool same = it != lastBadMass_.end() &&
                          (it->second == rb.mass || (std::isnan(it->second) && std::isnan(rb.mass)));
        if (!same) {
            Log::Warningf("rigid body on '{}': mass must be positive; using 0.0001", rb.Name());
            lastBadMass_[&rb] = rb.mass;
        }
        return 1e-4f;
    }
    // UnregisterBody drops the entry, so an address used again by another body does not inherit
    // the memory.
    std::unordered_map<const Rigidbody*, float> lastBadMass_;

    // Runs for each body at every step, so it leaves early when nothing differs. A real change
    // costs a removal and a new add, which also lets the pair filter see the new layer or kind.
    void ApplyParams(BodyState& b) {
        Rigidbody& rb = *b.rb;
        float mass = SafeMass(rb);
        unsigned freeze = FreezeBits(rb);
        int layer = rb.gameObject()->Layer();
        if (rb.isKinematic == b.kinematic && mass == b.mass && rb.useGravity == b.gravity &&
            freeze == b.freeze && Clean(rb.drag) == b.drag && Clean(rb.angularDrag) == b.angularDrag &&
            layer == b.layer)
            return;
        const bool toKinematic = rb.isKinematic && !b.kinematic;
        const bool toDynamic = !rb.isKinematic && b.kinematic;
        // Read before ApplyMass, which clears the velocity of a kinematic body.
        btVector3 keep = b.body->getLinearVelocity();
        btVector3 keepAngular = b.body->getAngularVelocity();
        b.kinematic = rb.isKinematic;
        b.mass = mass;
        b.gravity = rb.useGravity;
        b.freeze = freeze;
        b.drag = Clean(rb.drag);
        b.angularDrag = Clean(rb.angularDrag);
        b.layer = layer;
        const bool inWorld = b.body->isInWorld();
        if (inWorld) world.removeRigidBody(b.body.get());
        ApplyMass(b);
        if (toKinematic) {
            // A kinematic body starts at rest until told otherwise.
            rb.velocity_ = Vector3(0.f);
            rb.angularVelocity_ = Vector3(0.f);
        } else if (toDynamic) {
            // On becoming dynamic the body goes on with the velocity its component had while
            // kinematic.
            b.body->setLinearVelocity(ToBt(rb.velocity_) * b.body->getLinearFactor());
            b.body->setAngularVelocity(ToBt(rb.angularVelocity_) * b.body->getAngularFactor());
        } else if (!b.kinematic) {
            // The factor removes what is left of the velocity along an axis that has just been
            // frozen.
            b.body->setLinearVelocity(keep * b.body->getLinearFactor());
            b.body->setAngularVelocity(keepAngular * b.body->getAngularFactor());
        }
        if (inWorld) AddBodyToWorld(b);
    }

    void RegisterBody(Rigidbody& rb) {
        // A second call for the same component does nothing.
        if (rb.state_) return;
        GameObject* go = rb.gameObject();
        if (bodyByObject.count(go)) {
            Log::Errorf("'{}' has two rigid bodies; the second one is ignored", go->Name());
            return;
        }
        auto b = std::make_unique<BodyState>();
        b->rb = &rb;
        b->life = rb.life();
        b->serial = nextSerial++;
        b->transform = &rb.transform();
        b->world = &world;
        b->compound = std::make_unique<btCompoundShape>();
        // The mass of 1 is a placeholder until RebuildBody applies the real one. There is no
        // motion state, as poses are exchanged by SyncBody and WriteBack.
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b->compound.get());
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserIndex(kBodyObject);
        b->body->setUserPointer(b.get());
        b->kinematic = rb.isKinematic;
        b->mass = SafeMass(rb);
        b->gravity = rb.useGravity;
        b->freeze = FreezeBits(rb);
        b->drag = Clean(rb.drag);
        b->angularDrag = Clean(rb.angularDrag);
        b->layer = go->Layer();
        b->listeners = ListenersOf(*go);
        BodyState& body = *b;
        // Must come before the loop over the colliders, because Attach finds the new body through
        // this map.
        bodyByObject[go] = &body;
        bodies.push_back(std::move(b));
        rb.state_ = &body;
        rb.world_ = &owner;
        // Colliders in this hierarchy now move with the body.
        for (auto& s : colliders) {
            if (s->collider->gameObject() != go && !s->transform->IsChildOf(rb.transform())) continue;
            // They may have had objects of their own or followed a body higher up, so each is
            // taken off and attached again.
            Detach(*s);
            Attach(*s);
        }
        // Needed even if no collider became a part, since this also applies mass, damping and
        // pose.
        RebuildBody(body);
        AddBodyToWorld(body);
        if (!body.kinematic) {
            // Velocities given to the component before it was registered take effect here.
            body.body->setLinearVelocity(ToBt(rb.velocity_) * body.body->getLinearFactor());
            body.body->setAngularVelocity(ToBt(rb.angularVelocity_) * body.body->getAngularFactor());
        }
    }

    void UnregisterBody(Rigidbody& rb) {
        BodyState* b = rb.state_;
        if (!b) return;
        if (!b->kinematic) {
            // Saved in the component, so registering it again later carries on with the same
            // motion.
            rb.velocity_ = FromBt(b->body->getLinearVelocity());
            rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
        }
        RemoveBodyFromWorld(*b);
        // The body has to be out of the map before its colliders attach again, or FindBody would
        // return it. They may then find another body higher up.
        bodyByObject.erase(rb.gameObject());
        std::vector<ColliderState*> affected;
        for (auto& s : colliders)
            if (s->part == b || s->follows == b) affected.push_back(s.get());
        for (ColliderState* s : affected) {
            Detach(*s);
            // Set before Attach, since MakeObject takes its flags from the state.
            s->moved = true;  // it has been moving with the body
            Attach(*s);
        }
        rb.state_ = nullptr;
        rb.world_ = nullptr;
        lastBadMass_.erase(&rb);
        // This destroys the state, so it comes last.
        std::erase_if(bodies, [&](const std::unique_ptr<BodyState>& p) { return p.get() == b; });
    }

    // ------------------------------------------------------------ colliders

    void RegisterCollider(Collider& c) {
        if (c.state_) return;
        std::unique_ptr<ColliderState> s;
        if (!spareStates.empty()) {
            s = std::move(spareStates.back());
            spareStates.pop_back();
        } else {
            s = std::make_unique<ColliderState>();
        }
        s->collider = &c;
        s->life = c.life();
        s->serial = nextSerial++;
        s->transform = &c.transform();
        s->layer = c.Layer();
        s->listeners = ListenersOf(*c.gameObject());
        c.state_ = s.get();
        c.world_ = &owner;
        BuildShape(*s);
        s->syncedVersion = s->transform->Version();
        s->lastCenter = c.WorldCenter();
        ColliderState& ref = *s;
        ++registrations;
        colliders.push_back(std::move(s));
        Attach(ref);
    }

    void UnregisterCollider(Collider& c, bool notify) {
        ColliderState* s = c.state_;
        if (!s) return;
        ++registrations;
        Detach(*s);
        const size_t first = ended.size();
        contacts.EndPairsOf(s->serial, ended);
        const size_t last = ended.size();
        c.state_ = nullptr;
        c.world_ = nullptr;
        auto it = std::find_if(colliders.begin(), colliders.end(),
                               [&](const std::unique_ptr<ColliderState>& p) { return p.get() == s; });
        if (it != colliders.end()) {
            // Emptied now (its shape goes back), filled again by the next registration.
            *it->get() = ColliderState{};
            spareStates.push_back(std::move(*it));
            colliders.erase(it);
        }
        if (notify) contacts.SendEnded(c, ended, first, last);
        ended.resize(first);
    }

    // ------------------------------------------------------------ sync

    void SyncBody(BodyState& b, bool step, float dt) {
        Rigidbody& rb = *b.rb;
        // Settings first: whether the body is kinematic decides which branch below applies.
        ApplyParams(b);
        Transform& t = *b.transform;
        if (t.Version() != b.syncedVersion) {
            Vector3 p = t.Position();
            Quaternion q = t.Rotation();
            if (Finite(p) && Finite(q)) {
                // Moved through its transform: a jump, not a sweep.
                b.Teleport(p, q);
            } else if (!b.poseWarned) {
                Log::Warningf("rigid body on '{}': position is not finite; left where it was", rb.Name());
                b.poseWarned = true;
            }
            // Recorded for a bad pose too, so it is not tried again until the transform changes.
            b.syncedVersion = t.Version();
        }
        // A sync for a query stops here. Pending moves are left for the next step, where they
        // become real motion.
        if (!step) return;
        if (b.kinematic) {
            Vector3 p = t.Position();
            Quaternion q = t.Rotation();
            bool move = false;
            // An explicit target wins over velocity. Otherwise a velocity of 2 with dt 0.02 moves
            // the body by 0.04.
            if (rb.movePosition_) {
                p = *rb.movePosition_;
                move = true;
            } else if (rb.velocity_ != Vector3(0.f)) {
                p += rb.velocity_ * dt;
                move = true;
            }
            if (rb.moveRotation_) {
                q = *rb.moveRotation_;
                move = true;
            } else if (float w = glm::length(rb.angularVelocity_.Get()); w > 0.f) {
                // The length of the angular velocity is the speed in radians per second: 3 with dt
                // 0.02 turns by 0.06. Multiplying from the left turns about world axes, and
                // normalising stops rounding errors from building up.
                q = glm::normalize(glm::angleAxis(w * dt, rb.angularVelocity_ / w) * q);
                move = true;
            }
            if (move && Finite(p) && Finite(q)) {
                t.SetPositionAndRotation(p, q);
                // Only the world pose: Bullet sweeps from the last one and
                // gives the body the velocity that pushes others.
                b.body->setWorldTransform(b.BodyPose(p, q));
                // Automatic box updates are limited to active objects during the step, so the new
                // place is made known here.
                world.updateSingleAabb(b.body.get());
                // The transform was written from here; without this the next sync would see a jump
                // and teleport, losing the sweep.
                b.syncedVersion = t.Version();
            }
        } else if (rb.movePosition_ || rb.moveRotation_) {
            // A dynamic body asked to move is put there at once. Whichever half was not asked for
            // keeps its present value.
            Vector3 p = rb.movePosition_.value_or(t.Position());
            Quaternion q = rb.moveRotation_.value_or(t.Rotation());
            t.SetPositionAndRotation(p, q);
            b.Teleport(p, q);
            b.syncedVersion = t.Version();
        }
        // A request lasts one step, even if its values were refused.
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
    }

    // Settings that may end pairs, so only at a step, where callbacks
    // belong. False when the collider is gone or was registered anew.
    bool SyncSettings(ColliderState& s) {
        Collider& c = *s.collider;
        // Both are checked, as a collider can be destroyed alone or together with its object.
        if (!c.IsAlive() || !c.gameObject()->IsAlive()) {
            UnregisterCollider(c, true);  // destroyed this frame; Disabled() comes later
            return false;
        }
        if (c.isTrigger != s.trigger) {
            // Its pairs change kind: end them and start again.
            UnregisterCollider(c, true);
            RegisterCollider(c);
            return false;
        }
        // Changed dimensions need a new shape; a changed layer alone only needs the pairs decided
        // again.
        if (s.dirty || ParamsOf(c) != s.params) {
            s.dirty = false;
            Rebuild(s);
        } else if (c.Layer() != s.layer) {
            s.layer = c.Layer();
            Readd(s);
        }
        return true;
    }

    // Follows a moved transform; never calls back, so queries may use it.
    void SyncPose(ColliderState& s) {
        const uint64_t version = s.transform->Version();
        if (version == s.syncedVersion) return;
        // Stored before the work, so a pose that is refused is not tried again until the transform
        // changes once more.
        s.syncedVersion = version;
        // Scale is baked into the shape and cannot be changed by moving it.
        if (s.transform->LossyScale() != s.scale) Rebuild(s);
        if (FindBody(*s.collider->gameObject()) != s.follows) {
            // Put under or taken from a body.
            Detach(s);
            Attach(s);
        }
        // Parts move with their body, so there is no pose to set.
        if (!s.object) return;
        btTransform pose;
        if (!ObjectPose(s, pose)) return;
        // Moves before its first step are placement (made, then put where it
        // belongs); later ones make it a moving collider for good.
        if (s.IsStatic() && s.settled) {
            s.moved = true;
            Readd(s);
        }
        s.object->setWorldTransform(pose);
        // A collider whose pose was not finite when it was made enters the world here, on its
        // first good one.
        if (!s.object->getBroadphaseHandle()) {
            AddObject(s);
        } else {
            world.updateSingleAabb(s.object.get());
        }
    }

    void SyncStep(float dt) {
        if (GameObject::ContactListenersAdded() != listenersSeen) {
            listenersSeen = GameObject::ContactListenersAdded();
            RefreshListeners();
        }
        stepBodies.clear();
        for (auto& b : bodies) stepBodies.push_back(b.get());
        for (BodyState* b : stepBodies) {
            if (!b->rb->IsAlive() || !b->rb->gameObject()->IsAlive()) {
                UnregisterBody(*b->rb);
                continue;
            }
            SyncBody(*b, true, dt);
        }
        // Callbacks from ended pairs may register or unregister colliders.
        // Until one does, the list as it was is still good, and cheaper to
        // walk than a lookup by serial each.
        stepSerials.clear();
        stepColliders.clear();
        for (auto& s : colliders) {
            stepSerials.push_back(s->serial);
            stepColliders.push_back(s.get());
        }
        const uint64_t registered = registrations;
        for (size_t i = 0; i < stepSerials.size(); ++i) {
            ColliderState* found = stepColliders[i];
            if (registrations != registered) {
                found = FindBySerial(colliders, stepSerials[i]);
                if (!found) continue;
            }
            if (!SyncSettings(*found)) continue;
            ColliderState& s = *found;
            SyncPose(s);
            s.settled = true;
            if (s.object && !s.IsStatic()) {
                Vector3 centre = FromBt(s.object->getWorldTransform().getOrigin());
                s.velocity = (centre - s.lastCenter) / dt;
                s.lastCenter = centre;
            }
        }
    }

    // Before a query: poses only. Nothing here registers, unregisters or
    // calls back, so the lists can be walked as they are.
    // A destroyed thing's transform lives until the end of the frame, so
    // there is no need to look at its life (which costs a cache miss each).
    void SyncPoses() {
        for (auto& b : bodies)
            if (b->transform->Version() != b->syncedVersion) SyncBody(*b, false, 0.f);
        for (auto& s : colliders) {
            if (s->dirty) {
                // Cleared here as well, so the next step does not build the same shape a second
                // time.
                s->dirty = false;
                Rebuild(*s);
            }
            SyncPose(*s);
        }
    }

    // ------------------------------------------------------------ step

    void WriteBack() {
        for (auto& bp : bodies) {
            BodyState& b = *bp;
            // A kinematic body takes its pose from the transform and has nothing to give back.
            if (b.kinematic) continue;
            Vector3 p;
            Quaternion q;
            b.PoseFromBody(p, q);
            if (!Finite(p) || !Finite(q)) {
                if (!b.poseWarned)
                    Log::Warningf("rigid body on '{}': simulation blew up; put back at rest", b.rb->Name());
                b.poseWarned = true;
                // Velocities are cleared as well as the pose, or the bad values would spoil it
                // again at the next step.
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
                b.syncedVersion = 0;  // the next sync puts it back where its transform is
                continue;
            }
            b.transform->SetPositionAndRotation(p, q);
            // Marks the write as our own, so the next sync does not teleport the body and leaves
            // its motion alone.
            b.syncedVersion = b.transform->Version();
            // Bullet moved the body after computing its box, so the box is renewed for queries
            // made before the next step.
            world.updateSingleAabb(b.body.get());
        }
    }

    // The order matters: contacts are read last, when the transforms already show where the step
    // left the bodies.
    void Step(float dt) {
        SyncStep(dt);
        // Taken after the sync and before the solver changes the velocities on impact.
        for (auto& b : bodies)
            b->velocityBeforeStep = b->kinematic ? b->rb->velocity_ : FromBt(b->body->getLinearVelocity());
        // With zero substeps Bullet advances once by the full dt and keeps no remainder, so one
        // call is exactly one step.
        world.stepSimulation(dt, 0, dt);
        WriteBack();
        contacts.Update(dispatcher);
    }

    void SetGravity(const Vector3& g) {
        // Bullet's own call skips bodies that opted out. The loop then sets each dynamic body that
        // wants gravity.
        world.setGravity(ToBt(g));
        for (auto& b : bodies)
            if (b->gravity && !b->kinematic) b->body->setGravity(ToBt(g));
    }

    void RefreshLayers(int a, int b) {
        // Pairs already made are not filtered again when the matrix changes, so objects on either
        // layer are removed and added.
        for (auto& s : colliders)
            if (s->object && (s->layer == a || s->layer == b)) Readd(*s);
        for (auto& body : bodies) {
            if (body->layer != a && body->layer != b) continue;
            if (!body->body->isInWorld()) continue;
            world.removeRigidBody(body->body.get());
            AddBodyToWorld(*body);
        }
    }
};

// Applies changed settings of one body at once, without waiting for the next step.
void detail::RefreshBody(PhysicsWorld& world, BodyState& body) {
    world.impl().ApplyParams(body);
}

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld()
    : impl_(std::make_unique<Impl>(*this)), scratch_(std::make_unique<QueryScratch>()) {
    static_cast<void>(BulletBlocksInstalled());
    std::fill(std::begin(layerMatrix_), std::end(layerMatrix_), kAllLayers);
    impl_->world.setGravity(ToBt(gravity_));
}

// Defined here because the unique_ptr to Impl can only be destroyed where Impl is a complete type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::PhysicsStep(float dt) {
    // The negated test refuses NaN along with zero and negative values; SyncStep divides by dt.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    impl_->Step(dt);
}

void PhysicsWorld::Register(Collider& c) {
    impl_->RegisterCollider(c);
}
void PhysicsWorld::Unregister(Collider& c) {
    impl_->UnregisterCollider(c, true);
}
// Removes the collider without telling anyone that its contacts ended, unlike Unregister.
void PhysicsWorld::Forget(Collider& c) {
    impl_->UnregisterCollider(c, false);
}
void PhysicsWorld::Register(Rigidbody& rb) {
    impl_->RegisterBody(rb);
}
void PhysicsWorld::Unregister(Rigidbody& rb) {
    impl_->UnregisterBody(rb);
}

void PhysicsWorld::SyncTransforms() {
    // The motor casts several rays a step; only the first has anything to push.
    if (Transform::LastChange() == posesSyncedAt_) return;
    impl_->SyncPoses();
    posesSyncedAt_ = Transform::LastChange();
}

btCollisionWorld& PhysicsWorld::CollisionWorld() {
    return impl_->world;
}

void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!Finite(g)) {
        Log::Warning("physics: gravity must be finite; ignored");
        return;
    }
    // Kept as well as passed on, because ApplyMass reads it whenever a body's settings are applied
    // later.
    gravity_ = g;
    impl_->SetGravity(g);
}

// Both rows are written to keep the matrix symmetric, so LayersCollide may look at either one.
// Ignoring 3 and 5 clears bit 5 in row 3 and bit 3 in row 5.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Warningf("physics: layers {} and {} are not both in 0..31; ignored", a, b);
        return;
    }
    if (ignore) {
        layerMatrix_[a] &= ~LayerBit(b);
        layerMatrix_[b] &= ~LayerBit(a);
    } else {
        layerMatrix_[a] |= LayerBit(b);
        layerMatrix_[b] |= LayerBit(a);
    }
    impl_->RefreshLayers(a, b);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    // Layers outside the matrix collide with nothing, and the array is not read for them.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (layerMatrix_[a] & LayerBit(b)) != 0;
}

size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}
size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

// ---------------------------------------------------------------- debug view

void PhysicsWorld::Render() {
    if (!DebugDraw::ViewOn("physics")) return;
    const Colour solid{0.2f, 0.9f, 0.3f, 1.f}, trigger{0.3f, 0.6f, 1.f, 1.f}, moving{1.f, 0.8f, 0.2f, 1.f};
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (auto& s : impl_->colliders) {
        // A mesh without valid triangles has no shape and is not drawn.
        if (!s->shape) continue;
        const Colour& colour = s->trigger ? trigger : (s->IsStatic() ? solid : moving);
        const Collider& c = *s->collider;
        if (c.ShapeKind() == Collider::Kind::Box) {
            // Twelve edges rather than the triangles' diagonals.
            vertices.clear();
            indices.clear();
            c.AppendWorldTriangles(vertices, indices);
            // Corner numbers are read as three bits, one per axis, so an edge joins two corners
            // that differ in one bit. Drawing only from the clear bit gives 8 * 3 / 2 = 12 edges:
            // corner 0 draws to 1, 2 and 4, corner 7 draws none.
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) DebugDraw::Line(vertices[i], vertices[i | bit], colour);
            continue;
        }
        vertices.clear();
        indices.clear();
        c.AppendWorldTriangles(vertices, indices);
        const size_t maxTriangles = 4000;  // big ground meshes: enough to see them
        // The index runs in threes, so i / 3 is the number of triangles drawn so far.
        for (size_t i = 0; i + 2 < indices.size() && i / 3 < maxTriangles; i += 3) {
            const Vector3& a = vertices[indices[i]];
            const Vector3& b = vertices[indices[i + 1]];
            const Vector3& d = vertices[indices[i + 2]];
            DebugDraw::Line(a, b, colour);
            DebugDraw::Line(b, d, colour);
            DebugDraw::Line(d, a, colour);
        }
    }
}

}  // namespace engine

namespace engine {

void PhysicsWorld::NavShapeChanged(const Bounds& area) {
    if (navChanged_)
        navChanged_->Encapsulate(area);
    else
        navChanged_ = area;
}

std::optional<Bounds> PhysicsWorld::TakeNavShapeChanges() {
    std::optional<Bounds> out = navChanged_;
    navChanged_.reset();
    return out;
}

}  // namespace engine
