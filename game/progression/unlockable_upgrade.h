#pragma once
// A bought level: an area whose target this is raises a saved level value.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"

namespace game {


class UnlockableUpgrade : public engine::Component, public IUnlockable {
public:
    ScriptableInt* targetValue = nullptr;
    int levelIncrease = 1;

    // The level value's own save key.
    std::string key() const;

    void Unlock(bool) override {}
    void JustUnlocked() override;
    void Fields(engine::FieldVisitor& v) override {
        v.Field("targetValue", targetValue);
        v.Field("levelIncrease", levelIncrease);
    }
};

}  // namespace game
