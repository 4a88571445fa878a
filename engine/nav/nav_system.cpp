#include "engine/nav/nav_system.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/debug_draw.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// Closer than this to the end counts as there even with no stopping
// distance: the crowd slows down exponentially near the goal.
constexpr float kArriveSnap = 0.05f;
// Most corners Remaining asks for; a longer path is closed with a straight line from the last
// corner to the end.
constexpr int kMaxStraight = 128;
// Room in the crowd's neighbour grid per agent; see ResetCrowd.
constexpr int kGridItemsPerAgent = 32;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
Vector3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

// These are the states between asking for a target and having a path. None, valid and failed are
// all settled, so they do not count.
bool Pending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Authored sizes as the crowd may use them: finite and within reason.
float RadiusOf(const NavMeshAgent& a) {
    // The finite test comes first because clamp would pass NaN through. A radius of -1 becomes 0,
    // 20 becomes 5 and NaN becomes 0.4.
    return std::isfinite(a.radius) ? std::clamp(a.radius, 0.f, 5.f) : 0.4f;
}
float HeightOf(const NavMeshAgent& a) {
    return std::isfinite(a.height) ? std::clamp(a.height, 0.01f, 10.f) : 1.8f;
}

// Clears the actual, desired and planned velocity together, so the crowd has nothing left to coast
// on. The target and corridor stay, so an agent that still has both and a speed above zero sets
// off again at the next update.
void Halt(dtCrowdAgent& ag) {
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    ag.desiredSpeed = 0.f;
}

}  // namespace

void NavMeshSettings::Created() {
    gameObject()->GetRuntime()->Module<NavSystem>();
}

NavSystem::NavSystem() = default;

// Agents may outlive the system and hold a raw pointer to it, so the pointer is cleared here and
// their methods test it for null.
NavSystem::~NavSystem() {
    for (NavMeshAgent* a : agents_) a->state_.system = nullptr;
    dtFreeCrowd(crowd_);
}

// ------------------------------------------------------------------ baking

bool NavSystem::Bake(const NavGeometry& geometry, const NavBakeSettings& settings) {
    // The crowd points into the old mesh, so it is freed before the mesh is replaced. If the bake
    // fails there is neither mesh nor crowd, but agents stay registered with their requests and
    // are placed by the next bake that succeeds.
    for (NavMeshAgent* a : agents_) a->state_.crowdIndex = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    mesh_ = NavMesh::Bake(geometry, settings);
    if (!mesh_) {
        for (NavMeshAgent* a : agents_) a->state_.status = PathStatus::Invalid;
        return false;
    }
    // Sizing for the largest registered agent up front spares Place from remaking the crowd.
    // Capacity is twice the agent count but at least 256: 100 agents give 256, 200 give 400.
    float maxRadius = settings.agentRadius;
    for (NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, RadiusOf(*a));
    if (!ResetCrowd(std::max<int>(256, static_cast<int>(agents_.size()) * 2), maxRadius)) return false;
    for (NavMeshAgent* a : agents_) Place(*a);
    return true;
}

// Agents stay registered and keep unfinished destinations, which Place sends again once another
// mesh is baked.
void NavSystem::Clear() {
    for (NavMeshAgent* a : agents_) a->state_.crowdIndex = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    mesh_.reset();
    bakedFor_ = nullptr;
}

