// Navigation input from the physics colliders of a scene.
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"

namespace engine {

NavGeometry NavGeometry::FromScene(Scene& scene) {
    NavGeometry g;
    NavSceneGatherer().Gather(scene, g);
    return g;
}

void NavSceneGatherer::Gather(Scene& scene, NavGeometry& into) {
    into.walkableVertices.clear();
    into.walkableIndices.clear();
    into.walkableTwoSided.clear();
    for (NavObstacle& o : into.obstacles) spare_.push_back(std::move(o));
    into.obstacles.clear();
    for (auto& object : scene.Objects()) {
        if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
        object->GetComponents(colliders_);
        for (Collider* c : colliders_) {
            if (!c->IsEnabled() || c->isTrigger || c->navRole == NavRole::None) continue;
            vertices_.clear();
            indices_.clear();
            c->AppendWorldTriangles(vertices_, indices_);
            // Collider triangles face outwards, so their bottoms stay floors' undersides.
            if (c->navRole == NavRole::Walkable) {
                into.AddWalkable(vertices_, indices_, false);
                continue;
            }
            if (spare_.empty()) spare_.emplace_back();
            if (NavGeometry::FillObstacle(spare_.back(), vertices_, indices_)) {
                into.obstacles.push_back(std::move(spare_.back()));
                spare_.pop_back();
            }
        }
    }
}

}  // namespace engine
