#pragma once
// Development shortcut: adds money to the player's currency, from a debug
// button or the space bar.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace game {

class Inventory;
class ItemType;

class CashBtn : public engine::Component {
public:
    static constexpr int kAmount = 100;

    Inventory* player_currency = nullptr;
    ItemType* type = nullptr;

    void ButtonClick();
    void Tick() override;

    static void Operations(engine::OperationTable& ops) { ops.Add("ButtonClick", &CashBtn::ButtonClick); }
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