// Leaves the agents' indices alone: the caller clears them before and places the agents after. On
// failure crowd_ is null, which the other methods treat as having no crowd. The radius floor of
// 0.1 keeps the grid's cell size above zero when every agent has radius 0.
bool NavSystem::ResetCrowd(int capacity, float maxRadius) {
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    capacity_ = capacity;
    maxRadius_ = std::max(maxRadius, 0.1f);
    if (!crowd_ || !crowd_->init(capacity_, maxRadius_, mesh_->Detour())) {
        Log::Error("navigation: could not create the crowd");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return false;
    }
    // The crowd's neighbour grid hashes cells into as many buckets as it has
    // room for items (four per agent). Every neighbour query reads 81 cells,
    // and each bucket also chains unrelated cells from anywhere on the mesh,
    // so with many agents a query walked ever longer chains: the cost per
    // agent grew with the agent count even at the same density. Far more
    // buckets than items keep a query to the agents really near.
    // The grid is made again in place: a second init would leak the first.
    auto* grid = const_cast<dtProximityGrid*>(crowd_->getGrid());
    // Read before the destructor runs, as the new grid needs the same cell size. The crowd owns
    // the grid by pointer and frees it itself, so the object must stay at this address. 256 agents
    // get room for 8192 items; from 2048 agents on, the 16-bit cap applies.
    const float cellSize = grid->getCellSize();
    grid->~dtProximityGrid();
    new (grid) dtProximityGrid();
    // Items are numbered in 16 bits, 0xffff meaning none.
    if (!grid->init(std::min(capacity_ * kGridItemsPerAgent, 0xfff0), cellSize)) {
        Log::Error("navigation: could not create the crowd");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return false;
    }
    // Filter 0 is the one every agent is given in PushParams. A new crowd starts with default
    // flags, so this is repeated at each reset to keep agents on the polygons the mesh's own
    // queries accept.
    crowd_->getEditableFilter(0)->setIncludeFlags(mesh_->Filter().getIncludeFlags());
    // One avoidance quality: good enough for 200 agents at 50 Hz.
    dtObstacleAvoidanceParams p;
    // The setter replaces the whole set, so start from the crowd's defaults and change only these
    // four values.
    std::memcpy(&p, crowd_->getObstacleAvoidanceParams(0), sizeof(p));
    p.velBias = 0.5f;
    p.adaptiveDivs = 5;
    p.adaptiveRings = 2;
    p.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &p);
    return true;
}

void NavSystem::SceneLoaded(Scene& scene) {
    NavMeshSettings* settings = nullptr;
    for (auto& g : scene.Objects()) {
        if (!g->IsAlive() || !g->ActiveInHierarchy()) continue;
        if ((settings = g->GetComponent<NavMeshSettings>())) break;
    }
    NavGeometry custom;
    if (source_) {
        custom = source_(scene);
    } else {
        gatherer_.Gather(scene, gathered_);
    }
    const NavGeometry& geometry = source_ ? custom : gathered_;
    // Scenes without floors (menus, additive overlays) keep the mesh they have.
    if (!settings && !geometry.HasWalkable()) return;
    Bake(geometry, settings ? settings->settings : NavBakeSettings{});
    bakedFor_ = &scene;
    // The lists a rebuild in play gathers into get their room now.
    if (!source_) gatherer_.KeepRoomFor(gathered_);
    // The bake saw the scene as it is now.
    if (auto* physics = Runtime::Get().GetSubsystem<PhysicsWorld>()) physics->TakeNavShapeChanges();
}

// Only the scene recorded at load takes the mesh down; unloading an overlay leaves it in place.
void NavSystem::SceneUnloading(Scene& scene) {
    if (bakedFor_ == &scene) Clear();
}

void NavSystem::RequestRebuild(const Bounds& area) {
    if (!mesh_) {
        Log::Warning("navigation: rebuild requested without a mesh");
        return;
    }
    if (bakedFor_ && source_) {
        mesh_->RequestRebuild(area, source_(*bakedFor_));
    } else if (bakedFor_) {
        // Into the geometry the mesh gave back last time: its memory is reused.
        gatherer_.Gather(*bakedFor_, gathered_);
        mesh_->RequestRebuildTrading(area, gathered_);
    } else {
        mesh_->RequestRebuild(area);
    }
}

void NavSystem::RequestRebuild(const Bounds& area, NavGeometry geometry) {
    if (!mesh_) {
        Log::Warning("navigation: rebuild requested without a mesh");
        return;
    }
    mesh_->RequestRebuild(area, std::move(geometry));
}

void NavSystem::FrameStart() {
    // Floors and obstacles switched on or off (a bought area) reshape their tiles.
    if (Runtime* rt = Runtime::Current())
        if (auto* physics = rt->GetSubsystem<PhysicsWorld>())
            if (std::optional<Bounds> changed = physics->TakeNavShapeChanges(); changed && mesh_ && bakedFor_)
                RequestRebuild(*changed);
    if (mesh_ && mesh_->PendingRebuilds() > 0) mesh_->ProcessRebuilds(mesh_->Settings().rebuildTilesPerFrame);
}

// ------------------------------------------------------------------ agents

