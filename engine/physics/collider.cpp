#include "engine/physics/collider.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/internal.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {
// Atomic, so colliders constructed on different threads still get distinct creation indices.
std::atomic<uint64_t> g_colliderCount{0};

constexpr float kMinSize = 1e-3f;

// NaN and infinity become kMinSize too, so a broken scale gives a tiny shape and not an endless
// one. A negative value keeps its magnitude: -2 gives 2.
float SafeSize(float v) {
    return (std::isfinite(v) && std::abs(v) >= kMinSize) ? std::abs(v) : kMinSize;
}
// Judges the authored value before scaling. A negative size counts as bad here although SafeSize
// would use its magnitude.
bool BadSize(float v) {
    return !std::isfinite(v) || v < kMinSize;
}

// Mirroring scales are reduced to their magnitude, since a shape's dimensions cannot be negative.
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.LossyScale();
    return {std::abs(s.x), std::abs(s.y), std::abs(s.z)};
}

// Flips the triangle when its normal points towards `inside`.
void PushTriangle(std::vector<int>& indices, const std::vector<Vector3>& vertices, int a, int b, int c,
                  const Vector3& inside) {
    Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    Vector3 mid = (vertices[a] + vertices[b] + vertices[c]) / 3.f;
    // Swapping two corners reverses the winding, so callers may list corners in either order. A
    // zero-area triangle has a zero normal and is left as it is.
    if (glm::dot(n, mid - inside) < 0.f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
}

// A latitude-longitude ball: rings of points between the poles.
// `stretch` moves the upper half up and the lower half down along `axis`
// (a capsule); `inside` returns the point to orient each triangle against.
template <class InsideFn>
void AppendBall(std::vector<Vector3>& vertices, std::vector<int>& indices, const Vector3& centre,
                const Quaternion& rotation, float radius, int axis, float stretch, InsideFn inside) {
    constexpr int kSegments = 8;
    constexpr int kRings = 6;  // even, so a capsule splits at the equator
    auto local = [&](float lat, float lon, float shift) {
        float y = std::sin(lat) * radius + shift;
        float r = std::cos(lat) * radius;
        Vector3 p{std::cos(lon) * r, y, std::sin(lon) * r};
        // The ball's own up goes along `axis`.
        if (axis == 0) p = {p.y, p.z, p.x};
        // Exchanging two axes mirrors the ball and reverses its winding, unlike the cyclic shift
        // used for axis 0. PushTriangle orients each triangle afterwards, so both cases come out
        // facing outwards.
        if (axis == 2) p = {p.x, p.z, p.y};
        return centre + rotation * p;
    };
    const float pi = std::numbers::pi_v<float>;
    // Rings from the south pole to the north pole; a capsule doubles the
    // equator, one ring per half.
    std::vector<int> ringStart;
    auto addRing = [&](int latIndex, float shift) {
        // With six rings, index 0 is -90 degrees, 3 is the equator and 6 is +90 degrees.
        float lat = -pi / 2.f + pi * static_cast<float>(latIndex) / kRings;
        ringStart.push_back(static_cast<int>(vertices.size()));
        for (int s = 0; s < kSegments; ++s)
            vertices.push_back(local(lat, 2.f * pi * static_cast<float>(s) / kSegments, shift));
    };
    for (int i = 0; i <= kRings / 2; ++i) addRing(i, -stretch);
    // Without stretch the equator was already added by the lower half, so this starts at 4 and
    // gives 7 rings, or 56 vertices. With stretch it starts at 3 again, giving 8 rings, and the
    // two equator rings form the capsule's straight side.
    for (int i = stretch > 0.f ? kRings / 2 : kRings / 2 + 1; i <= kRings; ++i) addRing(i, stretch);
    for (size_t ring = 0; ring + 1 < ringStart.size(); ++ring) {
        for (int s = 0; s < kSegments; ++s) {
            // The modulo joins the last segment back to the first, so no seam vertices are
            // duplicated.
            int a = ringStart[ring] + s, b = ringStart[ring] + (s + 1) % kSegments;
            int c = ringStart[ring + 1] + s, d = ringStart[ring + 1] + (s + 1) % kSegments;
            // Pole rings collapse to a point: skip the degenerate half.
            if (ring != 0)
                PushTriangle(indices, vertices, a, b, d, inside((vertices[a] + vertices[d]) * 0.5f));
            if (ring + 2 != ringStart.size())
                PushTriangle(indices, vertices, a, d, c, inside((vertices[a] + vertices[d]) * 0.5f));
        }
    }
}
}  // namespace

