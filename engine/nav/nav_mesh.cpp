#include "engine/nav/nav_mesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr unsigned char kWalkableArea = RC_WALKABLE_AREA;
constexpr unsigned short kWalkFlag = 1;
// Sizes the stack buffers that findPath and raycast fill. A route needing more polygons is cut
// short before the goal polygon, and CalculatePath then reports it as Partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;

// Recast reports build errors through its context; send them to our log.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) {}

protected:
    // Recast also sends progress and warning messages here; those are dropped and only errors
    // reach the log. The text is passed with its length instead of relying on a terminator.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) Log::Errorf("navigation bake: {}", std::string_view(msg, len));
    }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Andrew's monotone chain on x/z, into `out` through kept working lists.
void FootprintHull(const std::vector<Vector3>& points, std::vector<Vector2>& p, std::vector<Vector2>& h,
                   std::vector<float>& out) {
    p.clear();
    for (auto& v : points) p.emplace_back(v.x, v.z);
    std::sort(p.begin(), p.end(),
              [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    p.erase(std::unique(p.begin(), p.end()), p.end());
    out.clear();
    if (p.size() < 3) return;
    auto cross = [](const Vector2& o, const Vector2& a, const Vector2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    h.assign(2 * p.size(), Vector2(0.f));
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
        h[k++] = p[i - 1];
    }
    h.resize(k - 1);
    for (auto& v : h) {
        out.push_back(v.x);
        out.push_back(0.f);
        out.push_back(v.y);
    }
}

// Touching edges count as overlap, so a triangle lying exactly on a tile's border is taken by both
// neighbours. Height is ignored.
bool OverlapsXZ(const Bounds& b, const float* bmin, const float* bmax) {
    Vector3 lo = b.Min(), hi = b.Max();
    return lo.x <= bmax[0] && hi.x >= bmin[0] && lo.z <= bmax[2] && hi.z >= bmin[2];
}

Bounds TriangleBounds(const Vector3& a, const Vector3& b, const Vector3& c) {
    return Bounds::FromMinMax(glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)));
}

// Owns the intermediate Recast objects of one tile, so each early return in BuildTile frees
// whatever was allocated so far. The rcFree functions accept null, which covers the stages not
// reached.
struct RecastTile {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastTile() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace

float NavBakeSettings::CellSize() const {
    return cellSize > 0.f ? cellSize : std::max(0.05f, agentRadius * 0.5f);
}

const EnumInfo& EnumInfoOf(PathStatus) {
    static const EnumInfo info{{{"Complete", 0}, {"Partial", 1}, {"Invalid", 2}}};
    return info;
}

float NavPath::Length() const {
    float l = 0.f;
    for (size_t i = 1; i < corners.size(); ++i) l += glm::distance(corners[i - 1], corners[i]);
    return l;
}

// ------------------------------------------------------------------ geometry

void NavGeometry::AddWalkable(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                              bool twoSided) {
    // Incoming indices count from this call's first vertex. With 4 vertices already stored,
    // triangle 0, 1, 2 is saved as 4, 5, 6.
    const int base = static_cast<int>(walkableVertices.size());
    walkableVertices.insert(walkableVertices.end(), vertices.begin(), vertices.end());
    int skipped = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], c = indices[i + 2];
        const int n = static_cast<int>(vertices.size());
        // All vertices were appended above, even bad ones, so the offsets stay right; only the
        // triangles that use a bad vertex are left out.
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n || !Finite(vertices[a]) ||
            !Finite(vertices[b]) || !Finite(vertices[c])) {
            ++skipped;
            continue;
        }
        walkableIndices.insert(walkableIndices.end(), {base + a, base + b, base + c});
        // One entry per kept triangle, in step with each group of three in walkableIndices;
        // BuildTile looks it up by triangle number.
        walkableTwoSided.push_back(twoSided ? 1 : 0);
    }
    if (skipped > 0)
        Log::Warningf("navigation: {} walkable triangles left out (bad index or not a number)", skipped);
}

// A flat floor at min.y; max.y is not used. With min below max on x and z, the corner order makes
// the cross product in BuildTile point up, so the quad counts as floor without being flipped.
void NavGeometry::AddWalkableQuad(const Vector3& min, const Vector3& max) {
    const float y = min.y;
    AddWalkable({{min.x, y, min.z}, {min.x, y, max.z}, {max.x, y, max.z}, {max.x, y, min.z}},
                {0, 1, 2, 0, 2, 3});
}