void NavSystem::Register(NavMeshAgent& agent) {
    // Registering twice is harmless: the pointer is kept once, and Place ignores an agent that has
    // a slot. Without a crowd the agent waits for the next bake.
    if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
    agent.state_.system = this;
    agent.state_.lastUpdatePosition = agent.updatePosition;
    if (crowd_) Place(agent);
}

// The crowd slot carries a raw pointer to the agent in userData, so it must be given up before the
// agent goes away.
void NavSystem::Unregister(NavMeshAgent& agent) {
    RemoveFromCrowd(agent);
    std::erase(agents_, &agent);
    agent.state_.system = nullptr;
}

// Null when there is no crowd, no slot, or the slot is inactive. The pointer is good only until
// the crowd is remade, so fetch it again after anything that may call Place.
dtCrowdAgent* NavSystem::CrowdAgent(const NavMeshAgent& agent) const {
    if (!crowd_ || agent.state_.crowdIndex < 0) return nullptr;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.state_.crowdIndex);
    return ag && ag->active ? ag : nullptr;
}

void NavSystem::RemoveFromCrowd(NavMeshAgent& agent) {
    if (crowd_ && agent.state_.crowdIndex >= 0) crowd_->removeAgent(agent.state_.crowdIndex);
    agent.state_.crowdIndex = -1;
}

void NavSystem::PushParams(NavMeshAgent& a, bool force) {
    dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag) return;
    auto& s = a.state_;
    const bool frozen = s.stopped || !a.updatePosition;
    // Bad authored values (negative, NaN) fall back rather than poison the crowd.
    auto sane = [](float v, float lo, float fallback) {
        return std::isfinite(v) ? std::max(v, lo) : fallback;
    };
    const float values[6] = {RadiusOf(a),
                             HeightOf(a),
                             sane(a.acceleration, 0.f, 8.f),
                             frozen ? 0.f : sane(a.speed, 0.f, 0.f),
                             static_cast<float>(a.avoidancePriority),
                             s.passThrough ? 1.f : 0.f};
    unsigned char flags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION |
                          DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // Priority: when every neighbour is less important, walk straight.
    if (ag->nneis > 0) {
        bool mostImportant = true;
        for (int i = 0; i < ag->nneis && mostImportant; ++i) {
            const dtCrowdAgent* n = crowd_->getAgent(ag->neis[i].idx);
            // Slots of agents removed since the last update may still be listed.
            const auto* other =
                n && n->active ? static_cast<const NavMeshAgent*>(n->params.userData) : nullptr;
            if (!other || other->avoidancePriority <= a.avoidancePriority) mostImportant = false;
        }
        if (mostImportant) flags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    }
    // Avoidance keeps a radius off the mesh edge, so a goal at the edge (a
    // seat by a table, the end of a partial path) would never be reached.
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
        dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]) < std::max(1.f, RadiusOf(a) * 3.f))
        flags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    if (s.passThrough) flags &= ~(DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION);
    if (!force && std::equal(values, values + 6, s.pushed) && flags == s.pushedFlags) return;
    std::copy(values, values + 6, s.pushed);
    s.pushedFlags = flags;
    dtCrowdAgentParams p{};
    p.radius = values[0];
    p.height = values[1];
    p.maxAcceleration = values[2];
    p.maxSpeed = values[3];
    // With no neighbours in range, nothing pushes it back.
    p.collisionQueryRange = s.passThrough ? 0.f : std::max(p.radius * 12.f, 2.f);
    p.pathOptimizationRange = std::max(p.radius * 30.f, 6.f);
    p.separationWeight = 2.f;
    p.updateFlags = flags;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = &a;
    crowd_->updateAgentParameters(s.crowdIndex, &p);
}

