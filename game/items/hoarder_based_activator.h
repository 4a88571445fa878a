#pragma once
// Shows a scene object only while its stockpile holds something.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"

namespace game {

class ItemHoarder;

class HoarderBasedActivator : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void Created() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("target", target); }

private:
    void Refresh();
    engine::RuntimeOnly<engine::Ref<ItemHoarder>> hoarder;
};

}  // namespace game
