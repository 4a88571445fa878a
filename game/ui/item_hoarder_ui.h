#pragma once
// The sign over a stockpile: the item's icon and "count/capacity", updated
// the moment an addition is accepted, not when its model lands.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/renderers.h"
#include "engine/ui/world_label.h"

namespace game {

class ItemHoarder;

class ItemHoarder_UI : public engine::Component {
public:
    engine::Ref<ItemHoarder> targetHoarder;
    engine::Ref<engine::WorldLabel> capacity_txt;
    engine::Ref<engine::SpriteRenderer> icon;

    void Started() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void UpdateSign();
    void CapacityChanged(int) { UpdateSign(); }
};

}  // namespace game