// Gives the agent a crowd slot, its settings, a place on the mesh and any unfinished destination,
// in that order. Does nothing if it already has a slot. Remaking the crowd loses every slot, so
// the other agents are put back first by recursion.
void NavSystem::Place(NavMeshAgent& a) {
    if (!crowd_ || a.state_.crowdIndex >= 0) return;
    if (RadiusOf(a) > maxRadius_) {
        // The crowd's neighbour grid is sized for its largest agent.
        for (NavMeshAgent* o : agents_) o->state_.crowdIndex = -1;
        if (!ResetCrowd(capacity_, RadiusOf(a))) return;
        for (NavMeshAgent* o : agents_)
            if (o != &a) Place(*o);
    }
    // Counted from the indices, which are the record of who has a slot. With 256 placed in a crowd
    // of 256, the next agent doubles it to 512.
    int placed = 0;
    for (NavMeshAgent* o : agents_) placed += o->state_.crowdIndex >= 0 ? 1 : 0;
    if (placed >= capacity_) {
        // Full: grow, and put everyone back.
        for (NavMeshAgent* o : agents_) o->state_.crowdIndex = -1;
        if (!ResetCrowd(capacity_ * 2, maxRadius_)) return;
        for (NavMeshAgent* o : agents_)
            if (o != &a) Place(*o);
    }
    const Vector3 pos = a.transform().Position();
    dtCrowdAgentParams p{};
    p.radius = RadiusOf(a);
    p.height = HeightOf(a);
    p.userData = &a;
    const int idx = crowd_->addAgent(&pos.x, &p);
    if (idx < 0) {
        Log::Warningf("navigation: no room in the crowd for '{}'", a.Name());
        return;
    }
    a.state_.crowdIndex = idx;
    a.state_.writtenVersion = 0;
    // Forced because the last pushed values may match from an earlier crowd, and the new slot
    // would then keep only the radius and height given above.
    PushParams(a, true);
    MoveAgentTo(a, pos, false);
    // Comes last because MoveAgentTo clears the target. The original point is sent, not the
    // snapped one, so it is snapped afresh to the present mesh. An agent that has arrived is not
    // sent again.
    if (a.state_.hasDestination && (a.state_.waitingForMesh || !a.state_.arrived)) {
        a.state_.waitingForMesh = false;
        a.SetDestination(a.state_.requested);
    }
}

// Moves the agent's place in the crowd, not its transform. A short hop slides along the present
// corridor; anything else puts it on the nearest polygon with a new corridor. False means no slot,
// a position that is not finite, or no mesh near.
bool NavSystem::MoveAgentTo(NavMeshAgent& a, const Vector3& pos, bool keepPath) {
    dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag || !Finite(pos)) return false;
    // A short hop along the surface keeps the corridor.
    if (keepPath && ag->state == DT_CROWDAGENT_STATE_WALKING && ag->corridor.getPathCount() > 0 &&
        glm::distance(V(ag->npos), pos) < std::max(1.f, RadiusOf(a) * 2.f)) {
        // The move is held to the walkable surface and may stop short of pos, so the position is
        // read back from the corridor.
        ag->corridor.movePosition(&pos.x, mesh_->Query(), crowd_->getFilter(0));
        dtVcopy(ag->npos, ag->corridor.getPos());
        return true;
    }
    // Half extents of the search box: radius 0.4 and height 1.8 search 2 sideways and 1.8 up and
    // down; radius 1 searches 4 sideways.
    const float ext[3] = {std::max(2.f, RadiusOf(a) * 4.f), std::max(HeightOf(a), 1.f),
                          std::max(2.f, RadiusOf(a) * 4.f)};
    dtPolyRef ref = 0;
    Vector3 nearest = pos;
    mesh_->Query()->findNearestPoly(&pos.x, ext, crowd_->getFilter(0), &ref, &nearest.x);
    if (!ref) {
        // Off the mesh (a seat deep inside a carved table): an agent that has
        // a place keeps it rather than dropping off the mesh.
        if (ag->state == DT_CROWDAGENT_STATE_WALKING && ag->corridor.getPathCount() > 0) return false;
        // With no mesh near and no place to keep, the agent is parked. The crowd does not move it
        // in this state, and SetDestination refuses it until a later move finds the mesh.
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        ag->corridor.reset(0, &pos.x);
        dtVcopy(ag->npos, &pos.x);
        Halt(*ag);
        return false;
    }
    // What dtCrowd::addAgent does, in place.
    ag->corridor.reset(ref, &nearest.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    // Neighbours and corners belong to the old place. PushParams and Remaining may read them
    // before the next crowd update, so they must not survive the jump.
    ag->nneis = 0;
    ag->ncorners = 0;
    Halt(*ag);
    dtVcopy(ag->npos, &nearest.x);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    ag->targetState = DT_CROWDAGENT_TARGET_NONE;
    // The target was just dropped, so an unfinished walk is asked for again from the new place.
    if (keepPath && a.state_.hasDestination && !a.state_.arrived) Request(a);
    return true;
}

