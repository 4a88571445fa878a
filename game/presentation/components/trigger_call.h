#pragma once
// Relays what enters, stays in and leaves its trigger to authored lists of
// calls, each handed the other collider.
#include "engine/content/callback_list.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/physics/collider.h"

namespace game {

using TriggerAction = engine::CallbackListOf<engine::Collider>;

class TriggerCall : public engine::Component {
public:
    TriggerAction onEnter;
    TriggerAction onStay;
    TriggerAction onExit;

    void TriggerEntered(engine::Collider& other) override { onEnter.Invoke(&other); }
    void TriggerStayed(engine::Collider& other) override { onStay.Invoke(&other); }
    void TriggerExited(engine::Collider& other) override { onExit.Invoke(&other); }
    void Fields(engine::FieldVisitor& v) override {
        v.Field("onEnter", onEnter);
        v.Field("onStay", onStay);
        v.Field("onExit", onExit);
    }
};

}  // namespace game
