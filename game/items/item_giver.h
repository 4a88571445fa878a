#pragma once
// A button that grants items to an inventory.
#include "engine/core/fields.h"
#include "engine/core/object.h"

namespace game {

class Inventory;
class ItemType;

class ItemGiver : public engine::Component {
public:
    ItemType* type = nullptr;
    int count = 1;
    Inventory* targetInventory = nullptr;

    void Click();

    static void Operations(engine::OperationTable& ops) { ops.Add("Click", &ItemGiver::Click); }
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
