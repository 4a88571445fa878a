#pragma once
// Shows an object when something is bought: the simplest thing an area can
// switch on.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/core/interfaces.h"

namespace game {

class ObjectActivator : public engine::Component, public IUnlockable {
public:
    engine::Ref<engine::GameObject> target;

    void Unlock(bool unlock) override {
        if (target) target->SetActive(unlock);
    }
    void JustUnlocked() override {
        if (target) target->SetActive(true);
    }
    void Fields(engine::FieldVisitor& v) override { v.Field("target", target); }
};

}  // namespace game
