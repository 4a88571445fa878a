#pragma once
// Lets one area switch on several things at once, in order.
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "game/core/interfaces.h"

namespace game {

class UnlockAreaMultiTargeter : public engine::Component, public IUnlockable {
public:
    std::vector<engine::Ref<engine::Component>> targets;

    void Unlock(bool unlock) override;
    void JustUnlocked() override;
    void Created() override;
    void Fields(engine::FieldVisitor& v) override { v.Field("targets", targets); }

private:
    std::vector<IUnlockable*> Unlockables() const;
};

}  // namespace game
