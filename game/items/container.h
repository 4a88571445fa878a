#pragma once
// What a character carries: counts in an inventory, models in a carrier
// pack. The player's container also says when the finger is lifted, which
// is when zones may take items from it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/fields.h"
#include "engine/core/inline_function.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/scriptable_values.h"
#include "game/items/carrier_pack.h"
#include "game/items/inventory.h"
#include "game/items/item_type.h"
#include "game/player/input.h"

namespace engine {
class Collider;
}

namespace game {

class HyperAudioEvent;
class ItemTransfer;
class PickupItem_Item;

class Container : public engine::Component {
public:
    static constexpr float kPackSwapRate = 0.07f;

    game::Inventory* Inventory = nullptr;
    InputProvider* inputprovider = nullptr;
    engine::Ref<CarrierPack> defaultPack;
    engine::Ref<CarrierPack> alternatePack;
    ScriptableInt* capacity = nullptr;
    bool IsPickupAllowed = false;
    // Played when the character changes packs (crossing into or out of fight
    // mode). Optional.
    HyperAudioEvent* swap_sfx = nullptr;
    engine::Ref<CarrierPack> pack;

    engine::Event<ItemType*> ItemPickEvent;
    // True when the finger is lifted (items may be given away), false on touch.
    engine::Event<bool> DepleteEvent;
    // Held inline: workers set it each time they take a target.
    engine::InlineFunction<bool(ItemType*)> PickExtraCondition = [](ItemType*) { return true; };

    Container() = default;
    Container(const Container& o);

    // The container on the character that owns a collider tagged "Container".
    static Container* Of(const engine::Collider& other);

    // The inventory in use: the authored one, or one made for this container.
    game::Inventory* GetInventory();
    engine::Vector3 BasePos() const;
    bool HasStoreSpace();
    int ItemCount();

    ItemTransfer* GetItem(ItemType* type);
    // Counts only; no model is shown.
    void AddItem(ItemType* type);
    bool PickItem(ItemTransfer* item, ItemType* type);
    // Counts the pickup at once; it flies to the pack and is shown there on arrival.
    bool PickItem(PickupItem_Item* item);
    bool CanPick(ItemType* type);
    int getItemCount(ItemType* type);
    void SetCarrierPack(CarrierPack* newPack);
    bool IsSwitchingPack() const { return packSwitch.IsRunning(); }

    void Created() override;
    void Started() override;
    void Destroyed() override;
    void Fields(engine::FieldVisitor& v) override;

private:
    void OnTouch(bool touching);
    void OnCapacityChange(int value);
    // Fight mode carries in the alternate pack.
    void OnFightMode(bool active);
    engine::Routine SwitchPack(engine::Ref<CarrierPack> from, engine::Ref<CarrierPack> to);

    std::unique_ptr<game::Inventory> ownInventory;
    std::vector<ItemType*> allTypes;
    bool allTypesLoaded = false;
    engine::RoutineHandle packSwitch;
    bool touchSubscribed = false;
};

}  // namespace game
