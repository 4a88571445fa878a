// Particle simulation runs without GL.
#include <gtest/gtest.h>

#include "engine/render/particles.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

// Gives each test a fresh Harness and a helper for a predictable emitter. Tests adjust the
// returned system before the first step or Simulate call, which is when the burst at time 0 is
// emitted.
class Particles : public ::testing::Test {
protected:
    // A one-shot burst of `count` particles that live exactly `life` seconds.
    ParticleSystem* Burst(int count, float life, GameObject* parent = nullptr) {
        GameObject* g = h.Create("Fx", parent ? &parent->transform() : nullptr);
        auto* ps = g->AddComponent<ParticleSystem>();
        // The system is already playing once added, but nothing has been emitted yet, so these
        // settings still shape the first burst.
        ps->looping = false;
        ps->duration = 0.5f;
        ps->rateOverTime = 0.f;
        // The fields are start time, particle count, repeats and the gap between repeats. With a
        // single repeat the gap has no effect.
        ps->bursts = {{0.f, count, 1, 0.01f}};
        ps->startLifetime = life;
        // Without speed the particles stay where they are born, so position checks see only the
        // shape and the emitter.
        ps->startSpeed = 0.f;
        return ps;
    }
    Harness h;
};

TEST_F(Particles, BurstParticlesLiveTheirLifetimeThenTheSystemEnds) {
    ParticleSystem* ps = Burst(12, 1.f);
    EXPECT_TRUE(ps->IsPlaying());  // played on creation
    h.Step();
    EXPECT_EQ(ps->ParticleCount(), 12);
    // About 0.82 s have now passed: beyond the 0.5 s duration but short of the 1 s lifetime. The
    // next 0.3 s brings it to about 1.12 s, when all the particles have died and playing ends by
    // itself.
    h.StepSeconds(0.8f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    EXPECT_FALSE(ps->IsEmitting());  // past its 0.5 s duration
    EXPECT_TRUE(ps->IsPlaying());    // but particles remain
    h.StepSeconds(0.3f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(Particles, StopModes) {
    struct Case {
        ParticleSystem::StopBehavior behavior;
        bool clears;
    };
    for (Case c : {Case{ParticleSystem::StopBehavior::StopEmitting, false},
                   Case{ParticleSystem::StopBehavior::StopEmittingAndClear, true}}) {
        SCOPED_TRACE(EnumInfoOf(c.behavior).NameOf(static_cast<int>(c.behavior)));
        ParticleSystem* ps = Burst(5, 1.f);
        ps->looping = true;
        // A steady rate makes continued emission visible: if Stop failed to halt it, the half
        // second below would add about 15 particles.
        ps->rateOverTime = 30.f;
        h.Step();
        const int before = ps->ParticleCount();
        ASSERT_GE(before, 5);
        ps->Stop(true, c.behavior);
        // An explicit Stop ends playing at once, even with particles left. A system that runs out
        // naturally keeps playing until its last particle dies, so IsAlive() is what tells whether
        // something still shows.
        EXPECT_FALSE(ps->IsPlaying());
        EXPECT_FALSE(ps->IsEmitting());
        EXPECT_EQ(ps->ParticleCount(), c.clears ? 0 : before);
        EXPECT_EQ(ps->IsAlive(), !c.clears);  // the living ones still show
        h.StepSeconds(0.5f);
        EXPECT_EQ(ps->ParticleCount(), c.clears ? 0 : before);  // nothing new while stopped
        // Together with the earlier half second this passes the 1 s lifetime, so the particles
        // left by StopEmitting expire while the system is stopped.
        h.StepSeconds(0.6f);
        EXPECT_EQ(ps->ParticleCount(), 0);
        EXPECT_FALSE(ps->IsAlive());
        // Playing again starts a fresh cycle with its burst.
        ps->Play();
        h.Step();
        EXPECT_GE(ps->ParticleCount(), 5);
        ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
}

TEST_F(Particles, PlayAndStopReachChildrenOnlyWhenAsked) {
    ParticleSystem* parent = Burst(1, 5.f);
    ParticleSystem* child = Burst(1, 5.f, parent->gameObject());
    for (auto* p : {parent, child}) p->looping = true;
    // The first argument says whether children are included, and leaving it out includes them.
    parent->Stop(false);
    EXPECT_FALSE(parent->IsPlaying());
    EXPECT_TRUE(child->IsPlaying());
    // The parent is already stopped here, yet the call must still be passed on to the child. The
    // same holds for Play() below, when the parent is already playing.
    parent->Stop();
    EXPECT_FALSE(child->IsPlaying());
    parent->Play(false);
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    parent->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(Particles, RateOverTimeAndLoopingBursts) {
    GameObject* g = h.Create("Fx");
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->duration = 1.f;
    ps->looping = true;
    ps->rateOverTime = 20.f;
    ps->bursts = {{0.5f, 7, 2, 0.1f}};  // 14 per cycle
    // Far longer than the test, so no particle expires and the count equals the number emitted.
    ps->startLifetime = 100.f;
    h.StepSeconds(2.f);
    // 2 s of 20 per second plus two cycles of two bursts.
    EXPECT_NEAR(ps->ParticleCount(), 40 + 28, 2);
}

TEST_F(Particles, StartValuesRandomBetweenTwoConstantsStayInRange) {
    ParticleSystem* ps = Burst(200, 1.f);
    // Replaces the fixed 1 s from Burst. Each particle draws its own value when it is emitted, so
    // this has to be set before the step.
    ps->startLifetime = MinMaxCurve::Between(2.f, 3.f);
    ps->startSize = MinMaxCurve::Between(0.5f, 0.7f);
    ps->startRotation = MinMaxCurve::Between(0.f, 360.f);
    ps->startColor = MinMaxGradient::Between(Colour::Red(), Colour::Blue());
    h.Step();
    ASSERT_EQ(ps->ParticleCount(), 200);
    // Both start outside the 2 to 3 range, so the first particle replaces them.
    float minLife = 10, maxLife = 0;
    for (const Particle& p : ps->Particles()) {
        minLife = std::min(minLife, p.lifetime);
        maxLife = std::max(maxLife, p.lifetime);
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 0.7f);
        // A mix of red and blue always has r + b = 1, for example 0.7 and 0.3. Picking the two
        // channels independently would break this.
        EXPECT_NEAR(p.colour.r + p.colour.b, 1.f, 1e-4f);
    }
    EXPECT_GE(minLife, 2.f);
    EXPECT_LE(maxLife, 3.f);
    // With 200 draws across a range 1 wide, a spread under 0.5 is practically impossible unless
    // the values are not random.
    EXPECT_GT(maxLife - minLife, 0.5f);  // really random, not one value
}

TEST_F(Particles, SizeAndColourFollowTheirCurvesOverLifetime) {
    ParticleSystem* ps = Burst(3, 1.f);
    ps->startSize = 2.f;
    ps->sizeOverLifetimeEnabled = true;
    ps->sizeOverLifetime = MinMaxCurve::Over(AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f));
    ps->colorOverLifetimeEnabled = true;
    // The mode selects which part of the colour setting is used, so the keys below count only in
    // Gradient mode.
    ps->colorOverLifetime.mode = MinMaxGradient::Mode::Gradient;
    ps->colorOverLifetime.gradient.keys = {{0.f, Colour::White()}, {1.f, Colour::White().WithAlpha(0.f)}};
    h.StepSeconds(0.5f);
    const Particle& p = ps->Particles().front();
    // The fraction comes from the particle's own age, so the check does not depend on which step
    // it was born in. At half its life the size is 2 * 0.5 = 1 and alpha is 0.5.
    float life = p.age / p.lifetime;
    EXPECT_NEAR(p.size, 2.f * (1.f - life), 1e-3f);
    EXPECT_NEAR(p.colour.a, 1.f - life, 1e-3f);
}

TEST_F(Particles, GravityPullsDownInWorldSpaceWhateverTheEmitterRotation) {
    ParticleSystem* ps = Burst(1, 5.f);
    ps->gravityModifier = 0.5f;
    ps->transform().SetEulerAngles({90.f, 0.f, 30.f});
    // The particle has to exist before the long step, so that gravity acts on it for the full
    // second.
    ps->Simulate(0.01f);  // emits
    ps->Simulate(1.f);
    Vector3 v = ps->transform().Rotation() * ps->Particles().front().velocity;  // local to world
    // Half gravity for 1 s gives -4.905. The tolerance also covers the 0.01 s emitting step, which
    // can add at most 0.049.
    EXPECT_NEAR(v.y, -9.81f * 0.5f, 0.05f);
    EXPECT_NEAR(v.x, 0.f, 1e-3f);
    EXPECT_NEAR(v.z, 0.f, 1e-3f);
}

TEST_F(Particles, LocalParticlesFollowTheEmitterWorldOnesStay) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        ParticleSystem* ps = Burst(1, 5.f);
        ps->simulationSpace = space;
        // With no shape the particle starts exactly at the emitter's origin, so its x is 0 before
        // the move.
        ps->shapeEnabled = false;
        ps->Simulate(0.01f);
        ps->transform().SetPosition({10.f, 0.f, 0.f});
        Vector3 p = ps->Particles().front().position;
        // A local particle stores its position relative to the emitter, so it moves along without
        // another simulation step. Converting gives 10, while a world particle keeps 0.
        if (space == ParticleSimulationSpace::Local) p = ps->transform().TransformPoint(p);
        EXPECT_NEAR(p.x, space == ParticleSimulationSpace::Local ? 10.f : 0.f, 1e-4f);
    }
}

// One row of the shape table. The check is a plain function pointer, so its lambdas cannot capture
// anything and repeat the radius, angle and box size that the test sets. Change both together.
struct ShapeCase {
    const char* name;
    ParticleShape shape;
    Vector3 rotation;
    // Checks one particle's start position (in the emitter's space) and direction.
    bool (*ok)(Vector3 pos, Vector3 dir);
};

class ParticleShapes : public Particles, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapes, EmitInsideTheShapeScaledByTheObject) {
    ParticleSystem* ps = Burst(300, 5.f);
    ps->shape = GetParam().shape;
    ps->shapeRotation = GetParam().rotation;
    ps->radius = 1.f;
    ps->angle = 30.f;
    ps->boxSize = {1.f, 2.f, 3.f};
    ps->startSpeed = 1.f;
    ps->transform().SetLocalScale(Vector3(2.f));  // shapes double
    // Emits the burst but leaves almost no time to move, so positions are still the starting ones.
    ps->Simulate(1e-6f);
    ASSERT_EQ(ps->ParticleCount(), 300);
    for (const Particle& p : ps->Particles()) {
        ASSERT_NEAR(glm::length(p.velocity), 1.f, 1e-4f);
        // Dividing by the scale of 2 brings positions back to the sizes set above. Velocity is not
        // divided, because the scale does not affect speed.
        ASSERT_TRUE(GetParam().ok(p.position / 2.f, p.velocity))
            << p.position.x << " " << p.position.y << " " << p.position.z;
    }
}

