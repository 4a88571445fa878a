#include "game/register.h"

#include "engine/anim/anim_types.h"
#include "engine/anim/state_behaviour.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/registry.h"
#include "engine/content/resources.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render.h"
#include "engine/ui/ui_types.h"
#include "game/audio/register_audio.h"
#include "game/audio/sound_event_player.h"
#include "game/core/game_resources.h"
#include "game/core/lifecycle.h"
#include "game/core/particle_pool.h"
#include "game/core/pools.h"
#include "game/core/scriptable_values.h"
#include "game/core/utilities.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "game/player/register_player.h"
#include "game/presentation/camera/camera_follow.h"
#include "game/ui/register_ui.h"

namespace game {

void RegisterGameTypes() {
    using engine::TypeRegistry;
    engine::RegisterAnimationTypes();
    engine::RegisterUITypes();
    RegisterUiTypes();
    engine::RegisterRenderTypes<TypeRegistry>();
    TypeRegistry::RegisterComponent<engine::BoxCollider>();
    TypeRegistry::RegisterComponent<engine::SphereCollider>();
    TypeRegistry::RegisterComponent<engine::CapsuleCollider>();
    TypeRegistry::RegisterComponent<engine::MeshCollider>();
    TypeRegistry::RegisterComponent<engine::Rigidbody>();
    TypeRegistry::RegisterComponent<engine::AudioSource>();
    TypeRegistry::RegisterComponent<engine::AudioListener>();
    TypeRegistry::RegisterAsset<engine::AudioClip>();
    TypeRegistry::RegisterComponent<engine::NavMeshAgent>();
    TypeRegistry::RegisterComponent<engine::NavMeshSettings>();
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
    TypeRegistry::RegisterComponent<ParticlePool>();
    TypeRegistry::RegisterComponent<ParticlePool_animated>();
    TypeRegistry::RegisterComponent<PointHolder>();
    engine::StateBehaviours::Register<WeightSet>("WeightSet");
    TypeRegistry::RegisterComponent<CameraFollow>();
    // Items.
    TypeRegistry::RegisterAsset<ItemType>();
    TypeRegistry::RegisterAsset<Inventory>();

    RegisterAudioTypes();
    TypeRegistry::RegisterComponent<SoundEventPlayer>();
    RegisterPlayerTypes();
}

}  // namespace game