// Snaps the requested point to the mesh and queues it with the crowd; the path itself is found
// during later updates. Complete therefore stands only until AfterUpdate sees where the path ends.
// If nothing is near, the previous target is dropped too, so the agent does not go on walking to
// it.
bool NavSystem::Request(NavMeshAgent& a) {
    dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag) return false;
    const Vector3& point = a.state_.requested;
    const float ext[3] = {2.f, std::max(HeightOf(a), 1.f), 2.f};
    dtPolyRef ref = 0;
    Vector3 nearest = point;
    mesh_->Query()->findNearestPoly(&point.x, ext, crowd_->getFilter(0), &ref, &nearest.x);
    if (!ref || !crowd_->requestMoveTarget(a.state_.crowdIndex, ref, &nearest.x)) {
        Log::Warningf("navigation: '{}' cannot go to ({:.2f}, {:.2f}, {:.2f}): no mesh near it", a.Name(),
                      point.x, point.y, point.z);
        a.state_.hasDestination = false;
        a.state_.failed = true;
        a.state_.status = PathStatus::Invalid;
        crowd_->resetMoveTarget(a.state_.crowdIndex);
        return false;
    }
    a.state_.destination = nearest;
    a.state_.pathEnd = nearest;
    a.state_.distanceStep = 0;
    a.state_.arrived = false;
    a.state_.partial = false;
    a.state_.status = PathStatus::Complete;
    return true;
}

// Path length still to walk, worked out once per physics step and then answered from the cache;
// setting distanceStep to 0 drops the cached value. After arrival the crowd target is gone, so the
// distance is measured straight to pathEnd.
float NavSystem::Remaining(const NavMeshAgent& a) const {
    const auto& s = a.state_;
    const dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag) return std::numeric_limits<float>::infinity();
    if (s.arrived) return glm::distance(V(ag->npos), s.pathEnd);
    if (s.distanceStep == step_) return s.distance;
    s.distanceStep = step_;
    const Vector3 pos = V(ag->npos);
    const Vector3 end = V(ag->corridor.getTarget());
    float d = 0.f;
    Vector3 prev = pos;
    const bool cornersReachEnd =
        ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    // Adds up the legs through the corners: from (0,0,0) by (3,0,0) to (3,0,4) is 3 + 4 = 7, not
    // the straight 5.
    if (cornersReachEnd) {
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vector3 c = V(&ag->cornerVerts[i * 3]);
            d += glm::distance(prev, c);
            prev = c;
        }
    } else {
        // Beyond the crowd's few corners: straighten the whole corridor.
        float pts[kMaxStraight * 3];
        unsigned char flags[kMaxStraight];
        int n = 0;
        mesh_->Query()->findStraightPath(&pos.x, &end.x, ag->corridor.getPath(), ag->corridor.getPathCount(),
                                         pts, flags, nullptr, &n, kMaxStraight);
        for (int i = 0; i < n; ++i) {
            const Vector3 c = V(&pts[i * 3]);
            d += glm::distance(prev, c);
            prev = c;
        }
        // Covers what the corners leave out. With no corners at all, prev is still the agent's
        // position and the result is the plain straight distance.
        if (n == 0 || !(flags[n - 1] & DT_STRAIGHTPATH_END)) d += glm::distance(prev, end);
    }
    s.distance = d;
    return d;
}

