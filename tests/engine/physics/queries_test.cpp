#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_test_util.h"

namespace engine::test::phys {
namespace {

class PhysicsQueries : public PhysicsFixture {
protected:
    GameObject* ground = nullptr;
    GameObject* zone = nullptr;

    // Ground (top at y = 0, layer 0, tag "Ground") under a trigger zone
    // spanning y 1..3 (layer 4, tag "Zone").
    void SetUp() override {
        ground = Make("ground", {0.f, -0.5f, 0.f});
        ground->SetTag("Ground");
        Box(ground, {20.f, 1.f, 20.f});
        zone = Make("zone", {0.f, 2.f, 0.f});
        zone->SetTag("Zone");
        zone->SetLayer(4);
        Box(zone, {2.f, 2.f, 2.f}, true);
    }
};

TEST_F(PhysicsQueries, DownwardRayReportsTagAndSkipsTriggersWhenAsked) {
    // From y = 5 the zone's top at y = 3 is 2 away and the ground's top 5 away, so the distance
    // alone tells which of the two was hit.
    auto hit = Physics::Raycast({0.f, 5.f, 0.f}, kDown, 10.f, kAllLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Tag(), "Ground");
    EXPECT_NEAR(hit->distance, 5.f, 1e-4f);
    EXPECT_NEAR(hit->point.y, 0.f, 1e-4f);
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-4f);

    hit = Physics::Raycast({0.f, 5.f, 0.f}, kDown, 10.f, kAllLayers, QueryTriggers::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Tag(), "Zone");
    EXPECT_NEAR(hit->distance, 2.f, 1e-4f);

    // The mask leaves the zone's layer out; a short ray stops before the ground.
    hit = Physics::Raycast({0.f, 5.f, 0.f}, kDown, 10.f, ~LayerBit(4));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), ground);
    // The ground is 5 away, so a limit of 4.9 just misses it; the mask keeps the zone, 2 away,
    // from being hit instead.
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, kDown, 4.9f, LayerBit(0)));
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, kDown, 10.f, LayerBit(7)));
    // Direction length does not matter; a ray away from everything hits nothing.
    hit = Physics::Raycast({0.f, 5.f, 0.f}, {0.f, -30.f, 0.f}, 10.f, LayerBit(0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5.f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, kUp));
}

TEST_F(PhysicsQueries, RaycastAllIsSortedWithOneHitPerCollider) {
    GameObject* mesh = Make("mesh", {0.f, 0.f, 0.f});
    // Two stacked quads in one mesh at y = 4 and y = 4.5.
    mesh->AddComponent<MeshCollider>()->SetMesh({{-1, 4, -1},
                                                 {1, 4, -1},
                                                 {1, 4, 1},
                                                 {-1, 4, 1},
                                                 {-1, 4.5f, -1},
                                                 {1, 4.5f, -1},
                                                 {1, 4.5f, 1},
                                                 {-1, 4.5f, 1}},
                                                {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    // x and z differ so that the ray misses the diagonal x = z, the edge shared by both triangles
    // of a quad. It crosses both quads, but the mesh counts once, with the nearer hit: 10 - 4.5 =
    // 5.5. The zone follows at 7 and the ground at 10.
    auto hits = Physics::RaycastAll({0.3f, 10.f, 0.2f}, kDown, 20.f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), mesh);
    EXPECT_NEAR(hits[0].distance, 5.5f, 1e-4f);
    EXPECT_EQ(hits[1].collider->gameObject(), zone);
    EXPECT_EQ(hits[2].collider->gameObject(), ground);
    EXPECT_NEAR(hits[2].distance, 10.f, 1e-4f);
    EXPECT_EQ(Physics::RaycastAll({0.3f, 10.f, 0.2f}, kDown, 20.f, kAllLayers, QueryTriggers::Ignore).size(),
              2u);
}

TEST_F(PhysicsQueries, QueriesSeeTransformsMovedSinceTheLastStep) {
    Steps(1);
    // No step follows the move, so the query itself has to bring the collider up to date.
    zone->transform().SetPosition({50.f, 2.f, 0.f});
    auto hit = Physics::Raycast({0.f, 5.f, 0.f}, kDown);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), ground) << "the zone moved away";
    EXPECT_TRUE(Physics::Raycast({50.f, 5.f, 0.f}, kDown, 2.5f));

    // A body's collider is found through its compound shape, after a teleport.
    GameObject* crate = Make("crate", {0.f, 3.f, 8.f});
    auto* c = Box(crate, {1.f, 1.f, 1.f});
    // Set after the collider was made, and the body is then moved without a step; the hit must
    // show both. The centre lies at 3 + 0.5 and the half height is 0.5, so the top is at y = 4.
    c->center = {0.f, 0.5f, 0.f};
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->SetPosition({0.f, 3.f, -8.f});
    hit = Physics::Raycast({0.f, 10.f, -8.f}, kDown);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c);
    EXPECT_NEAR(hit->point.y, 4.f, 1e-4f) << "centre offset applied";
    EXPECT_EQ(hit->rigidbody(), rb);
}

