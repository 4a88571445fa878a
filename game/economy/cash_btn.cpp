#include "game/economy/cash_btn.h"

#include "engine/input/input.h"
#include "game/items/inventory.h"

namespace game {

void CashBtn::ButtonClick() {
    if (player_currency && type) player_currency->TryAdd(type, kAmount);
}

void CashBtn::Tick() {
    if (engine::Input::GetKeyDown(SDLK_SPACE)) ButtonClick();
}

void CashBtn::Fields(engine::FieldVisitor& v) {
    v.Field("player_currency", player_currency);
    v.Field("type", type);
}

}  // namespace game
