#include "game/economy/register_economy.h"

#include "engine/content/registry.h"
#include "game/economy/auto_cash_generator.h"
#include "game/economy/cash_btn.h"
#include "game/economy/cash_stack.h"
#include "game/economy/cash_ui_manager.h"
#include "game/economy/collectible.h"
#include "game/economy/money_pop_up.h"
#include "game/economy/pickup_item_cash.h"
#include "game/economy/pickup_item_currency.h"
#include "game/economy/pickup_item_item.h"
#include "game/economy/pickup_item_spawner.h"
#include "game/economy/resource_collector.h"
#include "game/economy/ui_collectible_helper.h"

namespace game {

void RegisterEconomyTypes() {
    using engine::TypeRegistry;
    // Pickups, spawners, cash stacks, generators.
    TypeRegistry::RegisterComponent<PickupItem_Cash>();
    TypeRegistry::RegisterComponent<PickupItem_Currency>();
    TypeRegistry::RegisterComponent<PickupItem_Item>();
    TypeRegistry::RegisterComponent<PickupItemSpawner>();
    TypeRegistry::RegisterComponent<CashStack>();
    TypeRegistry::RegisterComponent<AutoCashGenerator>();

    // Pay zones and money on screen.
    TypeRegistry::RegisterComponent<Collectible>();
    TypeRegistry::RegisterComponent<UICollectibleHelper>();
    TypeRegistry::RegisterComponent<MoneyPopUp>();
    TypeRegistry::RegisterComponent<ResourceCollector>();
    TypeRegistry::RegisterComponent<CashUIManager>();
    TypeRegistry::RegisterComponent<CashBtn>();
}

}  // namespace game
