#pragma once
// Which collider pairs touch from step to step, and the trigger and
// collision callbacks that follow (see physics.h for the rules). Its lists
// are kept between steps, so a steady step allocates nothing.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/physics/collision.h"
#include "engine/physics/internal.h"

namespace engine::detail {

class ContactTracker {
public:
    // `colliders`: the registered ones, in order of serial.
    explicit ContactTracker(const std::vector<std::unique_ptr<ColliderState>>& colliders)
        : colliders_(colliders) {}

    // After a step: reads the dispatcher's contacts, then sends every exit,
    // then every enter, then every stay.
    void Update(btCollisionDispatcher& dispatcher);

    struct Ended {
        Collider* other;
        bool trigger;
    };
    // Forgets the pairs of a collider that is leaving; their other sides go
    // on the end of `out`.
    void EndPairsOf(uint64_t serial, std::vector<Ended>& out);
    // The exits of ended[first, last), to the other side first: a zone
    // forgets what left it. A callback may end more pairs on the same list
    // past `last` (the list may grow, so it is read by index).
    void SendEnded(Collider& leaving, const std::vector<Ended>& ended, size_t first, size_t last);

private:
    struct PairKey {
        uint64_t a = 0, b = 0;  // serials, a < b
        auto operator<=>(const PairKey&) const = default;
    };
    // One point of one manifold that counts as touching.
    struct TouchPoint {
        PairKey key;
        ColliderState* a;  // the lower serial
        ColliderState* b;
        bool trigger;
        uint32_t order;
        ContactPoint contact;  // solid pairs only; normal from b towards a
    };
    // A touching pair; its contacts are contacts_[first, first + count).
    struct Touch {
        PairKey key;
        ColliderState* a;
        ColliderState* b;
        bool trigger;
        uint32_t first, count;
    };
    struct PairState {
        PairKey key;
        ColliderState* a;
        ColliderState* b;
        bool trigger;
    };
    enum class EventKind { Enter, Stay, Exit };
    struct PairEvent {
        EventKind kind;
        bool trigger;
        uint64_t serialA, serialB;
        Collider* a;
        Collider* b;
        Ref<Collider> refA, refB;
        uint32_t first = 0, count = 0;
        Vector3 velocityA{0.f}, velocityB{0.f};
    };

    void Collect(btCollisionDispatcher& dispatcher);
    void UpdatePairs();
    PairEvent MakeEvent(EventKind kind, const PairKey& key, ColliderState* a, ColliderState* b,
                        bool trigger) const;
    bool Live(uint64_t serial, const Ref<Collider>& r, EventKind kind) const;
    void Deliver(const PairEvent& e);
    // Every live, created component of the object. Used as a stack, since a
    // callback may end contacts and so call back again.
    template <class Fn>
    void ForEachReceiver(GameObject* go, Fn fn);

    const std::vector<std::unique_ptr<ColliderState>>& colliders_;
    std::vector<PairState> pairs_, nextPairs_;  // by key
    std::vector<TouchPoint> points_;
    std::vector<Touch> touches_;  // by key
    std::vector<ContactPoint> contacts_;
    std::vector<PairEvent> exits_, enters_, stays_;
    std::vector<Ref<Component>> receivers_;
    Collision toA_, toB_;
};

}  // namespace engine::detail