// All agents are brought up to date before the single crowd update, because they steer around one
// another. Results are written back in a second loop.
void NavSystem::PhysicsStep(float dt) {
    ++step_;
    if (!crowd_) return;
    for (NavMeshAgent* a : agents_) {
        if (a->state_.crowdIndex < 0) Place(*a);
        dtCrowdAgent* ag = CrowdAgent(*a);
        if (!ag) continue;
        auto& s = a->state_;
        Transform& t = a->transform();
        // Catches updatePosition being switched on by writing the field directly: the agent joins
        // the crowd again from where its object now stands.
        if (a->updatePosition && !s.lastUpdatePosition) {
            MoveAgentTo(*a, t.Position(), true);
        } else if (t.Version() != s.writtenVersion) {
            // Moved by someone else (or parented to a seat): follow.
            const Vector3 p = t.Position();
            // WriteBack records the version it leaves behind, so a different one means another
            // writer. A change that left the position within 0.001 is ignored and does not disturb
            // the corridor.
            if (glm::distance(p, V(ag->npos)) > 1e-3f) MoveAgentTo(*a, p, a->updatePosition);
        }
        s.lastUpdatePosition = a->updatePosition;
        s.writtenVersion = t.Version();
        PushParams(*a, false);
        // Top speed 0 alone would only brake at the agent's acceleration; this stops it at once.
        if (s.stopped || !a->updatePosition) Halt(*ag);
    }
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) AfterUpdate(*a, dt);
}

void NavSystem::AfterUpdate(NavMeshAgent& a, float dt) {
    dtCrowdAgent* ag = CrowdAgent(a);
    if (!ag) return;
    auto& s = a.state_;
    Transform& t = a.transform();
    if (!a.updatePosition) {
        // Held where the object is; neighbours still see it there.
        const Vector3 p = t.Position();
        // The corridor follows the object, and returning before WriteBack leaves the transform to
        // whoever is moving it.
        if (ag->corridor.getPathCount() > 0) {
            ag->corridor.movePosition(&p.x, mesh_->Query(), crowd_->getFilter(0));
            dtVcopy(ag->npos, ag->corridor.getPos());
        }
        Halt(*ag);
        return;
    }
    if (s.hasDestination && !s.arrived) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            Log::Warningf("navigation: no path for '{}'", a.Name());
            s.hasDestination = false;
            s.failed = true;
            s.status = PathStatus::Invalid;
            crowd_->resetMoveTarget(s.crowdIndex);
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            // The corridor ends on a polygon other than the target's, so the goal is cut off. The
            // partial flag is set first, so this is tried once per request. It also keeps the
            // status Partial later, when the corridor does reach the substitute goal.
            if (!s.partial && (ag->partial || ag->corridor.getLastPoly() != ag->targetRef)) {
                // Unreachable: aim for the nearest point we can reach instead.
                s.partial = true;
                uint64_t ref = ag->corridor.getLastPoly();
                Vector3 end = V(ag->corridor.getTarget());
                if (mesh_->NearestReachable(ref, end, s.destination)) {
                    // The new target needs further updates to become valid, so return now rather
                    // than judge arrival by the old path.
                    crowd_->requestMoveTarget(s.crowdIndex, static_cast<dtPolyRef>(ref), &end.x);
                    s.status = PathStatus::Partial;
                    return WriteBack(a, dt);
                }
            }
            s.status = s.partial ? PathStatus::Partial : PathStatus::Complete;
            s.pathEnd = V(ag->corridor.getTarget());
            const float rd = Remaining(a);
            // With stopping distance 1 and 0.8 left, the agent stops where it is. With stopping
            // distance 0 and 0.03 left, the snap applies and it is moved onto the end point.
            if (rd <= a.stoppingDistance || rd <= kArriveSnap) {
                if (rd > a.stoppingDistance) {
                    ag->corridor.movePosition(&s.pathEnd.x, mesh_->Query(), crowd_->getFilter(0));
                    dtVcopy(ag->npos, ag->corridor.getPos());
                }
                // hasDestination stays set, so HasPath and Remaining keep answering for the
                // finished walk after the crowd target is reset.
                s.arrived = true;
                crowd_->resetMoveTarget(s.crowdIndex);
                Halt(*ag);
            }
        }
    }
    WriteBack(a, dt);
}

