#include "game/combat/register_combat.h"

#include "engine/anim/state_behaviour.h"
#include "engine/content/registry.h"
#include "game/combat/animal.h"
#include "game/combat/animal_movement.h"
#include "game/combat/animal_spawner.h"
#include "game/combat/attack_data.h"
#include "game/combat/fight_effect_manager.h"
#include "game/combat/fight_manager.h"
#include "game/combat/fleeing_bird.h"
#include "game/combat/hp_bar.h"
#include "game/combat/projectile.h"
#include "game/combat/sd_damagable_col.h"
#include "game/combat/weapon.h"
#include "game/combat/weapon_data.h"
#include "game/combat/weapon_manager.h"
#include "game/combat/weapon_swaper.h"

namespace game {

void RegisterCombatTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterAsset<SD_DamagableCol>();
    TypeRegistry::RegisterAsset<AttackData>();
    TypeRegistry::RegisterAsset<WeaponData>();
    TypeRegistry::RegisterComponent<Weapon>();
    TypeRegistry::RegisterComponent<Projectile>();
    TypeRegistry::RegisterComponent<FightManager>();
    TypeRegistry::RegisterComponent<WeaponManager>();
    engine::StateBehaviours::Register<WeaponSwaper>("WeaponSwaper");
    TypeRegistry::RegisterComponent<Animal>();
    TypeRegistry::RegisterComponent<AnimalMovement>();
    TypeRegistry::RegisterComponent<AnimalSpawner>();
    TypeRegistry::RegisterComponent<FleeingBird>();
    TypeRegistry::RegisterComponent<FightEffectManager>();
    TypeRegistry::RegisterComponent<HPBar>();
}

}  // namespace game
