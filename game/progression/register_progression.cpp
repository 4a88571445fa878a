#include "game/progression/register_progression.h"

#include "engine/content/registry.h"
#include "game/progression/auto_unlocker.h"
#include "game/progression/unlockable_area.h"
#include "game/progression/unlockable_upgrade.h"

namespace game {

void RegisterProgressionTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<UnlockableArea>();
    TypeRegistry::RegisterComponent<UnlockableUpgrade>();
    TypeRegistry::RegisterComponent<AutoUnlocker>();
}

}  // namespace game
