#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace engine::detail {
namespace {
// Solid contacts count while the shapes are at most this far apart, so a
// body resting on the ground does not flicker in and out of contact.
constexpr float kContactOffset = 0.01f;
}  // namespace

template <class Fn>
void ContactTracker::ForEachReceiver(GameObject* go, Fn fn) {
    if (!go) return;
    const size_t base = receivers_.size();
    // Refs are gathered before the first call, because a callback may add or destroy components
    // and so change the list walked here.
    for (auto& c : go->Components())
        if (c->IsAlive() && c->WasCreated()) receivers_.emplace_back(c.get());
    const size_t end = receivers_.size();
    // Walks by index up to a fixed end: a nested call pushes above `end` and may reallocate the
    // vector, then erases back to its own base, leaving these entries in place. A component
    // destroyed meanwhile yields null and is skipped.
    for (size_t i = base; i < end; ++i)
        if (Component* c = receivers_[i].get()) fn(*c);
    receivers_.erase(receivers_.begin() + static_cast<std::ptrdiff_t>(base), receivers_.end());
}

void ContactTracker::Update(btCollisionDispatcher& dispatcher) {
    Collect(dispatcher);
    UpdatePairs();
}

void ContactTracker::Collect(btCollisionDispatcher& dispatcher) {
    points_.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            // On a body with several parts the point's index picks the part, so one manifold can
            // feed several collider pairs.
            ColliderState* a = StateOf(o0, p.m_index0);
            ColliderState* b = StateOf(o1, p.m_index1);
            if (!a || !b || a == b) continue;
            const bool trigger = a->trigger || b->trigger;
            // At a gap of 0.005 a solid pair counts as touching and a trigger pair does not; at
            // exactly 0 both do.
            if (p.getDistance() > (trigger ? 0.f : kContactOffset)) continue;
            if (a->IsStatic() && b->IsStatic()) continue;
            // Ordering by serial gives a pair the same key whichever way round Bullet lists its
            // objects, so it matches its entry from the last step.
            const bool aFirst = a->serial < b->serial;
            TouchPoint t{aFirst ? PairKey{a->serial, b->serial} : PairKey{b->serial, a->serial},
                         aFirst ? a : b,
                         aFirst ? b : a,
                         trigger,
                         static_cast<uint32_t>(points_.size()),
                         {}};
            if (!trigger) {
                // The stored normal must run from the lower serial towards the higher one's
                // partner, that is from b to a, so it flips when o0 holds the higher serial.
                Vector3 normal = FromBt(p.m_normalWorldOnB);  // from o1 towards o0
                t.contact.point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
                t.contact.normal = aFirst ? normal : -normal;
                t.contact.separation = p.getDistance();
            }
            points_.push_back(t);
        }
        // Trigger overlap is judged afresh each step, not from old points.
        if ((o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)
            m->clearManifold();
    }
    // By pair, each pair's points in the order Bullet gave them.
    std::sort(points_.begin(), points_.end(), [](const TouchPoint& x, const TouchPoint& y) {
        if (x.key != y.key) return x.key < y.key;
        return x.order < y.order;
    });
    // Points of one pair are now adjacent and merge into one touch. Three solid points of pair
    // (2,5) followed by one of (2,9) give first 0, count 3 and first 3, count 1; a trigger pair
    // keeps count 0.
    touches_.clear();
    contacts_.clear();
    for (const TouchPoint& p : points_) {
        if (touches_.empty() || touches_.back().key != p.key)
            touches_.push_back({p.key, p.a, p.b, p.trigger, static_cast<uint32_t>(contacts_.size()), 0});
        if (!p.trigger) {
            contacts_.push_back(p.contact);
            ++touches_.back().count;
        }
    }
}

ContactTracker::PairEvent ContactTracker::MakeEvent(EventKind kind, const PairKey& key, ColliderState* a,
                                                    ColliderState* b, bool trigger) const {
    PairEvent e{kind,
                trigger,
                key.a,
                key.b,
                a->collider,
                b->collider,
                Ref<Collider>(a->collider),
                Ref<Collider>(b->collider)};
    // Velocities are read while the events are built, before any callback of this update can
    // change them. Exits keep zero velocities.
    if (!trigger && kind != EventKind::Exit) {
        e.velocityA = VelocityOf(*a);
        e.velocityB = VelocityOf(*b);
    }
    return e;
}