// Queries skip the sync while nothing moved; every change in between must
// still be seen: a move after an earlier query in the same step, a parent's
// move, a mesh edited in place.
TEST_F(PhysicsQueries, QueriesBetweenStepsSeeEveryChangeSinceTheLastQuery) {
    Steps(1);
    const Vector3 above{0.f, 5.f, 0.f};
    ASSERT_EQ(Physics::Raycast(above, kDown)->collider->gameObject(), zone);
    ASSERT_EQ(Physics::Raycast(above, kDown)->collider->gameObject(), zone) << "nothing moved";

    zone->transform().SetPosition({50.f, 2.f, 0.f});
    EXPECT_EQ(Physics::Raycast(above, kDown)->collider->gameObject(), ground);

    GameObject* holder = Make("holder", {0.f, 0.f, 0.f});
    zone->transform().SetParent(&holder->transform(), true);
    // Reparenting keeps the zone at x = 50. This query also takes in that change, so the next one
    // depends on the parent's move alone.
    EXPECT_EQ(Physics::Raycast(above, kDown)->collider->gameObject(), ground);
    holder->transform().SetPosition({-50.f, 0.f, 0.f});
    EXPECT_EQ(Physics::Raycast(above, kDown)->collider->gameObject(), zone) << "moved back with its parent";

    GameObject* roof = Make("roof", {10.f, 0.f, 0.f});
    auto* mesh = roof->AddComponent<MeshCollider>();
    mesh->SetMesh({{-1, 4, -1}, {1, 4, -1}, {1, 4, 1}, {-1, 4, 1}}, {0, 1, 2, 0, 2, 3});
    ASSERT_NEAR(Physics::Raycast({10.f, 10.f, 0.f}, kDown)->point.y, 4.f, 1e-4f);
    // The vertices are written directly, with no setter involved; MarkMeshChanged is what
    // announces the edit.
    for (Vector3& v : mesh->vertices) v.y = 6.f;
    mesh->MarkMeshChanged();
    EXPECT_NEAR(Physics::Raycast({10.f, 10.f, 0.f}, kDown)->point.y, 6.f, 1e-4f);
}

