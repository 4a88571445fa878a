#pragma once
// The navigation mesh: a tiled Detour mesh baked with Recast from walkable
// triangles (floors) with obstacles (tables, walls, stations) carved out.
// Tiles let an area that unlocks later rebuild alone.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/math/bounds.h"
#include "engine/math/types.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

class Scene;
class Collider;

// What the mesh is baked for, authored once per scene.
struct NavBakeSettings {
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.4f;  // step height
    float maxSlope = 45.f;  // degrees
    float cellSize = 0.f;   // 0: half the agent radius
    float cellHeight = 0.1f;
    float tileSize = 8.f;  // world units along x and z
    // Tiles rebuilt a frame (at least one). A count, not a time budget: how
    // soon an opened area is walkable must not depend on the machine's speed,
    // or the same run plays differently on a loaded machine. About 0.7 ms a
    // tile here, so four stay near 3 ms of a frame.
    int rebuildTilesPerFrame = 4;

    void Fields(FieldVisitor& v) {
        v.Field("agentRadius", agentRadius);
        v.Field("agentHeight", agentHeight);
        v.Field("maxClimb", maxClimb);
        v.Field("maxSlope", maxSlope);
        v.Field("cellSize", cellSize);
        v.Field("cellHeight", cellHeight);
        v.Field("tileSize", tileSize);
        v.Field("rebuildTilesPerFrame", rebuildTilesPerFrame);
    }
    float CellSize() const;
};

// A solid the mesh must keep agents out of. Its footprint is the convex hull
// of its vertices seen from above, so a concave obstacle should be split.
struct NavObstacle {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    Bounds bounds;
};

// The input of a bake, in world space.
struct NavGeometry {
    std::vector<Vector3> walkableVertices;
    std::vector<int> walkableIndices;
    std::vector<unsigned char> walkableTwoSided;  // one per triangle
    std::vector<NavObstacle> obstacles;

    // Two-sided: a floor wound either way is walkable. One-sided: only faces
    // whose cross(b - a, c - a) points up can be (the bottom of a thick
    // floor slab must not become a second floor).
    void AddWalkable(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                     bool twoSided = true);
    // A flat rectangle at height y.
    void AddWalkableQuad(const Vector3& min, const Vector3& max);
    void AddObstacle(const std::vector<Vector3>& vertices, const std::vector<int>& indices);
    void AddObstacleBox(const Vector3& centre, const Vector3& halfExtents,
                        const Quaternion& rotation = kIdentity);
    bool HasWalkable() const { return !walkableIndices.empty(); }
    Bounds WalkableBounds() const;

    // The enabled, solid colliders of a scene's active objects, by their
    // navigation role.
    static NavGeometry FromScene(Scene& scene);
    // Fills `o` as AddObstacle adds one, reusing its lists; false (with the
    // same warning) when it is to be left out.
    static bool FillObstacle(NavObstacle& o, const std::vector<Vector3>& vertices,
                             const std::vector<int>& indices);
};

// Gathers a scene's navigation input as FromScene does, again and again into
// kept memory: a rebuild in play allocates nothing once its lists have grown.
class NavSceneGatherer {
public:
    // `into` is emptied first; what it held is reused.
    void Gather(Scene& scene, NavGeometry& into);
    // Room for the obstacles of `geometry` to wait between two gathers.
    void KeepRoomFor(const NavGeometry& geometry) { spare_.reserve(spare_.size() + geometry.obstacles.size()); }

private:
    std::vector<Collider*> colliders_;
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    // Obstacles emptied by a gather, their lists kept for the next.
    std::vector<NavObstacle> spare_;
};

enum class PathStatus { Complete, Partial, Invalid };
const EnumInfo& EnumInfoOf(PathStatus);

struct NavPath {
    PathStatus status = PathStatus::Invalid;
    std::vector<Vector3> corners;
    float Length() const;
};