// Each row becomes its own test, named by the lambda at the end, so names must be unique and
// contain only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ParticleShapes,
    ::testing::Values(
        ShapeCase{"Sphere",
                  ParticleShape::Sphere,
                  {0, 0, 0},
                  [](Vector3 p, Vector3 d) { return glm::length(p) <= 1.0001f && glm::dot(p, d) >= -1e-4f; }},
        ShapeCase{"Hemisphere",
                  ParticleShape::Hemisphere,
                  {0, 0, 0},
                  [](Vector3 p, Vector3 d) { return glm::length(p) <= 1.0001f && p.z >= 0 && d.z >= 0; }},
        // Turned to open upwards, as effects on the ground do.
        ShapeCase{"ConeUp",
                  ParticleShape::Cone,
                  {-90, 0, 0},
                  [](Vector3 p, Vector3 d) {
                      // An unturned cone opens along z, and -90 degrees about x turns that to y.
                      // Particles start on the flat base of radius 1 and head within 30 degrees of
                      // up, so d.y is at least 0.866.
                      return std::abs(p.y) < 1e-4f && std::hypot(p.x, p.z) <= 1.0001f &&
                             d.y >= std::cos(glm::radians(30.f)) - 1e-4f;
                  }},
        ShapeCase{"Box",
                  ParticleShape::Box,
                  {0, 0, 0},
                  [](Vector3 p, Vector3 d) {
                      // The limits are half of the 1 x 2 x 3 box. Unlike a sphere, a box sends all
                      // its particles the same way, along z.
                      return std::abs(p.x) <= 0.5001f && std::abs(p.y) <= 1.0001f &&
                             std::abs(p.z) <= 1.5001f && d.z > 0.9999f;
                  }},
        ShapeCase{"Circle",
                  ParticleShape::Circle,
                  {0, 0, 0},
                  [](Vector3 p, Vector3 d) {
                      // The circle lies in the xy plane, and both positions and directions must
                      // stay in it.
                      return std::abs(p.z) < 1e-4f && glm::length(p) <= 1.0001f && std::abs(d.z) < 1e-4f;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