// Needs a live slot; the pointer is not tested here because AfterUpdate has done so.
void NavSystem::WriteBack(NavMeshAgent& a, float dt) {
    dtCrowdAgent* ag = CrowdAgent(a);
    auto& s = a.state_;
    Transform& t = a.transform();
    const Vector3 pos = V(ag->npos);
    // A parked agent has no place on the mesh, so its object is left alone. The small threshold
    // avoids raising the transform's version for nothing.
    if (ag->state != DT_CROWDAGENT_STATE_INVALID && glm::distance(pos, t.Position()) > 1e-5f)
        t.SetPosition(pos);
    if (a.updateRotation) {
        const Vector3 v(ag->vel[0], 0.f, ag->vel[2]);
        // This is speed squared, so turning stops below 0.01 units per second, where the direction
        // of travel means little.
        if (glm::dot(v, v) > 1e-4f) {
            const Vector3 f = t.Forward();
            const float current = std::atan2(f.x, f.z);
            const float target = std::atan2(v.x, v.z);
            // Takes the short way round: from 170 to -170 degrees the difference of -340 becomes
            // +20. At 120 degrees per second and a step of 0.02 s, at most 2.4 of those are
            // turned. The rotation is rebuilt from the heading alone, so any tilt is lost.
            float delta = std::remainder(target - current, 2.f * 3.14159265f);
            const float maxTurn = glm::radians(std::max(a.angularSpeed, 0.f)) * dt;
            delta = std::clamp(delta, -maxTurn, maxTurn);
            t.SetRotation(glm::angleAxis(current + delta, kUp));
        }
    }
    // Must follow both writes, or the next step would take the agent's own movement for an outside
    // one.
    s.writtenVersion = t.Version();
}

// ------------------------------------------------------------------ debug view

void NavSystem::Render() {
    if (!mesh_ || !DebugDraw::ViewOn("navigation")) return;
    const Colour edge(0.2f, 0.8f, 1.f, 0.6f);
    const Colour path(1.f, 0.85f, 0.1f, 1.f);
    const Vector3 lift(0.f, 0.05f, 0.f);
    for (auto& [a, b] : mesh_->DebugEdges()) DebugDraw::Line(a + lift, b + lift, edge);
    for (NavMeshAgent* a : agents_) {
        const dtCrowdAgent* ag = CrowdAgent(*a);
        if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
        Vector3 prev = V(ag->npos);
        // The crowd keeps only the next few corners, so the line may end before the destination
        // does.
        for (int i = 0; i < ag->ncorners; ++i) {
            const Vector3 c = V(&ag->cornerVerts[i * 3]);
            DebugDraw::Line(prev + lift, c + lift, path);
            prev = c;
        }
    }
}

// ------------------------------------------------------------------ NavMeshAgent

void NavMeshAgent::Enabled() {
    gameObject()->GetRuntime()->Module<NavSystem>().Register(*this);
}

void NavMeshAgent::Disabled() {
    if (state_.system) state_.system->Unregister(*this);
}

// True means the request was accepted, not that a path exists; the walk can still fail in a later
// step. Before a mesh exists the point is only stored, and Place sends it once the agent has a
// slot.
bool NavMeshAgent::SetDestination(const Vector3& point) {
    if (!Finite(point)) {
        Log::Warningf("navigation: '{}' was given a destination that is not a number", Name());
        // ResetPath clears the failed flag, so it has to be set afterwards.
        ResetPath();
        state_.failed = true;
        return false;
    }
    state_.requested = point;
    state_.hasDestination = true;
    state_.failed = false;
    state_.arrived = false;
    state_.distanceStep = 0;
    NavSystem* sys = state_.system;
    if (!sys || !sys->mesh_) {
        // Sent once the scene's mesh is baked and the agent placed.
        state_.waitingForMesh = true;
        state_.destination = point;
        return true;
    }
    if (!sys->CrowdAgent(*this) || sys->CrowdAgent(*this)->state == DT_CROWDAGENT_STATE_INVALID) {
        Log::Warningf("navigation: '{}' is not on the mesh and cannot walk to a destination", Name());
        state_.hasDestination = false;
        state_.failed = true;
        state_.status = PathStatus::Invalid;
        return false;
    }
    return sys->Request(*this);
}

Vector3 NavMeshAgent::Destination() const {
    if (state_.hasDestination) return state_.destination;
    if (const dtCrowdAgent* ag = state_.system ? state_.system->CrowdAgent(*this) : nullptr)
        return V(ag->npos);
    return transform().Position();
}

bool NavMeshAgent::PathPending() const {
    if (!state_.hasDestination || state_.arrived) return false;
    if (state_.waitingForMesh) return true;
    const dtCrowdAgent* ag = state_.system ? state_.system->CrowdAgent(*this) : nullptr;
    return ag && Pending(ag->targetState);
}

