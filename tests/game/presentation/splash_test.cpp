// Tweens: timing frame by frame, exact ends, index reuse, owners that stop
// their splashes, and the unlock pop World_1 uses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/math/quaternion_ops.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/presentation/splash/splash_lerper.h"
#include "game/presentation/splash/splash_object.h"
#include "game/presentation/splash/splasher.h"
#include "game/presentation/splash/unlock_pop.h"
#include "tests/support/harness.h"

namespace game {
namespace {

class Owner : public SplashObject {
public:
    int ends = 0;
    void OnSplashEnds() override { ++ends; }
};

struct Recorder {
    std::vector<float> loops;
    std::vector<uint64_t> loopFrames;
    int starts = 0;
    int endEvents = 0;
    uint64_t endFrame = 0;
};

std::shared_ptr<SplashScaleLerper_Vector3> Recorded(Recorder& r, float duration, engine::Transform* target) {
    auto l = std::make_shared<SplashScaleLerper_Vector3>(engine::Vector3(0.f), engine::Vector3(2.f), duration, target);
    l->SetSplashLoopEvent([&r](float t) {
        r.loops.push_back(t);
        r.loopFrames.push_back(engine::Time::FrameCount());
    });
    l->SetSplashStartEvent([&r] { ++r.starts; });
    l->SetSplashEndEvent([&r] {
        ++r.endEvents;
        r.endFrame = engine::Time::FrameCount();
    });
    return l;
}

struct SplashFixture : ::testing::Test {
    engine::test::Harness h;
    engine::GameObject* runnerObj = h.Create("Runner");
    Splasher* runner = runnerObj->AddComponent<Splasher>();
    engine::GameObject* ownerObj = h.Create("Owner");
    Owner* owner = ownerObj->AddComponent<Owner>();
    engine::GameObject* target = h.Create("Target");
    // A first frame, so the frame time read inside a start call is known.
    SplashFixture() { h.Rt().RunFrames(1, 0.1f); }
};

TEST_F(SplashFixture, OneSecondAtTenFramesASecondGivesElevenStepsThenEndsAFrameLater) {
    Recorder r;
    const int index = runner->StartSplash(Recorded(r, 1.f, &target->transform()), owner);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(r.starts, 1);
    ASSERT_EQ(r.loops.size(), 1u) << "the first step runs inside the start call";
    EXPECT_EQ(r.loops[0], 0.f);
    EXPECT_EQ(target->transform().LocalScale(), engine::Vector3(0.f)) << "t = 0 sits exactly on the start";
    EXPECT_EQ(owner->SplashIndexes(), std::vector<int>{0});
    EXPECT_EQ(owner->Splasher(), runner);

    h.Rt().RunFrames(10, 0.1f);
    ASSERT_EQ(r.loops.size(), 11u);
    for (size_t i = 0; i < r.loops.size(); ++i) EXPECT_NEAR(r.loops[i], 0.1f * static_cast<float>(i), 1e-5f);
    EXPECT_EQ(r.loops.back(), 1.f) << "the last step is exactly 1";
    EXPECT_EQ(target->transform().LocalScale(), engine::Vector3(2.f)) << "and lands exactly on the end";
    EXPECT_EQ(r.endEvents, 0);
    EXPECT_EQ(owner->ends, 0);

    h.Rt().RunFrames(1, 0.1f);
    EXPECT_EQ(r.endEvents, 1);
    EXPECT_EQ(r.endFrame, r.loopFrames.back() + 1);
    EXPECT_EQ(owner->ends, 1);
    EXPECT_TRUE(owner->SplashIndexes().empty());
    EXPECT_FALSE(runner->IsRunning(index));
    h.Rt().RunFrames(3, 0.1f);
    EXPECT_EQ(r.loops.size(), 11u);
    EXPECT_EQ(r.endEvents, 1);
}

TEST_F(SplashFixture, FreedIndexesAreHandedOutFirstAndAStopRaisesNoEnd) {
    Recorder a, b, c;
    const int first = runner->StartSplash(Recorded(a, 1.f, &target->transform()), owner);
    const int second = runner->StartSplash(Recorded(b, 1.f, nullptr), owner);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    h.Step(5);
    const engine::Vector3 held = target->transform().LocalScale();
    runner->StopSplash(first, owner);
    EXPECT_FALSE(runner->IsRunning(first));
    EXPECT_EQ(owner->SplashIndexes(), std::vector<int>{1});
    const int third = runner->StartSplash(Recorded(c, 1.f, nullptr), owner);
    EXPECT_EQ(third, first);
    h.StepSeconds(2.f);
    EXPECT_EQ(a.endEvents, 0) << "a stopped splash raises no end";
    EXPECT_EQ(target->transform().LocalScale(), held) << "and leaves the target where it was";
    EXPECT_EQ(b.endEvents, 1);
    EXPECT_EQ(c.endEvents, 1);
    EXPECT_EQ(owner->ends, 2);
}

TEST_F(SplashFixture, StoppingSomeoneElsesOrAFinishedSplashDoesNothing) {
    Owner* other = h.Create("Other")->AddComponent<Owner>();
    Recorder r;
    const int index = runner->StartSplash(Recorded(r, 0.5f, nullptr), owner);
    runner->StopSplash(index, other);
    EXPECT_TRUE(runner->IsRunning(index));
    runner->StopSplash(42, owner);
    h.StepSeconds(1.f);
    EXPECT_EQ(r.endEvents, 1);
    runner->StopSplash(index, owner);
    EXPECT_EQ(runner->RunningCount(), 0u);
}

TEST_F(SplashFixture, APositionBetweenTransformsFollowsAMovingEnd) {
    engine::GameObject* from = h.Create("From");
    engine::GameObject* to = h.Create("To");
    to->transform().SetPosition({10.f, 0.f, 0.f});
    runner->StartSplash(std::make_shared<SplashPositionLerper_Transform>(&from->transform(), &to->transform(), 1.f,
                                                                         &target->transform()),
                        owner);
    h.Rt().RunFrames(5, 0.1f);  // t = 0.5
    EXPECT_NEAR(target->transform().Position().x, 5.f, 1e-4f);
    to->transform().SetPosition({20.f, 0.f, 4.f});
    h.Rt().RunFrames(5, 0.1f);
    EXPECT_NEAR(target->transform().Position().x, 20.f, 1e-4f);
    EXPECT_NEAR(target->transform().Position().z, 4.f, 1e-4f);
}

TEST_F(SplashFixture, RotationKindsEndExactlyOnTheirEnds) {
    const engine::Quaternion end = engine::math::Euler(0.f, 90.f, 0.f);
    engine::GameObject* other = h.Create("Other");
    runner->StartSplash(std::make_shared<SplashRotationLerper_Quaternioin>(engine::Quaternion(1, 0, 0, 0), end, 0.3f,
                                                                           &target->transform()),
                        owner);
    runner->StartSplash(std::make_shared<SplashRotationLerper_Vector3>(engine::Vector3(0.f),
                                                                       engine::Vector3(0.f, 180.f, 0.f), 0.3f,
                                                                       &other->transform()),
                        owner);
    h.Rt().RunFrames(1, 0.1f);  // t = 1/3
    EXPECT_NEAR(other->transform().EulerAngles().y, 60.f, 1e-3f) << "Euler angles blend per component";
    h.StepSeconds(1.f);
    EXPECT_NEAR(engine::math::Angle(target->transform().Rotation(), end), 0.f, 1e-3f);
    EXPECT_NEAR(other->transform().EulerAngles().y, 180.f, 1e-3f);
}

TEST_F(SplashFixture, ZeroDurationJumpsToTheEndInsteadOfDividingByZero) {
    Recorder r;
    runner->StartSplash(Recorded(r, 0.f, &target->transform()), owner);
    ASSERT_EQ(r.loops.size(), 1u);
    EXPECT_EQ(r.loops[0], 1.f);
    EXPECT_EQ(target->transform().LocalScale(), engine::Vector3(2.f));
    h.Step(1);
    EXPECT_EQ(r.endEvents, 1);
    EXPECT_EQ(r.loops.size(), 1u);
}

TEST_F(SplashFixture, DisablingTheOwnerStopsItsSplashesAndReenablingStartsEmpty) {
    Recorder a, b;
    runner->StartSplash(Recorded(a, 1.f, nullptr), owner);
    runner->StartSplash(Recorded(b, 1.f, nullptr), owner);
    h.Step(2);
    ownerObj->SetActive(false);
    EXPECT_EQ(runner->RunningCount(), 0u);
    ownerObj->SetActive(true);
    EXPECT_TRUE(owner->SplashIndexes().empty());
    h.StepSeconds(2.f);
    EXPECT_EQ(a.endEvents + b.endEvents, 0);
    EXPECT_EQ(owner->ends, 0);
}

TEST_F(SplashFixture, DisablingTheRunnerStopsEverythingSilentlyAndFreesTheIndexes) {
    Recorder a;
    runner->StartSplash(Recorded(a, 1.f, nullptr), owner);
    h.Step(2);
    runner->SetEnabled(false);
    h.StepSeconds(2.f);
    EXPECT_EQ(a.endEvents, 0);
    EXPECT_EQ(runner->RunningCount(), 0u);
    runner->SetEnabled(true);
    Recorder b;
    EXPECT_EQ(runner->StartSplash(Recorded(b, 1.f, nullptr), owner), 0);
}

TEST(UnlockPop, GrowsAndDropsIntoPlaceInAThirdOfASecond) {
    engine::test::Harness h;
    engine::GameObject* area = h.Create("Area");
    area->SetActive(false);
    area->AddComponent<Splasher>();
    engine::GameObject* station = h.Create("Station");
    station->transform().SetPosition({2.f, 0.f, 3.f});
    station->transform().SetLocalScale({2.f, 2.f, 2.f});
    auto* pop = area->AddComponent<UnlockPop>();
    pop->targets.push_back(&station->transform());
    area->SetActive(true);

    pop->JustUnlocked();
    EXPECT_TRUE(pop->IsPopping());
    EXPECT_NEAR(station->transform().LocalScale().x, 0.4f, 1e-5f) << "a fifth of its own size";
    EXPECT_NEAR(station->transform().Position().y, 0.6f, 1e-5f);
    h.StepSeconds(0.15f);
    const engine::Vector3 mid = station->transform().Position();
    EXPECT_GT(mid.y, 0.f);
    EXPECT_LT(mid.y, 0.6f);
    h.StepSeconds(0.25f);
    EXPECT_EQ(station->transform().Position(), engine::Vector3(2.f, 0.f, 3.f));
    EXPECT_EQ(station->transform().LocalScale(), engine::Vector3(2.f));
    h.Step(1);
    EXPECT_FALSE(pop->IsPopping());

    // A restore during a pop puts it straight back at rest.
    pop->JustUnlocked();
    h.Step(3);
    pop->Unlock(true);
    EXPECT_FALSE(pop->IsPopping());
    EXPECT_EQ(station->transform().LocalScale(), engine::Vector3(2.f));
    EXPECT_EQ(station->transform().Position(), engine::Vector3(2.f, 0.f, 3.f));
}

TEST(UnlockPop, AnObstacleIsCarvedAgainWhereItCameToRest) {
    engine::test::Harness h;
    engine::PhysicsWorld& world = h.Rt().Module<engine::PhysicsWorld>();
    engine::GameObject* area = h.Create("Area");
    area->AddComponent<Splasher>();
    engine::GameObject* station = h.Create("Station");
    station->transform().SetPosition({4.f, 0.5f, 0.f});
    auto* box = station->AddComponent<engine::BoxCollider>();
    box->navRole = engine::NavRole::Obstacle;
    auto* pop = area->AddComponent<UnlockPop>();
    pop->targets.push_back(&station->transform());
    pop->Created();  // the targets were set after creation
    h.Step(1);
    (void)world.TakeNavShapeChanges();

    pop->JustUnlocked();
    h.StepSeconds(0.2f);
    (void)world.TakeNavShapeChanges();  // what the shrunken shape asked for
    h.StepSeconds(0.3f);
    const std::optional<engine::Bounds> changed = world.TakeNavShapeChanges();
    ASSERT_TRUE(changed.has_value());
    EXPECT_NEAR(changed->Min().x, 3.5f, 1e-3f);
    EXPECT_NEAR(changed->Max().y, 1.f, 1e-3f) << "the box at rest, full size and on the ground";
}

}  // namespace
}  // namespace game
