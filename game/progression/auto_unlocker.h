#pragma once
// Switches a buyable thing on without a price: every start (a restore), or
// once ever with its presentation, remembered under a key.
#include <string>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game {

class IUnlockable;

class AutoUnlocker : public engine::Component {
public:
    engine::Ref<engine::Component> target;
    bool callJustUnlock = false;
    std::string key;

    bool hasUnlocked() const;
    void SetHasUnlocked(bool value);

    void Started() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("target", target);
        v.Field("callJustUnlock", callJustUnlock);
        v.Field("key", key);
    }
};

}  // namespace game
