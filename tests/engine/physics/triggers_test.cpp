#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/physics_test_util.h"

namespace engine::test::phys {
namespace {

// Moves its object by `delta` every physics step, by one of three means.
struct Mover : Component {
    enum class Mode { Transform, MovePosition, Velocity, Dynamic };
    Mode mode = Mode::Transform;
    Vector3 delta{0.25f, 0.f, 0.f};
    // Velocity and Dynamic do nothing here: the test gives the body a velocity and the step moves
    // it. MovePosition needs a Rigidbody on the same object, looked up at each tick because the
    // test adds the body after the Mover.
    void PhysicsTick() override {
        if (mode == Mode::Transform) transform().Translate(delta, Space::World);
        if (mode == Mode::MovePosition) {
            auto* rb = GetComponent<Rigidbody>();
            rb->MovePosition(rb->Position() + delta);
        }
    }
};

struct Counter : Component {
    int enters = 0, stays = 0, exits = 0;
    void TriggerEntered(Collider&) override { ++enters; }
    void TriggerStayed(Collider&) override { ++stays; }
    void TriggerExited(Collider&) override { ++exits; }
};

class PhysicsTriggers : public PhysicsFixture {
protected:
    GameObject* zone = nullptr;
    // A static trigger zone, 2 x 2 x 2 at the origin.
    void SetUp() override {
        zone = Make("zone", {0.f, 0.f, 0.f}, true);
        Box(zone, {2.f, 2.f, 2.f}, true);
    }
    // The journal lines of `self` from line `from` on, without step numbers.
    Journal EventsOf(const std::string& self, size_t from = 0) const {
        // The index from counts the lines of self, not of the whole journal. Each line is cut
        // after its second space, so "7 zone +T mover" gives "+T mover"; object names must
        // therefore hold no spaces.
        Journal out;
        Journal all = Of(self);
        for (size_t i = from; i < all.size(); ++i) {
            const std::string& l = all[i];
            out.push_back(l.substr(l.find(' ', l.find(' ') + 1) + 1));
        }
        return out;
    }
};

struct PassCase {
    const char* name;
    Mover::Mode mode;
    // Step 7 is the first to see it when the move comes before the test, since -3 + 7 x 0.25 =
    // -1.25. A dynamic body is tested first and moved after, so that position is seen at step 8.
    int firstStep;  // first step that sees the overlap
};

class PhysicsTriggerPass : public PhysicsTriggers, public ::testing::WithParamInterface<PassCase> {};

TEST_P(PhysicsTriggerPass, MovingColliderEntersStaysEachStepAndExitsAStaticZone) {
    const PassCase& c = GetParam();
    auto* counter = zone->AddComponent<Counter>();
    GameObject* mover = Make("mover", {-3.f, 0.f, 0.f}, true);
    Box(mover, {0.6f, 0.6f, 0.6f});
    mover->AddComponent<Mover>()->mode = c.mode;
    if (c.mode != Mover::Mode::Transform) {
        auto* rb = mover->AddComponent<Rigidbody>();
        rb->useGravity = false;
        rb->isKinematic = c.mode != Mover::Mode::Dynamic;
        // 12.5 m/s over a step of 0.02 s is 0.25, the same as Mover's delta, so one set of
        // expected lines serves every mode.
        if (c.mode == Mover::Mode::Velocity || c.mode == Mover::Mode::Dynamic)
            rb->SetVelocity({12.5f, 0.f, 0.f});
    }
    Steps(24);

    // 0.25 a step from x = -3: the boxes overlap while |x| < 1.3, 11 steps.
    Journal expected;
    auto line = [&](int s, const char* self, const char* what, const char* other) {
        expected.push_back(std::to_string(s) + " " + self + " " + what + " " + other);
    };
    // Both ends are included: the enter at firstStep, ten stays, and the exit on the twelfth step,
    // the first one clear of the zone. With firstStep 7 that is steps 7 to 18, where x = 1.5.
    for (int s = c.firstStep; s <= c.firstStep + 11; ++s) {
        const char* what = s == c.firstStep ? "+T" : (s == c.firstStep + 11 ? "-T" : "=T");
        line(s, "zone", what, "mover");
        line(s, "mover", what, "zone");
    }
    // Each line carries its step, so sorting gives up only the order within a step. The order is
    // that of text, 10 before 7, which does not matter as both lists get it.
    Journal actual = journal;
    // Within a step the zone's line and the mover's may come in either order.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    EXPECT_EQ(actual, expected);
    // Every component of the zone hears it, not just the first.
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->stays, 10);
    EXPECT_EQ(counter->exits, 1);
}

INSTANTIATE_TEST_SUITE_P(Movers, PhysicsTriggerPass,
                         ::testing::Values(PassCase{"Transform", Mover::Mode::Transform, 7},
                                           PassCase{"KinematicMovePosition", Mover::Mode::MovePosition, 7},
                                           PassCase{"KinematicVelocity", Mover::Mode::Velocity, 7},
                                           // Bullet tests before it moves the body.
                                           PassCase{"DynamicVelocity", Mover::Mode::Dynamic, 8}),
                         [](const auto& info) { return info.param.name; });

struct EndCase {
    const char* name;
    void (*act)(GameObject* zone, GameObject* box);
    bool boxHearsExit;  // its object is still alive
    bool zoneHearsExit = true;
};

class PhysicsTriggerEnd : public PhysicsTriggers, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PhysicsTriggerEnd, ContactsEndWithAnExitWhenASideGoes) {
    const EndCase& c = GetParam();
    GameObject* box = Make("box", {0.f, 0.f, 0.f}, true);
    Box(box, {0.5f, 0.5f, 0.5f});
    box->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(3);
    ASSERT_EQ(EventsOf("zone"), (Journal{"+T box", "=T box", "=T box"}));

