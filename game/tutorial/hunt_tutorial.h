#pragma once
// Step: bring home meat from the hunt. The guide points at one living animal
// of the kind that yields the item, and at another once it dies; the step
// counts only what the player's inventory gains, so spending meanwhile does
// not undo progress. Reached before the animals' ground is open, it waits
// for their spawner to wake.
#include <string>

#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "game/tutorial/tutorial_step.h"

namespace game {

class Animal;
class AnimalSpawner;
class Inventory;
class ItemType;

class Hunt_Tutorial : public TutorialStep {
public:
    Inventory* inventory = nullptr;
    ItemType* targetType = nullptr;
    int targetCount = 1;
    std::string description;
    engine::Sprite* _icon = nullptr;
    std::string eventValue;

    Animal* target() const { return st.Get().target.get(); }
    int pickedCount() const { return st.Get().pickedCount; }
    int preCount() const { return st.Get().preCount; }

    TutorialType Type() const override { return TutorialType::LineArrow; }
    engine::Vector3 BasePoint() const override;
    std::string EventName() const override { return eventValue; }
    std::string Description() const override { return description; }
    engine::Sprite* icon() const override { return _icon; }
    bool focus() const override { return true; }
    float startFocusDelay() const override { return 0.5f; }
    float focusZoomAmount() const override { return 1.f; }
    float focusDuration() const override { return 1.f; }
    bool hasUI() const override { return true; }
    std::pair<int, int> GetProgress() const override { return {pickedCount(), targetCount}; }
    void OnTutorialTargeted() override;

    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void PickTarget();
    void OnDeath(Animal* animal);
    void OnSpawn();
    void OnSpawnerAdded();
    void OnInventoryUpdate(ItemType* type, int count);
    void StopWaiting();

    struct State {
        engine::Ref<Animal> target;
        engine::Ref<AnimalSpawner> waitingOn;
        int pickedCount = 0;
        int preCount = 0;
        bool counting = false;
        bool waitingForSpawner = false;
    };
    engine::RuntimeOnly<State> st;
};

}  // namespace game
