#include "game/core/register_core.h"

#include "engine/anim/state_behaviour.h"
#include "engine/content/registry.h"
#include "game/core/game_resources.h"
#include "game/core/lifecycle.h"
#include "game/core/particle_pool.h"
#include "game/core/pool_reserve.h"
#include "game/core/pools.h"
#include "game/core/scriptable_values.h"
#include "game/core/utilities.h"

namespace game {

void RegisterCoreTypes() {
    using engine::TypeRegistry;
    // Shared values and events.
    TypeRegistry::RegisterAsset<ScriptableInt>();
    TypeRegistry::RegisterAsset<ScriptableBool>();
    TypeRegistry::RegisterAsset<ScriptableFloat>();
    TypeRegistry::RegisterAsset<Scriptable_FootingState>();
    TypeRegistry::RegisterAsset<ScriptableEvent>();
    TypeRegistry::RegisterAsset<ScriptableTransform>();
    TypeRegistry::RegisterAsset<ScriptableTransformList>();
    TypeRegistry::RegisterComponent<EventReciever>();
    TypeRegistry::RegisterComponent<ScriptTransformSet>();
    // Global resources and events.
    TypeRegistry::RegisterAsset<Cash>();
    TypeRegistry::RegisterAsset<LevelNumber>();
    TypeRegistry::RegisterAsset<GameStartEvent>();
    TypeRegistry::RegisterComponent<GameResourceManager>();
    TypeRegistry::RegisterComponent<GameEventsManager>();
    // Lifecycle and pools.
    TypeRegistry::RegisterComponent<LevelLoad>();
    TypeRegistry::RegisterComponent<LoadManager>();
    TypeRegistry::RegisterComponent<SaveKey_Manual>();
    TypeRegistry::RegisterComponent<LevelManager>();
    TypeRegistry::RegisterComponent<Loading>();
    TypeRegistry::RegisterComponent<PooledComponent>();
    TypeRegistry::RegisterAsset<PoolReserve>();
    TypeRegistry::RegisterComponent<PointHolder>();
    TypeRegistry::RegisterComponent<ParticlePool>();
    TypeRegistry::RegisterComponent<ParticlePool_animated>();
    TypeRegistry::RegisterComponent<PointHolder>();
    engine::StateBehaviours::Register<WeightSet>("WeightSet");
}

}  // namespace game