// Arrival is tested before the crowd, whose target has been reset by then.
bool NavMeshAgent::HasPath() const {
    if (!state_.hasDestination || PathPending()) return false;
    if (state_.arrived) return true;
    const dtCrowdAgent* ag = state_.system ? state_.system->CrowdAgent(*this) : nullptr;
    return ag && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::RemainingDistance() const {
    // Tested first because a failed request also has no destination, and the 0 returned for that
    // would look like arrival.
    if (state_.failed) return std::numeric_limits<float>::infinity();
    if (!state_.hasDestination) return 0.f;
    if (PathPending() || !state_.system) return std::numeric_limits<float>::infinity();
    return state_.system->Remaining(*this);
}

Vector3 NavMeshAgent::Velocity() const {
    const dtCrowdAgent* ag = state_.system ? state_.system->CrowdAgent(*this) : nullptr;
    if (!ag || !updatePosition) return Vector3(0.f);
    return V(ag->vel);
}

// The stopped flag and the velocity are left as they are, so a moving agent brakes instead of
// halting dead.
void NavMeshAgent::ResetPath() {
    state_.hasDestination = false;
    state_.waitingForMesh = false;
    state_.arrived = false;
    state_.failed = false;
    state_.status = PathStatus::Invalid;
    if (state_.system && state_.system->CrowdAgent(*this))
        state_.system->crowd_->resetMoveTarget(state_.crowdIndex);
}

// The destination is kept, so clearing the flag resumes the walk. Without a system the flag is
// just stored and takes effect when the agent is placed.
void NavMeshAgent::SetStopped(bool stopped) {
    state_.stopped = stopped;
    if (!state_.system) return;
    state_.system->PushParams(*this, false);
    if (dtCrowdAgent* ag = state_.system->CrowdAgent(*this); ag && stopped) Halt(*ag);
}

void NavMeshAgent::SetAvoidOthers(bool avoid) {
    if (state_.passThrough == !avoid) return;
    state_.passThrough = !avoid;
    if (state_.system) state_.system->PushParams(*this, false);
}

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!Finite(position)) {
        Log::Warningf("navigation: '{}' cannot warp to a position that is not a number", Name());
        return false;
    }
    NavSystem* sys = state_.system;
    if (!sys || !sys->mesh_ || !sys->CrowdAgent(*this)) {
        Log::Warningf("navigation: '{}' cannot warp: no navigation mesh", Name());
        return false;
    }
    const float r = RadiusOf(*this);
    const float ext[3] = {std::max(1.f, r * 4.f), std::max(HeightOf(*this), 1.f), std::max(1.f, r * 4.f)};
    dtPolyRef ref = 0;
    Vector3 nearest;
    sys->mesh_->Query()->findNearestPoly(&position.x, ext, sys->crowd_->getFilter(0), &ref, &nearest.x);
    if (!ref) {
        Log::Warningf("navigation: '{}' cannot warp to ({:.2f}, {:.2f}, {:.2f}): no mesh near it", Name(),
                      position.x, position.y, position.z);
        return false;
    }
    // Nothing is changed until a polygon has been found, so a failed warp leaves the agent walking
    // as before. A successful one drops the destination.
    ResetPath();
    sys->MoveAgentTo(*this, nearest, false);
    if (updatePosition) transform().SetPosition(nearest);
    state_.writtenVersion = transform().Version();
    state_.lastUpdatePosition = updatePosition;
    return true;
}

bool NavMeshAgent::IsOnNavMesh() const {
    const dtCrowdAgent* ag = state_.system ? state_.system->CrowdAgent(*this) : nullptr;
    return ag && ag->state != DT_CROWDAGENT_STATE_INVALID && ag->corridor.getPathCount() > 0;
}

void NavMeshAgent::SetUpdatePosition(bool on) {
    const bool was = updatePosition;
    updatePosition = on;
    if (!state_.system || !state_.system->CrowdAgent(*this)) return;
    // Does at once what PhysicsStep would do at its next run; recording the flag and version below
    // keeps it from being done twice.
    if (on && !was) state_.system->MoveAgentTo(*this, transform().Position(), true);
    state_.lastUpdatePosition = on;
    state_.writtenVersion = transform().Version();
    state_.system->PushParams(*this, false);
}

}  // namespace engine
