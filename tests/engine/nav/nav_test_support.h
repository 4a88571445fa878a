#pragma once
// Small worlds for the navigation tests.
#include "engine/nav/nav_system.h"
#include "tests/support/harness.h"

namespace engine::test {

// A 20 x 20 floor at y = 0, optionally with a block in the middle
// (x 8..12, z 4..16) or a wall across it at x = 10.
inline NavGeometry Floor(bool block = false, bool wall = false) {
    NavGeometry g;
    g.AddWalkableQuad({0, 0, 0}, {20, 0, 20});
    if (block) g.AddObstacleBox({10, 0.5f, 10}, {2, 0.5f, 6});
    if (wall) g.AddObstacleBox({10, 1.5f, 10}, {0.25f, 1.5f, 10.5f});
    return g;
}

inline NavMeshAgent* SpawnAgent(Harness& h, const Vector3& at, float radius = 0.4f) {
    GameObject* go = h.Create("agent");
    go->transform().SetPosition(at);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->radius = radius;
    return agent;
}

// Steps until the agent has arrived (or the time runs out); true on arrival.
inline bool WalkUntilArrived(Harness& h, NavMeshAgent& a, float maxSeconds) {
    for (float t = 0; t < maxSeconds; t += Harness::kFrameTime) {
        h.Step(1);
        if (!a.PathPending() && a.HasPath() && a.RemainingDistance() <= a.stoppingDistance) return true;
    }
    return false;
}

}  // namespace engine::test
