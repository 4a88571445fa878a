/*
 * Checks what colliders hand to the rest of the engine: world-space triangles, query and trigger
 * results, warnings for bad values, registration of copies, debug outlines and field tables. The
 * geometry tests append a collider's triangles to plain arrays and judge those with the volume and
 * closedness helpers. The others place objects, step the world and then ask the physics queries,
 * counters or captured log. Changes to the transform, scale or settings come before the step or
 * query that should see them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/debug_draw.h"
#include "engine/core/log.h"
#include "engine/math/rotation.h"
#include "tests/engine/physics/physics_test_util.h"

namespace engine::test::phys {
namespace {

using PhysicsColliders = PhysicsFixture;

// Signed volume of a triangle soup: positive and right only when the surface
// is closed and every normal points out.
float SignedVolume(const std::vector<Vector3>& v, const std::vector<int>& idx) {
    // Each term is six times the signed volume of the tetrahedron between the origin and one
    // triangle. Over a closed surface the parts outside the shape cancel, so the shape may lie
    // anywhere. The sum is kept in double because large terms of opposite sign cancel.
    double sum = 0;
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        sum += glm::dot(v[idx[i]], glm::cross(v[idx[i + 1]], v[idx[i + 2]]));
    return static_cast<float>(sum / 6.0);
}

// Every edge (by position) is shared by exactly two triangles.
bool Closed(const std::vector<Vector3>& v, const std::vector<int>& idx) {
    // Rounds positions to a ten-thousandth of a unit, so vertices that are stored twice at one
    // place, as on hard edges, count as the same point.
    auto key = [&](int i) {
        return std::make_tuple(std::lround(v[i].x * 1e4f), std::lround(v[i].y * 1e4f),
                               std::lround(v[i].z * 1e4f));
    };
    std::map<std::pair<decltype(key(0)), decltype(key(0))>, int> edges;
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            auto a = key(idx[t + e]), b = key(idx[t + (e + 1) % 3]);
            // A triangle with two corners at one place has an edge of no length, which borders
            // nothing and would spoil the count.
            if (a == b) continue;
            // The smaller end goes first, so the two neighbours, which run along their shared edge
            // in opposite directions, add to the same entry.
            ++edges[a < b ? std::make_pair(a, b) : std::make_pair(b, a)];
        }
    for (auto& [edge, n] : edges)
        if (n != 2) return false;
    // With no edges the loop finds nothing wrong, so an empty soup has to be turned down here.
    return !edges.empty();
}

TEST_F(PhysicsColliders, WorldTrianglesAreClosedFaceOutwardAndFollowTheTransform) {
    const float pi = 3.14159265f;
    GameObject* g = Make("shape", {3.f, 1.f, -2.f});
    g->transform().SetRotation(math::FromEuler({0.f, 30.f, 10.f}));
    // Stretches x only, to show how each shape treats uneven scale. The box becomes 2 x 2 x 3, and
    // the sphere takes the largest factor and gets a radius of 1.
    g->transform().SetLocalScale({2.f, 1.f, 1.f});
    struct Case {
        const char* name;
        Collider* collider;
        float volume;     // of the true shape
        float tolerance;  // relative: the round ones are polyhedra
    };
    auto* box = g->AddComponent<BoxCollider>(Vector3(1.f, 2.f, 3.f));
    box->center = {0.5f, 0.f, 0.f};
    auto* sphere = g->AddComponent<SphereCollider>(0.5f);  // radius scaled by 2
    std::vector<Case> cases = {{"box", box, 2.f * 2.f * 3.f, 1e-4f},
                               {"sphere", sphere, 4.f / 3.f * pi, 0.25f}};
    for (int axis = 0; axis < 3; ++axis) {
        auto* cap = g->AddComponent<CapsuleCollider>(0.25f, 2.f);
        cap->direction = axis;
        // Along x the scale stretches the height from 2 to 4 and leaves the radius at 0.25. Along
        // y or z the height stays 2 and the radius doubles to 0.5, by the larger of the two
        // factors across the axis.
        float r = axis == 0 ? 0.25f : 0.5f, h = axis == 0 ? 4.f : 2.f;
        // A cylinder of the height between the caps plus one full sphere for the two caps; for
        // capsule y that is 0.785 + 0.524, about 1.31.
        cases.push_back({axis == 0 ? "capsule x" : (axis == 1 ? "capsule y" : "capsule z"), cap,
                         pi * r * r * (h - 2 * r) + 4.f / 3.f * pi * r * r * r, 0.25f});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector3> v{{9.f, 9.f, 9.f}};  // appended after what is there
        std::vector<int> idx;
        c.collider->AppendWorldTriangles(v, idx);
        ASSERT_FALSE(idx.empty());
        // Index 0 is the vertex that was there before, so an index below 1 means the collider
        // ignored the array's existing size.
        EXPECT_GE(*std::min_element(idx.begin(), idx.end()), 1);
        std::vector<Vector3> own(v.begin() + 1, v.end());
        std::vector<int> ownIdx;
        // Shifts the indices down by one to match the copy without the leading vertex, which the
        // helpers would otherwise read wrongly.
        for (int i : idx) ownIdx.push_back(i - 1);
        EXPECT_TRUE(Closed(own, ownIdx));
        float vol = SignedVolume(own, ownIdx);
        EXPECT_GT(vol, 0.f) << "normals point out";
        EXPECT_NEAR(vol, c.volume, c.volume * c.tolerance);
        Bounds b = c.collider->Bounds();
        // A little slack for rounding, since the corners and the bounds may be computed along
        // different routes.
        b.Expand(1e-3f);
        for (const Vector3& p : own) EXPECT_TRUE(b.Contains(p));
    }
    EXPECT_NEAR(glm::distance(box->WorldCenter(), g->transform().TransformPoint({0.5f, 0.f, 0.f})), 0.f,
                1e-5f);
}

TEST_F(PhysicsColliders, MeshTrianglesFollowTheTransformAndSkipBadIndices) {
    GameObject* g = Make("ground", {0.f, 2.f, 0.f});
    g->transform().SetLocalScale({2.f, 1.f, 2.f});
    auto* m = g->AddComponent<MeshCollider>();
    LogCapture log;
    // The second triangle names vertex 7 of a mesh with three, so it alone must be dropped while
    // the first stays usable.
    m->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1, 0, 1, 7});
    std::vector<Vector3> v;
    std::vector<int> idx;
    m->AppendWorldTriangles(v, idx);
    ASSERT_EQ(idx.size(), 3u);
    // Vertex 2, at (0, 0, 1), is doubled along z and raised by 2.
    EXPECT_EQ(v[idx[1]], Vector3(0.f, 2.f, 2.f));
    Steps(1);
    // The triangles have been used by the append above and by a step, yet the warning may appear
    // once in total.
    EXPECT_EQ(log.Count("bad indices"), 1) << "said once";
    auto hit = Physics::Raycast({0.5f, 5.f, 0.5f}, kDown);
    ASSERT_TRUE(hit);
    // In world space the good triangle covers x + z up to 2. This ray has a sum of 1 and hits; the
    // next has 3 and misses.
    EXPECT_NEAR(hit->point.y, 2.f, 1e-4f);
    EXPECT_FALSE(Physics::Raycast({1.5f, 5.f, 1.5f}, kDown)) << "outside the one good triangle";
}

// Keeps the colliders it saw, to tell apart two on one object.
struct Seen : Component {
    // Holds bare pointers that are only compared by address, so the colliders must outlive the
    // checks.
    std::vector<Collider*> entered, exited;
    void TriggerEntered(Collider& o) override { entered.push_back(&o); }
    void TriggerExited(Collider& o) override { exited.push_back(&o); }
};

TEST_F(PhysicsColliders, TwoCollidersOnOneBodyAreToldApart) {
    GameObject* g = Make("cart", {0.f, 0.f, 0.f});
    auto* left = Box(g, {1.f, 1.f, 1.f});
    left->center = {-1.5f, 0.f, 0.f};
    auto* right = Box(g, {1.f, 1.f, 1.f});
    right->center = {1.5f, 0.f, 0.f};
    g->AddComponent<Rigidbody>()->isKinematic = true;
    // The zone spans x -2.5 to -1.5 and so overlaps the left box, at -2 to -1, but stays clear of
    // the right one at 1 to 2.
    GameObject* zone = Make("zone", {-2.f, 0.f, 0.f});
    Box(zone, {1.f, 1.f, 1.f}, true);
    auto* seen = zone->AddComponent<Seen>();
    Steps(2);
    EXPECT_EQ(seen->entered, std::vector<Collider*>{left});

    auto hit = Physics::Raycast({1.5f, 5.f, 0.f}, kDown);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, right);
    // The zone's side lies exactly at x = -1.5, so triggers are ignored to keep it from being the
    // answer.
    hit = Physics::Raycast({-1.5f, 5.f, 0.f}, kDown, 100.f, kAllLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, left);
    EXPECT_EQ(Physics::OverlapSphere({1.5f, 0.f, 0.f}, 0.2f), std::vector<Collider*>{right});

    left->SetEnabled(false);
    // No step runs in between: disabling a collider has to report the exit at once.
    EXPECT_EQ(seen->exited, std::vector<Collider*>{left});
    EXPECT_FALSE(Physics::Raycast({-1.5f, 5.f, 0.f}, kDown, 100.f, kAllLayers, QueryTriggers::Ignore));
    EXPECT_TRUE(Physics::Raycast({1.5f, 5.f, 0.f}, kDown));
}

TEST_F(PhysicsColliders, BadSizesAndPositionsAreClampedOrRefusedWithOneLine) {
    // Starts before the components exist, so warnings given while they are created are counted as
    // well.
    LogCapture log;
    GameObject* a = Make("flat", {0.f, 0.f, 0.f});
    Box(a, {-2.f, 0.f, std::nanf("")});
    GameObject* b = Make("dot", {5.f, 0.f, 0.f});
    b->AddComponent<SphereCollider>(0.f);
    GameObject* c = Make("lost", {10.f, 0.f, 0.f});
    c->AddComponent<CapsuleCollider>(-1.f, 2.f)->direction = 7;
    auto* rb = c->AddComponent<Rigidbody>();
    rb->mass = 0.f;
    // Gives the objects valid positions in the simulation first, which is what they fall back on
    // when the later ones are not finite.
    Steps(2);
    c->transform().SetPosition({std::nanf(""), 0.f, 0.f});
    rb->SetVelocity({std::nanf(""), 0.f, 0.f});
    // Several steps with the bad values still in place, so a warning repeated each step would push
    // the counts above 1.
    Steps(3);
    a->transform().SetPosition({0.f, std::numeric_limits<float>::infinity(), 0.f});
    Steps(3);

    EXPECT_EQ(log.Count("box size must be positive"), 1);
    EXPECT_EQ(log.Count("sphere radius must be positive"), 1);
    EXPECT_EQ(log.Count("capsule radius and height must be positive"), 1);
    EXPECT_EQ(log.Count("mass must be positive"), 1);
    EXPECT_EQ(log.Count("'lost': position is not finite"), 1);
    EXPECT_EQ(log.Count("'flat': position is not finite"), 1);
    EXPECT_EQ(log.Count("velocity is not finite"), 1);
    // The clamped box still exists, where it was last sane: |-2| wide.
    auto hit = Physics::Raycast({0.9f, 5.f, 0.f}, kDown);
    // The width of 2 reaches to x = 1, so a ray at 0.9 hits. It starts at y = 5 and finds the box
    // near the origin, not at the infinite height.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject(), a);
}

TEST_F(PhysicsColliders, CopiesRegisterOnTheirOwn) {
    GameObject* floor = Make("floor", {0.f, -0.5f, 0.f});
    Box(floor, {40.f, 1.f, 40.f});
    // A template never runs; its copies do.
    GameObject* tpl = h.Rt().CreateObjectIn(h.Rt().TemplateScene(), "crate");
    tpl->AddComponent<BoxCollider>(Vector3(1.f));
    tpl->AddComponent<Rigidbody>();
    // Only the floor counts here; the template's collider is not part of the world.
    EXPECT_EQ(World().ColliderCount(), 1u);
    GameObject* one = h.Rt().Instantiate(*tpl, {0.f, 3.f, 0.f}, kIdentity);
    // Copied from a live object instead of the template, so it must get a registration of its own
    // rather than share the source's.
    GameObject* two = h.Rt().Instantiate(*one, {5.f, 6.f, 0.f}, kIdentity);
    EXPECT_EQ(World().ColliderCount(), 3u);
    EXPECT_EQ(World().BodyCount(), 2u);
    // The higher crate falls 5.5 m, which takes about 1.06 s, so two seconds bring both to rest
    // with their centres half a metre up.
    Steps(100);
    EXPECT_NEAR(one->transform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(two->transform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(two->transform().Position().x, 5.f, 0.01f);
    Destroy(one);
    Steps(1);
    EXPECT_EQ(World().ColliderCount(), 2u);
    EXPECT_EQ(World().BodyCount(), 1u);
    // Destroying the object it was copied from must not take this body along.
    EXPECT_TRUE(two->GetComponent<Rigidbody>()->IsRegistered());
}

TEST_F(PhysicsColliders, DebugViewDrawsOutlinesOnlyWhenOn) {
    Box(Make("box", {0.f, 0.f, 0.f}), {1.f, 1.f, 1.f});
    Make("ball", {3.f, 0.f, 0.f})->AddComponent<SphereCollider>();
    // Throws away lines left from earlier, so the next Take holds only what the following step
    // drew.
    DebugDraw::Take();
    Steps(1);
    EXPECT_TRUE(DebugDraw::Take().empty());
    DebugDraw::SetView("physics", true);
    Steps(1);
    auto lines = DebugDraw::Take();
    // The view is a global switch, and a failed ASSERT leaves the test at once, so it is turned
    // off before the first check.
    DebugDraw::SetView("physics", false);
    // The box accounts for twelve lines, so more than that means the ball was drawn too.
    ASSERT_GT(lines.size(), 12u);
    // The box's twelve edges are each one unit long.
    int unitEdges = 0;
    // The limit on x keeps out lines of the ball at x = 3 that happen to be one unit long.
    for (auto& l : lines)
        if (std::abs(glm::distance(l.from, l.to) - 1.f) < 1e-4f && l.from.x < 1.f) ++unitEdges;
    EXPECT_EQ(unitEdges, 12);
}

// Lists field names, to check what content loading can set.
struct NameVisitor final : FieldVisitor {
    std::vector<std::string> names;
    void Add(std::string_view n) { names.emplace_back(n); }
    void Value(std::string_view n, bool&) override { Add(n); }
    void Value(std::string_view n, int&) override { Add(n); }
    void Value(std::string_view n, float&) override { Add(n); }
    void Value(std::string_view n, std::string&) override { Add(n); }
    void Value(std::string_view n, Vector2&) override { Add(n); }
    void Value(std::string_view n, Vector3&) override { Add(n); }
    void Value(std::string_view n, Vector4&) override { Add(n); }
    void Value(std::string_view n, Quaternion&) override { Add(n); }
    void Value(std::string_view n, Colour&) override { Add(n); }
    void Value(std::string_view n, AnimationCurve&) override { Add(n); }
    void Value(std::string_view n, OpArg&) override { Add(n); }
    void Enum(std::string_view n, int&, const EnumInfo& info) override {
        Add(n);
        // Runs for every enum field visited, so a field whose value 1 has another name would fail
        // here.
        EXPECT_STREQ(info.NameOf(1), "Walkable");
    }
    void ObjectRef(std::string_view n, const RefSlot&) override { Add(n); }
    void AssetRef(std::string_view n, const AssetSlot&) override { Add(n); }
    bool BeginList(std::string_view n, size_t&) override {
        Add(n);
        // Declines to go into the list, so vertices and indices appear once by name and their
        // elements are not visited.
        return false;
    }
    void EndList() override {}
    bool BeginRecord(std::string_view n) override {
        Add(n);
        return false;
    }
    void EndRecord() override {}
};

TEST_F(PhysicsColliders, FieldTablesListTheAuthoredSettings) {
    using V = std::vector<std::string>;
    // The lists are compared in order, so these shared fields must come first in each collider's
    // table, followed by its own.
    const V base{"center", "isTrigger", "navRole"};
    auto with = [&](V extra) {
        V v = base;
        v.insert(v.end(), extra.begin(), extra.end());
        return v;
    };
    auto names = [](Component& c) {
        NameVisitor v;
        c.Fields(v);
        return v.names;
    };
    // These belong to no object, so listing the fields has to work without an owner.
    BoxCollider box;
    SphereCollider sphere;
    CapsuleCollider capsule;
    MeshCollider mesh;
    Rigidbody rb;
    EXPECT_EQ(names(box), with({"size"}));
    EXPECT_EQ(names(sphere), with({"radius"}));
    EXPECT_EQ(names(capsule), with({"radius", "height", "direction"}));
    EXPECT_EQ(names(mesh), with({"vertices", "indices"}));
    EXPECT_EQ(names(rb), (V{"mass", "useGravity", "isKinematic", "drag", "angularDrag", "freezePositionX",
                            "freezePositionY", "freezePositionZ", "freezeRotationX", "freezeRotationY",
                            "freezeRotationZ"}));
}

}  // namespace
}  // namespace engine::test::phys