struct NavRaycastHit {
    bool hit = false;  // false: the ray reached its end on the mesh
    Vector3 position{0.f};
    Vector3 normal{0.f};
    float distance = 0.f;
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null (with a log line) when nothing is walkable or the settings are bad.
    static std::unique_ptr<NavMesh> Bake(const NavGeometry& geometry, const NavBakeSettings& settings);

    // Rebuilds the tiles that overlap `area` now, from the stored geometry
    // (optionally replaced first). Returns the number of tiles rebuilt.
    int RebuildTiles(const Bounds& area);
    int RebuildTiles(const Bounds& area, NavGeometry geometry);
    // Queues the tiles; ProcessRebuilds works off up to maxTiles of them.
    void RequestRebuild(const Bounds& area);
    void RequestRebuild(const Bounds& area, NavGeometry geometry);
    // The same with `geometry` taken in exchange for the geometry it
    // replaces, so that the caller can gather into kept memory next time.
    void RequestRebuildTrading(const Bounds& area, NavGeometry& geometry);
    int ProcessRebuilds(int maxTiles);
    size_t PendingRebuilds() const { return queue_.size(); }

    // The nearest point of the mesh within maxDistance, if any.
    std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance) const;
    // Straight-line corners from the nearest mesh point of `from` towards `to`;
    // Partial when `to` is not reachable (the path ends at the nearest
    // reachable point), Invalid when either end is off the mesh.
    NavPath CalculatePath(const Vector3& from, const Vector3& to) const;
    // The same into `path`, whose corner list keeps its capacity; returns its status.
    PathStatus CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) const;
    NavRaycastHit Raycast(const Vector3& from, const Vector3& to) const;

    const NavBakeSettings& Settings() const { return settings_; }
    const NavGeometry& Geometry() const { return geometry_; }
    int TileCount() const;
    float TileWorldSize() const { return tileWorld_; }
    // Segments of the polygon edges, refreshed on every tile change.
    const std::vector<std::pair<Vector3, Vector3>>& DebugEdges() const;
    // Bumped when tiles change (agents re-check their polygons).
    uint64_t Revision() const { return revision_; }

    // Where a partial path should end: the point nearest `target` on the
    // polygons reachable from `ref` within a few metres of `from` (the plain
    // search stops at the polygon whose centre looked best, which can be
    // metres off along a wall). Updates ref and from; false if none is nearer.
    bool NearestReachable(uint64_t& ref, Vector3& from, const Vector3& target) const;

    dtNavMesh* Detour() const { return mesh_; }
    dtNavMeshQuery* Query() const { return query_; }
    const dtQueryFilter& Filter() const { return *filter_; }

private:
    bool Init(const NavGeometry& geometry, const NavBakeSettings& settings);
    bool BuildTile(int tx, int ty);
    void SetGeometry(NavGeometry geometry);
    // Takes `geometry` and hands back the one it held.
    void TradeGeometry(NavGeometry& geometry);
    // The derived lists, kept at their largest and refilled.
    void DeriveFromGeometry();
    void TilesOf(const Bounds& area, std::vector<std::pair<int, int>>& out) const;
    void Enqueue(const Bounds& area);

    NavBakeSettings settings_;
    NavGeometry geometry_;
    std::vector<Bounds> walkableTriBounds_;
    // Footprint of each obstacle as x,y,z triples (y unused), convex; the
    // first as many as there are obstacles are theirs, the rest kept spare.
    std::vector<std::vector<float>> obstacleHulls_;
    std::vector<Vector2> hullPoints_, hullChain_;
    Vector3 origin_{0.f};
    float tileWorld_ = 8.f;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    // Tiles waiting, first first; a handful at most.
    std::vector<std::pair<int, int>> queue_;
    // Kept between calls so that rebuilding in play allocates nothing of its own.
    std::vector<std::pair<int, int>> tilesScratch_;
    std::vector<int> trisScratch_, obstaclesScratch_;
    std::vector<float> vertsScratch_;
    std::vector<unsigned char> areasScratch_;
    uint64_t revision_ = 1;
    mutable uint64_t edgesRevision_ = 0;
    mutable std::vector<std::pair<Vector3, Vector3>> edges_;
};

}  // namespace engine
