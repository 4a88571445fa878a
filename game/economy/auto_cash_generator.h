#pragma once
// An idle money maker (a tip jar, a jukebox): once unlocked it throws one
// cash piece onto its own stack every so often, and waits while the stack
// is full.
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/renderers.h"
#include "engine/ui/world_label.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"

namespace game {

class CashStack;
class PickupItem;
class PickupItem_Cash;
class SpriteFillBar;

class AutoCashGenerator : public engine::Component, public IUnlockable {
public:
    engine::Ref<PickupItem_Cash> cashTemplate;
    engine::Ref<CashStack> stack;
    // Seconds per piece.
    ScriptableProperty<float> spawnRate;
    // The value of each piece.
    ScriptableProperty<int> cashValue;
    engine::Ref<engine::WorldLabel> accumulationText;
    engine::Ref<engine::Transform> spawnPoint;
    // Shows the way to the next piece through its own material's "_Fill", or
    // through the `SpriteFillBar` on its object when it has one.
    engine::Ref<engine::RendererBase> spawnFillBar;
    // Switches itself on at start, for a machine that is never bought.
    bool unlockOnStart = false;

    AutoCashGenerator() {
        spawnRate.value = 1.f;
        cashValue.value = 1;
    }

    float Timer() const { return timer; }
    bool IsActive() const { return isActive; }
    int MaxCashAmount() const { return maxCashAmount; }

    // --- IUnlockable ---
    void Unlock(bool unlock) override;
    void JustUnlocked() override { Unlock(true); }

    void Started() override;
    void Tick() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void DropCash();
    void OnCashLanded(PickupItem* piece);
    void UpdateText();
    void SetFill(float fill);

    engine::RuntimeOnly<float> timer;
    engine::RuntimeOnly<bool> isActive;
    engine::RuntimeOnly<int> maxCashAmount;
    engine::RuntimeOnly<bool> listening;
    engine::RuntimeOnly<engine::Ref<SpriteFillBar>> fillComponent;
};

}  // namespace game
