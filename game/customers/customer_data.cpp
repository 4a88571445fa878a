#include "game/customers/customer_data.h"

#include <algorithm>

namespace game {

int CustomerData::AtLevel(const std::vector<int>& data) const {
    if (data.empty()) return 0;
    int l = level ? std::max(level->Value(), 0) : 0;
    return data[static_cast<size_t>(std::min(l, static_cast<int>(data.size()) - 1))];
}

void CustomerData::AddListener(engine::Object* owner, std::function<void(int)> callback) {
    if (level) level->ValueChangeEvent.Subscribe(std::move(callback), owner);
}

void CustomerData::Fields(engine::FieldVisitor& v) {
    v.Field("maxCustomerCountData", maxCustomerCountData);
    v.Field("customerMaxFoodData", customerMaxFoodData);
    v.Field("level", level);
}

}  // namespace game
