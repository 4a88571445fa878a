#include "game/economy/cash_ui_manager.h"

#include <string>

#include "game/core/game_resources.h"

namespace game {

void CashUIManager::Started() {
    // Without a resource manager there is no balance to show.
    if (!Cash::ResourceObject) return;
    Show(Cash::Value());
    Cash::Register(this, &CashUIManager::Show);
}

void CashUIManager::Show(int amount) {
    if (engine::Text* t = amountTxt.get()) t->SetText(std::to_string(amount));
}

}  // namespace game
