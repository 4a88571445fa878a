#pragma once
// Basic value types of the engine. The world is left-handed: x right, y up,
// z forward; angles are degrees unless a name says otherwise.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;  // grid cell counts
using Quaternion = glm::quat;   // construct with Quaternion(w, x, y, z); fields .x .y .z .w
using Matrix4 = glm::mat4;

inline constexpr Vector3 kForward{0.f, 0.f, 1.f};
inline constexpr Vector3 kBack{0.f, 0.f, -1.f};
inline constexpr Vector3 kUp{0.f, 1.f, 0.f};
inline constexpr Vector3 kDown{0.f, -1.f, 0.f};
inline constexpr Vector3 kRight{1.f, 0.f, 0.f};
inline constexpr Vector3 kLeft{-1.f, 0.f, 0.f};
inline const Quaternion kIdentity{1.f, 0.f, 0.f, 0.f};

}  // namespace engine
