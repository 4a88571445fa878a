/*
 * Checks how rigid bodies move and report contacts, by setting up small scenes, advancing them a
 * fixed number of physics steps and comparing the result with hand-worked motion. A step is 0.02
 * s, so 50 steps make one second, and the expected values below rest on that. Settings, velocities
 * and forces are given between steps and show their effect in the next one. Objects that need
 * their contacts inspected are made with a Recorder, which is read back once the steps are done.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "tests/engine/physics/physics_test_util.h"

namespace engine::test::phys {
namespace {

class PhysicsBodies : public PhysicsFixture {
protected:
    // A 20 x 20 floor whose top is at y = 0.
    GameObject* Floor(bool mesh = false) {
        // The box is 1 m thick and sits half a metre lower to bring its top to y = 0; the mesh is
        // a flat sheet, so it needs no offset.
        GameObject* g = Make("floor", {0.f, mesh ? 0.f : -0.5f, 0.f}, true);
        g->SetTag("Ground");
        if (mesh) {
            auto* m = g->AddComponent<MeshCollider>();
            // The winding makes both triangles face up: for 0, 2, 1 the cross product of the edges
            // (20, 0, 20) and (20, 0, 0) is (0, 400, 0).
            m->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
        } else {
            Box(g, {20.f, 1.f, 20.f});
        }
        return g;
    }
    // Made with a Recorder, so a test can read the ball's collisions through GetComponent.
    Rigidbody* Ball(const Vector3& at, float radius = 0.5f) {
        GameObject* g = Make("ball", at, true);
        g->AddComponent<SphereCollider>(radius);
        return g->AddComponent<Rigidbody>();
    }
};

class PhysicsBodiesOnGround : public PhysicsBodies, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsBodiesOnGround, FallingBodyComesToRestAndReportsTheLanding) {
    Floor(GetParam());
    Rigidbody* ball = Ball({0.f, 3.f, 0.f});
    // The ball falls 2.5 m before it touches, which takes about 0.71 s or 36 steps; the rest of
    // the three seconds lets it settle.
    Steps(150);
    EXPECT_NEAR(ball->Position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(ball->Velocity()), 0.05f);

    auto* rec = ball->GetComponent<Recorder>();
    Journal mine = Of("ball");
    ASSERT_FALSE(mine.empty());
    EXPECT_NE(mine.front().find("+C floor"), std::string::npos) << mine.front();
    EXPECT_NE(mine.back().find("=C floor"), std::string::npos) << "resting keeps the contact";
    // The landing: a downward impact seen from the ball, the floor pushing up.
    const Collision& first = rec->collisions.front();
    EXPECT_EQ(first.gameObject->Name(), "floor");
    EXPECT_EQ(first.rigidbody, nullptr);
    ASSERT_FALSE(first.contacts.empty());
    EXPECT_GT(first.contacts[0].normal.y, 0.9f);
    EXPECT_NEAR(first.contacts[0].point.y, 0.f, 0.15f);
    // Free fall over 2.5 m ends at about 7 m/s, so 5 leaves room for stepping error while still
    // ruling out a speed taken after the impact was resolved.
    EXPECT_GT(first.relativeVelocity.y, 5.f) << "the floor moves up relative to the falling ball";
    // The floor's side sees the ball, its normal pointing down at the floor.
    auto* floorRec = h.Rt().FindObject("floor")->GetComponent<Recorder>();
    ASSERT_FALSE(floorRec->collisions.empty());
    EXPECT_EQ(floorRec->collisions.front().rigidbody, ball);
    EXPECT_LT(floorRec->collisions.front().contacts[0].normal.y, -0.9f);
}

INSTANTIATE_TEST_SUITE_P(Ground, PhysicsBodiesOnGround, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mesh" : "Box"; });

TEST_F(PhysicsBodies, VelocitySetAndTeleportKeepTheirMeaning) {
    Rigidbody* rb = Ball({0.f, 5.f, 0.f});
    rb->useGravity = false;
    rb->SetVelocity({2.f, 0.f, 0.f});
    Steps(50);  // one second
    EXPECT_NEAR(rb->Position().x, 2.f, 1e-3f);
    EXPECT_NEAR(rb->Velocity().x, 2.f, 1e-4f);

    rb->SetPosition({-4.f, 1.f, 3.f});
    EXPECT_EQ(rb->transform().Position(), Vector3(-4.f, 1.f, 3.f));
    Steps(1);
    // One step at 2 m/s adds 0.04 m, so x should be -3.96. A teleport that cleared the velocity
    // would leave it at -4.
    EXPECT_NEAR(rb->Position().x, -4.f + 2.f * 0.02f, 1e-4f) << "teleport keeps the velocity";
    EXPECT_NEAR(rb->Position().z, 3.f, 1e-4f);

    // Moving the transform is a teleport too.
    rb->transform().SetPosition({10.f, 1.f, 0.f});
    Steps(1);
    EXPECT_NEAR(rb->Position().x, 10.04f, 1e-4f);

    // A velocity set before the body is simulated is not lost.
    GameObject* g = Make("late", {0.f, 20.f, 0.f});
    // Switched off before the components are added, so the velocity is set while nothing is being
    // simulated and has to be carried over on activation.
    g->SetActive(false);
    g->AddComponent<SphereCollider>();
    auto* late = g->AddComponent<Rigidbody>();
    late->useGravity = false;
    late->SetVelocity({0.f, 0.f, 1.f});
    g->SetActive(true);
    Steps(50);
    EXPECT_NEAR(late->Position().z, 1.f, 1e-3f);
}

TEST_F(PhysicsBodies, ForceModesChangeVelocityByTheirRules) {
    struct Case {
        ForceMode mode;
        // Force and Impulse divide by the mass, Force and Acceleration scale by the step time.
        // That gives 0.1, 0.2, 5 and 10 m/s in the order listed.
        float expectedDv;  // for a push of 10 on a body of mass 2, over one step
    } cases[] = {
        {ForceMode::Force, 10.f / 2.f * 0.02f},
        {ForceMode::Acceleration, 10.f * 0.02f},
        {ForceMode::Impulse, 10.f / 2.f},
        {ForceMode::VelocityChange, 10.f},
    };
    float x = 0.f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Every case gets a new ball 5 m further along x, because the earlier ones keep drifting
        // and must not run into it.
        Rigidbody* rb = Ball({x += 5.f, 5.f, 0.f});
        rb->mass = 2.f;
        rb->useGravity = false;
        Steps(1);
        rb->AddForce({10.f, 0.f, 0.f}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expectedDv, 1e-4f);
        // No push is added before this step. If the force were still applied, the Force case would
        // read 0.2 instead of 0.1.
        Steps(1);
        EXPECT_NEAR(rb->Velocity().x, c.expectedDv, 1e-4f) << "a force lasts one step";
    }
}

TEST_F(PhysicsBodies, KinematicGravityAndFreezeSwitchAtRunTime) {
    Rigidbody* rb = Ball({0.f, 10.f, 0.f});
    rb->isKinematic = true;
    Steps(25);
    EXPECT_FLOAT_EQ(rb->Position().y, 10.f) << "kinematic bodies do not fall";

    // A kinematic body follows its set velocity.
    rb->SetVelocity({1.f, 0.f, 0.f});
    Steps(50);
    EXPECT_NEAR(rb->Position().x, 1.f, 1e-4f);
    EXPECT_FLOAT_EQ(rb->Position().y, 10.f);

    rb->SetKinematic(false);
    rb->SetVelocity({0.f, 0.f, 0.f});
    Steps(50);
    // One second of free fall covers 4.905 m. Integrating in steps, velocity first, gives about
    // 0.1 m more, which the tolerance allows for.
    EXPECT_NEAR(rb->Position().y, 10.f - 0.5f * 9.81f, 0.15f) << "dynamic again: it falls";

    rb->freezePositionY = true;
    // The fall has left about 9.8 m/s of downward speed, so it is cleared before the frozen height
    // is measured.
    rb->SetVelocity({0.f, 0.f, 0.f});
    float y = rb->Position().y;
    Steps(10);
    EXPECT_FLOAT_EQ(rb->Position().y, y) << "frozen on y";
    rb->freezePositionY = false;

    rb->useGravity = false;
    rb->SetVelocity({0.f, 0.f, 0.f});
    y = rb->Position().y;
    Steps(10);
    EXPECT_NEAR(rb->Position().y, y, 1e-5f) << "no gravity";

    rb->useGravity = true;
    EXPECT_EQ(Physics::Gravity(), Vector3(0.f, -9.81f, 0.f));
    // Gravity belongs to the world rather than to this body. The body is still at rest from the
    // previous check, so y must hold even with useGravity on.
    Physics::SetGravity({0.f, 0.f, 0.f});
    Steps(10);
    EXPECT_NEAR(rb->Position().y, y, 1e-5f) << "world gravity off";
    Physics::SetGravity({0.f, 9.81f, 0.f});
    Steps(10);
    // Ten steps are 0.2 s, and half of 9.81 times 0.2 squared is about 0.196 m of rise from rest.
    EXPECT_GT(rb->Position().y, y + 0.1f) << "world gravity up";
}

TEST_F(PhysicsBodies, MovePositionPlacesADynamicBodyAndSweepsAKinematicOne) {
    Rigidbody* dyn = Ball({0.f, 5.f, 0.f});
    dyn->useGravity = false;
    dyn->MovePosition({3.f, 5.f, 0.f});
    EXPECT_EQ(dyn->Position(), Vector3(0.f, 5.f, 0.f)) << "moves at the next step";
    Steps(1);
    EXPECT_NEAR(dyn->Position().x, 3.f, 1e-5f);

    // A kinematic paddle pushes a resting ball out of its way.
    Floor();
    Rigidbody* ball = Ball({0.f, 0.5f, 5.f});
    GameObject* paddle = Make("paddle", {-2.f, 0.5f, 5.f});
    Box(paddle, {0.5f, 1.f, 2.f});
    auto* kin = paddle->AddComponent<Rigidbody>();
    kin->isKinematic = true;
    Steps(10);
    for (int i = 0; i < 40; ++i) {
        // Each target builds on the position the last step reached, so a step has to follow every
        // call. Forty moves of 0.1 m take the paddle from x = -2 to 2.
        kin->MovePosition(kin->Position() + Vector3(0.1f, 0.f, 0.f));
        Steps(1);
    }
    EXPECT_NEAR(kin->Position().x, 2.f, 1e-4f);
    // The paddle is 0.5 m wide, so its front face ends at x = 2.25 and a ball that was passed
    // through rather than pushed would still be at 0.
    EXPECT_GT(ball->Position().x, 2.2f) << "pushed ahead of the paddle";
}

TEST_F(PhysicsBodies, CharacterCapsuleWithVelocitySetEachStepIsStoppedByAWall) {
    struct Walker : Component {
        Rigidbody* rb = nullptr;
        Vector3 velocity{4.f, 0.f, 0.f};
        // Overwrites the whole velocity, y included, so gravity never builds up over more than one
        // step. It uses rb unchecked, which is why rb is assigned before the first step.
        void PhysicsTick() override { rb->SetVelocity(velocity); }
    };
    GameObject* floor = Floor();
    floor->SetLayer(3);
    GameObject* wall = Make("wall", {3.f, 2.f, 0.f}, true);
    wall->SetLayer(3);
    Box(wall, {1.f, 4.f, 20.f});

    GameObject* hero = Make("hero", {0.f, 0.f, 0.f}, true);
    hero->SetLayer(8);
    auto* capsule = hero->AddComponent<CapsuleCollider>(0.5f, 2.f);
    // Lifts the capsule by half its height so the object's origin is at the feet; standing on the
    // floor then means y = 0.
    capsule->center = {0.f, 1.f, 0.f};
    auto* rb = hero->AddComponent<Rigidbody>();
    rb->SetFreezeRotation(true);
    hero->AddComponent<Walker>()->rb = rb;
    Steps(100);

    // The capsule's radius of 0.5 holds its centre at x = 2. Unhindered, two seconds at 4 m/s
    // would have carried it to x = 8.
    EXPECT_NEAR(rb->Position().x, 2.f, 0.06f) << "the wall face is at x = 2.5";
    EXPECT_NEAR(rb->Position().y, 0.f, 0.05f);
    EXPECT_NEAR(glm::dot(rb->Rotation(), kIdentity), 1.f, 1e-5f) << "rotation frozen";
    // The last contact with the wall pushes the hero back along -x.
    auto* rec = hero->GetComponent<Recorder>();
    const Collision* wallContact = nullptr;
    // Later matches replace earlier ones, leaving the most recent. The pointer refers into the
    // recorder's list, so no step may run while it is in use.
    for (auto& c : rec->collisions)
        if (c.gameObject == wall) wallContact = &c;
    ASSERT_NE(wallContact, nullptr);
    ASSERT_FALSE(wallContact->contacts.empty());
    EXPECT_LT(wallContact->contacts[0].normal.x, -0.9f);

    // The ground probe of a motor: a ray from above the feet, ground layers only.
    auto hit = Physics::Raycast(rb->Position() + Vector3(0.f, 1.f, 0.f), kDown, 1.5f, LayerBit(3),
                                QueryTriggers::Ignore);
    // The ray starts inside the hero's own capsule, which is on layer 8 and so filtered out. It
    // reaches 0.5 m below the feet and passes half a metre short of the wall, which shares the
    // floor's layer.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), floor);
    EXPECT_TRUE(hit->collider->CompareTag("Ground"));
}

}  // namespace
}  // namespace engine::test::phys
