/*
 * Hands the four collider types and the rigid body type to the type registry as components, so
 * code that works through the registry can handle them.
 */
#include "engine/physics/register_physics.h"

#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::RegisterComponent<BoxCollider>();
    TypeRegistry::RegisterComponent<SphereCollider>();
    TypeRegistry::RegisterComponent<CapsuleCollider>();
    TypeRegistry::RegisterComponent<MeshCollider>();
    TypeRegistry::RegisterComponent<Rigidbody>();
}

}  // namespace engine
