#pragma once
// A levelled value upgrade (speeds, amounts): each level writes its value
// into a shared float, a shared int (truncated), or both.
#include <string>
#include <vector>

#include "game/progression/shop_button.h"

namespace game {

class ScriptableFloat;
class ScriptableInt;

class ShopButton_Intsetter : public ShopButton {
public:
    // The upgrade's name and its save key.
    std::string Name;
    std::vector<float> values;
    ScriptableFloat* target_float = nullptr;
    ScriptableInt* target_int = nullptr;

    std::string SaveKey() const override { return Name; }
    std::string UpgradeName() const override { return Name; }

    void Init() override;
    void Action() override;
    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace game
