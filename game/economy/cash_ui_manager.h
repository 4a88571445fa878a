#pragma once
// A label showing the player's money balance resource.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class CashUIManager : public engine::Component {
public:
    engine::Ref<engine::Text> amountTxt;

    void Started() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("amountTxt", amountTxt); }

private:
    void Show(int amount);
};

}  // namespace game
