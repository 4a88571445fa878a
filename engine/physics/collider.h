#pragma once
// Collider components. A collider without a rigid body is static until its
// transform moves after its first physics step; from then on it counts as a
// moving collider (flying items, projectiles, agents) and reports contacts
// and triggers like a body does (see physics.h).
#include <cstdint>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/math/bounds.h"
#include "engine/physics/collision.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderState;
}

// What the navigation bake makes of a collider.
enum class NavRole { None, Walkable, Obstacle };
const EnumInfo& EnumInfoOf(NavRole);

class Collider : public Component {
public:
    enum class Kind { Box, Sphere, Capsule, Mesh };

    ~Collider() override;

    Vector3 center{0.f};  // local offset of the shape
    bool isTrigger = false;
    NavRole navRole = NavRole::None;

    void Enabled() override;
    void Disabled() override;
    void Renumber() override;
    void Fields(FieldVisitor& v) override;

    Kind ShapeKind() const { return kind_; }
    int Layer() const;
    // The rigid body this collider moves with: its own object's or the
    // nearest ancestor's (enabled ones only).
    Rigidbody* AttachedRigidbody() const;
    Vector3 WorldCenter() const;
    // World-space box around the shape, scale and rotation applied.
    virtual ::engine::Bounds Bounds() const = 0;
    // World triangles of the shape (boxes exact, spheres and capsules as
    // coarse polyhedra), outward normal = cross(b - a, c - a). Indices are
    // appended relative to the vertices already in the list.
    virtual void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const = 0;
    // Order of creation, for stable query results.
    uint64_t CreationIndex() const { return creationIndex_; }
    // Registered with the physics world (enabled in an active object).
    bool IsRegistered() const { return state_ != nullptr; }

protected:
    explicit Collider(Kind kind);
    Collider(const Collider& o);
    // Logs once per collider; returns false the second time.
    bool WarnOnce(const char* what) const;
    // Settings changed: rebuilt before the next query (fields edited
    // directly are picked up at the next physics step).
    void MarkChanged();

private:
    friend class PhysicsWorld;
    Kind kind_;
    uint64_t creationIndex_;
    mutable bool warned_ = false;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderState* state_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    explicit BoxCollider(const Vector3& s) : Collider(Kind::Box), size(s) {}
    BoxCollider(const BoxCollider&) = default;

    Vector3 size{1.f};

    void Fields(FieldVisitor& v) override;
    ::engine::Bounds Bounds() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    // Half the size with the lossy scale applied, clamped to a small minimum.
    Vector3 ScaledHalfExtents() const;
};

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    explicit SphereCollider(float r) : Collider(Kind::Sphere), radius(r) {}
    SphereCollider(const SphereCollider&) = default;

    float radius = 0.5f;

    void Fields(FieldVisitor& v) override;
    ::engine::Bounds Bounds() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    // Scaled by the largest axis of the lossy scale.
    float ScaledRadius() const;
};

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    CapsuleCollider(float r, float h) : Collider(Kind::Capsule), radius(r), height(h) {}
    CapsuleCollider(const CapsuleCollider&) = default;

    float radius = 0.5f;
    float height = 2.f;  // end to end, caps included
    int direction = 1;   // axis: 0 x, 1 y, 2 z

    void Fields(FieldVisitor& v) override;
    ::engine::Bounds Bounds() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    int Axis() const { return (direction >= 0 && direction <= 2) ? direction : 1; }
    float ScaledRadius() const;
    // Scaled end-to-end height, never below twice the scaled radius.
    float ScaledHeight() const;
    // World centres of the two cap spheres.
    void WorldSegment(Vector3& a, Vector3& b) const;
};

// A triangle mesh in the object's local space (authored ground, walls).
// Static or moved by its transform; never part of a dynamic body's shape.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    MeshCollider(const MeshCollider&) = default;

    std::vector<Vector3> vertices;
    std::vector<int> indices;  // three per triangle

    void Fields(FieldVisitor& v) override;
    ::engine::Bounds Bounds() const override;
    void AppendWorldTriangles(std::vector<Vector3>& vertices, std::vector<int>& indices) const override;
    // Replaces the mesh; a registered collider rebuilds its shape at the next
    // sync. After editing the vectors in place call MarkMeshChanged().
    void SetMesh(std::vector<Vector3> v, std::vector<int> i);
    void MarkMeshChanged() {
        ++meshVersion_;
        MarkChanged();
    }
    uint64_t MeshVersion() const { return meshVersion_; }

private:
    uint64_t meshVersion_ = 1;
};

}  // namespace engine
