#include "game/ui/register_ui.h"

#include "engine/content/registry.h"
#include "game/ui/dev_only.h"
#include "game/ui/inventory_slot_ui.h"
#include "game/ui/inventory_slot_world.h"
#include "game/ui/inventory_ui_canvas.h"
#include "game/ui/item_hoarder_ui.h"
#include "game/ui/panels.h"
#include "game/ui/settings.h"

namespace game {

void RegisterUiTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<StartPanel>();
    TypeRegistry::RegisterComponent<GamePlayPanel>();
    TypeRegistry::RegisterComponent<UpgradePanel>();
    TypeRegistry::RegisterAsset<PanelEvent>();
    TypeRegistry::RegisterComponent<UIPanelEventConnector>();
    TypeRegistry::RegisterComponent<Setting>();
    TypeRegistry::RegisterComponent<SettingBtn>();
    TypeRegistry::RegisterComponent<MuteBtn>();
    TypeRegistry::RegisterComponent<Inventory_UI>();
    TypeRegistry::RegisterComponent<Inventory_UI_Canvas>();
    TypeRegistry::RegisterComponent<InventorySlot_UI>();
    TypeRegistry::RegisterComponent<InventorySlot_World>();
    TypeRegistry::RegisterComponent<ItemHoarder_UI>();
    TypeRegistry::RegisterComponent<DevOnly>();
}

}  // namespace game
