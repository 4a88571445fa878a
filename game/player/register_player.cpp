#include "game/player/register_player.h"

#include "engine/content/registry.h"
#include "game/player/afk_check.h"
#include "game/player/character_hp.h"
#include "game/player/character_mining.h"
#include "game/player/character_mode_swap.h"
#include "game/player/character_motor.h"
#include "game/player/input.h"
#include "game/player/look_system.h"
#include "game/player/player_anim_callback.h"
#include "game/player/player_controller.h"
#include "game/player/player_helper.h"
#include "game/player/player_state_swap.h"
#include "game/player/player_tool_manager.h"
#include "game/player/tool_notif.h"
#include "game/player/tool_unlock.h"

namespace game {

void RegisterPlayerTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<InputManager>();
    TypeRegistry::RegisterAsset<InputProvider>();
    TypeRegistry::RegisterComponent<CharacterMotor>();
    TypeRegistry::RegisterComponent<PlayerController>();
    TypeRegistry::RegisterComponent<CharacterLookSystem>();
    TypeRegistry::RegisterComponent<PlayerToolManager>();
    TypeRegistry::RegisterComponent<CharacterMining>();
    TypeRegistry::RegisterComponent<ToolNotif>();
    TypeRegistry::RegisterComponent<ToolUnlock>();
    // Health, modes and the model's animation callbacks.
    TypeRegistry::RegisterComponent<CharacterHP>();
    TypeRegistry::RegisterComponent<CharacterModeSwap>();
    TypeRegistry::RegisterComponent<PlayerStateSwap>();
    TypeRegistry::RegisterComponent<AFKCheck>();
    TypeRegistry::RegisterComponent<PlayerHelper>();
    TypeRegistry::RegisterComponent<PlayerAnimCallback>();
    TypeRegistry::RegisterComponent<playerAnimEffect>();
    TypeRegistry::RegisterComponent<UIState>();
}

}  // namespace game
