#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_test_util.h"

namespace engine::test::phys {
namespace {

// Pairs that push nothing apart are only computed while some component of
// either side listens; a listener that arrives later still hears the pair.
struct LateCase {
    const char* name;
    bool triggerA;      // a trigger rather than a solid box
    bool bodyA;         // a kinematic body rather than a static collider
    bool listenerOnA;   // the listener comes to a, or to b
    const char* heard;  // what the listener hears first
};

void PrintTo(const LateCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsLateListener : public PhysicsFixture, public ::testing::WithParamInterface<LateCase> {};

// Listeners arrive after 3 to 6 steps, one pair each, so that whatever the
// broad phase does with still objects from step to step, none is missed.
TEST_P(PhysicsLateListener, HearsThePairFromTheNextStep) {
    const LateCase& c = GetParam();
    std::vector<GameObject*> as, bs;
    for (int i = 0; i < 4; ++i) {
        const float x = 20.f * static_cast<float>(i);
        GameObject* a = Make("a" + std::to_string(i), {x, 0.f, 0.f});
        Box(a, {1.f, 1.f, 1.f}, c.triggerA);
        if (c.bodyA) a->AddComponent<Rigidbody>()->isKinematic = true;
        GameObject* b = Make("b" + std::to_string(i), {x + 0.5f, 0.f, 0.f});
        Box(b, {1.f, 1.f, 1.f});
        b->AddComponent<Rigidbody>()->isKinematic = true;
        as.push_back(a);
        bs.push_back(b);
    }
    Steps(2);
    for (int i = 0; i < 4; ++i) {
        Steps(1);
        GameObject* listener = c.listenerOnA ? as[i] : bs[i];
        Record(listener);
        const int added = step;
        Steps(2);
        const std::string self = listener->Name();
        const std::string other = (c.listenerOnA ? bs[i] : as[i])->Name();
        EXPECT_EQ(Of(self), (Journal{std::to_string(added + 1) + " " + self + " +" + c.heard + " " + other,
                                     std::to_string(added + 2) + " " + self + " =" + c.heard + " " + other}))
            << "listener added after step " << added;
        // And the pair ends as any other.
        bs[i]->transform().SetPosition({20.f * static_cast<float>(i) + 5.f, 0.f, 0.f});
        Steps(1);
        ASSERT_FALSE(Of(self).empty());
        EXPECT_EQ(Of(self).back(), std::to_string(added + 3) + " " + self + " -" + c.heard + " " + other);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, PhysicsLateListener,
                         ::testing::Values(LateCase{"KinematicPairToOne", false, true, true, "C"},
                                           LateCase{"KinematicPairToTheOther", false, true, false, "C"},
                                           LateCase{"StaticWallAndKinematic", false, false, true, "C"},
                                           LateCase{"StaticZoneToTheZone", true, false, true, "T"},
                                           LateCase{"StaticZoneToTheMover", true, false, false, "T"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A dynamic body is pushed by what it meets whether anyone listens or not.
TEST_F(PhysicsFixture, UnheardDynamicBodyStillLandsAndIsHeardOnceAListenerComes) {
    GameObject* ground = Make("ground", {0.f, -0.5f, 0.f});
    Box(ground, {10.f, 1.f, 10.f});
    GameObject* crate = Make("crate", {0.f, 2.f, 0.f});
    Box(crate, {1.f, 1.f, 1.f});
    crate->AddComponent<Rigidbody>();
    Steps(100);
    EXPECT_NEAR(crate->transform().Position().y, 0.5f, 0.05f);
    Record(ground);
    Steps(2);
    EXPECT_EQ(Of("ground"), (Journal{"101 ground =C crate", "102 ground =C crate"}))
        << "the pair was there all along: the newcomer joins it as it stands";
}

}  // namespace
}  // namespace engine::test::phys