void ContactTracker::UpdatePairs() {
    exits_.clear();
    enters_.clear();
    stays_.clear();
    // Pairs no longer touching, then pairs that changed kind (a collider
    // became a trigger), which end before they start again.
    size_t t = 0;
    // Both lists are sorted by key, so one forward pass finds the old pairs that have no touch
    // now.
    for (const PairState& p : pairs_) {
        while (t < touches_.size() && touches_[t].key < p.key) ++t;
        if (t == touches_.size() || touches_[t].key != p.key)
            exits_.push_back(MakeEvent(EventKind::Exit, p.key, p.a, p.b, p.trigger));
    }
    nextPairs_.clear();
    size_t old = 0;
    for (const Touch& touch : touches_) {
        while (old < pairs_.size() && pairs_[old].key < touch.key) ++old;
        const PairState* was = old < pairs_.size() && pairs_[old].key == touch.key ? &pairs_[old] : nullptr;
        if (was && was->trigger != touch.trigger) {
            exits_.push_back(MakeEvent(EventKind::Exit, touch.key, was->a, was->b, was->trigger));
            was = nullptr;
        }
        PairEvent e =
            MakeEvent(was ? EventKind::Stay : EventKind::Enter, touch.key, touch.a, touch.b, touch.trigger);
        e.first = touch.first;
        e.count = touch.count;
        (was ? stays_ : enters_).push_back(std::move(e));
        nextPairs_.push_back({touch.key, touch.a, touch.b, touch.trigger});
    }
    // Swapped before delivery so that EndPairsOf, when reached from a callback, edits the current
    // pairs.
    pairs_.swap(nextPairs_);
    for (auto* list : {&exits_, &enters_, &stays_}) {
        for (const PairEvent& e : *list) Deliver(e);
        list->clear();
    }
}

// Only edits the list and calls nobody, so no callback can alter pairs_ during the erase. With
// serial 7, pair (3,7) puts collider 3 in `out`.
void ContactTracker::EndPairsOf(uint64_t serial, std::vector<Ended>& out) {
    std::erase_if(pairs_, [&](const PairState& p) {
        if (p.key.a != serial && p.key.b != serial) return false;
        ColliderState* other = p.key.a == serial ? p.b : p.a;
        out.push_back({other->collider, p.trigger});
        return true;
    });
}

void ContactTracker::SendEnded(Collider& leaving, const std::vector<Ended>& ended, size_t first, size_t last) {
    for (size_t i = first; i < last; ++i) {
        const Ended e = ended[i];
        Collider* other = e.other;
        if (e.trigger) {
            ForEachReceiver(other->gameObject(), [&](Component& r) { r.TriggerExited(leaving); });
            ForEachReceiver(leaving.gameObject(), [&](Component& r) { r.TriggerExited(*other); });
        } else {
            Collision toOther{&leaving, leaving.gameObject(), leaving.AttachedRigidbody(), {}, {}};
            ForEachReceiver(other->gameObject(), [&](Component& r) { r.CollisionExited(toOther); });
            Collision toSelf{other, other->gameObject(), other->AttachedRigidbody(), {}, {}};
            ForEachReceiver(leaving.gameObject(), [&](Component& r) { r.CollisionExited(toSelf); });
        }
    }
}

bool ContactTracker::Live(uint64_t serial, const Ref<Collider>& r, EventKind kind) const {
    if (kind == EventKind::Exit) return r || FindBySerial(colliders_, serial);
    return r && FindBySerial(colliders_, serial);
}

void ContactTracker::Deliver(const PairEvent& e) {
    auto ok = [&] { return Live(e.serialA, e.refA, e.kind) && Live(e.serialB, e.refB, e.kind); };
    if (e.trigger) {
        auto hook = e.kind == EventKind::Enter  ? &Component::TriggerEntered
                    : e.kind == EventKind::Stay ? &Component::TriggerStayed
                                                : &Component::TriggerExited;
        if (ok()) ForEachReceiver(e.a->gameObject(), [&](Component& r) { (r.*hook)(*e.b); });
        // Checked again because the callbacks on the first side may have removed either collider.
        if (ok()) ForEachReceiver(e.b->gameObject(), [&](Component& r) { (r.*hook)(*e.a); });
        return;
    }
    auto hook = e.kind == EventKind::Enter  ? &Component::CollisionEntered
                : e.kind == EventKind::Stay ? &Component::CollisionStayed
                                            : &Component::CollisionExited;
    const auto first = contacts_.begin() + e.first;
    const auto last = first + e.count;
    if (ok()) {
        toA_.collider = e.b;
        toA_.gameObject = e.b->gameObject();
        toA_.rigidbody = e.b->AttachedRigidbody();
        toA_.contacts.assign(first, last);
        // Other side minus receiver: if a falls at (0,-5,0) onto a resting b, a is told (0,5,0)
        // and b is told (0,-5,0).
        toA_.relativeVelocity = e.velocityB - e.velocityA;
        ForEachReceiver(e.a->gameObject(), [&](Component& r) { (r.*hook)(toA_); });
    }
    if (ok()) {
        toB_.collider = e.a;
        toB_.gameObject = e.a->gameObject();
        toB_.rigidbody = e.a->AttachedRigidbody();
        toB_.contacts.assign(first, last);
        // Stored normals point towards a; the receiver here is b.
        for (ContactPoint& cp : toB_.contacts) cp.normal = -cp.normal;
        toB_.relativeVelocity = e.velocityA - e.velocityB;
        ForEachReceiver(e.b->gameObject(), [&](Component& r) { (r.*hook)(toB_); });
    }
}

}  // namespace engine::detail