bool NavGeometry::FillObstacle(NavObstacle& o, const std::vector<Vector3>& vertices,
                               const std::vector<int>& indices) {
    bool first = true;
    for (auto& v : vertices) {
        if (!Finite(v)) {
            Log::Warning("navigation: an obstacle with a vertex that is not a number was left out");
            return false;
        }
        if (first) {
            o.bounds = Bounds{v, Vector3(0.f)};
            first = false;
        } else {
            o.bounds.Encapsulate(v);
        }
    }
    if (first) return false;
    o.vertices.assign(vertices.begin(), vertices.end());
    o.indices.clear();
    const int n = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] >= 0 && indices[i + 1] >= 0 && indices[i + 2] >= 0 && indices[i] < n &&
            indices[i + 1] < n && indices[i + 2] < n)
            o.indices.insert(o.indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    return true;
}

void NavGeometry::AddObstacle(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    NavObstacle o;
    if (FillObstacle(o, vertices, indices)) obstacles.push_back(std::move(o));
}

// h holds half extents. The bits of i choose the sign on x, y and z: corner 5 (binary 101) is +x,
// -y, +z. The index list below depends on this numbering. Its winding does not matter, because
// obstacle triangles are marked unwalkable whichever way they face.
void NavGeometry::AddObstacleBox(const Vector3& centre, const Vector3& h, const Quaternion& rotation) {
    std::vector<Vector3> v;
    for (int i = 0; i < 8; ++i) {
        Vector3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        v.push_back(centre + rotation * local);
    }
    AddObstacle(v, {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                    2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
}

// Goes through the indices, not the vertex list, so a non-finite vertex kept from a skipped
// triangle cannot spoil the bounds. Without triangles the result is a default Bounds.
Bounds NavGeometry::WalkableBounds() const {
    Bounds b;
    bool first = true;
    for (int i : walkableIndices) {
        if (first) {
            b = Bounds{walkableVertices[i], Vector3(0.f)};
            first = false;
        } else {
            b.Encapsulate(walkableVertices[i]);
        }
    }
    return b;
}

// ------------------------------------------------------------------ the mesh

NavMesh::NavMesh() : filter_(std::make_unique<dtQueryFilter>()) {
    // Queries only accept polygons carrying kWalkFlag, which BuildTile sets from the polygon's
    // area; a polygon with flags 0 is invisible to them.
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
}

NavMesh::~NavMesh() {
    // The query holds a pointer to the mesh, so it goes first. Both calls accept null, as after an
    // Init that failed early. Freeing the mesh also frees tile data added with DT_TILE_FREE_DATA.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

// Returns null when Init fails or when no tile ends up with polygons. A single tile that yields
// nothing is normal, for example under a gap in the floor, so BuildTile's result is ignored and
// only the total counts.
std::unique_ptr<NavMesh> NavMesh::Bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    auto mesh = std::unique_ptr<NavMesh>(new NavMesh());
    if (!mesh->Init(geometry, settings)) return nullptr;
    std::vector<std::pair<int, int>> tiles;
    mesh->TilesOf(geometry.WalkableBounds(), tiles);
    for (auto [x, y] : tiles) mesh->BuildTile(x, y);
    if (mesh->TileCount() == 0) {
        Log::Warning(
            "navigation bake: the walkable geometry gave no walkable area (too small, too steep or covered)");
        return nullptr;
    }
    return mesh;
}

// Must succeed before any tile is built: it sets the settings, geometry, tile size, origin and
// Detour objects that the other methods read. Comparisons with NaN are false, so NaN settings fail
// the range check too.
bool NavMesh::Init(const NavGeometry& geometry, const NavBakeSettings& s) {
    const bool sane = s.agentRadius >= 0.f && s.agentHeight > 0.f && s.maxClimb >= 0.f && s.maxSlope > 0.f &&
                      s.maxSlope < 90.f && s.cellHeight > 0.f && s.tileSize > 0.f &&
                      std::isfinite(s.agentRadius) && std::isfinite(s.agentHeight) &&
                      std::isfinite(s.maxClimb) && std::isfinite(s.cellSize) && std::isfinite(s.tileSize) &&
                      std::isfinite(s.cellHeight);
    if (!sane) {
        Log::Error(
            "navigation bake: settings out of range (radius >= 0, height > 0, slope in (0, 90), tile > 0)");
        return false;
    }
    if (!geometry.HasWalkable()) {
        Log::Warning("navigation bake: no walkable geometry, no navigation mesh");
        return false;
    }
    settings_ = s;
    SetGeometry(geometry);

    const float cs = s.CellSize();
    // The tile size is rounded to whole cells, with at least 16 per side. A tileSize of 10 with
    // 0.3 cells gives 33 cells, so tiles are really 9.9 wide; later code uses tileWorld_, not the
    // setting.
    const int tileCells = std::max(16, static_cast<int>(std::round(s.tileSize / cs)));
    tileWorld_ = tileCells * cs;
    const Bounds wb = geometry_.WalkableBounds();
    origin_ = wb.Min();
    // The extra tile matches TilesOf, which includes both end tiles. Walkable ground 20 wide with
    // tiles of 10 reaches from tile 0 to floor(20 / 10) = 2, which is 3 tiles, as ceil(2) + 1
    // gives.
    const int tw = static_cast<int>(std::ceil(wb.Size().x / tileWorld_)) + 1;
    const int th = static_cast<int>(std::ceil(wb.Size().z / tileWorld_)) + 1;

    // Room for twice the tiles so areas outside the first bake can be added.
    int tileBits = 1;
    while ((1 << tileBits) < tw * th * 2 && tileBits < 14) ++tileBits;
    // Tile and polygon indices share the bits of a polygon reference. Capping their sum at 22
    // leaves a 32-bit reference the 10 salt bits Detour's init insists on. For 3 by 2 tiles, 12
    // slots are wanted, so tileBits is 4 (16 tiles) and polyBits is min(18, 14) = 14.
    const int polyBits = std::min(22 - tileBits, 14);
    dtNavMeshParams params{};
    dtVcopy(params.orig, &origin_.x);
    params.tileWidth = tileWorld_;
    params.tileHeight = tileWorld_;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << polyBits;

    mesh_ = dtAllocNavMesh();
    query_ = dtAllocNavMeshQuery();
    if (!mesh_ || !query_ || dtStatusFailed(mesh_->init(&params)) ||
        dtStatusFailed(query_->init(mesh_, 2048))) {
        Log::Error("navigation bake: could not initialise the Detour mesh");
        return false;
    }
    return true;
}

// Lists the grid tiles an area touches, both ends included, with the second coordinate running
// along world z. A non-finite or oversized area leaves the list empty, so callers then do nothing.
void NavMesh::TilesOf(const Bounds& area, std::vector<std::pair<int, int>>& out) const {
    out.clear();
    if (!Finite(area.centre) || !Finite(area.extents)) return;
    const Vector3 lo = area.Min() - origin_, hi = area.Max() - origin_;
    // Floor, not truncation, because areas may lie before the origin. With tiles of 16, x from -5
    // to 20 covers tiles -1 to 1; truncation would miss tile -1.
    const int x0 = static_cast<int>(std::floor(lo.x / tileWorld_)),
              x1 = static_cast<int>(std::floor(hi.x / tileWorld_));
    const int y0 = static_cast<int>(std::floor(lo.z / tileWorld_)),
              y1 = static_cast<int>(std::floor(hi.z / tileWorld_));
    if (static_cast<int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > 4096) {
        Log::Warning("navigation: rebuild area is too large, ignored");
        return;
    }
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) out.emplace_back(x, y);
}

bool NavMesh::BuildTile(int tx, int ty) {
    const NavBakeSettings& s = settings_;
    const float cs = s.CellSize();
    const float ch = s.cellHeight;

    // Drop what was there first; an emptied tile simply stays away.
    if (dtTileRef old = mesh_->getTileRefAt(tx, ty, 0)) {
        mesh_->removeTile(old, nullptr, nullptr);
        ++revision_;
    }

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.maxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = static_cast<int>(std::round(tileWorld_ / cs));
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cs * 6.f;
    cfg.detailSampleMaxError = ch;

    float tmin[3] = {origin_.x + tx * tileWorld_, 0.f, origin_.z + ty * tileWorld_};
    float tmax[3] = {tmin[0] + tileWorld_, 0.f, tmin[2] + tileWorld_};
    cfg.bmin[0] = tmin[0] - cfg.borderSize * cs;
    cfg.bmin[2] = tmin[2] - cfg.borderSize * cs;
    cfg.bmax[0] = tmax[0] + cfg.borderSize * cs;
    cfg.bmax[2] = tmax[2] + cfg.borderSize * cs;

    // Triangles touching the tile with its border.
    std::vector<int>& tris = trisScratch_;
    tris.clear();
    float ymin = std::numeric_limits<float>::max(), ymax = -std::numeric_limits<float>::max();
    for (size_t i = 0; i < walkableTriBounds_.size(); ++i) {
        if (!OverlapsXZ(walkableTriBounds_[i], cfg.bmin, cfg.bmax)) continue;
        tris.push_back(static_cast<int>(i));
        ymin = std::min(ymin, walkableTriBounds_[i].Min().y);
        ymax = std::max(ymax, walkableTriBounds_[i].Max().y);
    }
    if (tris.empty()) return false;
    std::vector<int>& obstacles = obstaclesScratch_;
    obstacles.clear();
    for (size_t i = 0; i < geometry_.obstacles.size(); ++i)
        if (OverlapsXZ(geometry_.obstacles[i].bounds, cfg.bmin, cfg.bmax)) {
            obstacles.push_back(static_cast<int>(i));
            ymax = std::max(ymax, geometry_.obstacles[i].bounds.Max().y);
        }
    cfg.bmin[1] = ymin - 1.f;
    cfg.bmax[1] = ymax + s.agentHeight + 1.f;
    if ((cfg.bmax[1] - cfg.bmin[1]) / ch >= RC_SPAN_MAX_HEIGHT) {
        Log::Warning("navigation bake: a tile is too tall for the cell height; clamped");
        cfg.bmax[1] = cfg.bmin[1] + ch * (RC_SPAN_MAX_HEIGHT - 1);
    }

    BuildContext ctx;
    RecastTile rt;
    rt.solid = rcAllocHeightfield();
    if (!rt.solid || !rcCreateHeightfield(&ctx, *rt.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
        return false;

    // Floors are taken two-sided: flip the ones wound downwards.
    const float cosSlope = std::cos(s.maxSlope / 180.f * 3.14159265f);
    std::vector<float>& verts = vertsScratch_;
    std::vector<unsigned char>& areas = areasScratch_;
    verts.clear();
    areas.clear();
    verts.reserve(tris.size() * 9);
    for (int t : tris) {
        const int* idx = &geometry_.walkableIndices[t * 3];
        Vector3 a = geometry_.walkableVertices[idx[0]], b = geometry_.walkableVertices[idx[1]],
                c = geometry_.walkableVertices[idx[2]];
        Vector3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (len <= 1e-12f) continue;
        if (n.y < 0.f && geometry_.walkableTwoSided[t]) std::swap(b, c), n = -n;
        for (const Vector3* p : {&a, &b, &c}) verts.insert(verts.end(), {p->x, p->y, p->z});
        areas.push_back(n.y / len > cosSlope ? kWalkableArea : RC_NULL_AREA);
    }
    if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()), *rt.solid,
                              cfg.walkableClimb))
        return false;

    // Obstacle surfaces are solid but never walkable (no islands on table tops).
    for (int oi : obstacles) {
        const NavObstacle& o = geometry_.obstacles[oi];
        verts.clear();
        for (int i : o.indices)
            verts.insert(verts.end(), {o.vertices[i].x, o.vertices[i].y, o.vertices[i].z});
        areas.assign(o.indices.size() / 3, RC_NULL_AREA);
        if (!areas.empty() &&
            !rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()), *rt.solid,
                                  cfg.walkableClimb))
            return false;
    }

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *rt.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rt.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *rt.solid);

    rt.chf = rcAllocCompactHeightfield();
    if (!rt.chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *rt.solid, *rt.chf))
        return false;
    rcFreeHeightField(rt.solid);
    rt.solid = nullptr;

    // Carve the footprints before eroding so agents keep their radius from them.
    for (int oi : obstacles) {
        const auto& hull = obstacleHulls_[oi];
        if (hull.size() < 9) continue;
        const Bounds& b = geometry_.obstacles[oi].bounds;
        rcMarkConvexPolyArea(&ctx, hull.data(), static_cast<int>(hull.size() / 3), b.Min().y - s.maxClimb,
                             b.Max().y, RC_NULL_AREA, *rt.chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *rt.chf)) return false;
    if (!rcBuildDistanceField(&ctx, *rt.chf)) return false;
    if (!rcBuildRegions(&ctx, *rt.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    rt.cset = rcAllocContourSet();
    if (!rt.cset || !rcBuildContours(&ctx, *rt.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *rt.cset))
        return false;
    if (rt.cset->nconts == 0) return false;
    rt.pmesh = rcAllocPolyMesh();
    if (!rt.pmesh || !rcBuildPolyMesh(&ctx, *rt.cset, cfg.maxVertsPerPoly, *rt.pmesh)) return false;
    rt.dmesh = rcAllocPolyMeshDetail();
    if (!rt.dmesh || !rcBuildPolyMeshDetail(&ctx, *rt.pmesh, *rt.chf, cfg.detailSampleDist,
                                            cfg.detailSampleMaxError, *rt.dmesh))
        return false;
    if (rt.pmesh->npolys == 0) return false;
    if (rt.pmesh->nverts >= 0xffff) {
        Log::Warning("navigation bake: a tile has too many vertices; use a smaller tile size");
        return false;
    }
    for (int i = 0; i < rt.pmesh->npolys; ++i)
        rt.pmesh->flags[i] = rt.pmesh->areas[i] == kWalkableArea ? kWalkFlag : 0;
    // Span tops sit one cell above the surface they were rasterised from;
    // put the mesh back on the floor so agents stand where colliders are.
    rt.pmesh->bmin[1] -= ch;
    rt.pmesh->bmax[1] -= ch;
    for (int i = 0; i < rt.dmesh->nverts; ++i) rt.dmesh->verts[i * 3 + 1] -= ch;

    dtNavMeshCreateParams p{};
    p.verts = rt.pmesh->verts;
    p.vertCount = rt.pmesh->nverts;
    p.polys = rt.pmesh->polys;
    p.polyAreas = rt.pmesh->areas;
    p.polyFlags = rt.pmesh->flags;
    p.polyCount = rt.pmesh->npolys;
    p.nvp = rt.pmesh->nvp;
    p.detailMeshes = rt.dmesh->meshes;
    p.detailVerts = rt.dmesh->verts;
    p.detailVertsCount = rt.dmesh->nverts;
    p.detailTris = rt.dmesh->tris;
    p.detailTriCount = rt.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    p.tileX = tx;
    p.tileY = ty;
    p.tileLayer = 0;
    dtVcopy(p.bmin, rt.pmesh->bmin);
    dtVcopy(p.bmax, rt.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) {
        Log::Warning("navigation bake: could not create tile data");
        return false;
    }
    if (dtStatusFailed(mesh_->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        Log::Warning("navigation bake: no room for another tile");
        return false;
    }
    ++revision_;
    return true;
}

// Rebuilds at once and takes the same tiles off the queue so they are not built twice. The count
// covers every tile touched, including those that came out empty.
int NavMesh::RebuildTiles(const Bounds& area) {
    std::vector<std::pair<int, int>> tiles;
    TilesOf(area, tiles);
    for (auto [x, y] : tiles) {
        BuildTile(x, y);
        std::erase(queue_, std::make_pair(x, y));
    }
    return static_cast<int>(tiles.size());
}

void NavMesh::SetGeometry(NavGeometry geometry) {
    // Same grid, new input: the origin and tile size stay.
    geometry_ = std::move(geometry);
    DeriveFromGeometry();
}

void NavMesh::TradeGeometry(NavGeometry& geometry) {
    std::swap(geometry_, geometry);
    DeriveFromGeometry();
}

void NavMesh::DeriveFromGeometry() {
    walkableTriBounds_.clear();
    for (size_t i = 0; i + 2 < geometry_.walkableIndices.size(); i += 3) {
        const auto& v = geometry_.walkableVertices;
        const auto& t = geometry_.walkableIndices;
        walkableTriBounds_.push_back(TriangleBounds(v[t[i]], v[t[i + 1]], v[t[i + 2]]));
    }
    if (obstacleHulls_.size() < geometry_.obstacles.size()) obstacleHulls_.resize(geometry_.obstacles.size());
    size_t largest = 0;
    for (size_t i = 0; i < geometry_.obstacles.size(); ++i) {
        FootprintHull(geometry_.obstacles[i].vertices, hullPoints_, hullChain_, obstacleHulls_[i]);
        largest = std::max(largest, obstacleHulls_[i].size());
    }
    // An obstacle that goes shifts the later ones down a slot: every slot
    // keeps room for the largest, so that shift allocates nothing.
    for (auto& hull : obstacleHulls_) hull.reserve(largest);
}

// The new geometry replaces all of the old, not just the part in area. Tiles outside area keep
// their shape until they are rebuilt themselves.
int NavMesh::RebuildTiles(const Bounds& area, NavGeometry geometry) {
    SetGeometry(std::move(geometry));
    return RebuildTiles(area);
}

void NavMesh::Enqueue(const Bounds& area) {
    std::vector<std::pair<int, int>>& tiles = tilesScratch_;
    TilesOf(area, tiles);
    for (auto& t : tiles)
        if (std::find(queue_.begin(), queue_.end(), t) == queue_.end()) queue_.push_back(t);
}

void NavMesh::RequestRebuild(const Bounds& area) {
    Enqueue(area);
}

void NavMesh::RequestRebuild(const Bounds& area, NavGeometry geometry) {
    // Queued tiles build from the newest geometry whenever they run.
    SetGeometry(std::move(geometry));
    Enqueue(area);
}

void NavMesh::RequestRebuildTrading(const Bounds& area, NavGeometry& geometry) {
    TradeGeometry(geometry);
    Enqueue(area);
}

int NavMesh::ProcessRebuilds(int maxTiles) {
    int built = 0;
    do {
        if (queue_.empty()) break;
        auto [x, y] = queue_.front();
        queue_.erase(queue_.begin());
        BuildTile(x, y);
        ++built;
    } while (built < maxTiles);
    return built;
}

int NavMesh::TileCount() const {
    int n = 0;
    // Detour's public getTile is the const overload, so the mesh is read through a const pointer.
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* t = m->getTile(i);
        if (t && t->header && t->dataSize > 0) ++n;
    }
    return n;
}

// ------------------------------------------------------------------ queries

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, float maxDistance) const {
    if (!Finite(point) || !std::isfinite(maxDistance) || maxDistance < 0.f) return std::nullopt;
    // The search box reaches at least one agent height up and down. It is a box, so the distance
    // check below trims it to a sphere: with maxDistance 1, a point off by 0.9 on both x and z is
    // 1.27 away and is refused.
    const float ext[3] = {maxDistance, std::max(maxDistance, settings_.agentHeight), maxDistance};
    dtPolyRef ref = 0;
    Vector3 nearest;
    // Detour reports success with a zero reference when the box holds no polygon, so both are
    // tested.
    if (dtStatusFailed(query_->findNearestPoly(&point.x, ext, filter_.get(), &ref, &nearest.x)) || !ref)
        return std::nullopt;
    if (glm::distance(nearest, point) > maxDistance + 1e-4f) return std::nullopt;
    return nearest;
}

