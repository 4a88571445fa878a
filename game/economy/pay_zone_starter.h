#pragma once
// Stand-in owner of a pay zone until unlockable areas exist: it opens the
// zone with its price at start, keeps what is still owed across restarts,
// and when the price is paid switches its targets on. A finished zone comes
// back with its targets on and no zone. Replace it with the area once areas
// are built (the saved keys have the same shape: key + item type name).
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/economy/resource_collector.h"
#include "game/economy/unlock_resource.h"

namespace game {

class PayZoneStarter : public engine::Component {
public:
    // The zone; the first one on or under this object when unset.
    engine::Ref<ResourceCollector> collector;
    // The price, one line per item type.
    std::vector<UnlockResource> resource;
    // Hidden until the price is paid.
    std::vector<engine::Ref<engine::GameObject>> targets;

    // The world key and this object's SaveKey; empty without a SaveKey.
    std::string Key() const;
    bool IsFinished() const { return finished; }
    // What is still owed of a type: the live zone's count while it is open.
    int Owed(ItemType* type) const;

    void Created() override;
    void Started() override;
    void Save();
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnFinish();
    void SwitchTargets(bool on);

    engine::RuntimeOnly<bool> finished;
};

}  // namespace game
