#pragma once
// A production station: takes material from its input stockpile, works on it
// in its working point and puts one product into its output stockpile.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/runtime_only.h"
#include "engine/render/particles.h"
#include "game/core/interfaces.h"
#include "game/core/scriptable_values.h"

namespace game {

class ItemHoarder;
class ItemTransfer;
class Table;

class Factory : public engine::Component, public IUnlockable {
public:
    // The pause after a product before the next one may start.
    static constexpr float kRestartDelay = 0.2f;

    int resourcePerItem = 1;
    engine::Ref<engine::Transform> producePoint;
    engine::Ref<ItemHoarder> product_hoarder;
    engine::Ref<ItemHoarder> material_hoarder;
    ScriptableProperty<float> produceDuration;
    ScriptableBool* unlockBool = nullptr;
    std::vector<engine::Ref<engine::Animator>> anim;
    std::vector<engine::Ref<engine::ParticleSystem>> workPs;
    engine::Ref<engine::GameObject> graphic;
    engine::Ref<Table> connectedTable;
    float speedMultiplier = 1.f;

    engine::Event<> ItemProduceEvent;

    Factory() { produceDuration.value = 1.f; }

    bool isProducing() const { return static_cast<bool>(currentItem.Get()); }
    bool canProduce() const;
    ItemHoarder* Product() const { return product_hoarder.get(); }
    ItemHoarder* Material() const { return material_hoarder.get(); }
    int CurrentProductCount() const;
    // How much more material the factory could take in.
    int TotalFreeSpace() const;
    ItemTransfer* CurrentItem() const { return currentItem.Get().get(); }
    float Timer() const { return timer; }
    bool IsUnlocked() const { return initiated; }
    // Products made since the world started.
    int Made() const { return made; }

    // --- IUnlockable ---
    void Unlock(bool unlock) override;
    void JustUnlocked() override { Unlock(true); }

    void SetSpeedMulitplier(float multiplier) { speedMultiplier = multiplier; }
    void CheckForProduction();

    void Tick() override;
    static void Operations(engine::OperationTable& ops);
    void Fields(engine::FieldVisitor& v) override;

private:
    void Initiate();
    void startProduction();
    void produce();
    void OnWork(bool work);

    engine::RuntimeOnly<engine::Ref<ItemTransfer>> currentItem;
    engine::RuntimeOnly<float> timer;
    engine::RuntimeOnly<bool> initiated;
    engine::RuntimeOnly<int> made;
};

}  // namespace game
