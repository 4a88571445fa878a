#pragma once
// What collision callbacks and queries hand back.
#include <vector>

#include "engine/math/types.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// All 32 layers.
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t LayerBit(int layer) {
    return (layer >= 0 && layer < 32) ? (1u << layer) : 0u;
}

struct ContactPoint {
    Vector3 point{0.f};
    // Points from the other collider towards the one receiving the callback.
    Vector3 normal{0.f};
    // Negative while the shapes overlap.
    float separation = 0.f;
};

// Handed to CollisionEntered/Stayed/Exited. The fields describe the OTHER
// side. Exit records carry no contacts. The pointers are valid during the
// callback only; keep a Ref if you need the thing later.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;
    std::vector<ContactPoint> contacts;
    // The other side's velocity minus this side's.
    Vector3 relativeVelocity{0.f};
};

}  // namespace engine