// The parameter only selects the overload; its value is ignored. The table is built on the first
// call and shared afterwards.
const EnumInfo& EnumInfoOf(NavRole) {
    static const EnumInfo info{{{"None", 0}, {"Walkable", 1}, {"Obstacle", 2}}};
    return info;
}

// Pre-increment makes the first index 1.
Collider::Collider(Kind kind) : kind_(kind), creationIndex_(++g_colliderCount) {}
// A copy gets its own creation index and does not take over the source's world, state or warning
// flag, so it has to be registered on its own.
Collider::Collider(const Collider& o)
    : Component(o),
      center(o.center),
      isTrigger(o.isTrigger),
      navRole(o.navRole),
      kind_(o.kind_),
      creationIndex_(++g_colliderCount) {}

Collider::~Collider() {
    // Half destroyed already: nobody may be handed this collider now.
    if (world_) world_->Forget(*this);
}

void Collider::Enabled() {
    if (Runtime* rt = gameObject()->GetRuntime()) {
        PhysicsWorld& world = rt->Module<PhysicsWorld>();
        world.Register(*this);
        if (navRole != NavRole::None) world.NavShapeChanged(Bounds());
    }
}

void Collider::Disabled() {
    if (!world_) return;
    if (navRole != NavRole::None) world_->NavShapeChanged(Bounds());
    world_->Unregister(*this);
}

void Collider::Renumber() {
    creationIndex_ = ++g_colliderCount;
}

void Collider::Fields(FieldVisitor& v) {
    v.Field("center", center);
    v.Field("isTrigger", isTrigger);
    v.Field("navRole", navRole);
}

int Collider::Layer() const {
    return gameObject()->Layer();
}

// Searches this object first and then its ancestors, so the nearest usable body wins. Dead or
// disabled bodies are passed over and the search continues upwards; null means none was found.
Rigidbody* Collider::AttachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (auto& c : t->gameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->IsAlive() && rb->IsActiveAndEnabled())
                return rb;
    return nullptr;
}

Vector3 Collider::WorldCenter() const {
    return transform().TransformPoint(center);
}

// Both pointers may be null, for example before registration, and then there is nothing to notify.
void Collider::MarkChanged() {
    if (state_) state_->dirty = true;
    if (world_) world_->SettingsChanged();
}

// One flag covers every message, so a collider logs at most its first problem. The size getters
// run often and would otherwise repeat the warning on each call.
bool Collider::WarnOnce(const char* what) const {
    if (warned_) return false;
    warned_ = true;
    Log::Warningf("collider on '{}': {}", Name(), what);
    return true;
}

// ---------------------------------------------------------------- box

void BoxCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("size", size);
}

// The clamp applies to the full scaled size before halving: size 2 at scale -3 gives 6, then a
// half extent of 3, while a size of 0 gives half of kMinSize.
Vector3 BoxCollider::ScaledHalfExtents() const {
    if (BadSize(size.x) || BadSize(size.y) || BadSize(size.z)) WarnOnce("box size must be positive; clamped");
    Vector3 s = AbsScale(transform());
    return Vector3(SafeSize(size.x * s.x), SafeSize(size.y * s.y), SafeSize(size.z * s.z)) * 0.5f;
}

::engine::Bounds BoxCollider::Bounds() const {
    Vector3 h = ScaledHalfExtents();
    glm::mat3 r = glm::mat3_cast(transform().Rotation());
    Vector3 e{0.f};
    // Each matrix column is a box axis in world space, and summing their absolute values times the
    // half extents gives the tightest axis-aligned box. A half-extent 1 cube turned 45 degrees
    // about y reaches about 1.414 in x and z.
    for (int axis = 0; axis < 3; ++axis) e += glm::abs(r[axis]) * h[axis];
    return {WorldCenter(), e};
}

void BoxCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 h = ScaledHalfExtents();
    Vector3 c = WorldCenter();
    Quaternion q = transform().Rotation();
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number choose the positive side in x, y and z, so corner 5
        // is (+x, -y, +z). The face table below depends on this numbering.
        Vector3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        vertices.push_back(c + q * corner);
    }
    // Each face as four corner bits, in ring order.
    static constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                         {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (auto& f : kFaces) {
        PushTriangle(indices, vertices, base + f[0], base + f[1], base + f[2], c);
        PushTriangle(indices, vertices, base + f[0], base + f[2], base + f[3], c);
    }
}

// ---------------------------------------------------------------- sphere

void SphereCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius);
}

float SphereCollider::ScaledRadius() const {
    if (BadSize(radius)) WarnOnce("sphere radius must be positive; clamped");
    Vector3 s = AbsScale(transform());
    // A sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 at scale (1,
    // -3, 2) gives 1.5.
    return SafeSize(radius * std::max({s.x, s.y, s.z}));
}

