// Pay zones that swell as the player nears them and a drawer that slides
// out: the box test, the easing and the snap at the end.
#include <gtest/gtest.h>

#include "engine/math/quaternion_ops.h"
#include "game/core/scriptable_values.h"
#include "game/presentation/components/proximity_movement.h"
#include "game/presentation/components/proximity_scaler.h"
#include "tests/support/harness.h"

namespace game {
namespace {

struct ProximityFixture : ::testing::Test {
    engine::test::Harness h;
    ScriptableTransform playerRef;
    engine::GameObject* player = h.Create("Player");
    ProximityFixture() {
        playerRef.SetTransform(&player->transform());
        player->transform().SetPosition({0.f, 0.f, 20.f});
    }
};

TEST(ProximityBox, TheEdgeIsOutsideAndTheBoxTurnsWithItsCentre) {
    engine::test::Harness h;
    engine::GameObject* c = h.Create("Centre");
    c->transform().SetPosition({10.f, 0.f, 0.f});
    struct Case {
        engine::Vector3 player;
        bool inside;
    };
    // Box 4 wide and 2 deep, moved one along the centre's right axis.
    for (const Case& k : {Case{{11.f, 0.f, 0.f}, true}, Case{{12.9f, 0.f, 0.9f}, true},
                          Case{{13.f, 0.f, 0.f}, false}, Case{{9.f, 0.f, 0.f}, false},
                          Case{{11.f, 0.f, 1.f}, false}, Case{{11.f, 5.f, 0.f}, true}})
        EXPECT_EQ(ProximityBoxContains(c->transform(), {4.f, 2.f}, {1.f, 0.f}, k.player), k.inside)
            << k.player.x << ", " << k.player.z;
    // Turned 90 degrees: its right axis is world -z.
    c->transform().SetRotation(engine::math::Euler(0.f, 90.f, 0.f));
    EXPECT_TRUE(ProximityBoxContains(c->transform(), {4.f, 2.f}, {1.f, 0.f}, {10.f, 0.f, -2.5f}));
    EXPECT_FALSE(ProximityBoxContains(c->transform(), {4.f, 2.f}, {1.f, 0.f}, {11.5f, 0.f, -1.f}));
}

TEST_F(ProximityFixture, AZoneSwellsWhileThePlayerIsInsideAndSnapsOnceClose) {
    engine::GameObject* zone = h.Create("Zone");
    zone->SetActive(false);
    auto* s = zone->AddComponent<ProximityScaler>();
    s->playerRef = &playerRef;
    s->BoxSize = {3.f, 3.f};
    s->SizeIncreaseAmount = 0.2f;
    s->LerpPower = 10.f;
    zone->SetActive(true);
    h.Step(5);
    EXPECT_EQ(zone->transform().LocalScale().x, 1.f) << "nobody near: nothing changes";

    player->transform().SetPosition({0.5f, 0.f, 0.5f});
    h.Step(1);
    const float first = zone->transform().LocalScale().x;
    EXPECT_GT(first, 1.f);
    EXPECT_LT(first, 1.2f) << "eases rather than jumps";
    float last = first;
    int frames = 1;
    while (zone->transform().LocalScale().x != 1.2f && frames < 120) {
        h.Step(1);
        ++frames;
        const float now = zone->transform().LocalScale().x;
        if (now != 1.2f) {
            EXPECT_GE(1.2f - now, 0.2f * 0.05f) << "snaps once within a twentieth of the swell";
        }
        last = now;
    }
    EXPECT_EQ(zone->transform().LocalScale(), engine::Vector3(1.2f));
    EXPECT_LT(frames, 60);

    player->transform().SetPosition({0.f, 0.f, 20.f});
    h.StepSeconds(1.f);
    EXPECT_EQ(zone->transform().LocalScale(), engine::Vector3(1.f));

    player->transform().SetPosition({0.f, 0.f, 0.f});
    h.Step(3);
    s->ResetSize();
    EXPECT_EQ(zone->transform().LocalScale(), engine::Vector3(1.f)) << "a reset applies at once";
    (void)last;
}

TEST_F(ProximityFixture, ADrawerSlidesOutAndBack) {
    engine::GameObject* drawer = h.Create("Drawer");
    drawer->SetActive(false);
    drawer->transform().SetLocalPosition({0.f, 1.f, 0.f});
    auto* m = drawer->AddComponent<ProximityMovement>();
    m->playerRef = &playerRef;
    m->BoxSize = {2.f, 2.f};
    m->targetPos = {0.f, 1.f, -0.5f};
    drawer->SetActive(true);

    player->transform().SetPosition({0.f, 0.f, 0.2f});
    h.Step(1);
    EXPECT_LT(drawer->transform().LocalPosition().z, 0.f);
    EXPECT_GT(drawer->transform().LocalPosition().z, -0.5f);
    h.StepSeconds(1.f);
    EXPECT_EQ(drawer->transform().LocalPosition(), engine::Vector3(0.f, 1.f, -0.5f));
    player->transform().SetPosition({0.f, 0.f, 5.f});
    h.StepSeconds(1.f);
    EXPECT_EQ(drawer->transform().LocalPosition(), engine::Vector3(0.f, 1.f, 0.f));
}

}  // namespace
}  // namespace game
