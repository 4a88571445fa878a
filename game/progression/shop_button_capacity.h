#pragma once
// The carry-capacity upgrade: each level sets the inventory's capacity, and
// the bought level stays in force whoever else sets that capacity later
// (the carrying container mirrors its own value into it at start).
#include <vector>

#include "engine/core/runtime_only.h"
#include "game/progression/shop_button.h"

namespace game {

class ShopButton_Capacity : public ShopButton {
public:
    Inventory* targetInventory = nullptr;
    std::vector<int> capacityLevels;

    std::string SaveKey() const override { return "PlayerCapacity"; }
    std::string UpgradeName() const override { return "PlayerCapacity"; }

    void Init() override;
    void Action() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void KeepBoughtCapacity();

    struct State {
        bool following = false;  // the inventory's capacity changes
        bool applying = false;
    };
    engine::RuntimeOnly<State> keep_;
};

}  // namespace game
