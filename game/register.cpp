#include "game/register.h"

#include "engine/anim/register_anim.h"
#include "engine/audio/register_audio.h"
#include "engine/nav/register_nav.h"
#include "engine/physics/register_physics.h"
#include "engine/render/register_render.h"
#include "engine/ui/register_ui.h"
#include "game/audio/register_audio.h"
#include "game/combat/register_combat.h"
#include "game/core/register_core.h"
#include "game/customers/register_customers.h"
#include "game/economy/register_economy.h"
#include "game/items/register_items.h"
#include "game/notifications/register_notifications.h"
#include "game/player/register_player.h"
#include "game/presentation/register_presentation.h"
#include "game/progression/register_progression.h"
#include "game/stations/register_stations.h"
#include "game/tutorial/register_tutorial.h"
#include "game/ui/register_ui.h"
#include "game/workers/register_workers.h"

namespace game {

void RegisterGameTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterNavTypes();
    engine::RegisterRenderTypes();
    engine::RegisterAnimTypes();
    engine::RegisterUiTypes();
    engine::RegisterAudioTypes();

    RegisterCoreTypes();
    RegisterItemsTypes();
    RegisterEconomyTypes();
    RegisterPlayerTypes();
    RegisterStationsTypes();
    RegisterCustomersTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
    RegisterPresentationTypes();
    RegisterProgressionTypes();
    RegisterTutorialTypes();
    RegisterNotificationsTypes();
    RegisterCombatTypes();
    RegisterWorkersTypes();
}

}  // namespace game
