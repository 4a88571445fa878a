// Navigation input from the physics colliders of a scene.
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/physics/collider.h"

namespace engine {

NavGeometry NavGeometry::FromScene(Scene& scene) {
    NavGeometry g;
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (auto& object : scene.Objects()) {
        if (!object->IsAlive() || !object->ActiveInHierarchy()) continue;
        for (Collider* c : object->GetComponents<Collider>()) {
            if (!c->IsEnabled() || c->isTrigger || c->navRole == NavRole::None) continue;
            vertices.clear();
            indices.clear();
            c->AppendWorldTriangles(vertices, indices);
            // Collider triangles face outwards, so their bottoms stay floors' undersides.
            if (c->navRole == NavRole::Walkable) {
                g.AddWalkable(vertices, indices, false);
            } else {
                g.AddObstacle(vertices, indices);
            }
        }
    }
    return g;
}

}  // namespace engine
