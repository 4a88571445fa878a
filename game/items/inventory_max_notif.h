#pragma once
// Plays a "full" animation while an inventory is full, and a nudge whenever
// an addition is refused for lack of space.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/presentation/components/animation_player.h"

namespace game {

class Inventory;
class ItemType;

class InventoryMaxNotif : public engine::Component {
public:
    Inventory* target = nullptr;
    engine::Ref<AnimationPlayer> anim;

    bool IsMaxed() const { return isMaxed; }

    void Created() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void Check();
    void Notification();
    void Updated(ItemType*, int) { Check(); }
    engine::RuntimeOnly<bool> isMaxed;
};

}  // namespace game