::engine::Bounds SphereCollider::Bounds() const {
    return {WorldCenter(), Vector3(ScaledRadius())};
}

void SphereCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 c = WorldCenter();
    AppendBall(vertices, indices, c, transform().Rotation(), ScaledRadius(), 1, 0.f,
               [&](const Vector3&) { return c; });
}

// ---------------------------------------------------------------- capsule

void CapsuleCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("direction", direction);
}

float CapsuleCollider::ScaledRadius() const {
    if (BadSize(radius) || BadSize(height)) WarnOnce("capsule radius and height must be positive; clamped");
    Vector3 s = AbsScale(transform());
    int a = Axis();
    // Only the two axes across the capsule affect its radius; scale along its length goes to the
    // height.
    float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    return SafeSize(radius * across);
}

float CapsuleCollider::ScaledHeight() const {
    Vector3 s = AbsScale(transform());
    // Height includes both caps, so it may not fall below the diameter. Radius 0.5 with height 0.6
    // is raised to 1, which makes the capsule a sphere.
    return std::max(SafeSize(height * s[Axis()]), 2.f * ScaledRadius());
}

// Returns the centres of the two end caps. Radius 0.5 and height 2 put them 0.5 either side of the
// centre; when height equals the diameter, both points coincide.
void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b) const {
    Vector3 axis{0.f};
    axis[Axis()] = 1.f;
    float half = ScaledHeight() * 0.5f - ScaledRadius();
    Vector3 c = WorldCenter();
    Vector3 d = transform().Rotation() * axis * half;
    a = c - d;
    b = c + d;
}

::engine::Bounds CapsuleCollider::Bounds() const {
    Vector3 a, b;
    WorldSegment(a, b);
    float r = ScaledRadius();
    return ::engine::Bounds::FromMinMax(glm::min(a, b) - Vector3(r), glm::max(a, b) + Vector3(r));
}

void CapsuleCollider::AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const {
    Vector3 a, b;
    WorldSegment(a, b);
    float r = ScaledRadius();
    float stretch = ScaledHeight() * 0.5f - r;
    AppendBall(vertices, indices, WorldCenter(), transform().Rotation(), r, Axis(), stretch,
               [&](const Vector3& p) {
                   Vector3 ab = b - a;
                   float len2 = glm::dot(ab, ab);
                   // Takes the nearest point on the segment, so side triangles face away from the
                   // axis and cap triangles away from their cap centre. A zero-length segment uses
                   // its single point and avoids dividing by zero.
                   float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
                   return a + ab * t;
               });
}

// ---------------------------------------------------------------- mesh

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    v.Field("vertices", vertices);
    v.Field("indices", indices);
}

// Takes both lists by value, so callers can move them in. The change is marked only after both are
// replaced.
void MeshCollider::SetMesh(std::vector<Vector3> v, std::vector<int> i) {
    vertices = std::move(v);
    indices = std::move(i);
    MarkMeshChanged();
}

::engine::Bounds MeshCollider::Bounds() const {
    Matrix4 m = transform().LocalToWorldMatrix();
    bool any = false;
    ::engine::Bounds b;
    for (const Vector3& v : vertices) {
        // The centre offset is added in local space, so scale and rotation apply to it as well.
        Vector3 w = Vector3(m * Vector4(v + center, 1.f));
        if (!any) {
            // Starts from the first vertex; growing a default box could wrongly draw in the
            // origin.
            b = {w, Vector3(0.f)};
            any = true;
        } else {
            b.Encapsulate(w);
        }
    }
    // An empty mesh collapses to a point at the transform.
    if (!any) b = {transform().Position(), Vector3(0.f)};
    return b;
}

void MeshCollider::AppendWorldTriangles(std::vector<Vector3>& out, std::vector<int>& outIndices) const {
    Matrix4 m = transform().LocalToWorldMatrix();
    // Taken before appending, because the mesh's own indices start at 0 and must be shifted past
    // vertices already in the list.
    const int base = static_cast<int>(out.size());
    const int n = static_cast<int>(vertices.size());
    for (const Vector3& v : vertices) out.push_back(Vector3(m * Vector4(v + center, 1.f)));
    // A trailing one or two indices that do not complete a triangle are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // A triangle naming a missing vertex is dropped alone and the rest are kept. Unlike the
        // other shapes, the mesh keeps its authored winding, as it has no known inside to orient
        // against.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
        outIndices.insert(outIndices.end(), {base + a, base + b, base + c});
    }
}

}  // namespace engine
