#pragma once
// Money or a gathered resource (wood, stone, a gem) lying in the world:
// walking over it adds its value to an inventory and shows the amount.
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "game/economy/pickup_item.h"

namespace game {

class Inventory;
class ItemType;
class MoneyPopUp;

class PickupItem_Currency : public PickupItem {
public:
    static constexpr float kPopUpFadeDelay = 0.2f;

    ItemType* type = nullptr;
    Inventory* targetInventory = nullptr;
    engine::Ref<MoneyPopUp> collect_popup;

    void Collect(Container* target) override;

    static void Operations(engine::OperationTable& ops) { PickupItem::Operations(ops); }
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