    // Counted before the action, so an exit sent during it is compared just like one sent in the
    // steps after.
    const size_t zoneBefore = Of("zone").size(), boxBefore = Of("box").size();
    c.act(zone, box);
    Steps(3);
    Journal zoneAfter = EventsOf("zone", zoneBefore), boxAfter = EventsOf("box", boxBefore);
    EXPECT_EQ(zoneAfter, c.zoneHearsExit ? Journal{"-T box"} : Journal(3, "=T box"));
    // A box that hears no exit either is gone, and its recorder with it, or is still in contact
    // and gets a stay at each step; zoneHearsExit tells the two apart.
    EXPECT_EQ(boxAfter,
              c.boxHearsExit ? Journal{"-T zone"} : (c.zoneHearsExit ? Journal{} : Journal(3, "=T zone")));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PhysicsTriggerEnd,
    ::testing::Values(
        EndCase{"DisableZoneCollider",
                [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->SetEnabled(false); }, true},
        EndCase{"DisableBoxCollider",
                [](GameObject*, GameObject* b) { b->GetComponent<Collider>()->SetEnabled(false); }, true},
        EndCase{"DeactivateBox", [](GameObject*, GameObject* b) { b->SetActive(false); }, true},
        EndCase{"DeactivateZone", [](GameObject* z, GameObject*) { z->SetActive(false); }, true},
        EndCase{"DestroyBox", [](GameObject*, GameObject* b) { Destroy(b); }, false},
        EndCase{"DestroyBoxCollider",
                [](GameObject*, GameObject* b) { Destroy(b->GetComponent<Collider>()); }, true},
        // Losing its body leaves the box where it is, still seen by the zone.
        EndCase{"DestroyBoxBody", [](GameObject*, GameObject* b) { Destroy(b->GetComponent<Rigidbody>()); },
                false, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsTriggers, ReenabledColliderEntersAgain) {
    GameObject* box = Make("box", {0.f, 0.f, 0.f}, true);
    auto* c = Box(box, {0.5f, 0.5f, 0.5f});
    box->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(2);
    // Two steps follow, yet one exit is expected: the contact is over after it, and enabling the
    // collider starts a new one with an enter.
    c->SetEnabled(false);
    Steps(2);
    c->SetEnabled(true);
    Steps(2);
    EXPECT_EQ(EventsOf("zone"), (Journal{"+T box", "=T box", "-T box", "+T box", "=T box"}));
}

// A zone whose callbacks take away what enters it.
struct Bouncer : Component {
    // Acts from inside the callback, by the other object's name, while the step is still sending
    // events; an object named "stays" is left alone.
    void TriggerEntered(Collider& other) override {
        if (other.Name() == "off") other.gameObject()->SetActive(false);
        if (other.Name() == "gone") Destroy(other.gameObject());
        if (other.Name() == "cold") other.SetEnabled(false);
    }
};

TEST_F(PhysicsTriggers, CallbacksThatDisableOrDestroyAreSafe) {
    zone->AddComponent<Bouncer>();
    // Boxes 0.3 wide set 0.4 apart in z do not touch each other, and all lie within the zone's
    // depth. They move 0.1 a step from x = -1.6 and overlap once |x| < 1.15, at step 5, which
    // leaves three steps for the stays.
    float offset = -0.6f;
    for (const char* name : {"off", "gone", "cold", "stays"}) {
        GameObject* g = Make(name, {-1.6f, 0.f, offset}, true);
        offset += 0.4f;
        Box(g, {0.3f, 0.3f, 0.3f});
        g->AddComponent<Mover>()->delta = {0.1f, 0.f, 0.f};
    }
    Steps(8);
    // All four enter in one step; three are taken away during the callbacks.
    Journal z = EventsOf("zone");
    EXPECT_EQ(std::count(z.begin(), z.end(), "+T off"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "-T off"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "+T gone"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "-T gone"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "+T cold"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "-T cold"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "=T off") + std::count(z.begin(), z.end(), "=T gone") +
                  std::count(z.begin(), z.end(), "=T cold"),
              0);
    EXPECT_EQ(std::count(z.begin(), z.end(), "+T stays"), 1);
    EXPECT_GE(std::count(z.begin(), z.end(), "=T stays"), 2);
    // The deactivated and the disabled ones heard their exits; the destroyed one did not.
    EXPECT_EQ(EventsOf("off"), (Journal{"+T zone", "-T zone"}));
    EXPECT_EQ(EventsOf("cold"), (Journal{"+T zone", "-T zone"}));
    EXPECT_EQ(EventsOf("gone"), (Journal{"+T zone"}));
}

// A zone that sends one more collider away when another leaves it.
struct ChainExit : Component {
    Collider* next = nullptr;
    void TriggerExited(Collider& other) override {
        if (other.Name() == "first" && next) next->SetEnabled(false);
    }
};

TEST_F(PhysicsTriggers, AnExitThatSendsAnotherColliderAwayLeavesTheRestOfTheExitsWhole) {
    GameObject* second = Make("second", {0.5f, 0.f, 0.f}, true);
    auto* secondBox = Box(second, {0.4f, 0.4f, 0.4f});
    second->AddComponent<Rigidbody>()->isKinematic = true;
    GameObject* other = Make("other", {-0.5f, 0.f, 0.f}, true);
    Box(other, {1.f, 1.f, 1.f}, true);
    GameObject* first = Make("first", {-0.5f, 0.f, 0.f}, true);
    auto* firstBox = Box(first, {0.4f, 0.4f, 0.4f});
    first->AddComponent<Rigidbody>()->isKinematic = true;
    zone->AddComponent<ChainExit>()->next = secondBox;
    Steps(2);
    const size_t zoneFrom = EventsOf("zone").size(), otherFrom = EventsOf("other").size();
    const size_t firstFrom = EventsOf("first").size(), secondFrom = EventsOf("second").size();
    // first leaves the zone and the other zone at once; the zone's exit sends second away.
    firstBox->SetEnabled(false);
    EXPECT_EQ(EventsOf("zone", zoneFrom), (Journal{"-T first", "-T second"}));
    EXPECT_EQ(EventsOf("other", otherFrom), (Journal{"-T first"}));
    EXPECT_EQ(EventsOf("first", firstFrom), (Journal{"-T zone", "-T other"}));
    EXPECT_EQ(EventsOf("second", secondFrom), (Journal{"-T zone"}));
    // Both come back as they were.
    firstBox->SetEnabled(true);
    secondBox->SetEnabled(true);
    Steps(1);
    Journal z = EventsOf("zone", zoneFrom + 2);
    std::sort(z.begin(), z.end());
    EXPECT_EQ(z, (Journal{"+T first", "+T second"}));
    EXPECT_EQ(EventsOf("other", otherFrom + 1), (Journal{"+T first"}));
}

TEST_F(PhysicsTriggers, CollidersMovingWithABodyReportButNeverTouchIt) {
    // A hero body with a carried pack (a trigger) and a shield (solid) on
    // child objects, the shield inside the hero's own sphere.
    GameObject* hero = Make("hero", {-3.f, 0.f, 0.f}, true);
    hero->AddComponent<SphereCollider>(0.5f);
    auto* rb = hero->AddComponent<Rigidbody>();
    rb->useGravity = false;
    GameObject* pack = Make("pack", {-3.f, 1.f, 0.f}, true);
    pack->transform().SetParent(&hero->transform());
    pack->SetTag("Container");
    Box(pack, {0.4f, 0.4f, 0.4f}, true);
    GameObject* shield = Make("shield", {-2.8f, 0.f, 0.f});
    shield->transform().SetParent(&hero->transform());
    Box(shield, {0.3f, 0.3f, 0.3f});
    EXPECT_EQ(pack->GetComponent<Collider>()->AttachedRigidbody(), rb);

    rb->SetVelocity({12.5f, 0.f, 0.f});
    // 24 steps of 0.25 carry the hero from x = -3 to 3, past the zone's far side, so the pack also
    // gets its exit. If shield and hero collided, their overlap would push on the body and change
    // its velocity.
    Steps(24);
    EXPECT_NEAR(rb->Velocity().x, 12.5f, 1e-4f) << "its own shield does not hold it back";
    EXPECT_NEAR(rb->Velocity().y, 0.f, 1e-4f);
    Journal z = EventsOf("zone");
    EXPECT_EQ(std::count(z.begin(), z.end(), "+T pack"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "-T pack"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "+T hero"), 1);
    EXPECT_EQ(std::count(z.begin(), z.end(), "+T shield"), 1);
}

TEST_F(PhysicsTriggers, WhichPairsReport) {
    // Two static colliders never report, however they overlap.
    GameObject* wall = Make("wall", {0.f, 0.f, 0.5f}, true);
    Box(wall, {1.f, 1.f, 1.f});
    // Nor does one put in place right after it was made.
    GameObject* sign = Make("sign", {9.f, 0.f, 0.f}, true);
    sign->AddComponent<SphereCollider>(0.3f)->isTrigger = true;
    // Moved before any step has run, so it counts as placed, not as moving, although it overlaps
    // both zone and wall.
    sign->transform().SetPosition({0.f, 0.f, 0.9f});
    Steps(3);
    EXPECT_TRUE(journal.empty());

    // A collider moved by its transform reports to statics, solid or trigger.
    GameObject* shot = Make("shot", {0.f, 0.f, -3.f}, true);
    shot->AddComponent<SphereCollider>(0.2f);
    shot->AddComponent<Mover>()->delta = {0.f, 0.f, 0.5f};
    auto* rec = shot->GetComponent<Recorder>();
    // The shot is at z = -1 on the fourth of these steps, inside the zone, and at z = 0 on the
    // sixth, 0.2 into the wall whose face is there.
    Steps(6);
    Journal s = EventsOf("shot");
    EXPECT_NE(std::find(s.begin(), s.end(), "+T zone"), s.end());
    EXPECT_NE(std::find(s.begin(), s.end(), "+C wall"), s.end());
    Journal w = EventsOf("wall");
    EXPECT_NE(std::find(w.begin(), w.end(), "+C shot"), w.end());
    // Points into rec->collisions, so no step may run while it is in use: a new entry could move
    // the vector's storage.
    const Collision* hit = nullptr;
    for (auto& c : rec->collisions)
        if (c.gameObject == wall) hit = &c;
    ASSERT_NE(hit, nullptr);
    ASSERT_FALSE(hit->contacts.empty());
    EXPECT_LT(hit->contacts[0].normal.z, -0.5f) << "the wall pushes the shot back";
    // The shot has no body; its speed comes from its transform, 0.5 in 0.02 s. The value is the
    // other side's velocity as seen from the shot, hence -25 and not 25.
    EXPECT_GT(hit->relativeVelocity.z, -26.f);
    EXPECT_LT(hit->relativeVelocity.z, -24.f) << "the wall rushes at the shot at 25 m/s";
}

TEST_F(PhysicsTriggers, IgnoredLayersDoNotReportUntilAllowedAgain) {
    zone->SetLayer(9);
    GameObject* box = Make("box", {0.f, 0.f, 0.f}, true);
    box->SetLayer(8);
    Box(box, {0.5f, 0.5f, 0.5f});
    box->AddComponent<Rigidbody>()->isKinematic = true;
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(3);
    EXPECT_TRUE(journal.empty());
    // The boxes have overlapped all along, so allowing the pair gives an enter without any
    // movement, and ignoring it again ends the contact with an exit.
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(2);
    EXPECT_EQ(EventsOf("zone"), (Journal{"+T box", "=T box"}));
    Physics::IgnoreLayerCollision(9, 8, true);
    Steps(2);
    EXPECT_EQ(EventsOf("zone"), (Journal{"+T box", "=T box", "-T box"}));

    // Changing an object's layer counts at the next step.
    Physics::IgnoreLayerCollision(9, 8, false);
    // Set before the box changes layer, so the change to 10 is what ends the contact.
    Physics::IgnoreLayerCollision(9, 10, true);
    Steps(1);
    box->SetLayer(10);
    Steps(2);
    EXPECT_EQ(EventsOf("zone"), (Journal{"+T box", "=T box", "-T box", "+T box", "-T box"}));
}

}  // namespace
}  // namespace engine::test::phys