NavPath NavMesh::CalculatePath(const Vector3& from, const Vector3& to) const {
    NavPath path;
    CalculatePath(from, to, path);
    return path;
}

PathStatus NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavPath& path) const {
    path.status = PathStatus::Invalid;
    path.corners.clear();
    if (!Finite(from) || !Finite(to)) return path.status;
    const float ext[3] = {2.f, settings_.agentHeight, 2.f};
    dtPolyRef startRef = 0, endRef = 0;
    Vector3 start, end;
    query_->findNearestPoly(&from.x, ext, filter_.get(), &startRef, &start.x);
    query_->findNearestPoly(&to.x, ext, filter_.get(), &endRef, &end.x);
    if (!startRef || !endRef) return path.status;
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    dtStatus st =
        query_->findPath(startRef, endRef, &start.x, &end.x, filter_.get(), polys, &npolys, kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return path.status;
    const bool partial = polys[npolys - 1] != endRef || dtStatusDetail(st, DT_PARTIAL_RESULT);
    if (partial) {
        const Vector3 goal = end;
        query_->closestPointOnPoly(polys[npolys - 1], &goal.x, &end.x, nullptr);
        uint64_t ref = polys[npolys - 1];
        if (NearestReachable(ref, end, goal)) {
            const dtPolyRef better = static_cast<dtPolyRef>(ref);
            st = query_->findPath(startRef, better, &start.x, &end.x, filter_.get(), polys, &npolys,
                                  kMaxPathPolys);
            if (dtStatusFailed(st) || npolys == 0) return path.status;
        }
    }
    float corners[kMaxCorners * 3];
    int ncorners = 0;
    if (dtStatusFailed(query_->findStraightPath(&start.x, &end.x, polys, npolys, corners, nullptr, nullptr,
                                                &ncorners, kMaxCorners)))
        return path.status;
    for (int i = 0; i < ncorners; ++i)
        path.corners.emplace_back(corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]);
    path.status = partial ? PathStatus::Partial : PathStatus::Complete;
    return path.status;
}

