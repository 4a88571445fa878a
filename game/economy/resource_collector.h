#pragma once
// A pay zone on the ground. Given a price, it takes the owed resources out
// of the paying inventory while the player stands in it with the finger
// lifted, one lot per tick, a lot growing along an authored curve so long
// payments speed up. Each lot flies from the player to a spot around the
// zone's centre. Paid in full, it closes and calls its owner back.
#include <functional>
#include <vector>

#include "engine/content/callback_list.h"
#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/runtime_only.h"
#include "engine/math/curve.h"
#include "game/core/particle_pool.h"
#include "game/economy/unlock_resource.h"
#include "game/items/item_container.h"

namespace engine {
class ClipPlayer;
class Collider;
}  // namespace engine

namespace game {

class Container;
class HyperAudioEvent;
class Inventory;

class ResourceCollector : public engine::Component, public IItemContainer {
public:
    // Seconds from the close of the last lot to the callback.
    static constexpr float kCloseDelay = 0.5f;

    // Seconds between payment ticks.
    float cashSpawnRate = 0.05f;
    // Paid lots land within this radius of collectPoint.
    float collectRadius = 1.f;
    engine::Ref<engine::Transform> collectPoint;
    HyperAudioEvent* cashDrop_sfx = nullptr;
    // Played where a lot lands.
    engine::Ref<ParticlePool> dropPS;
    // Amount per tick by tick number (0, 1, 2, ...).
    engine::AnimationCurve vpcCurve = engine::AnimationCurve::Constant(0.f, 1.f, 1.f);
    engine::Ref<engine::ClipPlayer> panelAnim;
    // Shown while something is owed.
    engine::Ref<engine::GameObject> graphic;
    // Paid from; unset, the paying container's own inventory.
    Inventory* customInventory = nullptr;
    // At the start of every tick after the first.
    engine::CallbackList ItemDropEvent;

    void Initiate(const std::vector<UnlockResource>& resources, std::function<void()> CallBack);
    void Initiate(ItemType* type, int count, std::function<void()> callBack);
    // Still owed of a type of the price; 0 for any other.
    int LeftAmount(ItemType* type) const;
    // The paying inventory holds everything still owed.
    bool CanAfford() const;
    bool HasRequirement() const { return initiated && !requiredResources.empty(); }
    // Paid in full and waiting to close, or closed.
    bool IsFinished() const { return finished; }
    bool IsPaying() const { return currentDepletion.IsRunning(); }
    Container* CurrentContainer() const { return currentContainer.get(); }

    virtual void Finished();
    void Close();
    // The container's payment hook: true when the finger is lifted.
    void StartDepletion(bool Deplete);

    // The containers a zone can serve: the player's.
    void Enter(Container* c);
    void Exit(Container* c);

    const ItemCounts& ContainerItems() const override { return requiredResources; }
    engine::Event<ItemType*, int>& InventoryUpdateEvent() override { return inventoryUpdate_; }
    engine::Event<>& ItemRefreshEvent() override { return itemRefresh_; }
    engine::Event<>& ContainerCollapseEvent() override { return containerCollapse_; }

    void Disabled() override;
    void TriggerEntered(engine::Collider& other) override;
    void TriggerExited(engine::Collider& other) override;
    void Fields(engine::FieldVisitor& v) override;
    static void Operations(engine::OperationTable& ops);

private:
    engine::Routine Deplete(engine::Ref<Container> c);
    int* Owed(ItemType* type);
    Inventory* PayingInventory(Container* c) const;
    bool AllPaid() const;
    void PayLot(Container* c, ItemType* type, int lot);
    void StopPaying();
    void Forget();
    void SetGraphic(bool shown);

    // A copy starts with no price and nobody inside.
    engine::RuntimeOnly<ItemCounts> requiredResources;
    engine::RuntimeOnly<std::function<void()>> BuyCallBack;
    engine::RuntimeOnly<engine::Ref<Container>> currentContainer;
    engine::RuntimeOnly<engine::RoutineHandle> currentDepletion;
    engine::RuntimeOnly<bool> initiated;
    engine::RuntimeOnly<bool> finished;
    engine::Event<ItemType*, int> inventoryUpdate_;
    engine::Event<> itemRefresh_;
    engine::Event<> containerCollapse_;
};

}  // namespace game
