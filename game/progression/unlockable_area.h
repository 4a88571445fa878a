#pragma once
// A piece of the world that is bought: its pay zone opens once every area
// it depends on is finished (or a tutorial step opens it), and paying it in
// full switches its target on. What is still owed is saved per item type,
// so a half-paid area keeps its remainder.
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/economy/unlock_resource.h"
#include "game/progression/unlock_area_state.h"

namespace game {

class IUnlockable;
class ResourceCollector;
class SaveKey;

class UnlockableArea : public engine::Component {
public:
    engine::Ref<engine::Component> targetBehaviour;
    // The pay zone's visuals; the area's collector is under it.
    engine::Ref<engine::GameObject> content;
    std::vector<UnlockResource> resource;
    std::vector<engine::Ref<UnlockableArea>> dependentAreas;
    engine::Event<> finishEvent;
    UnlockAreaState state = UnlockAreaState::Locked;
    // Opened only by a tutorial step (SetLock(false)).
    bool locked = false;

    std::string Key() const;
    IUnlockable* Target() const;
    ResourceCollector* CollectArea() const { return collectArea.Get().get(); }

    void SetLock(bool isLocked);
    void ActivateArea();
    virtual bool CheckUnlockCondition(bool tutorialMode);
    virtual void OnFinish();

    void Created() override;
    void Started() override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    void OnDependencyFinished();
    void Save();
    void ListenToDependencies(bool listen);

    engine::RuntimeOnly<engine::Ref<ResourceCollector>> collectArea;
    engine::RuntimeOnly<engine::Ref<SaveKey>> keygenerator;
    engine::RuntimeOnly<bool> listening;
};

}  // namespace game