// Looks for a polygon nearer to target than from is. The search spreads through links from ref, so
// what it finds is connected to the route already found. ref and from change only when it returns
// true.
bool NavMesh::NearestReachable(uint64_t& ref, Vector3& from, const Vector3& target) const {
    constexpr int kMax = 128;
    constexpr float kSearch = 4.f;
    dtPolyRef refs[kMax];
    int n = 0;
    query_->findPolysAroundCircle(static_cast<dtPolyRef>(ref), &from.x, kSearch, filter_.get(), refs, nullptr,
                                  nullptr, &n, kMax);
    // A candidate must win by more than a millimetre, because the search also returns the starting
    // polygon. If from is 3.0 away, 2.9995 is refused and 2.5 accepted, which avoids a pointless
    // second path search.
    float best = glm::distance(from, target) - 1e-3f;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        Vector3 p;
        if (dtStatusFailed(query_->closestPointOnPoly(refs[i], &target.x, &p.x, nullptr))) continue;
        const float d = glm::distance(p, target);
        if (d < best) {
            best = d;
            ref = refs[i];
            from = p;
            found = true;
        }
    }
    return found;
}

NavRaycastHit NavMesh::Raycast(const Vector3& from, const Vector3& to) const {
    NavRaycastHit hit;
    if (!Finite(from) || !Finite(to)) return hit;
    const float ext[3] = {1.f, settings_.agentHeight, 1.f};
    dtPolyRef startRef = 0;
    Vector3 start;
    query_->findNearestPoly(&from.x, ext, filter_.get(), &startRef, &start.x);
    // A start with no mesh nearby counts as blocked on the spot.
    if (!startRef) {
        hit.hit = true;
        hit.position = from;
        return hit;
    }
    float t = 0.f;
    Vector3 normal(0.f);
    dtPolyRef polys[kMaxPathPolys];
    int npolys = 0;
    query_->raycast(startRef, &start.x, &to.x, filter_.get(), &t, &normal.x, polys, &npolys, kMaxPathPolys);
    Vector3 end = to;
    // Detour gives t as a fraction of the ray and leaves it at a huge value when nothing is hit.
    // From x = 0 to 10, a t of 0.3 puts the end at x = 3.
    if (t <= 1.f) {
        hit.hit = true;
        end = start + (to - start) * t;
        hit.normal = normal;
    }
    // The ray works in x/z; put the end back on the surface.
    if (npolys > 0) {
        float h = end.y;
        if (dtStatusSucceed(query_->getPolyHeight(polys[npolys - 1], &end.x, &h))) end.y = h;
    }
    hit.position = end;
    // Measured from the snapped start on the mesh, not from the caller's point.
    hit.distance = glm::distance(start, end);
    return hit;
}

