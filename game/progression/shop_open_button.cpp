#include "game/progression/shop_open_button.h"

#include "game/progression/shopping_panel.h"

namespace game {

void ShopOpenButton::OpenShop() {
    OpenEvent.Invoke();
    ShoppingPanel::ShowPanel();
}

void ShopOpenButton::activateTutorial(bool active) {
    for (auto& g : tutorialObjects)
        if (engine::GameObject* o = g.get()) o->SetActive(active);
}

void ShopOpenButton::Operations(engine::OperationTable& ops) {
    ops.Add("OpenShop", &ShopOpenButton::OpenShop);
    ops.Add("activateTutorial", &ShopOpenButton::activateTutorial);
}

}  // namespace game
