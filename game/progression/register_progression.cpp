#include "game/progression/register_progression.h"

#include "engine/content/registry.h"
#include "game/progression/auto_unlocker.h"
#include "game/progression/level_number_display.h"
#include "game/progression/level_progress_circle.h"
#include "game/progression/shop_button_buy.h"
#include "game/progression/shop_button_capacity.h"
#include "game/progression/shop_button_intsetter.h"
#include "game/progression/shop_open_button.h"
#include "game/progression/shopping_panel.h"
#include "game/progression/unlockable_area.h"
#include "game/progression/unlockable_upgrade.h"
#include "game/progression/upgrade_effect.h"
#include "game/progression/world_complete.h"

namespace game {

void RegisterProgressionTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<UnlockableArea>();
    TypeRegistry::RegisterComponent<UnlockableUpgrade>();
    TypeRegistry::RegisterComponent<UpgradeEffect>();
    TypeRegistry::RegisterComponent<AutoUnlocker>();
    // The shop.
    TypeRegistry::RegisterComponent<ShopButton_Capacity>();
    TypeRegistry::RegisterComponent<ShopButton_Intsetter>();
    TypeRegistry::RegisterComponent<ShoppingPanel>();
    TypeRegistry::RegisterComponent<ShopOpenButton>();
    TypeRegistry::RegisterComponent<ShopButtonBuy>();
    // The level display.
    TypeRegistry::RegisterComponent<LevelProgress_Circle>();
    TypeRegistry::RegisterComponent<LevelNumberDisplay>();
    TypeRegistry::RegisterComponent<WorldComplete>();
}

}  // namespace game