// The forms that fill a caller's list give what the returning forms give,
// and clear what the list held before.
TEST_F(PhysicsQueries, ListFormsClearTheCallersListAndMatchTheReturningForms) {
    GameObject* ball = Make("ball", {0.f, 8.f, 0.f});
    ball->AddComponent<SphereCollider>(0.5f);
    // Five blank hits to begin with, so anything left uncleared shows in the size. The ray then
    // meets the ball, the zone and the ground: 3.
    std::vector<RaycastHit> hits(5);
    EXPECT_EQ(Physics::RaycastAll({0.f, 10.f, 0.f}, kDown, hits, 20.f), 3u);
    auto returned = Physics::RaycastAll({0.f, 10.f, 0.f}, kDown, 20.f);
    ASSERT_EQ(hits.size(), returned.size());
    for (size_t i = 0; i < hits.size(); ++i) {
        EXPECT_EQ(hits[i].collider, returned[i].collider);
        EXPECT_FLOAT_EQ(hits[i].distance, returned[i].distance);
    }
    EXPECT_EQ(Physics::RaycastAll({0.f, 10.f, 0.f}, kDown, hits, 20.f, LayerBit(4)), 1u);
    EXPECT_EQ(hits[0].collider->gameObject(), zone);
    EXPECT_EQ(Physics::RaycastAll({0.f, 10.f, 0.f}, kUp, hits), 0u);
    EXPECT_TRUE(hits.empty());

    std::vector<Collider*> found{nullptr, nullptr};
    // The ball holds the centre, the zone's top is 5 away and the ground's top 8, all within 9.
    // Ignoring triggers drops the zone and leaves 2.
    EXPECT_EQ(Physics::OverlapSphere({0.f, 8.f, 0.f}, 9.f, found), 3u);
    EXPECT_EQ(found, Physics::OverlapSphere({0.f, 8.f, 0.f}, 9.f));
    EXPECT_EQ(Physics::OverlapSphere({0.f, 8.f, 0.f}, 9.f, found, kAllLayers, QueryTriggers::Ignore), 2u);
    EXPECT_EQ(found, Physics::OverlapSphere({0.f, 8.f, 0.f}, 9.f, kAllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(Physics::OverlapSphere({0.f, 30.f, 0.f}, 1.f, found), 0u);
    EXPECT_TRUE(found.empty());
}

// Distance is from the centre to a collider's surface, 0 when the collider holds the centre, and
// equal distances keep the order of creation. The scene has two such ties: insideA with insideB at
// 0, and trig with other at 1.5.
TEST_F(PhysicsQueries, OverlapSphereFiltersByMaskAndSortsNearestFirst) {
    // Around the origin at y = 10, clear of the ground and the zone.
    const Vector3 c{0.f, 10.f, 0.f};
    GameObject* far = Make("far", c + Vector3(3.f, 0.f, 0.f));
    far->AddComponent<SphereCollider>(0.5f);  // surface 2.5 from the centre
    GameObject* insideA = Make("insideA", c + Vector3(0.2f, 0.f, 0.f));
    Box(insideA, {1.f, 1.f, 1.f});  // holds the centre: distance 0
    GameObject* insideB = Make("insideB", c - Vector3(0.2f, 0.f, 0.f));
    Box(insideB, {1.f, 1.f, 1.f});  // also 0; created later
    GameObject* trig = Make("trig", c + Vector3(0.f, 0.f, 2.f));
    Box(trig, {1.f, 1.f, 1.f}, true);  // surface 1.5 away
    GameObject* other = Make("other", c + Vector3(0.f, -2.f, 0.f));
    other->SetLayer(5);
    other->AddComponent<SphereCollider>(0.5f);  // surface 1.5 away, later than trig
    GameObject* body = Make("body", c + Vector3(-1.5f, 0.f, 0.f));
    body->AddComponent<SphereCollider>(0.5f);  // surface 1 away, on a body
    body->AddComponent<Rigidbody>()->isKinematic = true;

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* x : cs) out.push_back(x->Name());
        return out;
    };
    using V = std::vector<std::string>;
    // A radius of 1.6 takes in the tie at 1.5 but not far at 2.5. The last case is empty because
    // its mask drops the boxes around the centre and other lies beyond 0.1.
    struct Case {
        float radius;
        uint32_t mask;
        QueryTriggers triggers;
        V expected;
    } cases[] = {
        {4.f, kAllLayers, QueryTriggers::Collide, V{"insideA", "insideB", "body", "trig", "other", "far"}},
        {4.f, ~LayerBit(5), QueryTriggers::Collide, V{"insideA", "insideB", "body", "trig", "far"}},
        {4.f, kAllLayers, QueryTriggers::Ignore, V{"insideA", "insideB", "body", "other", "far"}},
        {1.6f, kAllLayers, QueryTriggers::Collide, V{"insideA", "insideB", "body", "trig", "other"}},
        {0.1f, LayerBit(5), QueryTriggers::Collide, V{}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.radius);
        EXPECT_EQ(names(Physics::OverlapSphere(c, k.radius, k.mask, k.triggers)), k.expected);
    }
    // PhysicsBodies move too: after a step the query sees the new place.
    body->transform().SetPosition(c + Vector3(0.f, 0.f, -30.f));
    // The query comes straight after the move, with no step between; at 30 away the body is well
    // outside the radius.
    auto found = names(Physics::OverlapSphere(c, 4.f));
    EXPECT_EQ(std::count(found.begin(), found.end(), "body"), 0);
}