// Rebuilds the edge list only when tiles have changed since the last call. The caller gets a
// reference to the cache, whose contents are replaced by the first call after a change.
const std::vector<std::pair<Vector3, Vector3>>& NavMesh::DebugEdges() const {
    if (edgesRevision_ == revision_) return edges_;
    edgesRevision_ = revision_;
    edges_.clear();
    const dtNavMesh* m = mesh_;
    for (int i = 0; i < m->getMaxTiles(); ++i) {
        const dtMeshTile* tile = m->getTile(i);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            // Off-mesh links are polygons to Detour too, but have no outline to draw.
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            for (int j = 0; j < poly.vertCount; ++j) {
                // Shared inner edges once: only from the lower index side.
                const unsigned short nei = poly.neis[j];
                // Neighbours are stored as index + 1, with 0 for an open edge. If polygons 2 and 5
                // share an edge, 2 sees 6 and adds it, while 5 sees 3 and skips it. Edges on a
                // tile border carry DT_EXT_LINK and are added by each tile.
                if (nei != 0 && !(nei & DT_EXT_LINK) && (nei - 1) < p) continue;
                const float* a = &tile->verts[poly.verts[j] * 3];
                const float* b = &tile->verts[poly.verts[(j + 1) % poly.vertCount] * 3];
                edges_.emplace_back(Vector3(a[0], a[1], a[2]), Vector3(b[0], b[1], b[2]));
            }
        }
    }
    return edges_;
}

}  // namespace engine
