#include "game/player/register_player.h"

#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render.h"
#include "game/player/character_motor.h"
#include "game/player/input.h"
#include "game/player/look_system.h"
#include "game/player/player_controller.h"

namespace game {

void RegisterPlayerTypes() {
    using engine::TypeRegistry;
    // The player template is built from these; registering again is harmless.
    TypeRegistry::RegisterComponent<engine::CapsuleCollider>();
    TypeRegistry::RegisterComponent<engine::BoxCollider>();
    TypeRegistry::RegisterComponent<engine::Rigidbody>();
    engine::RegisterRenderTypes<TypeRegistry>();

    TypeRegistry::RegisterComponent<InputManager>();
    TypeRegistry::RegisterAsset<InputProvider>();
    TypeRegistry::RegisterComponent<CharacterMotor>();
    TypeRegistry::RegisterComponent<PlayerController>();
    TypeRegistry::RegisterComponent<CharacterLookSystem>();
}

}  // namespace game
