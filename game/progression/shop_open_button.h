#pragma once
// The HUD button that opens the shop, with decorations a tutorial can show.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class ShopOpenButton : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> tutorialObjects;
    engine::Event<> OpenEvent;

    void OpenShop();
    void activateTutorial(bool active);

    void Fields(engine::FieldVisitor& v) override { v.Field("tutorialObjects", tutorialObjects); }
    static void Operations(engine::OperationTable& ops);
};

}  // namespace game
