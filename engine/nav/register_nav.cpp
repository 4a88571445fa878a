/*
 * Hands the agent and mesh-settings component types to the type registry, which content loading
 * relies on.
 */
#include "engine/nav/register_nav.h"

#include "engine/content/registry.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_system.h"

namespace engine {

void RegisterNavTypes() {
    TypeRegistry::RegisterComponent<NavMeshAgent>();
    TypeRegistry::RegisterComponent<NavMeshSettings>();
}

}  // namespace engine