// Ties go by order of creation; a copy made dormant counts as made when it
// wakes, so making it ahead of need leaves query results as they were.
TEST_F(PhysicsQueries, AWokenCopyRanksAsMadeWhenWoken) {
    const Vector3 c{0.f, 10.f, 0.f};
    GameObject* tmpl = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "woken");
    tmpl->transform().SetPosition(c);
    tmpl->AddComponent<BoxCollider>(Vector3(1.f));
    GameObject* dormant = h.Rt().InstantiateDormant(*tmpl);
    EXPECT_TRUE(Physics::OverlapSphere(c, 1.f).empty()) << "a dormant copy is in no query";
    GameObject* between = Make("between", c);
    Box(between, {1.f, 1.f, 1.f});
    h.Rt().Awaken(*dormant);
    GameObject* after = Make("after", c);
    Box(after, {1.f, 1.f, 1.f});
    std::vector<std::string> names;
    for (Collider* x : Physics::OverlapSphere(c, 1.f)) names.push_back(x->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"between", "woken", "after"}));
}

TEST_F(PhysicsQueries, SphereCastFindsTheFirstColliderAlongTheSweep) {
    GameObject* wall = Make("wall", {5.f, 10.f, 0.f});
    Box(wall, {1.f, 4.f, 4.f});
    // The distance is how far the sphere's centre travels, not where it touches: 4.5 - 0.5 = 4.
    // The point lies on the wall's face and the normal faces back along the sweep.
    auto hit = Physics::SphereCast({0.f, 10.f, 0.f}, 0.5f, kRight, 20.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), wall);
    EXPECT_NEAR(hit->distance, 4.f, 0.02f) << "the sphere's front touches x = 4.5";
    EXPECT_NEAR(hit->normal.x, -1.f, 1e-3f);
    EXPECT_NEAR(hit->point.x, 4.5f, 0.02f);
    EXPECT_FALSE(Physics::SphereCast({0.f, 10.f, 0.f}, 0.5f, kLeft, 20.f));
    // Starting inside the wall: the wall is not a hit, the ground below is.
    hit = Physics::SphereCast({5.f, 9.f, 0.f}, 0.2f, kDown, 20.f);
    // The centre stops one radius above the ground: 9 - 0.2 = 8.8. At x = 5 the zone, which ends
    // at x = 1, is out of the way.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), ground);
    EXPECT_NEAR(hit->distance, 8.8f, 0.02f);
}

// Covers a zero direction, a NaN in the origin, direction or centre, and a negative distance or
// radius. Each gives an empty result, as if nothing were there.
TEST_F(PhysicsQueries, BadQueryArgumentsFindNothing) {
    LogCapture log;
    const float nan = std::nanf("");
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, Vector3(0.f)));
    EXPECT_FALSE(Physics::Raycast({nan, 5.f, 0.f}, kDown));
    EXPECT_FALSE(Physics::Raycast({0.f, 5.f, 0.f}, kDown, -1.f));
    EXPECT_TRUE(Physics::RaycastAll({0.f, 5.f, 0.f}, {nan, 0.f, 0.f}).empty());
    EXPECT_FALSE(Physics::SphereCast({0.f, 5.f, 0.f}, -1.f, kDown));
    EXPECT_TRUE(Physics::OverlapSphere({0.f, nan, 0.f}, 1.f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({0.f, 0.f, 0.f}, -1.f).empty());
    // An infinite ray is fine.
    EXPECT_TRUE(Physics::Raycast({0.f, 5.f, 0.f}, kDown, std::numeric_limits<float>::infinity()));
}

}  // namespace
}  // namespace engine::test::phys
