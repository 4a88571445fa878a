#pragma once
// The navigation module: bakes the scene's mesh when it loads, runs the crowd
// of agents every physics step, rebuilds tiles within a frame budget and
// draws the "navigation" debug view.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"

class dtCrowd;
struct dtCrowdAgent;

namespace engine {

// Put one in a scene to bake a mesh for it with these settings.
class NavMeshSettings : public Component {
public:
    NavBakeSettings settings;

    void Created() override;
    void Fields(FieldVisitor& v) override {
        Component::Fields(v);
        settings.Fields(v);
    }
};

class NavSystem final : public Subsystem {
public:
    NavSystem();
    ~NavSystem() override;

    static NavSystem& Get() { return Runtime::Get().Module<NavSystem>(); }

    // Replaces the mesh and places every agent on it. False (no mesh, one
    // log line) when nothing is walkable.
    bool Bake(const NavGeometry& geometry, const NavBakeSettings& settings);
    void Clear();
    NavMesh* Mesh() const { return mesh_.get(); }

    // Tiles overlapping `area` are rebuilt over the next frames, spending at
    // most the settings' rebuildTilesPerFrame a frame. Without new geometry the
    // baked scene's colliders are gathered again.
    void RequestRebuild(const Bounds& area);
    void RequestRebuild(const Bounds& area, NavGeometry geometry);

    // Where a scene's geometry comes from; by default its colliders
    // (NavGeometry::FromScene). A scene is baked when it has NavMeshSettings
    // or any walkable collider.
    using GeometrySource = std::function<NavGeometry(Scene&)>;
    void SetGeometrySource(GeometrySource source) { source_ = std::move(source); }

    int AgentCount() const { return static_cast<int>(agents_.size()); }

    int Order() const override { return 100; }
    void FrameStart() override;
    void PhysicsStep(float dt) override;
    void Render() override;
    void SceneLoaded(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    // Puts the agent into the crowd at its transform's position.
    void Place(NavMeshAgent& agent);
    void RemoveFromCrowd(NavMeshAgent& agent);
    bool ResetCrowd(int capacity, float maxRadius);
    // Moves an agent in the crowd to `pos` on the mesh; keeps its request.
    bool MoveAgentTo(NavMeshAgent& agent, const Vector3& pos, bool keepPath);
    bool Request(NavMeshAgent& agent);
    void PushParams(NavMeshAgent& agent, bool force);
    float Remaining(const NavMeshAgent& agent) const;
    void AfterUpdate(NavMeshAgent& agent, float dt);
    void WriteBack(NavMeshAgent& agent, float dt);
    dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent) const;

    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    float maxRadius_ = 0.f;
    std::vector<NavMeshAgent*> agents_;
    GeometrySource source_;
    NavSceneGatherer gatherer_;
    NavGeometry gathered_;
    Scene* bakedFor_ = nullptr;
    uint64_t step_ = 1;
};

}  // namespace engine
