#pragma once
// How many customers a level allows at once and how much one wants to eat.
#include <functional>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/fields.h"
#include "game/core/scriptable_values.h"

namespace game {

class CustomerData : public engine::Asset {
public:
    // The most and the fewest items an ordinary customer takes at one table.
    static constexpr int MAXFOODPERSHELF = 6;
    static constexpr int MINFOODPICK = 2;

    std::vector<int> maxCustomerCountData;
    std::vector<int> customerMaxFoodData;
    ScriptableInt* level = nullptr;

    // A level past the end of a list keeps its last entry; an empty list gives 0.
    int maxCustomerCount() const { return AtLevel(maxCustomerCountData); }
    int CustomerRequiredFood() const { return AtLevel(customerMaxFoodData); }

    void AddListener(engine::Object* owner, std::function<void(int)> callback);
    void Fields(engine::FieldVisitor& v) override;

private:
    int AtLevel(const std::vector<int>& data) const;
};

}  // namespace game