namespace engine::test::phys {
namespace {

// In one step every exit goes out first, then every enter, then every stay,
// whatever the order the pairs were made in.
TEST_F(PhysicsTriggers, AStepSendsExitsThenEntersThenStays) {
    GameObject* left = Make("left", {-3.f, 0.f, 0.f}, true);
    Box(left, {1.f, 1.f, 1.f}, true);
    GameObject* right = Make("right", {3.f, 0.f, 0.f}, true);
    Box(right, {1.f, 1.f, 1.f}, true);
    GameObject* wide = Make("wide", {0.f, 0.f, 0.f}, true);
    Box(wide, {8.f, 1.f, 1.f}, true);
    GameObject* ball = Make("ball", {-3.f, 0.f, 0.f}, true);
    ball->AddComponent<SphereCollider>(0.2f);
    ball->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(2);
    ASSERT_EQ(EventsOf("ball"), (Journal{"+T left", "+T wide", "=T left", "=T wide"}));

    const size_t from = Of("ball").size();
    // One jump, so a single step holds all three kinds: wide spans x -4 to 4 and touches the ball
    // at both places. It is not a sweep, so the zone in the middle is passed over with no event.
    ball->transform().SetPosition({3.f, 0.f, 0.f});
    Steps(1);
    EXPECT_EQ(EventsOf("ball", from), (Journal{"-T left", "+T right", "=T wide"}));
    EXPECT_EQ(EventsOf("left").back(), "-T ball");
    EXPECT_EQ(EventsOf("right").back(), "+T ball");
}

}  // namespace
}  // namespace engine::test::phys
