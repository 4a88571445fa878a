/*
 * Checks which points trails and lines keep, and what reaches the screen. The trail cases need
 * only a Harness: they move an object, step, then read the recorded points. The drawn cases share
 * a GL scene in which a step also renders, so pixels and draw statistics are read after it.
 */
#include <gtest/gtest.h>

#include "engine/render/lines.h"
#include "engine/render/material.h"
#include "engine/render/particles.h"
#include "tests/engine/render/gl_fixture.h"
#include "tests/support/harness.h"

namespace engine::test {
namespace {

TEST(Trail, RecordsTheObjectsPathAndForgetsOldPoints) {
    Harness h;
    GameObject* g = h.Create("Runner");
    auto* trail = g->AddComponent<TrailRenderer>();
    // Points arrive every 1/60 s, so ages up to 30 steps (0.5 s) fit and 31 steps (0.517 s) do
    // not. That leaves 31 points, x 15 to 30, and the extra 0.01 absorbs rounding.
    trail->time = 0.51f;
    trail->minVertexDistance = 0.1f;
    // One second at 30 units per second: only the last half second stays.
    for (int i = 1; i <= 60; ++i) {
        g->transform().SetPosition({i * 0.5f, 0.f, 0.f});
        h.Step();
    }
    ASSERT_EQ(trail->PositionCount(), 31);
    EXPECT_EQ(trail->GetPosition(0), Vector3(15.f, 0.f, 0.f));
    EXPECT_EQ(trail->GetPosition(30), Vector3(30.f, 0.f, 0.f));

    // Moves shorter than minVertexDistance add nothing.
    g->transform().SetPosition({30.05f, 0.f, 0.f});
    h.Step();
    EXPECT_EQ(trail->GetPosition(trail->PositionCount() - 1), Vector3(30.f, 0.f, 0.f));

    trail->emitting = false;
    h.StepSeconds(0.6f);
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST(Trail, RestartsWhenReenabled) {
    Harness h;
    GameObject* g = h.Create("Runner");
    auto* trail = g->AddComponent<TrailRenderer>();
    h.Step();
    g->transform().SetPosition({5.f, 0.f, 0.f});
    h.Step();
    EXPECT_EQ(trail->PositionCount(), 2);
    // Disabling drops the old points, so the jump from 5 to 50 leaves no streak.
    g->SetActive(false);
    g->transform().SetPosition({50.f, 0.f, 0.f});
    g->SetActive(true);
    h.Step();
    EXPECT_EQ(trail->PositionCount(), 1);
}

class LinesDrawn : public GlScene {};

TEST_F(LinesDrawn, LineFacesTheCameraWithItsWidthAndColour) {
    MakeCamera({0.f, 0.f, 0.f, 1.f});
    auto* line = h->Create("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-3.f, 0.f, 5.f}, {3.f, 0.f, 5.f}});
    line->SetWidth(0.4f);  // about 11 pixels at depth 5
    line->SetColour(Colour::Yellow());
    h->Step();
    EXPECT_TRUE(Near(Pixel(45, 80), 255, 255, 0));
    EXPECT_TRUE(Near(Pixel(10, 83), 255, 255, 0));
    // Row 70 is 13 rows from 83, more than the band's 11 pixels, so it must show background.
    EXPECT_TRUE(Near(Pixel(45, 70), 0, 0, 0));
    EXPECT_EQ(renderer().Stats().drawCalls, 1);

    // A single point makes no segment, so even the draw call goes away.
    line->SetPositionCount(1);
    h->Step();
    EXPECT_EQ(renderer().Stats().drawCalls, 0);
    EXPECT_TRUE(Near(Pixel(45, 80), 0, 0, 0));
}

TEST_F(LinesDrawn, ParticlesOfOneSystemAreOneInstancedDraw) {
    MakeCamera();
    GameObject* g = h->Create("Fx");
    g->transform().SetPosition({0.f, 0.f, 8.f});
    auto* ps = g->AddComponent<ParticleSystem>();
    // With no steady rate, the burst alone fixes the count at 100.
    ps->rateOverTime = 0.f;
    ps->bursts = {{0.f, 100, 1, 0.01f}};
    ps->startSpeed = 0.f;
    ps->shape = ParticleShape::Sphere;
    ps->startSize = 0.2f;
    h->Step();
    EXPECT_EQ(ps->ParticleCount(), 100);
    EXPECT_EQ(renderer().Stats().drawCalls, 1);
    EXPECT_EQ(renderer().Stats().instances, 100);
}

}  // namespace
}  // namespace engine::test
