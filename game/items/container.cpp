#include "game/items/container.h"

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "game/audio/audio_events.h"
#include "game/economy/pickup_item_item.h"
#include "game/items/item_transfer.h"
#include "game/player/character_mode_swap.h"

namespace game {

Container::Container(const Container& o)
    : engine::Component(o),
      // An inventory the original made for itself is not shared: the copy makes its own.
      Inventory(o.ownInventory ? nullptr : o.Inventory),
      inputprovider(o.inputprovider),
      defaultPack(o.defaultPack),
      alternatePack(o.alternatePack),
      capacity(o.capacity),
      IsPickupAllowed(o.IsPickupAllowed),
      swap_sfx(o.swap_sfx),
      pack(o.pack) {}

Container* Container::Of(const engine::Collider& other) {
    if (!other.CompareTag("Container")) return nullptr;
    return other.gameObject()->GetComponentInParent<Container>();
}

game::Inventory* Container::GetInventory() {
    if (!Inventory) {
        // A set ownInventory marks a private inventory; the copy constructor and Destroyed both
        // rely on that to tell it from an authored one.
        ownInventory = std::make_unique<game::Inventory>();
        Inventory = ownInventory.get();
    }
    return Inventory;
}

void Container::Created() {
    // Started uses the Inventory pointer without a check, so it has to exist by then.
    GetInventory();
    if (!capacity)
        engine::Log::Error("Container on '" + Name() + "': capacity is not set (expected a ScriptableInt)");
}

void Container::Started() {
    if (!pack) pack = defaultPack;
    // The input manager outlives scenes; the subscription goes with this container.
    if (inputprovider && !touchSubscribed) {
        if (InputManager* m = inputprovider->InputManager()) {
            m->OnTouchEvent.Add(this, &Container::OnTouch);
            touchSubscribed = true;
        }
    }
    // Counts restored from the store arrive without models: show them on the pack.
    if (CarrierPack* p = pack.get()) {
        for (const auto& [type, count] : Inventory->ContainerItems()) {
            ItemTransfer* templ = type && type->TakeSpace ? ItemTransfer::DropOf(type) : nullptr;
            for (int i = 0; templ && i < count; ++i)
                if (ItemTransfer* model =
                        templ->Create(p->transform().Position() + p->GetStorePos(), p->Forward()))
                    p->PutItem(model, type);
        }
    }
    if (capacity) {
        Inventory->SetCapacity(capacity->Value());
        capacity->ValueChangeEvent.Add(this, &Container::OnCapacityChange);
    }
    if (auto* swap = gameObject()->GetComponent<CharacterModeSwap>())
        swap->FightModeActiveEvent.Add(this, &Container::OnFightMode);
}

void Container::OnFightMode(bool active) {
    SetCarrierPack(active ? alternatePack.get() : defaultPack.get());
}

void Container::Destroyed() {
    // The next scene starts from the authored inventory and its saved counts.
    if (Inventory && !ownInventory) engine::Resources::Release(Inventory);
}

void Container::OnTouch(bool touching) {
    DepleteEvent.Invoke(!touching);
}

void Container::OnCapacityChange(int value) {
    if (Inventory) Inventory->SetCapacity(value);
}

engine::Vector3 Container::BasePos() const {
    CarrierPack* p = pack.get();
    return p ? p->transform().Position() : transform().Position();
}

bool Container::HasStoreSpace() {
    return GetInventory()->HasSpace();
}
int Container::ItemCount() {
    return GetInventory()->currentCount();
}
int Container::getItemCount(ItemType* type) {
    return GetInventory()->GetAmount(type);
}

bool Container::CanPick(ItemType* type) {
    // An empty PickExtraCondition counts as consent.
    return HasStoreSpace() && (!PickExtraCondition || PickExtraCondition(type));
}

ItemTransfer* Container::GetItem(ItemType* type) {
    if (!type || !GetInventory()->Has(type, 1)) return nullptr;
    Inventory->Use(type, 1);
    CarrierPack* p = pack.get();
    return p ? p->GetItem(type) : nullptr;
}

void Container::AddItem(ItemType* type) {
    if (!type || !HasStoreSpace()) return;
    Inventory->TryAdd(type, 1);
    ItemPickEvent.Invoke(type);
}

bool Container::PickItem(ItemTransfer* item, ItemType* type) {
    // Every refusal comes before the count is touched, so a false return leaves the inventory as
    // it was and the item where it is.
    if (!item || !type || !HasStoreSpace()) return false;
    CarrierPack* p = pack.get();
    if (!p) return false;
    // Counted at launch, not on landing, so models still in flight are already in the inventory
    // when the next pick checks for space.
    Inventory->TryAdd(type, 1);
    engine::Vector3 o = p->GetStorePos();
    engine::Ref<CarrierPack> target(p);
    engine::Ref<Container> self(this);
    // The offset is fixed at launch, but the pack's position is read on each call, so the flight
    // follows a moving character. References are captured because the pack or the container may be
    // destroyed before the model lands.
    item->Goto([target, o] { return target ? target->transform().Position() + o : o; },
               [target, self, type](ItemTransfer* model) {
                   // A destroyed character took its counts with it: the model goes home.
                   if (!target) {
                       model->DeactivateObject();
                       return;
                   }
                   target->PutItem(model, type);
                   if (self) self->ItemPickEvent.Invoke(type);
               },
               p->Forward(), 1.f);
    return true;
}

bool Container::PickItem(PickupItem_Item* item) {
    if (!item || !HasStoreSpace()) return false;
    ItemType* type = item->DropType();
    CarrierPack* p = pack.get();
    if (!type || !p) return false;
    Inventory->TryAdd(type, 1);
    engine::Ref<CarrierPack> target(p);
    engine::Ref<Container> self(this);
    engine::Ref<PickupItem_Item> pickup(item);
    item->Pick(&p->transform(), p->GetStorePos(), [target, self, pickup, type] {
        if (!pickup) return;
        // A destroyed character took its counts with it: the pickup goes home.
        if (!target) {
            pickup->Deactive();
            return;
        }
        target->PutItem(pickup.get());
        if (self) self->ItemPickEvent.Invoke(type);
    });
    return true;
}

void Container::SetCarrierPack(CarrierPack* newPack) {
    if (!newPack) return;
    if (swap_sfx && newPack != pack.get()) swap_sfx->PlayClip(transform().Position());
    StopRoutine(packSwitch);
    packSwitch = StartRoutine(SwitchPack(pack, engine::Ref<CarrierPack>(newPack)));
}

engine::Routine Container::SwitchPack(engine::Ref<CarrierPack> from, engine::Ref<CarrierPack> to) {
    if (!allTypesLoaded) {
        allTypes = ItemType::Catalogue();
        allTypesLoaded = true;
    }
    if (from && to && from.get() != to.get()) {
        // Read before the first wait, because the old pack may be gone after it.
        engine::Vector3 facing = from->Forward();
        for (ItemType* type : allTypes) {
            if (!type) continue;
            int n = GetInventory()->GetAmount(type);
            for (int j = 0; j < n; ++j) {
                // Checked again for each item, since either pack can be destroyed during the wait
                // below.
                if (!from || !to) break;
                // Asks the pack directly, not Container::GetItem, which would also use up the
                // count.
                ItemTransfer* model = from->GetItem(type);
                if (model) {
                    engine::Vector3 o = to->GetStorePos();
                    model->Goto([to, o] { return to ? to->transform().Position() + o : o; },
                                [to, type](ItemTransfer* m) {
                                    if (to)
                                        to->PutItem(m, type);
                                    else
                                        m->DeactivateObject();
                                },
                                facing, 1.f);
                }
                // Spaces the flights out: ten items take about 0.7 seconds.
                co_await engine::Seconds{kPackSwapRate};
            }
        }
    }
    // Set only at the end, so picks and removals during the switch still go to the old pack. With
    // no old pack, or the same one, this is reached without moving anything.
    pack = to;
}

void Container::Fields(engine::FieldVisitor& v) {
    v.Field("Inventory", Inventory);
    v.Field("inputprovider", inputprovider);
    v.Field("defaultPack", defaultPack);
    v.Field("alternatePack", alternatePack);
    v.Field("capacity", capacity);
    v.Field("IsPickupAllowed", IsPickupAllowed);
    v.Field("swap_sfx", swap_sfx);
}

}  // namespace game
