#include "game/progression/shop_button_intsetter.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/log.h"
#include "game/core/scriptable_values.h"

namespace game {

void ShopButton_Intsetter::Init() {
    // Two unnamed buttons would share one stored level.
    if (Name.empty())
        engine::Log::Error("ShopButton_Intsetter on '" + gameObject()->Name() +
                           "': Name is empty, so its level is not saved");
    ShopButton::Init();
}

void ShopButton_Intsetter::Action() {
    const float* v = LevelValue(values, "values");
    if (!v) return;
    if (target_float) target_float->SetValue(*v);
    if (target_int) {
        // Towards zero, kept inside the int range.
        double whole = std::trunc(static_cast<double>(*v));
        target_int->SetValue(static_cast<int>(std::clamp(whole, double(INT_MIN), double(INT_MAX))));
    }
}

void ShopButton_Intsetter::Fields(engine::FieldVisitor& v) {
    ShopButton::Fields(v);
    v.Field("Name", Name);
    v.Field("values", values);
    v.Field("target_float", target_float);
    v.Field("target_int", target_int);
}

}  // namespace game
