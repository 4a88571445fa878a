#pragma once
// Shared set-up for the physics tests: a harness stepped one physics step
// per frame, and components that record callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "tests/support/harness.h"

namespace engine::test::phys {

// "step self event other", e.g. "7 zone +T mover" (+ enter, = stay, - exit;
// T trigger, C collision).
using Journal = std::vector<std::string>;

struct Recorder : Component {
    Journal* journal = nullptr;
    const int* step = nullptr;
    std::vector<Collision> collisions;

    void Write(const char* what, const Collider& other) {
        if (journal)
            journal->push_back(std::to_string(*step) + " " + Name() + " " + what + " " + other.Name());
    }
    void TriggerEntered(Collider& o) override { Write("+T", o); }
    void TriggerStayed(Collider& o) override { Write("=T", o); }
    void TriggerExited(Collider& o) override { Write("-T", o); }
    void CollisionEntered(const Collision& c) override {
        Write("+C", *c.collider);
        collisions.push_back(c);
    }
    void CollisionStayed(const Collision& c) override {
        Write("=C", *c.collider);
        collisions.push_back(c);
    }
    void CollisionExited(const Collision& c) override { Write("-C", *c.collider); }
};

class PhysicsFixture : public ::testing::Test {
protected:
    Harness h;
    Journal journal;
    int step = 0;

    PhysicsWorld& World() { return h.Rt().Module<PhysicsWorld>(); }

    // One frame of exactly one physics step.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            ++step;
            h.Rt().Frame(0.02f);
        }
    }

    GameObject* Make(const std::string& name, const Vector3& position, bool record = false) {
        GameObject* g = h.Create(name);
        g->transform().SetPosition(position);
        if (record) Record(g);
        return g;
    }
    Recorder* Record(GameObject* g) {
        auto* r = g->AddComponent<Recorder>();
        r->journal = &journal;
        r->step = &step;
        return r;
    }
    BoxCollider* Box(GameObject* g, const Vector3& size, bool trigger = false) {
        auto* c = g->AddComponent<BoxCollider>(size);
        c->isTrigger = trigger;
        return c;
    }

    // Entries of the journal that mention `self` as the receiver.
    Journal Of(const std::string& self) const {
        Journal out;
        for (auto& line : journal) {
            auto first = line.find(' ');
            auto second = line.find(' ', first + 1);
            if (line.substr(first + 1, second - first - 1) == self) out.push_back(line);
        }
        return out;
    }
};

}  // namespace engine::test::phys
